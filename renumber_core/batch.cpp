// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/batch.h"

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "renumber_core/journal.h"
#include "renumber_core/plan.h"
#include "renumber_core/prefetch.h"
#include "renumber_core/resume.h"

namespace renumber {
namespace {

// Takes the steps of a plan (plan.h): the chains from their free end, each ring through its
// temporary name. No rename ever replaces a file, so the plan only orders the work; the file
// system still has the last word on every step. Before the first rename the plan goes to the
// journal, and every directory state on the way tells how far the batch got (resume.h), so a run
// cut short at any step is finished by the next.
//
// A step that fails for a reason a later run may get past (a full disk, an input/output error)
// leaves the plan in the journal, and so does a record the journal could not take, after which the
// batch takes no further step: the next run finishes the plan first, so that the files end as one
// run would have left them. A failure no later run gets past by itself (a name taken by a file
// outside the plan, a file gone) does not keep the plan, so that no run is stuck behind it.
class Batch {
 public:
  using Index = RenamePlan::Index;
  static constexpr Index kNone = RenamePlan::kNone;

  Batch(const std::vector<std::string>& names, std::vector<std::string> targets,
        bool ignores_letter_case, const BatchTools& tools)
      : names_(names),
        targets_(std::move(targets)),
        tools_(tools),
        plan_(names, targets_, ignores_letter_case, tools.directory) {
    state_.assign(plan_.Size(), State::Pending);
    for (Index i = 0; i < plan_.Size(); ++i) {
      if (plan_.RoleOf(i) == Role::Keep) state_[i] = State::Done;
    }
  }

  BatchCounts Run() {
    if (plan_.HasMoves()) {
      ring_temps_ = ChooseRingTemps(plan_, tools_.directory);
      const auto text = PlanToWrite::InPieces([this](const PlanToWrite::Piece& piece) {
        return journal::WritePlanInPieces(piece, plan_.IgnoresLetterCase(), names_, targets_,
                                          ring_temps_);
      });
      if (auto error = tools_.journal.WritePlan(text)) {
        FailEveryMove(*error);
        return Conclude();
      }
      plan_in_journal_ = true;
      Execute(nullptr);
    }
    return Conclude();
  }

  BatchCounts Resume(const journal::Plan& plan) {
    ring_temps_ = plan.ring_temps;
    plan_in_journal_ = true;
    // Every step taken, only the journal's removal failed: nothing to log, only the journal to go.
    if (plan.finished || EveryStepTaken(plan_, plan.ring_marks, ring_temps_, tools_.directory)) {
      BatchCounts counts;
      counts.journal_not_removed = tools_.journal.EndBatch();
      return counts;
    }
    tools_.log.Text(kResumingLine);
    Execute(&plan.ring_marks);
    return Conclude();
  }

 private:
  using Role = RenamePlan::Role;
  enum class State : std::uint8_t { Pending, Done, Failed };

  Index Size() const { return plan_.Size(); }
  bool Halted() const { return interrupted_ || halted_; }
  bool StopRequested() const {
    return tools_.stop != nullptr && tools_.stop->load(std::memory_order_relaxed);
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
    for (Index r = plan_.NextRepeatOf(first); r != kNone; r = plan_.NextRepeatOf(r)) {
      Record(r, tools_.directory.RenameEntry(names_[r], targets_[r]));
    }
  }

  // A step taken before the run was cut short: its later listings found the name gone then.
  void RecordTakenBefore(Index i) {
    state_[i] = State::Done;
    RecordRepeatsGone(i);
  }

  void RecordRepeatsGone(Index i) {
    for (Index r = plan_.NextRepeatOf(i); r != kNone; r = plan_.NextRepeatOf(r))
      RecordFailure(r, kFileGone);
  }

  bool Step(Index i, const std::string& from) {
    const bool done = Record(i, tools_.directory.RenameEntry(from, targets_[i]));
    RunRepeatsOf(i);
    return done;
  }

