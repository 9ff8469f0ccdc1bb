// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/plan.h"

namespace renumber {

RenamePlan::RenamePlan(const std::vector<std::string>& names,
                       const std::vector<std::string>& targets, bool ignores_letter_case,
                       const BatchDirectory& directory)
    : names_(names),
      targets_(targets),
      ignores_letter_case_(ignores_letter_case),
      directory_(directory),
      movers_(KeyOf{this}, names.size()) {
  const Index n = Size();
  constexpr Index kLookAhead = NameIndex<KeyOf>::kLookAhead;
  role_.assign(n, Role::Move);
  target_held_.assign(n, false);
  waiter_.assign(n, kNone);
  next_repeat_.assign(n, kNone);
  if (ignores_letter_case_) {
    folded_.reserve(n);
    for (const std::string& name : names_) folded_.push_back(directory_.CaseFolded(name));
  }
  std::unordered_map<std::string_view, Index> last_repeat;
  for (Index i = 0; i < n; ++i) {
    if (i + kLookAhead < n) movers_.Prefetch(NameKey(i + kLookAhead));
    if (targets_[i] == names_[i]) {
      role_[i] = Role::Keep;
      continue;
    }
    const Index first = movers_.Add(i);
    if (first != i) MarkRepeat(first, i, last_repeat);
  }
  // Numbers differ from file to file, so no two targets are the same name: each name is wanted
  // by one file at most, and the files form chains and rings.
  for (Index i = 0; i < n; ++i) {
    // A target's spelling where letter case is ignored is only made for its own look-up.
    if (i + kLookAhead < n && !ignores_letter_case_) movers_.Prefetch(targets_[i + kLookAhead]);
    if (role_[i] != Role::Move) continue;
    const Index holder = MoverNamed(targets_[i]);
    if (holder == kNone) continue;
    target_held_[i] = true;
    waiter_[holder] = i;
  }
  FindChainsAndRings();
}

std::string_view RenamePlan::NameKey(Index i) const {
  return ignores_letter_case_ ? std::string_view(folded_[i]) : std::string_view(names_[i]);
}

RenamePlan::Index RenamePlan::MoverNamed(const std::string& name) const {
  return ignores_letter_case_ ? movers_.Find(directory_.CaseFolded(name)) : movers_.Find(name);
}

// A name listed twice is one file: it moves with its first listing, and each later listing comes
// right after.
void RenamePlan::MarkRepeat(Index first, Index repeat,
                            std::unordered_map<std::string_view, Index>& last) {
  role_[repeat] = Role::Repeat;
  const auto [it, inserted] = last.try_emplace(NameKey(repeat), first);
  next_repeat_[it->second] = repeat;
  it->second = repeat;
}

// A chain ends with a file whose target is free; every moving file outside the chains is in a
// ring (a file wanting a ring member's name would be that member's only waiter, in the ring).
void RenamePlan::FindChainsAndRings() {
  std::vector<bool> placed(Size(), false);
  chain_tails_.reserve(Size());
  for (Index i = 0; i < Size(); ++i) {
    if (role_[i] != Role::Move || target_held_[i]) continue;
    chain_tails_.push_back(i);
    for (Index j = i; j != kNone; j = waiter_[j]) placed[j] = true;
  }
  for (Index i = 0; i < Size(); ++i) {
    if (role_[i] != Role::Move || placed[i]) continue;
    ring_starts_.push_back(i);
    Index j = i;
    do {
      placed[j] = true;
      j = waiter_[j];
    } while (j != i);
  }
}

std::size_t RenamePlan::ChainLength(Index tail) const {
  std::size_t length = 0;
  for (Index i = tail; i != kNone; i = waiter_[i]) ++length;
  return length;
}

std::vector<RenamePlan::Index> RenamePlan::RingMembers(Index start) const {
  std::vector<Index> members;
  for (Index i = waiter_[start]; i != start; i = waiter_[i]) members.push_back(i);
  return members;
}

std::string TempCandidate(std::string_view name, bool short_form, int number) {
  constexpr std::string_view kShortTempBase = "filorda";
  std::string temp(short_form ? kShortTempBase : name);
  temp.append(kTempSuffix);
  if (number > 0) temp += std::to_string(number);
  return temp;
}

std::map<std::size_t, std::string> ChooseRingTemps(const RenamePlan& plan,
                                                   BatchDirectory& directory) {
  std::map<std::size_t, std::string> temps;
  const std::vector<RenamePlan::Index>& starts = plan.RingStarts();
  for (std::size_t ring = 0; ring < starts.size(); ++ring) {
    const std::string& name = plan.Name(starts[ring]);
    std::string temp;
    for (int number = 0; number < kTempCandidates; ++number) {
      temp = TempCandidate(name, false, number);
      if (plan.MoverNamed(temp) == RenamePlan::kNone && !directory.HasEntry(temp)) break;
    }
    temps[ring] = std::move(temp);
  }
  return temps;
}

}  // namespace renumber
