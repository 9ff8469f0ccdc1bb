// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fstream>
#include <sstream>

#include "platform/fs/drive_rules.h"
#include "platform/fs/mount_points.h"

namespace platform::fs {

std::vector<std::string> MountPoints() {
  // The mount table as the calling process sees it, read whole into one string for
  // MountPointsFromTable to parse.
  std::ifstream mounts("/proc/self/mounts");
  std::ostringstream table;
  table << mounts.rdbuf();
  return MountPointsFromTable(table.str());
}

}  // namespace platform::fs
