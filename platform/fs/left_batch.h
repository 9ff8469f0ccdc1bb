// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <optional>

#include "platform/fs/directory.h"
#include "renumber_core/batch.h"

namespace platform::fs {

// Finishes, exactly as planned, the batch whose journal a run cut short left in `directory`, after
// taking away what a rename cut in the middle left there, and logs it; nothing when no batch was
// left. Throws DirectoryError when the journal is there but cannot be read or is not one this
// program wrote: nothing is renamed then.
std::optional<renumber::BatchCounts> FinishLeftBatch(Directory& directory,
                                                     renumber::WorkLogWriter& log,
                                                     const std::atomic<bool>* stop = nullptr);

// The error for a journal that is not one this program wrote.
DirectoryError UnknownJournal(const Directory& directory);

}  // namespace platform::fs
