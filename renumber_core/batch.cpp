// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/batch.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "renumber_core/journal.h"
#include "renumber_core/name_index.h"

namespace renumber {
namespace {

constexpr std::string_view kTempSuffix = ".filorda-tmp";
constexpr std::string_view kShortTempBase = "filorda";
constexpr int kTempCandidates = 16;

using Index = std::uint32_t;
constexpr Index kNone = std::numeric_limits<Index>::max();

enum class Role : std::uint8_t { Keep, Move, Repeat };
enum class State : std::uint8_t { Pending, Done, Failed };

// Renames the listed files as a whole. A file whose target another moving file holds waits until
// that file has moved, so the files form chains, run from their free end, and rings, each opened
// through one temporary name. No rename ever replaces a file, so the plan only orders the work;
// the file system still has the last word on every step.
//
// Before the first rename the plan goes to the journal. Every directory state on the way is one
// that tells how far the batch got: a chain leaves exactly one of its names free, and that name
// moves one place per step; a ring does the same between its step aside and its last step, which
// the journal marks before it is taken. So a run cut short at any step is finished by the next.
//
// A step that fails for a reason a later run may get past (a full disk, an input/output error)
// leaves the plan in the journal, and so does a record the journal could not take, after which the
// batch takes no further step: the next run finishes the plan first, so that the files end as one
// run would have left them. A failure no later run gets past by itself (a name taken by a file
// outside the plan, a file gone) does not keep the plan, so that no run is stuck behind it.
class Batch {
 public:
  Batch(const std::vector<std::string>& names, std::vector<std::string> targets,
        bool ignores_letter_case, const BatchTools& tools)
      : names_(names),
        targets_(std::move(targets)),
        ignores_letter_case_(ignores_letter_case),
        tools_(tools),
        movers_(KeyOf{this}, names.size()) {
    Plan();
  }

  BatchCounts Run() {
    if (HasMoves()) {
      ChooseRingTemps();
      const auto plan = PlanToKeep::InPieces([this](const PlanToKeep::Piece& piece) {
        return journal::WritePlan(piece, ignores_letter_case_, names_, targets_, ring_temps_);
      });
      if (auto error = tools_.journal.Keep(plan)) {
        FailEveryMove(*error);
        return Finish();
      }
      journal_kept_ = true;
      Execute(nullptr);
    }
    return Finish();
  }

  BatchCounts Resume(const journal::Plan& plan) {
    ring_temps_ = plan.ring_temps;
    journal_kept_ = true;
    // Every step taken, only the journal's removal failed: nothing to log, only the journal to go.
    if (plan.finished || EveryStepTaken(plan.ring_marks)) {
      BatchCounts counts;
      counts.journal_not_removed = tools_.journal.Discard();
      return counts;
    }
    tools_.log.Text(kFinishingLine);
    Execute(&plan.ring_marks);
    return Finish();
  }

  // Why the plan read from a journal cannot be one this program made, if so: the rings the plan
  // makes are the ones the journal speaks of, each with a temporary name of the program's form.
  std::optional<std::string> RingFault(const journal::Plan& plan) const {
    const std::size_t rings = ring_starts_.size();
    for (std::size_t ring = 0; ring < rings; ++ring) {
      if (!plan.ring_temps.contains(ring)) return "un cycle sans son nom temporaire";
    }
    if (!plan.ring_temps.empty() && plan.ring_temps.rbegin()->first >= rings) {
      return "un nom temporaire pour un cycle que le plan n'a pas";
    }
    if (!plan.ring_marks.empty() && plan.ring_marks.rbegin()->first >= rings) {
      return "une marque pour un cycle que le plan n'a pas";
    }
    return std::nullopt;
  }

 private:
  using RingMarks = std::map<std::size_t, journal::RingMark>;

