// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <optional>

#include "renumber_core/journal.h"
#include "tests/support/table_rows.h"

namespace renumber {
namespace {

// A directory in memory that renames the way the platform does (never replacing) and lets a test
// make any rename fail. Folding letter case, it stands for a photo card: two spellings that differ
// only in letter case are one name, and an entry keeps the spelling it was given.
class FakeDirectory final : public BatchDirectory {
 public:
  using Injection =
      std::function<std::optional<RenameResult>(const std::string&, const std::string&)>;

  explicit FakeDirectory(std::map<std::string, std::string> files, bool folds_case = false)
      : folds_case_(folds_case) {
    for (auto& [name, content] : files) files_[Key(name)] = {name, std::move(content)};
  }

  RenameResult RenameEntry(const std::string& from, const std::string& to) override {
    calls_.emplace_back(from, to);
    if (inject_) {
      if (auto result = inject_(from, to)) return *result;
    }
    if (!files_.contains(Key(from))) return {RenameStatus::Failed, "Fichier introuvable"};
    if (files_.contains(Key(to))) return {RenameStatus::TargetExists, "Nom déjà existant"};
    auto node = files_.extract(Key(from));
    node.key() = Key(to);
    node.mapped().first = to;
    files_.insert(std::move(node));
    return {};
  }

  bool HasEntry(const std::string& name) override { return files_.contains(Key(name)); }
  bool IgnoresLetterCase() override { return folds_case_; }
  std::string CaseFolded(std::string_view name) const override {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
  }

  void Inject(Injection inject) { inject_ = std::move(inject); }
  std::size_t calls() const { return calls_.size(); }

  // Every entry as its spelling -> content.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> entries;
    for (const auto& [key, entry] : files_) entries[entry.first] = entry.second;
    return entries;
  }

  std::vector<std::string> Contents() const {
    std::vector<std::string> contents;
    for (const auto& [key, entry] : files_) contents.push_back(entry.second);
    std::sort(contents.begin(), contents.end());
    return contents;
  }

 private:
  std::string Key(const std::string& name) const { return folds_case_ ? CaseFolded(name) : name; }

  const bool folds_case_;
  std::map<std::string, std::pair<std::string, std::string>> files_;  // key -> spelling, content
  std::vector<std::pair<std::string, std::string>> calls_;
  Injection inject_;
};

// A journal in memory: what a batch kept, as the next run would read it.
class FakeJournal final : public BatchJournal {
 public:
  std::optional<std::string> WritePlan(const PlanToWrite& plan) override {
    if (refuse_) return *refuse_;
    text_ = plan();
    kept_ = true;
    return std::nullopt;
  }
  std::optional<std::string> AddRecord(std::string_view record) override {
    if (refuse_adding_ && refuse_adding_->second-- <= 0) return refuse_adding_->first;
    text_ += record;
    return std::nullopt;
  }
  std::optional<std::string> EndBatch() override {
    if (refuse_ending_) {
      text_ += journal::FinishedRecord();
      return *refuse_ending_;
    }
    text_.clear();
    kept_ = false;
    return std::nullopt;
  }

  void Refuse(std::string reason) { refuse_ = std::move(reason); }
  // Refuses every record after the first `taken`.
  void RefuseAdding(std::string reason, int taken = 0) {
    refuse_adding_.emplace(std::move(reason), taken);
  }
  void AcceptAdding() { refuse_adding_.reset(); }
  void RefuseEnding(std::string reason) { refuse_ending_ = std::move(reason); }
  bool kept() const { return kept_; }
  const std::string& text() const { return text_; }

 private:
  std::optional<std::string> refuse_;
  std::optional<std::pair<std::string, int>> refuse_adding_;
  std::optional<std::string> refuse_ending_;
  std::string text_;
  bool kept_ = false;
};

// Reads a journal's text as the next run does and finishes its batch; nothing when it is refused.
std::optional<BatchCounts> Finish(std::string_view text, const BatchTools& tools) {
  JournalCheck check = CheckJournal(text, tools.directory);
  if (!check.plan) return std::nullopt;
  return ResumeBatch(*check.plan, tools);
}

// Renumbers through a fake directory and a fake journal, and gives the work log.
BatchCounts Renumber(const std::vector<std::string>& names, const RenumberSettings& settings,
                     FakeDirectory& dir, WorkLog& log) {
  FakeJournal journal;
  WorkLogLines lines(log);
  return RenumberFiles(names, settings, {dir, journal, lines});
}

// Every file is its own name's content, so that a test sees where each one went.
std::map<std::string, std::string> FilesNamed(const std::vector<std::string>& names) {
  std::map<std::string, std::string> files;
  for (const auto& name : names) files[name] = "content of " + name;
  return files;
}

RenumberSettings Prefix(std::string prefix) {
  RenumberSettings settings;
  settings.Prefix = std::move(prefix);
  return settings;
}

// P1.txt, P10.txt, P2.txt ... P9.txt: a directory numbered without padding, in list order. P1
// keeps its name and P10 -> P2 -> P3 -> ... -> P9 -> P10 is a ring.
std::vector<std::string> NumberedWithoutPadding() {
  std::vector<std::string> names = {"P1.txt", "P10.txt"};
  for (int i = 2; i <= 9; ++i) names.push_back("P" + std::to_string(i) + ".txt");
  return names;
}

TEST(RenumberFiles, OlderNumbersAreMovedOutOfTheWay) {
  FakeDirectory dir(FilesNamed({"a.txt", "b.gif", "DATA1.txt"}));
  WorkLog log;
  const BatchCounts counts = Renumber({"a.txt", "b.gif", "DATA1.txt"}, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"a.txt ==> DATA1.txt", "b.gif ==> DATA2.gif", "DATA1.txt ==> DATA3.txt",
                          "", "3 oprération(s) effectuée(s)."}));
  EXPECT_EQ(counts.done, 3u);
  EXPECT_EQ(counts.failed, 0u);
  EXPECT_EQ(dir.files(),
            (std::map<std::string, std::string>{{"DATA1.txt", "content of a.txt"},
                                                {"DATA2.gif", "content of b.gif"},
                                                {"DATA3.txt", "content of DATA1.txt"}}));
}

