// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/drive_rules.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace platform::fs {

namespace {

// Mount points at or below these folders count as volumes. A mount point equal to a folder counts
// as well, so a drive mounted directly on /mnt is listed.
constexpr std::array<std::string_view, 4> kVolumeFolders = {"/media", "/mnt", "/run/media",
                                                            "/Volumes"};

// A prefix alone is not enough: the character after it must be '/' or the end. "/mnt/usb" and
// "/mnt" pass, while "/mntx" and "/Volumesold" do not.
bool IsAtOrBelow(std::string_view path, std::string_view folder) {
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsVolume(std::string_view mount_point) {
  return std::any_of(kVolumeFolders.begin(), kVolumeFolders.end(),
                     [&](std::string_view folder) { return IsAtOrBelow(mount_point, folder); });
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The table writes a space, a tab, a newline and a backslash in a field as "\" and three octal
// digits.
std::string Unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The test i + 3 < size makes sure all three digits exist. A backslash without three octal
    // digits after it is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
        IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
      // Each digit is worth its octal place. "\040" gives 0*64+4*8+0 = 32, a space, and "\134"
      // gives 64+24+4 = 92, a backslash.
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                (field[i + 3] - '0'));
      // This skips the three digits; the loop's own ++i then moves past the last one.
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

}  // namespace

std::vector<std::string> DrivesFromMounts(const std::vector<std::string>& mount_points,
                                          const std::string& home) {
  // "/" is always present. The home directory is added only when it is absolute, so an empty home
  // from a failed lookup is dropped.
  std::vector<std::string> drives{"/"};
  if (home.starts_with('/')) drives.push_back(home);
  std::copy_if(mount_points.begin(), mount_points.end(), std::back_inserter(drives),
               [](const std::string& mount_point) { return IsVolume(mount_point); });
  // Sorting puts "/" first, since it is a prefix of every other path. It also makes duplicates
  // adjacent for unique, for example a home directory that is also a listed mount point.
  std::sort(drives.begin(), drives.end());
  drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
  return drives;
}

// Each line: device, mount point, type, options, two numbers; fields separated by spaces.
std::vector<std::string> MountPointsFromTable(std::string_view table) {
  std::vector<std::string> mount_points;
  std::istringstream lines{std::string(table)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string device;
    std::string mount_point;
    // A line with fewer than two fields is skipped. The mount point is unescaped only after the
    // split, because its escaped form holds no spaces.
    if (fields >> device >> mount_point) mount_points.push_back(Unescaped(mount_point));
  }
  return mount_points;
}

}  // namespace platform::fs
