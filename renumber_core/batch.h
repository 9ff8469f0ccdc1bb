// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber_core/naming.h"
#include "renumber_core/work_log.h"

namespace renumber {

enum class RenameStatus { Done, TargetExists, Failed };

struct RenameResult {
  RenameStatus status = RenameStatus::Done;
  std::string reason;  // how the work log names the failure; empty when done
};

// The directory a batch works in, as far as the batch needs it.
class EntryRenamer {
 public:
  virtual ~EntryRenamer() = default;
  // Renames an entry, failing rather than replacing an entry that already answers to the new name.
  virtual RenameResult RenameEntry(const std::string& from, const std::string& to) = 0;
  // True when an entry answers to `name`.
  virtual bool HasEntry(const std::string& name) = 0;
  // True when the directory takes names that differ only in letter case for one and the same name.
  virtual bool IgnoresLetterCase() = 0;
  // The spelling that all spellings of one name share in a directory that ignores letter case.
  virtual std::string CaseFolded(std::string_view name) const = 0;
};

// Where a batch keeps its plan from before its first rename to after its last, so that a batch cut
// short can be finished by the next run. Each call returns once what it wrote is durable, or the
// reason it could not be written, as the work log names it. `plan` gives the plan's text, which
// a journal that writes nothing never asks for.
class BatchJournal {
 public:
  virtual ~BatchJournal() = default;
  virtual std::optional<std::string> Keep(const std::function<std::string()>& plan) = 0;
  virtual std::optional<std::string> Add(std::string_view record) = 0;
  // The batch is over: its renames are made durable and the plan goes.
  virtual void Discard() = 0;
};

// What a batch works with: the directory, its journal, its log, and a flag that asks it to stop
// early (between two steps; a ring of renames already opened is closed first).
struct BatchTools {
  EntryRenamer& entries;
  BatchJournal& journal;
  WorkLogWriter& log;
  const std::atomic<bool>* stop = nullptr;
};

struct BatchCounts {
  std::size_t done = 0;
  std::size_t failed = 0;
  bool interrupted = false;  // stopped early; the journal stays for the next run
};

// Renames file i of `names` to `targets[i]`, planned as a whole: a file whose new name another
// listed file still holds waits for it, and a ring of such files is opened through one temporary
// name. Writes one log line per file, in list order, then an empty line and the summary. No two
// targets may be one name in the directory.
BatchCounts RenameFiles(const std::vector<std::string>& names, std::vector<std::string> targets,
                        const BatchTools& tools);

// Gives file i of `names` (from 1) the number i and renames the files so, as RenameFiles does.
BatchCounts RenumberFiles(const std::vector<std::string>& names, const RenumberSettings& settings,
                          const BatchTools& tools);

// Finishes, exactly as planned, the batch whose journal a run cut short left behind, and logs it
// as that batch would have. Empty when the text is not a journal of this program.
std::optional<BatchCounts> FinishBatch(std::string_view journal, const BatchTools& tools);

}  // namespace renumber
