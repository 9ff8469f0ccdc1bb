// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// The mount points of the running system, as its own mount table gives them.
namespace platform::fs {

std::vector<std::string> MountPoints();

}  // namespace platform::fs
