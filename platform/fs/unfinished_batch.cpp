// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/unfinished_batch.h"

#include "platform/fs/path_rules.h"

namespace platform::fs {

// Reads at most one journal per call, and renames nothing itself.
std::optional<UnfinishedBatch> ReadUnfinishedBatch(Directory& directory) {
  const std::optional<std::string> journal = directory.ReadJournal();
  if (!journal) return std::nullopt;
  renumber::JournalCheck check = renumber::CheckJournal(*journal, directory);
  // A journal that fails the check stays in place, so the batch can be looked at again; the damage
  // text is added to the refusal.
  if (!check.plan) {
    throw BatchRefused(JoinPath(directory.path(), kJournalName),
                       BatchRefused::Cause::JournalDamaged, "endommagé : " + check.damage);
  }
  // The leftover is looked for only once the plan is known, because the plan says which
  // placeholder name to look for.
  std::optional<std::string> leftover = directory.LeftoverOf(check.plan->plan());
  return UnfinishedBatch{std::move(*check.plan), std::move(leftover)};
}

renumber::BatchCounts ResumeUnfinishedBatch(Directory& directory, const UnfinishedBatch& unfinished,
                                            renumber::WorkLogWriter& log,
                                            const std::atomic<bool>* stop) {
  // The placeholder goes first, before the plan's remaining steps run.
  if (unfinished.leftover) directory.DropLeftover(unfinished.plan.plan());
  return renumber::ResumeBatch(unfinished.plan, {directory, directory, log, stop});
}

std::optional<renumber::BatchCounts> ResumeUnfinishedBatch(Directory& directory,
                                                           renumber::WorkLogWriter& log,
                                                           const std::atomic<bool>* stop) {
  // The lock is taken before the journal is read, so no other batch can change the journal between
  // the read and the resume.
  directory.LockFor(JournalFile::LockKind::Batch);
  const std::optional<UnfinishedBatch> unfinished = ReadUnfinishedBatch(directory);
  // No journal means there is nothing to resume, and the lock stays held for the batch that
  // follows.
  if (!unfinished) return std::nullopt;
  return ResumeUnfinishedBatch(directory, *unfinished, log, stop);
}

}  // namespace platform::fs
