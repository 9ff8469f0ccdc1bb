// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/left_batch.h"

#include "platform/fs/path_rules.h"
#include "renumber_core/journal.h"

namespace platform::fs {

std::optional<renumber::BatchCounts> FinishLeftBatch(Directory& directory,
                                                     renumber::WorkLogWriter& log,
                                                     const std::atomic<bool>* stop) {
  const std::optional<std::string> journal = directory.ReadJournal();
  if (!journal) return std::nullopt;
  if (!renumber::journal::ReadPlan(*journal)) throw UnknownJournal(directory);
  directory.DropLeftover(*journal);
  return renumber::FinishBatch(*journal, {directory, directory, log, stop});
}

DirectoryError UnknownJournal(const Directory& directory) {
  return DirectoryError(JoinPath(directory.path(), kJournalName),
                        SystemError{ErrorKind::UnknownJournal, 0});
}

}  // namespace platform::fs