  Index Size() const { return static_cast<Index>(names_.size()); }
  bool HasMoves() const { return !chain_tails_.empty() || !ring_starts_.empty(); }
  bool Halted() const { return interrupted_ || halted_; }
  bool StopRequested() const {
    return tools_.stop != nullptr && tools_.stop->load(std::memory_order_relaxed);
  }

  // ---- Planning

  void Plan() {
    const Index n = Size();
    role_.assign(n, Role::Move);
    state_.assign(n, State::Pending);
    target_held_.assign(n, false);
    waiter_.assign(n, kNone);
    next_repeat_.assign(n, kNone);
    if (ignores_letter_case_) folded_.reserve(n);
    std::unordered_map<std::string_view, Index> last_repeat;
    for (Index i = 0; i < n; ++i) {
      if (ignores_letter_case_) folded_.push_back(tools_.entries.CaseFolded(names_[i]));
      if (targets_[i] == names_[i]) {
        role_[i] = Role::Keep;
        state_[i] = State::Done;
        continue;
      }
      const Index first = movers_.Add(i);
      if (first != i) MarkRepeat(first, i, last_repeat);
    }
    // Numbers differ from file to file, so no two targets are the same name: each name is wanted
    // by one file at most, and the files form chains and rings.
    for (Index i = 0; i < n; ++i) {
      if (role_[i] != Role::Move) continue;
      const Index holder = MoverNamed(targets_[i]);
      if (holder == kNone) continue;
      target_held_[i] = true;
      waiter_[holder] = i;
    }
    FindChainsAndRings();
  }

  std::string_view NameKey(Index i) const {
    return ignores_letter_case_ ? std::string_view(folded_[i]) : std::string_view(names_[i]);
  }

  Index MoverNamed(const std::string& name) const {
    return ignores_letter_case_ ? movers_.Find(tools_.entries.CaseFolded(name))
                                : movers_.Find(name);
  }

  // A name listed twice is one file: it moves with its first listing, and each later listing tries
  // the same source right after that move and meets what the file system says about it.
  void MarkRepeat(Index first, Index repeat, std::unordered_map<std::string_view, Index>& last) {
    role_[repeat] = Role::Repeat;
    const auto [it, inserted] = last.try_emplace(NameKey(repeat), first);
    next_repeat_[it->second] = repeat;
    it->second = repeat;
  }

