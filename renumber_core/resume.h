// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "renumber_core/batch_tools.h"
#include "renumber_core/journal.h"
#include "renumber_core/plan.h"

// How far a batch cut short got. Every directory state on the batch's way tells it: a chain
// leaves exactly one of its names free, and that name moves one place per step; a ring does the
// same between its step aside and its last step, which the journal marks before it is taken.
namespace renumber {

using RingMarks = std::map<std::size_t, journal::RingMark>;
using RingTemps = std::map<std::size_t, std::string>;

// How many steps of the chain from `tail` were taken.
std::size_t ChainProgress(const RenamePlan& plan, RenamePlan::Index tail,
                          BatchDirectory& directory);

// Where a ring stands: not begun (its temporary name free and no mark, or taken by a file of
// another), following (its first file aside, `followed` members in their new names; at its last
// step when all have), or done (marked at its last step, the temporary name free again).
struct RingProgress {
  enum class Stage { NotBegun, Following, Done };
  Stage stage = Stage::NotBegun;
  std::size_t followed = 0;
};
RingProgress RingProgressOf(const RenamePlan& plan, std::size_t ring,
                            const std::vector<RenamePlan::Index>& members, const RingMarks& marks,
                            const RingTemps& temps, BatchDirectory& directory);

// Every chain's names all taken but the one its last step freed, and every ring marked at its last
// step with its temporary name gone.
bool EveryStepTaken(const RenamePlan& plan, const RingMarks& marks, const RingTemps& temps,
                    BatchDirectory& directory);

}  // namespace renumber
