// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/mount.h>
#include <sys/param.h>

#include "platform/fs/mount_points.h"

namespace platform::fs {

std::vector<std::string> MountPoints() {
  struct statfs* mounts = nullptr;
  // MNT_NOWAIT takes the kernel's cached details instead of asking each file system; the array
  // stays owned by getmntinfo.
  const int count = getmntinfo(&mounts, MNT_NOWAIT);
  std::vector<std::string> mount_points;
  // On failure count is 0, giving an empty list.
  for (int i = 0; i < count; ++i) mount_points.emplace_back(mounts[i].f_mntonname);
  return mount_points;
}

}  // namespace platform::fs