  void FailEveryMove(std::string_view reason) {
    for (Index i = 0; i < Size(); ++i) {
      if (plan_.RoleOf(i) != Role::Keep) RecordFailure(i, reason);
    }
  }

  // ---- Execution

  // A rename leaves little of the batch's memory in the cache: the names of the chains a few ahead
  // are asked for while this one runs, their strings first, then the bytes these point to.
  static constexpr std::size_t kLookAhead = 4;
  void AskForStringsOf(Index i) const {
    PrefetchMemory(&names_[i]);
    PrefetchMemory(&targets_[i]);
  }
  void AskForBytesOf(Index i) const {
    PrefetchMemory(names_[i].data());
    PrefetchMemory(targets_[i].data());
  }

  // `marks` is the journal's word on the rings when finishing a batch cut short; null for a run
  // from the start.
  void Execute(const RingMarks* marks) {
    const std::vector<Index>& tails = plan_.ChainTails();
    for (std::size_t k = 0; k < tails.size(); ++k) {
      if (Halted()) return;
      if (k + 2 * kLookAhead < tails.size()) AskForStringsOf(tails[k + 2 * kLookAhead]);
      if (k + kLookAhead < tails.size()) AskForBytesOf(tails[k + kLookAhead]);
      RunChain(tails[k], marks != nullptr ? ChainProgress(plan_, tails[k], tools_.directory) : 0);
      EmitDecided();
    }
    for (std::size_t ring = 0; ring < plan_.RingStarts().size(); ++ring) {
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
    for (Index i = tail; i != kNone; i = plan_.WaiterOf(i), ++position) {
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

  // The ring start -> ... -> start: `start` steps aside to the temporary name, the others follow
  // one another into the names freed, and `start` takes its target last.
  void RunRing(std::size_t ring) {
    const Index start = plan_.RingStarts()[ring];
    if (!MoveAside(ring)) {
      RunRepeatsOf(start);
      for (Index i : plan_.RingMembers(start)) {
        Record(i, NameTaken());
        RunRepeatsOf(i);
      }
      return;
    }
    RunRepeatsOf(start);
    FollowInRing(ring, plan_.RingMembers(start), 0);
  }

  // Carries the ring on from where the journal and the directory show it stands.
  void ResumeRing(std::size_t ring, const RingMarks& marks) {
    const Index start = plan_.RingStarts()[ring];
    const std::vector<Index> members = plan_.RingMembers(start);
    const RingProgress progress =
        RingProgressOf(plan_, ring, members, marks, ring_temps_, tools_.directory);
    switch (progress.stage) {
      case RingProgress::Stage::NotBegun:
        return RunRing(ring);
      case RingProgress::Stage::Done:
        RecordTakenBefore(start);
        for (Index i : members) RecordTakenBefore(i);
        return;
      case RingProgress::Stage::Following:
        RecordRepeatsGone(start);
        for (std::size_t j = 0; j < progress.followed; ++j) RecordTakenBefore(members[j]);
        return FollowInRing(ring, members, progress.followed);
    }
  }

  // The members from `followed` on take the names freed one after the other, then `start` comes
  // back from its temporary name. When a step fails, the steps done are undone so that every file
  // is back under its own name and the temporary name is gone. When the journal cannot take the
  // mark that a step needs before it, the batch stops there: the directory is then in a state the
  // journal already describes (the ring under way), which the next run carries on from.
  void FollowInRing(std::size_t ring, const std::vector<Index>& members, std::size_t followed) {
    const Index start = plan_.RingStarts()[ring];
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
      if (auto error = tools_.journal.AddRecord(
              journal::RingMarkRecord(ring, journal::RingMark::LastStepDue))) {
        return HaltAtTemp(start, temp, std::move(*error));
      }
      last = tools_.directory.RenameEntry(temp, targets_[start]);
    }
    if (Record(start, std::move(last))) return;
    if (auto error =
            tools_.journal.AddRecord(journal::RingMarkRecord(ring, journal::RingMark::Undoing))) {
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
      if (tools_.directory.RenameEntry(targets_[*it], names_[*it]).status != RenameStatus::Done) {
        // Half of the ring moved: only its plan can bring the files to where they were going.
        keep_plan_ = true;
        now_named_[start] = temp;
        return;
      }
      Record(*it, NameTaken());
    }
    RenameResult back = tools_.directory.RenameEntry(temp, names_[start]);
    if (back.status == RenameStatus::Done) return;
    keep_plan_ = true;
    Record(start, std::move(back));
    now_named_[start] = temp;
  }

  // Steps `start` aside under the ring's temporary name, or under the next candidate should that
  // one fail; the journal learns each new candidate before it is tried.
  bool MoveAside(std::size_t ring) {
    const Index start = plan_.RingStarts()[ring];
    std::string& temp = ring_temps_.at(ring);
    RenameResult last;
    bool short_form = false;
    int number = 0;
    for (int tries = 0; tries < kTempCandidates; ++tries) {
      last = tools_.directory.RenameEntry(names_[start], temp);
      if (last.status == RenameStatus::Done) return true;
      if (last.status == RenameStatus::Failed) {
        if (short_form) break;
        short_form = true;
        number = -1;
      }
      do {
        temp = TempCandidate(names_[start], short_form, ++number);
      } while (plan_.MoverNamed(temp) != kNone);
      if (auto error = tools_.journal.AddRecord(journal::RingTempRecord(ring, temp))) {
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
    if (plan_.RoleOf(i) == Role::Keep) {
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
    if (plan_.RoleOf(i) != Role::Keep) ++(state_[i] == State::Done ? counts_.done : counts_.failed);
    tools_.log.File(LineOf(i));
  }

  // The lines decided so far, in list order, up to the first file still waiting.
  void EmitDecided() {
    for (; next_line_ < Size() && state_[next_line_] != State::Pending; ++next_line_) {
      Emit(next_line_);
    }
  }

  // The batch is over: its journal ends unless the plan must stay, the lines not given yet are
  // given, then the summary.
  BatchCounts Conclude() {
    const bool plan_kept = plan_in_journal_ && !interrupted_ && (halted_ || keep_plan_);
    if (plan_in_journal_ && !interrupted_ && !plan_kept) {
      counts_.journal_not_removed = tools_.journal.EndBatch();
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
  const std::vector<std::string> targets_;
  const BatchTools& tools_;
  const RenamePlan plan_;

  std::vector<State> state_;
  RingTemps ring_temps_;
  std::unordered_map<Index, std::string> reasons_;
  std::unordered_map<Index, std::string> now_named_;

  bool plan_in_journal_ = false;
  bool interrupted_ = false;
  bool halted_ = false;     // a journal record could not be written: no step after it
  bool keep_plan_ = false;  // a step failed in a way a later run may get past
  Index next_line_ = 0;
  BatchCounts counts_;
};

}  // namespace

BatchCounts RenameFiles(const std::vector<std::string>& names, std::vector<std::string> targets,
                        const BatchTools& tools) {
  const bool ignores_letter_case = !names.empty() && tools.directory.IgnoresLetterCase();
  return Batch(names, std::move(targets), ignores_letter_case, tools).Run();
}

BatchCounts RenumberFiles(const std::vector<std::string>& names, const RenumberSettings& settings,
                          const BatchTools& tools) {
  return RenameFiles(names, TargetNames(names, settings), tools);
}

BatchCounts ResumeBatch(const UnfinishedPlan& left, const BatchTools& tools) {
  const journal::Plan& plan = left.plan();
  return Batch(plan.names, plan.targets, plan.ignores_letter_case, tools).Resume(plan);
}

}  // namespace renumber
