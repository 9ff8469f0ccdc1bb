#include "renumber_core/batch.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace renumber {
namespace {

constexpr std::string_view kNameTaken = "Nom déjà existant";
constexpr std::string_view kArrow = " ==> ";
constexpr std::string_view kTempSuffix = ".filorda-tmp";
constexpr std::string_view kShortTempBase = "filorda";
constexpr int kTempCandidates = 16;

using Index = std::uint32_t;
constexpr Index kNone = std::numeric_limits<Index>::max();

enum class Role : std::uint8_t { Keep, Move, Repeat };
enum class State : std::uint8_t { Pending, Done, Failed };

// Renames the listed files as a whole: a file whose target is held by another listed file waits
// until that file has moved (chains run from their free end), and a ring of such files is opened
// through one temporary name. No rename ever replaces a file, so the plan only orders the work;
// the file system still has the last word on every step.
class Batch {
 public:
  Batch(const std::vector<std::string>& names, const RenumberSettings& settings,
        EntryRenamer& renamer)
      : names_(names), renamer_(renamer) {
    Plan(settings);
  }

  void Run() {
    for (Index i = 0; i < Size(); ++i) {
      if (role_[i] == Role::Move && holder_[i] == kNone) RunChainFrom(i);
    }
    for (Index i = 0; i < Size(); ++i) {
      if (role_[i] == Role::Move && state_[i] == State::Pending) RunRing(i);
    }
  }

  BatchCounts WriteLog(WorkLog& log) const {
    BatchCounts counts;
    log.reserve(log.size() + Size() + 3);
    for (Index i = 0; i < Size(); ++i) {
      if (role_[i] == Role::Keep) {
        log.push_back(Line(i, kNameTaken));
      } else if (state_[i] == State::Done) {
        log.push_back(Line(i, targets_[i]));
        ++counts.done;
      } else {
        log.push_back(Line(i, targets_[i]) + " : échec (" + reasons_.at(i) + ")");
        ++counts.failed;
      }
    }
    log.emplace_back();
    log.push_back(std::to_string(counts.done) + " oprération(s) effectuée(s).");
    if (counts.failed > 0) log.push_back(std::to_string(counts.failed) + " échec(s).");
    return counts;
  }

 private:
  Index Size() const { return static_cast<Index>(names_.size()); }

  std::string Line(Index i, std::string_view right) const {
    std::string line;
    line.reserve(names_[i].size() + kArrow.size() + right.size());
    line.append(names_[i]).append(kArrow).append(right);
    return line;
  }

  void Plan(const RenumberSettings& settings) {
    const Index n = Size();
    targets_.reserve(n);
    role_.assign(n, Role::Move);
    state_.assign(n, State::Pending);
    holder_.assign(n, kNone);
    waiter_.assign(n, kNone);
    next_repeat_.assign(n, kNone);
    mover_by_name_.reserve(n);
    std::unordered_map<std::string_view, Index> last_repeat;
    for (Index i = 0; i < n; ++i) {
      targets_.push_back(TargetName(settings, names_[i], i + 1LL));
      if (targets_[i] == names_[i]) {
        role_[i] = Role::Keep;
        continue;
      }
      const auto [first, inserted] = mover_by_name_.try_emplace(names_[i], i);
      if (!inserted) MarkRepeat(first->second, i, last_repeat);
    }
    // Numbers differ from file to file, so no two targets are equal: each name is wanted by one
    // file at most, and the files form chains and rings.
    for (Index i = 0; i < n; ++i) {
      if (role_[i] != Role::Move) continue;
      const auto holder = mover_by_name_.find(targets_[i]);
      if (holder == mover_by_name_.end()) continue;
      holder_[i] = holder->second;
      waiter_[holder->second] = i;
    }
  }

  // A name listed twice is one file: it moves with its first listing, and each later listing tries
  // the same source right after that move and meets what the file system says about it.
  void MarkRepeat(Index first, Index repeat, std::unordered_map<std::string_view, Index>& last) {
    role_[repeat] = Role::Repeat;
    const auto [it, inserted] = last.try_emplace(names_[repeat], first);
    next_repeat_[it->second] = repeat;
    it->second = repeat;
  }