  // A chain ends with a file whose target is free; every moving file outside the chains is in a
  // ring (a file wanting a ring member's name would be that member's only waiter, in the ring).
  // A file whose target is its own name spelt in another letter case is a ring of one.
  void FindChainsAndRings() {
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

  // The temporary name carries the old one, so that a name left by a failure reads back. A name
  // taken is passed over; when the system refuses the long form (too long, say), a short one.
  static std::string TempCandidate(std::string_view name, bool short_form, int number) {
    std::string temp(short_form ? kShortTempBase : name);
    temp.append(kTempSuffix);
    if (number > 0) temp += std::to_string(number);
    return temp;
  }

  void ChooseRingTemps() {
    for (std::size_t ring = 0; ring < ring_starts_.size(); ++ring) {
      const std::string& name = names_[ring_starts_[ring]];
      std::string temp;
      for (int number = 0; number < kTempCandidates; ++number) {
        temp = TempCandidate(name, false, number);
        if (MoverNamed(temp) == kNone && !tools_.entries.HasEntry(temp)) break;
      }
      ring_temps_[ring] = std::move(temp);
    }
  }

  // ---- Steps

  bool Record(Index i, RenameResult result) {
    if (result.status == RenameStatus::Done) {
      state_[i] = State::Done;
      return true;
    }
    if (result.status == RenameStatus::Failed && result.transient) keep_plan_ = true;
    state_[i] = State::Failed;
    reasons_[i] = std::move(result.reason);
    return false;
  }

  void RecordFailure(Index i, std::string_view reason) {
    Record(i, {RenameStatus::Failed, std::string(reason)});
  }

  void RunRepeatsOf(Index first) {
    for (Index r = next_repeat_[first]; r != kNone; r = next_repeat_[r]) {
      Record(r, tools_.entries.RenameEntry(names_[r], targets_[r]));
    }
  }

  // A step taken before the run was cut short: its later listings found the name gone then.
  void RecordTakenBefore(Index i) {
    state_[i] = State::Done;
    RecordRepeatsGone(i);
  }

  void RecordRepeatsGone(Index i) {
    for (Index r = next_repeat_[i]; r != kNone; r = next_repeat_[r]) RecordFailure(r, kFileGone);
  }

  bool Step(Index i, const std::string& from) {
    const bool done = Record(i, tools_.entries.RenameEntry(from, targets_[i]));
    RunRepeatsOf(i);
    return done;
  }

  void FailEveryMove(std::string_view reason) {
    for (Index i = 0; i < Size(); ++i) {
      if (role_[i] != Role::Keep) RecordFailure(i, reason);
    }
  }

  // ---- Execution

  // `marks` is the journal's word on the rings when finishing a batch cut short; null for a run
  // from the start.
  void Execute(const RingMarks* marks) {
    for (Index tail : chain_tails_) {
      if (Halted()) return;
      RunChain(tail, marks != nullptr ? ChainProgress(tail) : 0);
      EmitDecided();
    }
    for (std::size_t ring = 0; ring < ring_starts_.size(); ++ring) {
      if (StopRequested()) interrupted_ = true;
      if (Halted()) return;
      if (marks != nullptr) {
        ResumeRing(ring, *marks);
      } else {
        RunRing(ring);
      }
      EmitDecided();
    }
  }

  // The chain tail -> waiter -> ...: the tail takes its free target first, then each file takes
  // the name the one before it left. `taken` steps were taken before.
  void RunChain(Index tail, std::size_t taken) {
    std::size_t position = 0;
    for (Index i = tail; i != kNone; i = waiter_[i], ++position) {
      if (position < taken) {
        RecordTakenBefore(i);
        continue;
      }
      if (StopRequested()) interrupted_ = true;
      if (Halted()) return;
      Step(i, names_[i]);
      EmitDecided();
    }
  }

  // How many steps of a chain were taken: the names of the chain, in the order the steps free
  // them (the tail's target, the tail's name, its waiter's name, ...), are all taken but one, and
  // that one is free after as many steps as it stands places down the order.
  std::size_t ChainProgress(Index tail) {
    if (!tools_.entries.HasEntry(targets_[tail])) return 0;
    std::size_t position = 1;
    for (Index i = tail; i != kNone; i = waiter_[i], ++position) {
      if (!tools_.entries.HasEntry(names_[i])) return position;
    }
    return 0;  // no name free: the first step never got its target
  }

  std::size_t ChainLength(Index tail) const {
    std::size_t length = 0;
    for (Index i = tail; i != kNone; i = waiter_[i]) ++length;
    return length;
  }

  // Every chain's names all taken but the one its last step freed, and every ring marked at its
  // last step with its temporary name gone.
  bool EveryStepTaken(const RingMarks& marks) {
    for (Index tail : chain_tails_) {
      if (ChainProgress(tail) != ChainLength(tail)) return false;
    }
    for (std::size_t ring = 0; ring < ring_starts_.size(); ++ring) {
      const auto mark = marks.find(ring);
      if (mark == marks.end() || mark->second != journal::RingMark::LastStepDue) return false;
      if (tools_.entries.HasEntry(ring_temps_.at(ring))) return false;
    }
    return true;
  }

  std::vector<Index> RingMembers(Index start) const {
    std::vector<Index> members;
    for (Index i = waiter_[start]; i != start; i = waiter_[i]) members.push_back(i);
    return members;
  }

  // The ring start -> ... -> start: `start` steps aside to the temporary name, the others follow
  // one another into the names freed, and `start` takes its target last.
  void RunRing(std::size_t ring) {
    const Index start = ring_starts_[ring];
    if (!MoveAside(ring)) {
      RunRepeatsOf(start);
      for (Index i : RingMembers(start)) {
        Record(i, NameTaken());
        RunRepeatsOf(i);
      }
      return;
    }
    RunRepeatsOf(start);
    FollowInRing(ring, RingMembers(start), 0);
  }

  // Where the journal and the directory show the ring: not begun (its temporary name free and no
  // mark), under way (the temporary name taken and the name of the last file to move free), at
  // its last step (marked, the temporary name still taken), or done (marked, the name free).
  void ResumeRing(std::size_t ring, const RingMarks& marks) {
    const Index start = ring_starts_[ring];
    const std::vector<Index> members = RingMembers(start);
    const auto mark = marks.find(ring);
    const bool last_step_due =
        mark != marks.end() && mark->second == journal::RingMark::LastStepDue;
    if (!tools_.entries.HasEntry(ring_temps_.at(ring))) {
      if (!last_step_due) return RunRing(ring);
      RecordTakenBefore(start);
      for (Index i : members) RecordTakenBefore(i);
      return;
    }
    std::size_t followed = members.size();
    if (!last_step_due) {
      const std::optional<std::size_t> free = FreeNameInRing(start, members);
      // No name free: the temporary name is another file's, and the ring never began.
      if (!free) return RunRing(ring);
      followed = *free;
    }
    RecordRepeatsGone(start);
    for (std::size_t j = 0; j < followed; ++j) RecordTakenBefore(members[j]);
    FollowInRing(ring, members, followed);
  }

  // How many members have followed, told by the one name of the ring that is free.
  std::optional<std::size_t> FreeNameInRing(Index start, const std::vector<Index>& members) {
    if (!tools_.entries.HasEntry(names_[start])) return 0;
    for (std::size_t j = 0; j < members.size(); ++j) {
      if (!tools_.entries.HasEntry(names_[members[j]])) return j + 1;
    }
    return std::nullopt;
  }

  // The members from `followed` on take the names freed one after the other, then `start` comes
  // back from its temporary name. When a step fails, the steps done are undone so that every file
  // is back under its own name and the temporary name is gone. When the journal cannot take the
  // mark that a step needs before it, the batch stops there: the directory is then in a state the
  // journal already describes (the ring under way), which the next run carries on from.
  void FollowInRing(std::size_t ring, const std::vector<Index>& members, std::size_t followed) {
    const Index start = ring_starts_[ring];
    std::vector<Index> moved(members.begin(), members.begin() + static_cast<long>(followed));
    bool blocked = false;
    for (std::size_t j = followed; j < members.size(); ++j) {
      const Index i = members[j];
      if (blocked) {
        Record(i, NameTaken());
        RunRepeatsOf(i);
      } else if (Step(i, names_[i])) {
        moved.push_back(i);
      } else {
        blocked = true;
      }
    }
    const std::string& temp = ring_temps_.at(ring);
    RenameResult last = NameTaken();
    if (!blocked) {
      if (auto error =
              tools_.journal.Add(journal::RingMarkRecord(ring, journal::RingMark::LastStepDue))) {
        return HaltAtTemp(start, temp, std::move(*error));
      }
      last = tools_.entries.RenameEntry(temp, targets_[start]);
    }
    if (Record(start, std::move(last))) return;
    if (auto error =
            tools_.journal.Add(journal::RingMarkRecord(ring, journal::RingMark::Undoing))) {
      // Undone without the mark, a ring marked at its last step would read as done.
      halted_ = true;
      now_named_[start] = temp;
      return;
    }
    UndoRing(start, temp, moved);
  }

  void HaltAtTemp(Index start, const std::string& temp, std::string reason) {
    Record(start, {RenameStatus::Failed, std::move(reason), true});
    now_named_[start] = temp;
    halted_ = true;
  }

  void UndoRing(Index start, const std::string& temp, const std::vector<Index>& moved) {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      // Should a file fail to go back, the ones before it cannot either: they stay under their
      // new names, and `start` stays at the temporary name, which its line then gives.
      if (tools_.entries.RenameEntry(targets_[*it], names_[*it]).status != RenameStatus::Done) {
        // Half of the ring moved: only its plan can bring the files to where they were going.
        keep_plan_ = true;
        now_named_[start] = temp;
        return;
      }
      Record(*it, NameTaken());
    }
    RenameResult back = tools_.entries.RenameEntry(temp, names_[start]);
    if (back.status == RenameStatus::Done) return;
    keep_plan_ = true;
    Record(start, std::move(back));
    now_named_[start] = temp;
  }

