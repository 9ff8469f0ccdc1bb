// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "renumber_core/batch_tools.h"
#include "renumber_core/name_index.h"

namespace renumber {

// Who waits for whom in a batch: file i of `names` goes to `targets[i]`. A file whose target
// another moving file holds waits until that file has moved, so the moving files form chains,
// run from their free end, and rings, each opened through one temporary name. A file whose target
// is its own name spelt in another letter case is a ring of one. The plan only orders the work;
// nothing here touches the directory but to ask which names it holds.
class RenamePlan {
 public:
  using Index = std::uint32_t;
  static constexpr Index kNone = std::numeric_limits<Index>::max();
  // A file keeps its name, moves, or is a later listing of a name listed before, which tries the
  // same source right after that one's move and meets what the file system says about it.
  enum class Role : std::uint8_t { Keep, Move, Repeat };

  // `names` and `targets` must outlive the plan; `directory` folds names where letter case is
  // ignored. No two targets may be one name.
  RenamePlan(const std::vector<std::string>& names, const std::vector<std::string>& targets,
             bool ignores_letter_case, const BatchDirectory& directory);
  RenamePlan(const RenamePlan&) = delete;
  RenamePlan& operator=(const RenamePlan&) = delete;

  Index Size() const { return static_cast<Index>(names_.size()); }
  const std::string& Name(Index i) const { return names_[i]; }
  const std::string& Target(Index i) const { return targets_[i]; }
  bool IgnoresLetterCase() const { return ignores_letter_case_; }
  Role RoleOf(Index i) const { return role_[i]; }
  // The moving file that wants file i's name, or kNone.
  Index WaiterOf(Index i) const { return waiter_[i]; }
  // The next listing of file i's name, or kNone.
  Index NextRepeatOf(Index i) const { return next_repeat_[i]; }

  const std::vector<Index>& ChainTails() const { return chain_tails_; }
  const std::vector<Index>& RingStarts() const { return ring_starts_; }
  bool HasMoves() const { return !chain_tails_.empty() || !ring_starts_.empty(); }
  std::size_t ChainLength(Index tail) const;
  // The ring's members after `start`, in the order they follow one another.
  std::vector<Index> RingMembers(Index start) const;

  // The moving file of that name (under the plan's notion of one name), or kNone.
  Index MoverNamed(const std::string& name) const;

 private:
  std::string_view NameKey(Index i) const;
  void MarkRepeat(Index first, Index repeat, std::unordered_map<std::string_view, Index>& last);
  void FindChainsAndRings();

  const std::vector<std::string>& names_;
  const std::vector<std::string>& targets_;
  const bool ignores_letter_case_;
  const BatchDirectory& directory_;

  std::vector<Role> role_;
  std::vector<bool> target_held_;  // another moving file holds file i's target
  std::vector<Index> waiter_;
  std::vector<Index> next_repeat_;
  std::vector<std::string> folded_;  // each name's shared spelling, where letter case is ignored
  struct KeyOf {
    const RenamePlan* plan;
    std::string_view operator()(Index i) const { return plan->NameKey(i); }
  };
  NameIndex<KeyOf> movers_;  // the moving files, by name
  std::vector<Index> chain_tails_;
  std::vector<Index> ring_starts_;
};

// The temporary name a ring opens through carries its first file's old name, so that a name left
// by a failure reads back; a taken one is passed over for the next number, and where the system
// refuses the long form (too long, say), a short one is tried.
inline constexpr std::string_view kTempSuffix = ".filorda-tmp";
inline constexpr int kTempCandidates = 16;
std::string TempCandidate(std::string_view name, bool short_form, int number);

// A free temporary name for each ring of `plan`, by ring number.
std::map<std::size_t, std::string> ChooseRingTemps(const RenamePlan& plan,
                                                   BatchDirectory& directory);

}  // namespace renumber
