// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/left_batch.h"

#include "platform/fs/path_rules.h"

namespace platform::fs {

// Reads the directory's journal and checks it against the directory: nullopt when there is no
// journal, and a refusal naming the journal's path when CheckJournal cannot rebuild a plan from
// it.
std::optional<LeftBatch> ReadLeftBatch(Directory& directory) {
  const std::optional<std::string> journal = directory.ReadJournal();
  if (!journal) return std::nullopt;
  renumber::JournalCheck check = renumber::CheckJournal(*journal, directory);
  if (!check.plan) {
    throw BatchRefused(JoinPath(directory.path(), kJournalName),
                       BatchRefused::Cause::JournalDamaged, "endommagé : " + check.damage);
  }
  // Whatever LeftoverOf finds for the plan travels with it, so that finishing can drop it first.
  std::optional<std::string> leftover = directory.LeftoverOf(check.plan->plan());
  return LeftBatch{std::move(*check.plan), std::move(leftover)};
}

renumber::BatchCounts FinishLeftBatch(Directory& directory, const LeftBatch& left,
                                      renumber::WorkLogWriter& log, const std::atomic<bool>* stop) {
  // The leftover goes before FinishBatch takes the plan's remaining steps, with the directory
  // serving as both of its first two parts.
  if (left.leftover) directory.DropLeftover(left.plan.plan());
  return renumber::FinishBatch(left.plan, {directory, directory, log, stop});
}

std::optional<renumber::BatchCounts> FinishLeftBatch(Directory& directory,
                                                     renumber::WorkLogWriter& log,
                                                     const std::atomic<bool>* stop) {
  // Taken before the journal is read, so the batch lock covers both the read and the steps that
  // finish it.
  directory.LockFor(JournalFile::LockKind::Batch);
  const std::optional<LeftBatch> left = ReadLeftBatch(directory);
  if (!left) return std::nullopt;
  return FinishLeftBatch(directory, *left, log, stop);
}

}  // namespace platform::fs
