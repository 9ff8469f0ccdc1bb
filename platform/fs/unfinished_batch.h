// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/fs/directory.h"
#include "renumber_core/batch.h"

namespace platform::fs {

// A batch that a run left in a directory: its plan, read and checked once, and the placeholder a
// rename cut in the middle left there, which goes before anything else.
struct UnfinishedBatch {
  renumber::UnfinishedPlan plan;
  std::optional<std::string> leftover;
};

// The unfinished batch in `directory`, if any. Throws BatchRefused when its journal is not one this
// program could have written there (nothing is renamed then, and the journal stays), and
// DirectoryError when it cannot be read. The caller holds the directory's lock.
std::optional<UnfinishedBatch> ReadUnfinishedBatch(Directory& directory);

// Resumes, exactly as planned, the batch `unfinished` that ReadUnfinishedBatch read in `directory`,
// after taking away the placeholder it left, and logs it. Fit for a worker thread: it touches
// nothing but `directory` and `log`, and `stop` ends it between two steps.
renumber::BatchCounts ResumeUnfinishedBatch(Directory& directory, const UnfinishedBatch& unfinished,
                                            renumber::WorkLogWriter& log,
                                            const std::atomic<bool>* stop = nullptr);

// Takes the directory's lock for a batch, then reads and resumes the unfinished batch there;
// nothing when there is none. The lock stays while `directory` is open, so that the batch asked for
// next runs under it. Throws as ReadUnfinishedBatch does, and BatchRefused when another batch holds
// the directory.
std::optional<renumber::BatchCounts> ResumeUnfinishedBatch(Directory& directory,
                                                           renumber::WorkLogWriter& log,
                                                           const std::atomic<bool>* stop = nullptr);

}  // namespace platform::fs
