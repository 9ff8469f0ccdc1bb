// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// The places a user starts browsing from, the drives of this system: on Linux and macOS the root,
// the home directory and the volumes mounted where desktops mount them; on Windows the drive
// letters.
namespace platform::fs {

std::vector<std::string> ListDrives();

}  // namespace platform::fs