  // Steps `start` aside under the ring's temporary name, or under the next candidate should that
  // one fail; the journal learns each new candidate before it is tried.
  bool MoveAside(std::size_t ring) {
    const Index start = ring_starts_[ring];
    std::string& temp = ring_temps_.at(ring);
    RenameResult last;
    bool short_form = false;
    int number = 0;
    for (int tries = 0; tries < kTempCandidates; ++tries) {
      last = tools_.entries.RenameEntry(names_[start], temp);
      if (last.status == RenameStatus::Done) return true;
      if (last.status == RenameStatus::Failed) {
        if (short_form) break;
        short_form = true;
        number = -1;
      }
      do {
        temp = TempCandidate(names_[start], short_form, ++number);
      } while (MoverNamed(temp) != kNone);
      if (auto error = tools_.journal.Add(journal::RingTempRecord(ring, temp))) {
        last = {RenameStatus::Failed, std::move(*error), true};
        break;
      }
    }
    Record(start, std::move(last));
    return false;
  }

  static RenameResult NameTaken() { return {RenameStatus::TargetExists, std::string(kNameTaken)}; }

  // ---- The work log

  FileLine LineOf(Index i) const {
    FileLine line;
    line.old_name = names_[i];
    line.new_name = targets_[i];
    if (role_[i] == Role::Keep) {
      line.outcome = FileLine::Outcome::Kept;
    } else if (state_[i] == State::Done) {
      line.outcome = FileLine::Outcome::Renamed;
    } else {
      line.outcome = FileLine::Outcome::Failed;
      line.reason = reasons_.at(i);
      if (const auto where = now_named_.find(i); where != now_named_.end()) {
        line.now_named = where->second;
      }
    }
    return line;
  }

