// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/start_directory.h"

#include "platform/fs/directory.h"
#include "platform/fs/path_rules.h"

namespace platform::ui {
namespace {

// Empty until SetStartDirectory is called, and empty means the working directory.
std::string start_directory;

bool IsGone(const fs::DirectoryError& error) {
  return error.error().kind == fs::ErrorKind::NotFound ||
         error.error().kind == fs::ErrorKind::NotADirectory;
}

}  // namespace

void SetStartDirectory(const std::string& directory) { start_directory = directory; }

std::string StartDirectory() {
  const std::string working = fs::WorkingDirectory();
  // The working directory is given as the base against which a relative start directory is
  // resolved.
  return start_directory.empty() ? working : fs::NormalDirectory(start_directory, working);
}

// Opening tells without listing, so that a slow directory costs nothing here.
StartPlace FindStartPlace() {
  StartPlace start{StartDirectory(), std::nullopt};
  for (;;) {
    try {
      // Opening only checks the directory; the object is dropped at once, and nothing is listed.
      fs::Directory opened(start.directory);
      return start;
    } catch (const fs::DirectoryError& error) {
      // Any other error, such as one for a directory that cannot be read, keeps this directory as
      // the start.
      if (!IsGone(error)) return start;
      // Only the first error is kept: the one for the directory asked for, not for its parents.
      if (!start.gone) start.gone = error;
    }
    const std::string parent = fs::ParentDirectory(start.directory);
    // A parent equal to its child means there is nowhere higher to go, which ends the loop.
    if (parent == start.directory) return start;
    start.directory = parent;
  }
}

}  // namespace platform::ui