  bool Record(Index i, RenameResult result) {
    if (result.status == RenameStatus::Done) {
      state_[i] = State::Done;
      return true;
    }
    state_[i] = State::Failed;
    reasons_[i] = std::move(result.reason);
    return false;
  }

  void RunRepeatsOf(Index first) {
    for (Index r = next_repeat_[first]; r != kNone; r = next_repeat_[r]) {
      Record(r, renamer_.RenameEntry(names_[r], targets_[r]));
    }
  }

  bool Step(Index i, const std::string& from) {
    const bool done = Record(i, renamer_.RenameEntry(from, targets_[i]));
    RunRepeatsOf(i);
    return done;
  }

  void RunChainFrom(Index tail) {
    for (Index i = tail; i != kNone; i = waiter_[i]) Step(i, names_[i]);
  }

  // The ring start -> ... -> start: `start` steps aside to a temporary name, the others follow one
  // another into the names freed, and `start` takes its target last. When a step fails, the steps
  // done are undone so that every file is back under its own name and the temporary name is gone.
  void RunRing(Index start) {
    const std::optional<std::string> temp = MoveAside(start);
    RunRepeatsOf(start);
    std::vector<Index> moved;
    bool blocked = !temp.has_value();
    for (Index i = waiter_[start]; i != start; i = waiter_[i]) {
      if (blocked) {
        Record(i, NameTaken());
        RunRepeatsOf(i);
      } else if (Step(i, names_[i])) {
        moved.push_back(i);
      } else {
        blocked = true;
      }
    }
    if (!temp) return;
    if (Record(start, blocked ? NameTaken() : renamer_.RenameEntry(*temp, targets_[start]))) return;
    UndoRing(start, *temp, moved);
  }

  void UndoRing(Index start, const std::string& temp, const std::vector<Index>& moved) {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      // Should a file fail to go back, the ones before it cannot either, and `start` stays at its
      // temporary name, which still shows its old one.
      if (renamer_.RenameEntry(targets_[*it], names_[*it]).status != RenameStatus::Done) return;
      Record(*it, NameTaken());
    }
    RenameResult back = renamer_.RenameEntry(temp, names_[start]);
    if (back.status != RenameStatus::Done) Record(start, std::move(back));
  }

  // The temporary name carries the old one, so that a run killed midway leaves a name the user can
  // read back. A name already taken is passed over; when the file system refuses the long form
  // (a name too long, say), one short form is tried before giving up.
  std::optional<std::string> MoveAside(Index i) {
    RenameResult last = NameTaken();
    bool short_form = false;
    for (int k = 0; k < kTempCandidates; ++k) {
      std::string temp =
          (short_form ? std::string(kShortTempBase) : names_[i]) + std::string(kTempSuffix);
      if (k > 0) temp += std::to_string(k);
      if (mover_by_name_.contains(temp)) continue;
      last = renamer_.RenameEntry(names_[i], temp);
      if (last.status == RenameStatus::Done) return temp;
      if (last.status == RenameStatus::Failed) {
        if (short_form) break;
        short_form = true;
      }
    }
    Record(i, std::move(last));
    return std::nullopt;
  }

  static RenameResult NameTaken() { return {RenameStatus::TargetExists, std::string(kNameTaken)}; }

  const std::vector<std::string>& names_;
  EntryRenamer& renamer_;
  std::vector<std::string> targets_;
  std::vector<Role> role_;
  std::vector<State> state_;
  std::vector<Index> holder_;       // the moving file that holds my target
  std::vector<Index> waiter_;       // the moving file that wants my name
  std::vector<Index> next_repeat_;  // the next listing of the same name
  std::unordered_map<std::string_view, Index> mover_by_name_;
  std::unordered_map<Index, std::string> reasons_;
};

}  // namespace

BatchCounts RenumberFiles(const std::vector<std::string>& names, const RenumberSettings& settings,
                          EntryRenamer& renamer, WorkLog& log) {
  Batch batch(names, settings, renamer);
  batch.Run();
  return batch.WriteLog(log);
}

}  // namespace renumber