TEST(RenumberFiles, ANumberedDirectoryIsLeftAsItIs) {
  const std::vector<std::string> names = {"DATA1.txt", "DATA2.gif", "DATA3"};
  FakeDirectory dir(FilesNamed(names));
  WorkLog log;
  Renumber(names, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"DATA1.txt ==> Nom déjà existant", "DATA2.gif ==> Nom déjà existant",
                          "DATA3 ==> Nom déjà existant", "", "0 oprération(s) effectuée(s)."}));
  EXPECT_EQ(dir.calls(), 0u);
}

TEST(RenumberFiles, AFileBearingItsNameStillTakesItsNumber) {
  FakeDirectory dir(FilesNamed({"DATA1.txt", "x.txt", "y"}));
  WorkLog log;
  Renumber({"DATA1.txt", "x.txt", "y"}, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"DATA1.txt ==> Nom déjà existant", "x.txt ==> DATA2.txt", "y ==> DATA3",
                          "", "2 oprération(s) effectuée(s)."}));
}

TEST(RenumberFiles, ARingIsOpenedThroughOneTemporaryName) {
  const std::vector<std::string> names = NumberedWithoutPadding();
  FakeDirectory dir(FilesNamed(names));
  WorkLog log;
  const BatchCounts counts = Renumber(names, Prefix("P"), dir, log);
  EXPECT_EQ(counts.done, 9u);
  EXPECT_EQ(log.front(), "P1.txt ==> Nom déjà existant");
  EXPECT_EQ(log[1], "P10.txt ==> P2.txt");
  EXPECT_EQ(log[9], "P9.txt ==> P10.txt");
  EXPECT_EQ(dir.calls(), 10u);  // nine renames and the step aside
  EXPECT_EQ(dir.files().at("P2.txt"), "content of P10.txt");
  EXPECT_EQ(dir.files().at("P10.txt"), "content of P9.txt");
  EXPECT_EQ(dir.files().size(), names.size());
  // Run again: nothing left to do.
  WorkLog again;
  std::vector<std::string> now;
  for (const auto& [name, content] : dir.files()) now.push_back(name);
  std::sort(now.begin(), now.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  EXPECT_EQ(Renumber(now, Prefix("P"), dir, again).done, 0u);
}

TEST(RenumberFiles, ATargetHeldOutsideTheListFailsAndIsReported) {
  // DATA1.txt exists but is not listed (a mask left it out): the rename is refused, not replaced.
  FakeDirectory dir(FilesNamed({"a.txt", "b.txt", "DATA1.txt"}));
  const auto before = dir.Contents();
  WorkLog log;
  const BatchCounts counts = Renumber({"a.txt", "b.txt"}, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"a.txt ==> DATA1.txt : échec (Nom déjà existant)", "b.txt ==> DATA2.txt",
                          "", "1 oprération(s) effectuée(s).", "1 échec(s)."}));
  EXPECT_EQ(counts.failed, 1u);
  EXPECT_EQ(dir.Contents(), before);
}

TEST(RenumberFiles, ANameListedTwiceIsRenamedOnce) {
  FakeDirectory dir(FilesNamed({"a.txt", "b.txt"}));
  WorkLog log;
  Renumber({"a.txt", "a.txt", "b.txt"}, {}, dir, log);
  EXPECT_EQ(log,
            (WorkLog{"a.txt ==> DATA1.txt", "a.txt ==> DATA2.txt : échec (Fichier introuvable)",
                     "b.txt ==> DATA3.txt", "", "2 oprération(s) effectuée(s).", "1 échec(s)."}));
}

TEST(RenumberFiles, AnEmptyListWritesOnlyTheSummary) {
  FakeDirectory dir({});
  WorkLog log{"kept"};
  Renumber({}, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"kept", "", "0 oprération(s) effectuée(s)."}));
}

struct FailureCase {
  const char* name;
  std::vector<std::string> names;
  std::string prefix;
  std::string fail_from;  // the source whose rename fails
  std::string reason;
  std::size_t done;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

class FailureTable : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTable, EveryFailureIsReportedWithItsReasonAndLosesNothing) {
  const FailureCase& row = GetParam();
  FakeDirectory dir(FilesNamed(row.names));
  const auto before = dir.files();
  dir.Inject([&](const std::string& from, const std::string&) -> std::optional<RenameResult> {
    if (from == row.fail_from) return RenameResult{RenameStatus::Failed, row.reason};
    return std::nullopt;
  });
  WorkLog log;
  RenumberSettings settings = Prefix(row.prefix);
  const BatchCounts counts = Renumber(row.names, settings, dir, log);
  EXPECT_EQ(counts.done, row.done);
  const auto failed_line = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
    return line.starts_with(row.fail_from + " ==> ");
  });
  ASSERT_NE(failed_line, log.end());
  EXPECT_TRUE(failed_line->ends_with(" : échec (" + row.reason + ")")) << *failed_line;
  EXPECT_EQ(log.back(), std::to_string(counts.failed) + " échec(s).");
  const auto kept = std::count_if(log.begin(), log.end(), [](const std::string& line) {
    return line.ends_with(" ==> Nom déjà existant");
  });
  EXPECT_EQ(counts.done + counts.failed + kept, row.names.size());
  if (row.done == 0) {
    EXPECT_EQ(dir.files(), before) << "every file is back";
  }
  EXPECT_EQ(dir.files().size(), row.names.size()) << "no temporary name left";
}

