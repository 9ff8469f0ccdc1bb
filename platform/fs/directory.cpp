// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/directory.h"

#include "platform/fs/listing_rules.h"

namespace platform::fs {

renumber::RenameResult Directory::RenameEntry(const std::string& from, const std::string& to) {
  return ToRenameResult(Rename(from, to));
}

void Directory::LockFor(JournalFile::LockKind kind) {
  if (journal_.TakeLock(kind) == JournalFile::Lock::Busy) {
    throw BatchRefused(path_, BatchRefused::Cause::BatchRunning,
                       ErrorText({ErrorKind::BatchRunning, 0}));
  }
}

std::optional<std::string> Directory::ReadJournal() {
  return journal_.Read([this] { return EntryCount(); });
}

std::optional<std::string> Directory::WritePlan(const renumber::PlanToWrite& plan) {
  return journal_.WritePlan(plan);
}

std::optional<std::string> Directory::AddRecord(std::string_view record) {
  return journal_.AddRecord(record);
}

std::optional<std::string> Directory::EndBatch() { return journal_.EndBatch(); }

namespace {

// What a later run may get past once its cause is gone: a full disk, an input/output error, a
// file the system will not let go of now. A name taken, a file gone or a name the directory
// cannot hold stay as they are.
bool MayPass(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::AccessDenied:
    case ErrorKind::DiskFull:
    case ErrorKind::TooManyOpenFiles:
    case ErrorKind::Other:
      return true;
    default:
      return false;
  }
}

}  // namespace

renumber::RenameResult ToRenameResult(const std::optional<SystemError>& error) {
  if (!error) return {};
  const auto status = error->kind == ErrorKind::AlreadyExists ? renumber::RenameStatus::TargetExists
                                                              : renumber::RenameStatus::Failed;
  return {status, ErrorText(*error), MayPass(error->kind)};
}

}  // namespace platform::fs
