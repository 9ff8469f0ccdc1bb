// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/start_directory.h"

#include "platform/fs/directory.h"
#include "platform/fs/path_rules.h"

namespace platform::ui {
namespace {

std::string start_directory;

}  // namespace

void SetStartDirectory(const std::string& directory) { start_directory = directory; }

std::string StartDirectory() {
  const std::string working = fs::WorkingDirectory();
  return start_directory.empty() ? working : fs::NormalDirectory(start_directory, working);
}

}  // namespace platform::ui