std::vector<FailureCase> FailureCases() {
  const std::vector<std::string> chain = {"a.txt", "DATA1.txt",
                                          "DATA2.txt"};  // each waits for the next
  const std::vector<std::string> ring = NumberedWithoutPadding();
  return {
      {"ChainEndRefused", chain, "DATA", "DATA2.txt", "Accès au fichier refusé", 0},
      {"ChainStartFullDisk", chain, "DATA", "a.txt", "Disque plein", 2},
      {"RingMemberInTheMiddle", ring, "P", "P5.txt", "Accès au fichier refusé", 0},
      {"RingStartCannotStepAside", ring, "P", "P10.txt", "Erreur E/S 5", 0},
      {"RingLastMember", ring, "P", "P9.txt", "Nom de fichier incorrect", 0},
  };
}

INSTANTIATE_TEST_SUITE_P(RenumberFiles, FailureTable, testing::ValuesIn(FailureCases()), RowName());

TEST(RenumberFiles, TheLastStepOfARingFailingPutsEveryFileBack) {
  const std::vector<std::string> ring = NumberedWithoutPadding();
  FakeDirectory dir(FilesNamed(ring));
  const auto before = dir.files();
  dir.Inject([](const std::string& from, const std::string& to) -> std::optional<RenameResult> {
    if (from == "P10.txt.filorda-tmp" && to == "P2.txt") {
      return RenameResult{RenameStatus::Failed, "Disque plein"};
    }
    return std::nullopt;
  });
  WorkLog log;
  EXPECT_EQ(Renumber(ring, Prefix("P"), dir, log).done, 0u);
  EXPECT_EQ(log[1], "P10.txt ==> P2.txt : échec (Disque plein)");
  EXPECT_EQ(log[2], "P2.txt ==> P3.txt : échec (Nom déjà existant)");
  EXPECT_EQ(dir.files(), before);
}

TEST(RenumberFiles, AStuckTemporaryNameStillShowsTheOldName) {
  const std::vector<std::string> ring = NumberedWithoutPadding();
  FakeDirectory dir(FilesNamed(ring));
  dir.Inject([](const std::string& from, const std::string&) -> std::optional<RenameResult> {
    if (from.ends_with(".filorda-tmp")) return RenameResult{RenameStatus::Failed, "Erreur E/S 5"};
    return std::nullopt;
  });
  WorkLog log;
  Renumber(ring, Prefix("P"), dir, log);
  EXPECT_EQ(log[1], "P10.txt ==> P2.txt : échec (Erreur E/S 5), maintenant P10.txt.filorda-tmp");
  EXPECT_EQ(dir.files().size(), ring.size());
  EXPECT_EQ(dir.files().at("P10.txt.filorda-tmp"), "content of P10.txt");
}

TEST(RenumberFiles, ATakenOrRefusedTemporaryNameIsPassedOver) {
  const std::vector<std::string> ring = NumberedWithoutPadding();
  auto files = FilesNamed(ring);
  files["P10.txt.filorda-tmp"] = "someone else's";
  FakeDirectory dir(files);
  dir.Inject([](const std::string&, const std::string& to) -> std::optional<RenameResult> {
    if (to == "P10.txt.filorda-tmp1")
      return RenameResult{RenameStatus::Failed, "Nom de fichier incorrect"};
    return std::nullopt;
  });
  WorkLog log;
  EXPECT_EQ(Renumber(ring, Prefix("P"), dir, log).done, 9u);
  EXPECT_EQ(dir.files().at("P10.txt.filorda-tmp"), "someone else's");
  EXPECT_EQ(dir.files().size(), files.size());
}

TEST(RenumberFiles, OnlyExtensionModeGivesTheChosenExtension) {
  FakeDirectory dir(FilesNamed({"x.DAT", "y.dat"}));
  RenumberSettings settings;
  settings.Mode = NumberingMode::OnlyExtension;
  settings.ZeroCount = 1;
  WorkLog log;
  Renumber({"x.DAT", "y.dat"}, settings, dir, log);
  EXPECT_EQ(log[0], "x.DAT ==> DATA01.Dat");
  EXPECT_EQ(log[1], "y.dat ==> DATA02.Dat");
}

// IMG_0000.JPG ... : a camera's files, renumbered from 1 with a prefix in the other letter case.
std::vector<std::string> CameraFiles(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("IMG_" + PadNumber(i, 3) + ".JPG");
  return names;
}

RenumberSettings Zeros(std::string prefix, int zeros) {
  RenumberSettings settings = Prefix(std::move(prefix));
  settings.ZeroCount = zeros;
  return settings;
}

// The names a renumbered list now bears, in the order of their numbers: the next listing's order.
std::vector<std::string> NewNames(const std::vector<std::string>& names,
                                  const RenumberSettings& settings) {
  std::vector<std::string> now;
  for (std::size_t i = 0; i < names.size(); ++i) {
    now.push_back(TargetName(settings, names[i], static_cast<long long>(i) + 1));
  }
  return now;
}

struct Scenario {
  const char* name;
  std::vector<std::string> names;
  RenumberSettings settings;
  bool folds_case = false;
};

std::vector<std::string> Lowered(std::vector<std::string> names) {
  for (auto& name : names) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return names;
}

void PrintTo(const Scenario& row, std::ostream* out) { *out << row.name; }

std::vector<Scenario> Scenarios() {
  return {
      {"Chain", {"a.txt", "b.gif", "DATA1.txt"}, {}},
      {"Ring", NumberedWithoutPadding(), Prefix("P")},
      {"CameraCard", CameraFiles(12), Zeros("img_", 3), true},
      {"CaseOnly", {"data1.txt", "data2.txt", "x"}, {}, true},
      {"RingAndLetterCase", Lowered(NumberedWithoutPadding()), Prefix("P"), true},
  };
}

// The scenarios of a directory that ignores letter case.
std::vector<Scenario> FoldingScenarios() {
  std::vector<Scenario> folding = Scenarios();
  std::erase_if(folding, [](const Scenario& row) { return !row.folds_case; });
  return folding;
}

class FoldingScenarioTable : public testing::TestWithParam<Scenario> {};