  void Emit(Index i) {
    if (role_[i] != Role::Keep) ++(state_[i] == State::Done ? counts_.done : counts_.failed);
    tools_.log.File(LineOf(i));
  }

  // The lines decided so far, in list order, up to the first file still waiting.
  void EmitDecided() {
    for (; next_line_ < Size() && state_[next_line_] != State::Pending; ++next_line_) {
      Emit(next_line_);
    }
  }

  BatchCounts Finish() {
    const bool plan_kept = journal_kept_ && !interrupted_ && (halted_ || keep_plan_);
    if (journal_kept_ && !interrupted_ && !plan_kept) {
      counts_.journal_not_removed = tools_.journal.Discard();
    }
    // A run cut short has files it never reached: they have no line.
    for (; next_line_ < Size(); ++next_line_) {
      if (state_[next_line_] != State::Pending) Emit(next_line_);
    }
    tools_.log.Text("");
    tools_.log.Text(DoneSummary(counts_.done));
    if (counts_.failed > 0) tools_.log.Text(FailedSummary(counts_.failed));
    if (interrupted_) tools_.log.Text(kInterruptedLine);
    if (plan_kept) tools_.log.Text(kPlanKeptLine);
    counts_.interrupted = interrupted_;
    counts_.plan_kept = plan_kept;
    return counts_;
  }

  const std::vector<std::string>& names_;
  std::vector<std::string> targets_;
  const bool ignores_letter_case_;
  const BatchTools& tools_;

