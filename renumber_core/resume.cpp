// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/resume.h"

#include <algorithm>
#include <unordered_set>

#include "renumber_core/batch.h"

namespace renumber {

// The names of the chain, in the order the steps free them (the tail's target, the tail's name,
// its waiter's name, ...), are all taken but one, and that one is free after as many steps as it
// stands places down the order.
std::size_t ChainProgress(const RenamePlan& plan, RenamePlan::Index tail,
                          BatchDirectory& directory) {
  if (!directory.HasEntry(plan.Target(tail))) return 0;
  std::size_t position = 1;
  for (RenamePlan::Index i = tail; i != RenamePlan::kNone; i = plan.WaiterOf(i), ++position) {
    if (!directory.HasEntry(plan.Name(i))) return position;
  }
  return 0;  // no name free: the first step never got its target
}

namespace {

bool LastStepDue(const RingMarks& marks, std::size_t ring) {
  const auto mark = marks.find(ring);
  return mark != marks.end() && mark->second == journal::RingMark::LastStepDue;
}

// How many members have followed, told by the one name of the ring that is free.
std::optional<std::size_t> FreeNameInRing(const RenamePlan& plan, RenamePlan::Index start,
                                          const std::vector<RenamePlan::Index>& members,
                                          BatchDirectory& directory) {
  if (!directory.HasEntry(plan.Name(start))) return 0;
  for (std::size_t j = 0; j < members.size(); ++j) {
    if (!directory.HasEntry(plan.Name(members[j]))) return j + 1;
  }
  return std::nullopt;
}

}  // namespace

RingProgress RingProgressOf(const RenamePlan& plan, std::size_t ring,
                            const std::vector<RenamePlan::Index>& members, const RingMarks& marks,
                            const RingTemps& temps, BatchDirectory& directory) {
  using Stage = RingProgress::Stage;
  const bool last_step_due = LastStepDue(marks, ring);
  if (!directory.HasEntry(temps.at(ring))) {
    return {last_step_due ? Stage::Done : Stage::NotBegun, members.size()};
  }
  if (last_step_due) return {Stage::Following, members.size()};
  const std::optional<std::size_t> free =
      FreeNameInRing(plan, plan.RingStarts()[ring], members, directory);
  // No name free: the temporary name is another file's, and the ring never began.
  if (!free) return {Stage::NotBegun, 0};
  return {Stage::Following, *free};
}

bool EveryStepTaken(const RenamePlan& plan, const RingMarks& marks, const RingTemps& temps,
                    BatchDirectory& directory) {
  for (RenamePlan::Index tail : plan.ChainTails()) {
    if (ChainProgress(plan, tail, directory) != plan.ChainLength(tail)) return false;
  }
  for (std::size_t ring = 0; ring < plan.RingStarts().size(); ++ring) {
    if (!LastStepDue(marks, ring) || directory.HasEntry(temps.at(ring))) return false;
  }
  return true;
}

namespace {

// Plain names of one directory: a journal that names a path, or "." or "..", is not ours.
bool IsEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// A name the batch gives a file stepping aside: a name, the suffix, perhaps a number.
bool IsTempName(std::string_view name) {
  const std::size_t suffix = name.rfind(kTempSuffix);
  if (!IsEntryName(name) || suffix == std::string_view::npos) return false;
  const std::string_view number = name.substr(suffix + kTempSuffix.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the plan's text can be wrong in before its rings are known.
std::optional<std::string> NameFault(const journal::Plan& plan, const BatchDirectory& directory) {
  if (plan.names.size() >= RenamePlan::kNone) return "trop de fichiers";
  std::unordered_set<std::string> wanted;
  for (std::size_t i = 0; i < plan.names.size(); ++i) {
    if (!IsEntryName(plan.names[i]) || !IsEntryName(plan.targets[i])) {
      return "un nom qui n'est pas celui d'un fichier du répertoire";
    }
    const std::string& target = plan.targets[i];
    if (!wanted.insert(plan.ignores_letter_case ? directory.CaseFolded(target) : target).second) {
      return "deux fichiers pour un même nom";
    }
  }
  for (const auto& [ring, temp] : plan.ring_temps) {
    if (!IsTempName(temp)) return "un nom temporaire qui n'est pas de Filorda";
  }
  if (const auto& note = plan.last_directory_note;
      note && !(note->from.empty() && note->to.empty())) {
    const auto is_temp = [&](const std::string& name) {
      return std::any_of(plan.ring_temps.begin(), plan.ring_temps.end(),
                         [&](const auto& entry) { return entry.second == name; });
    };
    const bool from_ours =
        std::find(plan.names.begin(), plan.names.end(), note->from) != plan.names.end() ||
        is_temp(note->from);
    const bool to_ours =
        wanted.contains(plan.ignores_letter_case ? directory.CaseFolded(note->to) : note->to) ||
        is_temp(note->to);
    if (!from_ours || !to_ours) return "un renommage qui n'est pas du plan";
  }
  return std::nullopt;
}

// The rings the plan makes are the ones the journal speaks of, each with a temporary name.
std::optional<std::string> RingFault(const journal::Plan& plan, const RenamePlan& rings) {
  const std::size_t count = rings.RingStarts().size();
  for (std::size_t ring = 0; ring < count; ++ring) {
    if (!plan.ring_temps.contains(ring)) return "un cycle sans son nom temporaire";
  }
  if (!plan.ring_temps.empty() && plan.ring_temps.rbegin()->first >= count) {
    return "un nom temporaire pour un cycle que le plan n'a pas";
  }
  if (!plan.ring_marks.empty() && plan.ring_marks.rbegin()->first >= count) {
    return "une marque pour un cycle que le plan n'a pas";
  }
  return std::nullopt;
}

}  // namespace

JournalCheck CheckJournal(std::string_view text, BatchDirectory& directory) {
  journal::Reading reading = journal::ReadPlan(text);
  if (!reading.plan) return {std::nullopt, std::move(reading.damage)};
  journal::Plan& plan = *reading.plan;
  if (auto fault = NameFault(plan, directory)) return {std::nullopt, std::move(*fault)};
  // The rings are the batch's own reading of the plan; only the names of the directory are asked.
  const RenamePlan rings(plan.names, plan.targets, plan.ignores_letter_case, directory);
  if (auto fault = RingFault(plan, rings)) return {std::nullopt, std::move(*fault)};
  return {UnfinishedPlan(std::move(plan)), {}};
}

}  // namespace renumber