TEST_P(FoldingScenarioTable, ADirectoryThatIgnoresLetterCaseEndsAsOneThatDoesNot) {
  const Scenario& row = GetParam();
  FakeDirectory exact(FilesNamed(row.names));
  FakeDirectory card(FilesNamed(row.names), true);
  WorkLog exact_log, card_log;
  const BatchCounts exact_counts = Renumber(row.names, row.settings, exact, exact_log);
  const BatchCounts card_counts = Renumber(row.names, row.settings, card, card_log);
  EXPECT_EQ(card_log, exact_log);
  EXPECT_EQ(card_counts.failed, 0u);
  EXPECT_EQ(card_counts.done, exact_counts.done);
  EXPECT_EQ(card.files(), exact.files());
  WorkLog again;
  const std::size_t calls = card.calls();
  EXPECT_EQ(Renumber(NewNames(row.names, row.settings), row.settings, card, again).done, 0u);
  EXPECT_EQ(card.calls(), calls) << "a second run renames nothing";
}

INSTANTIATE_TEST_SUITE_P(RenumberFiles, FoldingScenarioTable, testing::ValuesIn(FoldingScenarios()),
                         RowName());

TEST(RenumberFiles, AChangeOfLetterCaseOnlyGoesThroughATemporaryName) {
  FakeDirectory card(FilesNamed({"data1.txt"}), true);
  std::vector<std::pair<std::string, std::string>> steps;
  card.Inject([&](const std::string& from, const std::string& to) -> std::optional<RenameResult> {
    steps.emplace_back(from, to);
    return std::nullopt;
  });
  WorkLog log;
  Renumber({"data1.txt"}, {}, card, log);
  EXPECT_EQ(log.front(), "data1.txt ==> DATA1.txt");
  EXPECT_EQ(steps,
            (std::vector<std::pair<std::string, std::string>>{
                {"data1.txt", "data1.txt.filorda-tmp"}, {"data1.txt.filorda-tmp", "DATA1.txt"}}));
  EXPECT_EQ(card.files(),
            (std::map<std::string, std::string>{{"DATA1.txt", "content of data1.txt"}}));
}

// Stands for a power cut or a forced quit: thrown at one step of a batch, it leaves the directory
// and the journal as that step found them.
struct Crash {};

// Counts the steps that change the directory or the journal, and crashes before step `at`.
class CrashCounter {
 public:
  explicit CrashCounter(int at) : at_(at) {}
  void Next() {
    if (++steps_ == at_) throw Crash{};
  }
  int steps() const { return steps_; }

 private:
  int at_;
  int steps_ = 0;
};

class CrashingJournal final : public BatchJournal {
 public:
  CrashingJournal(FakeJournal& journal, CrashCounter& counter)
      : journal_(journal), counter_(counter) {}
  std::optional<std::string> WritePlan(const PlanToWrite& plan) override {
    counter_.Next();
    return journal_.WritePlan(plan);
  }
  std::optional<std::string> AddRecord(std::string_view record) override {
    counter_.Next();
    return journal_.AddRecord(record);
  }
  std::optional<std::string> EndBatch() override {
    counter_.Next();
    return journal_.EndBatch();
  }

 private:
  FakeJournal& journal_;
  CrashCounter& counter_;
};

// A directory of the scenario whose renames count as steps, and go through `refusal` first.
void CountSteps(FakeDirectory& dir, CrashCounter& counter,
                const FakeDirectory::Injection& refusal) {
  dir.Inject([&counter, refusal](const std::string& from,
                                 const std::string& to) -> std::optional<RenameResult> {
    counter.Next();
    return refusal ? refusal(from, to) : std::nullopt;
  });
}

// The scenario run through to its end: the directory, the log and how many steps it took.
struct Reference {
  std::map<std::string, std::string> files;
  WorkLog log;
  int steps = 0;
};

Reference RunThrough(const Scenario& row, const FakeDirectory::Injection& refusal) {
  FakeDirectory dir(FilesNamed(row.names), row.folds_case);
  CrashCounter counter(0);
  CountSteps(dir, counter, refusal);
  FakeJournal kept;
  CrashingJournal journal(kept, counter);
  Reference reference;
  WorkLogLines lines(reference.log);
  RenumberFiles(row.names, row.settings, {dir, journal, lines});
  reference.files = dir.files();
  reference.steps = counter.steps();
  return reference;
}

// A scenario whose directory refuses some renames (`refusal`, when not null) on every run.
struct CutCase {
  const char* name;
  Scenario scenario;
  FakeDirectory::Injection refusal;
};

void PrintTo(const CutCase& row, std::ostream* out) { *out << row.name; }

std::vector<CutCase> CutCases() {
  std::vector<CutCase> cases;
  for (const Scenario& scenario : Scenarios()) cases.push_back({scenario.name, scenario, nullptr});
  // Refusing the ring's first temporary name makes the batch choose, and journal, another one.
  const FakeDirectory::Injection refuse_first_temp =
      [](const std::string&, const std::string& to) -> std::optional<RenameResult> {
    if (to == "P10.txt.filorda-tmp") return RenameResult{RenameStatus::Failed, "Nom trop long"};
    return std::nullopt;
  };
  cases.push_back({"RingOtherTemporaryName",
                   {"RingOtherTemporaryName", NumberedWithoutPadding(), Prefix("P")},
                   refuse_first_temp});
  return cases;
}

