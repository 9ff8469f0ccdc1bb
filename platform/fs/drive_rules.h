// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which mounted places a user starts browsing from, as pure rules of the system's mount table, so
// that every system's rules can be tested on any one of them.
namespace platform::fs {

// From the mount points of the system and the home directory: "/", the home directory, and the
// mount points at or below the folders where desktops mount volumes (/media, /mnt and /run/media
// on Linux, /Volumes on macOS), each once, in path order.
std::vector<std::string> DrivesFromMounts(const std::vector<std::string>& mount_points,
                                          const std::string& home);

// The mount points of a mount table in the form of /proc/self/mounts, with the table's octal
// escapes ("\040" for a space) undone.
std::vector<std::string> MountPointsFromTable(std::string_view table);

}  // namespace platform::fs
