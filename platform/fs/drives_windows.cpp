// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows form of the drives: the drive letters present, in order and in lower case.
#include <windows.h>

#include <cctype>

#include "platform/fs/drives.h"

namespace platform::fs {

std::vector<std::string> ListDrives() {
  std::vector<std::string> drives;
  const DWORD present = GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if (present & (1u << letter))
      drives.push_back(std::string(1, static_cast<char>('a' + letter)) + ":\\");
  }
  return drives;
}

}  // namespace platform::fs