// Cuts the batch short at step `at`, lets the next run finish it, and finds it as one run through.
void ExpectCutAtStepEndsAsOneRunThrough(const CutCase& row, const Reference& reference, int at) {
  SCOPED_TRACE("cut at step " + std::to_string(at));
  const Scenario& scenario = row.scenario;
  FakeDirectory dir(FilesNamed(scenario.names), scenario.folds_case);
  CrashCounter counter(at);
  CountSteps(dir, counter, row.refusal);
  FakeJournal kept;
  CrashingJournal journal(kept, counter);
  WorkLog cut_log;
  WorkLogLines cut_lines(cut_log);
  EXPECT_THROW(RenumberFiles(scenario.names, scenario.settings, {dir, journal, cut_lines}), Crash);
  if (!kept.kept()) {
    EXPECT_EQ(dir.files(), FilesNamed(scenario.names)) << "nothing renamed";
    return;
  }
  dir.Inject(row.refusal);
  WorkLog log;
  WorkLogLines lines(log);
  const std::optional<BatchCounts> counts = Finish(kept.text(), {dir, kept, lines});
  ASSERT_TRUE(counts.has_value());
  EXPECT_EQ(dir.files(), reference.files);
  EXPECT_FALSE(kept.kept()) << "the journal is gone";
  if (at == reference.steps) {
    EXPECT_TRUE(log.empty()) << "a batch whose every step was taken only goes";
    return;
  }
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(WorkLog(log.begin() + 1, log.end()), reference.log);
}

class CutScenarioTable : public testing::TestWithParam<CutCase> {};

TEST_P(CutScenarioTable, ABatchCutShortAtAnyStepEndsAsOneRunThrough) {
  const Reference reference = RunThrough(GetParam().scenario, GetParam().refusal);
  ASSERT_GT(reference.steps, 2);
  for (int at = 1; at <= reference.steps; ++at) {
    ExpectCutAtStepEndsAsOneRunThrough(GetParam(), reference, at);
  }
}

INSTANTIATE_TEST_SUITE_P(ResumeBatch, CutScenarioTable, testing::ValuesIn(CutCases()), RowName());

// Fails one step of a batch, counting the steps that change the directory or the journal as
// CrashCounter does: a rename fails as an input/output error would (a later run may get past it),
// a journal's record is not written.
class FailingStep {
 public:
  // `onwards`: every step from `at` on fails (a disk that has filled up, say).
  FailingStep(int at, bool onwards) : at_(at), onwards_(onwards) {}
  bool Next() {
    ++steps_;
    return onwards_ ? steps_ >= at_ : steps_ == at_;
  }

 private:
  int at_;
  bool onwards_;
  int steps_ = 0;
};

class FailingJournal final : public BatchJournal {
 public:
  FailingJournal(FakeJournal& journal, FailingStep& step) : journal_(journal), step_(step) {}
  std::optional<std::string> WritePlan(const PlanToWrite& plan) override {
    if (step_.Next()) return "Disque plein";
    return journal_.WritePlan(plan);
  }
  std::optional<std::string> AddRecord(std::string_view record) override {
    if (step_.Next()) return "Disque plein";
    return journal_.AddRecord(record);
  }
  std::optional<std::string> EndBatch() override {
    if (step_.Next()) {
      // What a journal that cannot be removed does: it is marked finished.
      static_cast<void>(journal_.AddRecord(journal::FinishedRecord()));
      return "Erreur E/S 5";
    }
    return journal_.EndBatch();
  }

 private:
  FakeJournal& journal_;
  FailingStep& step_;
};

// The batch runs after a failing one, each cut at one of its steps in turn, end as one run
// through would have: the same files, and, for the run that ends it, the same lines.
void ExpectFinishedAsOneRunThrough(const Scenario& scenario, const Reference& reference,
                                   const FakeDirectory& failed, const FakeJournal& left,
                                   const std::string& label) {
  for (int cut = 1;; ++cut) {
    const std::string where = label + ", the next run cut at step " + std::to_string(cut);
    FakeDirectory dir(failed.files(), scenario.folds_case);
    FakeJournal kept = left;
    CrashCounter counter(cut);
    CountSteps(dir, counter, nullptr);
    CrashingJournal journal(kept, counter);
    WorkLog ignored;
    WorkLogLines ignored_lines(ignored);
    bool cut_short = false;
    try {
      EXPECT_TRUE(Finish(kept.text(), {dir, journal, ignored_lines}).has_value()) << where;
    } catch (const Crash&) {
      cut_short = true;
    }
    dir.Inject(nullptr);
    WorkLog log;
    WorkLogLines lines(log);
    if (kept.kept()) {
      EXPECT_TRUE(Finish(kept.text(), {dir, kept, lines}).has_value()) << where;
    }
    EXPECT_EQ(dir.files(), reference.files) << where;
    EXPECT_FALSE(kept.kept()) << where << ": the journal is gone";
    if (!log.empty()) {
      EXPECT_EQ(log.front(), "Lot interrompu, terminé d'abord :") << where;
      EXPECT_EQ(WorkLog(log.begin() + 1, log.end()), reference.log) << where;
    }
    if (!cut_short) return;
  }
}