  std::vector<Role> role_;
  std::vector<State> state_;
  std::vector<bool> target_held_;    // another moving file holds my target
  std::vector<Index> waiter_;        // the moving file that wants my name
  std::vector<Index> next_repeat_;   // the next listing of the same name
  std::vector<std::string> folded_;  // each name's shared spelling, where letter case is ignored
  struct KeyOf {
    const Batch* batch;
    std::string_view operator()(Index i) const { return batch->NameKey(i); }
  };
  NameIndex<KeyOf> movers_;  // the moving files, by name
  std::vector<Index> chain_tails_;
  std::vector<Index> ring_starts_;
  std::map<std::size_t, std::string> ring_temps_;
  std::unordered_map<Index, std::string> reasons_;
  std::unordered_map<Index, std::string> now_named_;

  bool journal_kept_ = false;
  bool interrupted_ = false;
  bool halted_ = false;     // a journal record could not be written: no step after it
  bool keep_plan_ = false;  // a step failed in a way a later run may get past
  Index next_line_ = 0;
  BatchCounts counts_;
};

}  // namespace

BatchCounts RenameFiles(const std::vector<std::string>& names, std::vector<std::string> targets,
                        const BatchTools& tools) {
  const bool ignores_letter_case = !names.empty() && tools.entries.IgnoresLetterCase();
  return Batch(names, std::move(targets), ignores_letter_case, tools).Run();
}

BatchCounts RenumberFiles(const std::vector<std::string>& names, const RenumberSettings& settings,
                          const BatchTools& tools) {
  return RenameFiles(names, TargetNames(names, settings), tools);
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
std::optional<std::string> NameFault(const journal::Plan& plan, const EntryRenamer& entries) {
  if (plan.names.size() >= kNone) return "trop de fichiers";
  std::unordered_set<std::string> wanted;
  for (std::size_t i = 0; i < plan.names.size(); ++i) {
    if (!IsEntryName(plan.names[i]) || !IsEntryName(plan.targets[i])) {
      return "un nom qui n'est pas celui d'un fichier du répertoire";
    }
    const std::string& target = plan.targets[i];
    if (!wanted.insert(plan.ignores_letter_case ? entries.CaseFolded(target) : target).second) {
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
        wanted.contains(plan.ignores_letter_case ? entries.CaseFolded(note->to) : note->to) ||
        is_temp(note->to);
    if (!from_ours || !to_ours) return "un renommage qui n'est pas du plan";
  }
  return std::nullopt;
}

// Answers nothing: the batch built to check a plan takes no step.
class NoJournal final : public BatchJournal {
 public:
  std::optional<std::string> Keep(const PlanToKeep&) override { return {}; }
  std::optional<std::string> Add(std::string_view) override { return {}; }
  std::optional<std::string> Discard() override { return {}; }
};

class NoLog final : public WorkLogWriter {
 public:
  void File(const FileLine&) override {}
  void Text(std::string_view) override {}
};

}  // namespace

JournalCheck CheckJournal(std::string_view text, EntryRenamer& entries) {
  journal::Reading reading = journal::ReadPlan(text);
  if (!reading.plan) return {std::nullopt, std::move(reading.damage)};
  journal::Plan& plan = *reading.plan;
  if (auto fault = NameFault(plan, entries)) return {std::nullopt, std::move(*fault)};
  // The rings are the batch's own reading of the plan; only the names of the directory are asked.
  NoJournal journal;
  NoLog log;
  const BatchTools tools{entries, journal, log};
  const Batch batch(plan.names, plan.targets, plan.ignores_letter_case, tools);
  if (auto fault = batch.RingFault(plan)) return {std::nullopt, std::move(*fault)};
  return {LeftPlan(std::move(plan)), {}};
}

BatchCounts FinishBatch(const LeftPlan& left, const BatchTools& tools) {
  const journal::Plan& plan = left.plan();
  return Batch(plan.names, plan.targets, plan.ignores_letter_case, tools).Resume(plan);
}

}  // namespace renumber
