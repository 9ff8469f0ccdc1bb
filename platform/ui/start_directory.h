// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "platform/fs/fs_error.h"

namespace platform::ui {

// Where the file-system controls created from now on start: `directory` (relative to the working
// directory), or the working directory when empty, as it is until set.
void SetStartDirectory(const std::string& directory);

// That directory, as a full path.
std::string StartDirectory();

// Where the controls really start. A start directory that is not there (deleted, mistyped) leaves
// the user nowhere: they start in its nearest parent that is, and `gone` says why. One that is
// there but cannot be read stays where they start, so that no other directory is ever shown (or
// renamed in) in its place without a word.
struct StartPlace {
  std::string directory;
  std::optional<fs::DirectoryError> gone;
};
StartPlace FindStartPlace();

}  // namespace platform::ui