class ScenarioTable : public testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTable, AStepThatFailsKeepsThePlanAndTheNextRunsFinishItEvenWhenCut) {
  const Scenario& scenario = GetParam();
  const Reference reference = RunThrough(scenario, nullptr);
  for (int at = 1; at <= reference.steps; ++at) {
    for (const bool onwards : {false, true}) {
      const std::string label =
          "step " + std::to_string(at) + (onwards ? " and every step after fail" : " fails");
      FakeDirectory dir(FilesNamed(scenario.names), scenario.folds_case);
      FailingStep step(at, onwards);
      dir.Inject([&step](const std::string&, const std::string&) -> std::optional<RenameResult> {
        if (step.Next()) return RenameResult{RenameStatus::Failed, "Erreur E/S 5", true};
        return std::nullopt;
      });
      FakeJournal kept;
      FailingJournal journal(kept, step);
      WorkLog log;
      WorkLogLines lines(log);
      const BatchCounts counts =
          RenumberFiles(scenario.names, scenario.settings, {dir, journal, lines});
      EXPECT_EQ(dir.Contents(), FakeDirectory(FilesNamed(scenario.names)).Contents())
          << label << ": every file once";
      // A step that another way got past (another temporary name), or no journal and no rename.
      if (!kept.kept()) {
        EXPECT_TRUE(dir.files() == reference.files || dir.files() == FilesNamed(scenario.names))
            << label;
        continue;
      }
      const bool removal_failed = at == reference.steps;
      EXPECT_EQ(counts.journal_not_removed.has_value(), removal_failed) << label;
      EXPECT_EQ(counts.plan_kept, !removal_failed) << label;
      if (counts.plan_kept) {
        EXPECT_EQ(log.back(), kPlanKeptLine) << label;
      }
      ExpectFinishedAsOneRunThrough(scenario, reference, dir, kept, label);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ResumeBatch, ScenarioTable, testing::ValuesIn(Scenarios()), RowName());

// A journal as a batch cut short leaves it, in a directory as that cut left it.
struct UnfinishedJournal {
  std::string text;
  std::map<std::string, std::string> files;
};

UnfinishedJournal CutRing() {
  const Scenario ring{"Ring", NumberedWithoutPadding(), Prefix("P")};
  FakeDirectory dir(FilesNamed(ring.names));
  CrashCounter counter(5);  // the journal kept, the step aside, two members followed
  CountSteps(dir, counter, nullptr);
  FakeJournal kept;
  CrashingJournal journal(kept, counter);
  WorkLog log;
  WorkLogLines lines(log);
  EXPECT_THROW(RenumberFiles(ring.names, ring.settings, {dir, journal, lines}), Crash);
  return {kept.text(), dir.files()};
}

struct JournalCheckCase {
  const char* name;
  std::string text;
  const char* damage;
};

void PrintTo(const JournalCheckCase& row, std::ostream* out) { *out << row.name; }

class JournalCheckTable : public testing::TestWithParam<JournalCheckCase> {};

TEST_P(JournalCheckTable, APlanThisProgramCouldNotHaveMadeIsRefusedWithTheReason) {
  const JournalCheckCase& row = GetParam();
  FakeDirectory dir(FilesNamed({"a", "b", "c", "report.txt", "KEEP"}));
  const JournalCheck check = CheckJournal(row.text, dir);
  EXPECT_EQ(check.plan.has_value(), row.damage == nullptr);
  EXPECT_EQ(check.damage, row.damage == nullptr ? "" : row.damage);
}

std::vector<JournalCheckCase> JournalCheckCases() {
  const auto plan = [](std::vector<std::string> names, std::vector<std::string> targets,
                       std::map<std::size_t, std::string> temps = {}, bool folds = false) {
    return journal::PlanText(folds, names, targets, temps);
  };
  const std::string ring = plan({"a", "b"}, {"b", "a"}, {{0, "a.filorda-tmp"}});
  return {
      {"Sound", ring, nullptr},
      {"ARingWithoutItsTemporaryName", plan({"a", "b"}, {"b", "a"}),
       "un cycle sans son nom temporaire"},
      {"TwoFilesWantingOneName", plan({"a", "b", "c"}, {"x", "x", "a"}),
       "deux fichiers pour un même nom"},
      {"TwoFilesWantingOneNameWhereLetterCaseIsIgnored",
       plan({"a", "b"}, {"DATA1", "data1"}, {}, true), "deux fichiers pour un même nom"},
      {"ANameWithASlash", plan({"a"}, {"../b"}),
       "un nom qui n'est pas celui d'un fichier du répertoire"},
      {"ANameThatIsTheParent", plan({".."}, {"b"}),
       "un nom qui n'est pas celui d'un fichier du répertoire"},
      {"AnEmptyName", plan({""}, {"b"}), "un nom qui n'est pas celui d'un fichier du répertoire"},
      {"ATemporaryNameOfAnotherForm", plan({"a", "b"}, {"b", "a"}, {{0, "KEEP"}}),
       "un nom temporaire qui n'est pas de Filorda"},
      {"ATemporaryNameForARingThePlanHasNot", ring + journal::RingTempRecord(4, "a.filorda-tmp2"),
       "un nom temporaire pour un cycle que le plan n'a pas"},
      {"AMarkForARingThePlanHasNot",
       ring + journal::RingMarkRecord(1, journal::RingMark::LastStepDue),
       "une marque pour un cycle que le plan n'a pas"},
      // Another user's journal in a shared directory: a file sent away, another's file taken for
      // an empty placeholder of ours.
      {"APlaceholderThePlanDoesNotMake",
       plan({"report.txt"}, {".gone"}) + journal::DirectoryNoteRecord("x", "KEEP"),
       "un renommage qui n'est pas du plan"},
      {"APlaceholderOfThePlan", plan({"a"}, {"b"}) + journal::DirectoryNoteRecord("a", "b"),
       nullptr},
      {"APlaceholderNoteCleared", plan({"a"}, {"b"}) + journal::DirectoryNoteRecord("", ""),
       nullptr},
      // A link noted between two names outside the plan would have the next run unlink a name
      // of a file that has another.
      {"ALinkThePlanDoesNotMake",
       plan({"report.txt"}, {"DATA1"}) + journal::LinkNoteRecord("KEEP", "report.txt"),
       "un renommage qui n'est pas du plan"},
      {"ALinkToANameThePlanDoesNotGive",
       plan({"report.txt"}, {"DATA1"}) + journal::LinkNoteRecord("report.txt", "KEEP"),
       "un renommage qui n'est pas du plan"},
      {"ALinkOfThePlan", plan({"a"}, {"b"}) + journal::LinkNoteRecord("a", "b"), nullptr},
      {"ALinkToARingsTemporaryName", ring + journal::LinkNoteRecord("a", "a.filorda-tmp"), nullptr},
      {"ALinkNoteCleared", plan({"a"}, {"b"}) + journal::LinkNoteRecord("", ""), nullptr},
      {"NotAJournal", "#!/bin/sh\n", "ce n'est pas un journal de Filorda"},
  };
}

INSTANTIATE_TEST_SUITE_P(CheckJournal, JournalCheckTable, testing::ValuesIn(JournalCheckCases()),
                         RowName());

TEST(CheckJournal, AJournalWithAnyOneBitChangedIsRefusedOrFinishedAndLosesNothing) {
  const UnfinishedJournal left = CutRing();
  std::size_t refused = 0;
  for (std::size_t byte = 0; byte < left.text.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string text = left.text;
      text[byte] = static_cast<char>(text[byte] ^ (1 << bit));
      const std::string label = "byte " + std::to_string(byte) + ", bit " + std::to_string(bit);
      FakeDirectory dir(left.files);
      FakeJournal kept;
      WorkLog log;
      WorkLogLines lines(log);
      JournalCheck check = CheckJournal(text, dir);
      if (!check.plan) {
        EXPECT_FALSE(check.damage.empty()) << label;
        ++refused;
        continue;
      }
      ResumeBatch(*check.plan, {dir, kept, lines});
      EXPECT_EQ(dir.Contents(), FakeDirectory(left.files).Contents())
          << label << ": every file once";
    }
  }
  EXPECT_GT(refused, 0u);
}

TEST(ResumeBatch, AStopRequestEndsBetweenStepsClosesAnOpenRingAndKeepsTheJournal) {
  // Q.txt moves first (a chain of one, to P13.txt), then the ring P10 -> P2 -> ... -> P10, then
  // the ring P12 <-> P11.
  std::vector<std::string> names = NumberedWithoutPadding();
  names.insert(names.end(), {"P12.txt", "P11.txt", "Q.txt"});
  const RenumberSettings settings = Prefix("P");
  FakeDirectory dir(FilesNamed(names));
  std::atomic<bool> stop{false};
  int renames = 0;
  dir.Inject([&](const std::string&, const std::string&) -> std::optional<RenameResult> {
    // Asked to stop inside the ring, after its step aside.
    if (++renames == 3) stop = true;
    return std::nullopt;
  });
  FakeJournal journal;
  WorkLog log;
  WorkLogLines lines(log);
  const BatchCounts counts = RenumberFiles(names, settings, {dir, journal, lines, &stop});
  EXPECT_TRUE(counts.interrupted);
  EXPECT_TRUE(journal.kept()) << "the journal stays for the next run";
  EXPECT_EQ(log.back(), kInterruptedLine);
  EXPECT_EQ(counts.done, 10u) << "the chain and the whole first ring";
  EXPECT_EQ(dir.files().size(), names.size()) << "no temporary name";

  // A stop before the ring: the ring waits for the next run, which finishes it.
  FakeDirectory early(FilesNamed(names));
  stop = true;
  FakeJournal kept;
  WorkLog cut;
  WorkLogLines cut_lines(cut);
  EXPECT_EQ(RenumberFiles(names, settings, {early, kept, cut_lines, &stop}).done, 0u);
  EXPECT_EQ(cut, (WorkLog{"P1.txt ==> Nom déjà existant", "", "0 oprération(s) effectuée(s).",
                          std::string(kInterruptedLine)}));
  WorkLog finished;
  WorkLogLines finished_lines(finished);
  Finish(kept.text(), {early, kept, finished_lines});
  FakeDirectory through(FilesNamed(names));
  WorkLog through_log;
  Renumber(names, settings, through, through_log);
  EXPECT_EQ(early.files(), through.files());
  EXPECT_FALSE(kept.kept());
}

TEST(RenumberFiles, WithoutAJournalNothingIsRenamedAndEveryLineSaysWhy) {
  FakeDirectory dir(FilesNamed({"DATA1.txt", "a.txt", "b.txt"}));
  FakeJournal journal;
  journal.Refuse("Accès au fichier refusé");
  WorkLog log;
  WorkLogLines lines(log);
  const BatchCounts counts =
      RenumberFiles({"DATA1.txt", "a.txt", "b.txt"}, {}, {dir, journal, lines});
  EXPECT_EQ(log, (WorkLog{"DATA1.txt ==> Nom déjà existant",
                          "a.txt ==> DATA2.txt : échec (Accès au fichier refusé)",
                          "b.txt ==> DATA3.txt : échec (Accès au fichier refusé)", "",
                          "0 oprération(s) effectuée(s).", "2 échec(s)."}));
  EXPECT_EQ(counts.failed, 2u);
  EXPECT_EQ(dir.calls(), 0u);

  // A directory where every file bears its name needs no journal at all.
  WorkLog kept_log;
  WorkLogLines kept_lines(kept_log);
  EXPECT_EQ(RenumberFiles({"DATA1.txt"}, {}, {dir, journal, kept_lines}).failed, 0u);
}

// Records how many renames had been made when each line came.
class TimedLog final : public WorkLogWriter {
 public:
  explicit TimedLog(const FakeDirectory& dir) : dir_(dir) {}
  void File(const FileLine& line) override { arrivals.emplace_back(LineText(line), dir_.calls()); }
  void Text(std::string_view) override {}
  std::vector<std::pair<std::string, std::size_t>> arrivals;

