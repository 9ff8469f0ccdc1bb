// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber_core/batch_tools.h"
#include "renumber_core/journal.h"
#include "renumber_core/naming.h"

namespace renumber {

// Renames file i of `names` to `targets[i]`, planned as a whole: a file whose new name another
// listed file still holds waits for it, and a ring of such files is opened through one temporary
// name. Writes one log line per file, in list order, then an empty line and the summary. No two
// targets may be one name in the directory.
BatchCounts RenameFiles(const std::vector<std::string>& names, std::vector<std::string> targets,
                        const BatchTools& tools);

// Gives file i of `names` (from 1) the number i and renames the files so, as RenameFiles does.
BatchCounts RenumberFiles(const std::vector<std::string>& names, const RenumberSettings& settings,
                          const BatchTools& tools);

struct JournalCheck;

// The plan of a journal that a batch left, read and found to be one this program could have made
// for the directory: every name a name of that one directory, no two files wanting one name, every
// ring of the plan with its temporary name, nothing recorded of a ring or a rename the plan does
// not hold. Only CheckJournal makes one, so a plan that reaches ResumeBatch is always sound.
class UnfinishedPlan {
 public:
  const journal::Plan& plan() const { return plan_; }

 private:
  friend JournalCheck CheckJournal(std::string_view text, BatchDirectory& directory);
  explicit UnfinishedPlan(journal::Plan plan) : plan_(std::move(plan)) {}
  journal::Plan plan_;
};

// What a journal's text holds: the plan, or why it cannot be one of this program (as a user reads
// it, after "endommagé : ").
struct JournalCheck {
  std::optional<UnfinishedPlan> plan;
  std::string damage;
};
JournalCheck CheckJournal(std::string_view text, BatchDirectory& directory);

// Finishes, exactly as planned, the batch whose journal a run left behind, and logs it as that
// batch would have under a line that says so. A plan whose every step was taken already is only
// removed, and logs nothing.
BatchCounts ResumeBatch(const UnfinishedPlan& plan, const BatchTools& tools);

}  // namespace renumber
