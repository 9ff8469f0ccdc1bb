// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/directory.h"

#include "platform/fs/listing_rules.h"

namespace platform::fs {

renumber::RenameResult Directory::RenameEntry(const std::string& from, const std::string& to) {
  return ToRenameResult(Rename(from, to));
}

std::string Directory::CaseFolded(std::string_view name) const {
  return platform::fs::CaseFolded(name);
}

renumber::RenameResult ToRenameResult(const std::optional<SystemError>& error) {
  if (!error) return {};
  const auto status = error->kind == ErrorKind::AlreadyExists ? renumber::RenameStatus::TargetExists
                                                              : renumber::RenameStatus::Failed;
  return {status, ErrorText(*error)};
}

}  // namespace platform::fs