 private:
  const FakeDirectory& dir_;
};

TEST(RenumberFiles, EachLineComesAsSoonAsWhatItSaysIsFinal) {
  // c.txt waits for DATA3.txt, which moves first; the ring P2 <-> P1 comes last.
  const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "DATA3.txt"};
  FakeDirectory dir(FilesNamed(names));
  FakeJournal journal;
  TimedLog log(dir);
  RenumberFiles(names, {}, {dir, journal, log});
  EXPECT_EQ(log.arrivals,
            (std::vector<std::pair<std::string, std::size_t>>{{"a.txt ==> DATA1.txt", 1},
                                                              {"b.txt ==> DATA2.txt", 2},
                                                              {"c.txt ==> DATA3.txt", 4},
                                                              {"DATA3.txt ==> DATA4.txt", 4}}));
}

TEST(ResumeBatch, ATextThatIsNotAJournalIsRefusedAndTouchesNothing) {
  FakeDirectory dir(FilesNamed({"a.txt"}));
  FakeJournal journal;
  WorkLog log;
  WorkLogLines lines(log);
  EXPECT_FALSE(Finish("not a journal", {dir, journal, lines}).has_value());
  EXPECT_EQ(dir.calls(), 0u);
  EXPECT_TRUE(log.empty());
}

