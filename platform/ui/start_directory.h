// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace platform::ui {

// Where the file-system controls created from now on start: `directory` (relative to the working
// directory), or the working directory when empty, as it is until set.
void SetStartDirectory(const std::string& directory);

// That directory, as a full path.
std::string StartDirectory();

}  // namespace platform::ui
