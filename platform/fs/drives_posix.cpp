// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drives of Linux and macOS: the root, the home directory and the volumes of the mount table,
// which each system gives its own way (mount_points_linux.cpp, mount_points_macos.cpp).
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/fs/drive_rules.h"
#include "platform/fs/drives.h"
#include "platform/fs/mount_points.h"

namespace platform::fs {
namespace {

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
}

}  // namespace

std::vector<std::string> ListDrives() { return DrivesFromMounts(MountPoints(), HomeDirectory()); }

}  // namespace platform::fs