struct StuckRingCase {
  const char* name;
  const char* refused_from;  // a rename from here fails
  const char* refused_to;
  bool journal_refuses_marks;
  const char* start_line;  // the line of P10.txt, the file that stepped aside
  std::size_t done;
  bool plan_kept;  // and the next run finishes the ring
};

void PrintTo(const StuckRingCase& row, std::ostream* out) { *out << row.name; }

class StuckRingTable : public testing::TestWithParam<StuckRingCase> {
 protected:
  // Where the ring's files end when nothing fails: the next run finishes a plan kept there.
  static void SetUpTestSuite() {
    FakeDirectory through(FilesNamed(NumberedWithoutPadding()));
    WorkLog through_log;
    Renumber(NumberedWithoutPadding(), Prefix("P"), through, through_log);
    through_files_ = through.files();
  }

  static inline std::map<std::string, std::string> through_files_;
};

TEST_P(StuckRingTable, ARingThatCannotGoOnOrBackSaysWhereEachFileIs) {
  const StuckRingCase& row = GetParam();
  const std::vector<std::string> ring = NumberedWithoutPadding();
  FakeDirectory dir(FilesNamed(ring));
  const auto before = dir.files();
  int last_step_attempts = 0;
  dir.Inject([&](const std::string& from, const std::string& to) -> std::optional<RenameResult> {
    // The ring's last step fails once; where a row says so, so does one file's way back.
    if (from == "P10.txt.filorda-tmp" && to == "P2.txt" && ++last_step_attempts == 1) {
      return RenameResult{RenameStatus::Failed, "Disque plein"};
    }
    if (row.refused_from != nullptr && from == row.refused_from && to == row.refused_to) {
      return RenameResult{RenameStatus::TargetExists, "Nom déjà existant"};
    }
    return std::nullopt;
  });
  FakeJournal journal;
  if (row.journal_refuses_marks) {
    journal.RefuseAdding("Disque plein");
    dir.Inject(nullptr);
  }
  WorkLog log;
  WorkLogLines lines(log);
  const BatchCounts counts = RenumberFiles(ring, Prefix("P"), {dir, journal, lines});
  EXPECT_EQ(log[1], row.start_line);
  EXPECT_EQ(counts.done, row.done);
  EXPECT_EQ(dir.files().size(), ring.size()) << "no file lost";
  if (row.done == 0) {
    EXPECT_EQ(dir.files(), before);
  }
  EXPECT_EQ(counts.plan_kept, row.plan_kept);
  EXPECT_EQ(journal.kept(), row.plan_kept);
  EXPECT_EQ(log.back() == kPlanKeptLine, row.plan_kept);
  if (!row.plan_kept) return;
  journal.AcceptAdding();
  dir.Inject(nullptr);
  WorkLog finished;
  WorkLogLines finished_lines(finished);
  ASSERT_TRUE(Finish(journal.text(), {dir, journal, finished_lines}).has_value());
  EXPECT_EQ(dir.files(), through_files_);
  EXPECT_FALSE(journal.kept());
}

const StuckRingCase kStuckRingCases[] = {
    {"TheLastStepFailsEveryFileGoesBack", "P10.txt.filorda-tmp", "P2.txt", false,
     "P10.txt ==> P2.txt : échec (Disque plein)", 0, false},
    // P2 goes back to its name, then P3 cannot: P3 to P9 stay under their new names.
    {"AFileCannotGoBack", "P4.txt", "P3.txt", false,
     "P10.txt ==> P2.txt : échec (Disque plein), maintenant P10.txt.filorda-tmp", 7, true},
    // Without the mark the last step is not taken: the ring stays under way, as the journal
    // tells it, and the batch takes no step after.
    {"TheJournalCannotMarkTheLastStep", nullptr, nullptr, true,
     "P10.txt ==> P2.txt : échec (Disque plein), maintenant P10.txt.filorda-tmp", 8, true},
};

INSTANTIATE_TEST_SUITE_P(RenumberFiles, StuckRingTable, testing::ValuesIn(kStuckRingCases),
                         RowName());

TEST(ResumeBatch, APlanCutShortBeforeItsEndIsDiscardedWithoutALine) {
  using namespace std::string_literals;
  FakeDirectory dir(FilesNamed({"a.txt"}));
  FakeJournal journal;
  WorkLog log;
  WorkLogLines lines(log);
  const std::optional<BatchCounts> counts =
      Finish("FILORDA-JOURNAL 1\nC0\0\nFa.txt\0DA"s, {dir, journal, lines});
  ASSERT_TRUE(counts.has_value());
  EXPECT_EQ(counts->done, 0u);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dir.calls(), 0u);
}

TEST(ResumeBatch, AChainWhoseFreeNameAnotherProgramTookMeanwhileFailsAndLosesNothing) {
  // Cut before its first rename; meanwhile another program made DATA4.txt.
  const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "DATA1.txt"};
  FakeDirectory dir(FilesNamed(names));
  CrashCounter counter(2);  // the journal is kept, then the first rename is cut
  dir.Inject([&](const std::string&, const std::string&) -> std::optional<RenameResult> {
    counter.Next();
    return std::nullopt;
  });
  FakeJournal kept;
  CrashingJournal journal(kept, counter);
  WorkLog cut;
  WorkLogLines cut_lines(cut);
  EXPECT_THROW(RenumberFiles(names, {}, {dir, journal, cut_lines}), Crash);
  dir.Inject(nullptr);
  std::map<std::string, std::string> files = dir.files();
  files["DATA4.txt"] = "another program's";
  FakeDirectory after(files);
  WorkLog log;
  WorkLogLines lines(log);
  const std::optional<BatchCounts> counts = Finish(kept.text(), {after, kept, lines});
  ASSERT_TRUE(counts.has_value());
  EXPECT_EQ(after.files().at("DATA4.txt"), "another program's");
  EXPECT_EQ(after.files().size(), files.size());
  EXPECT_GE(counts->failed, 1u);
}

}  // namespace
}  // namespace renumber
