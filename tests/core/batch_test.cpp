#include "renumber_core/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace renumber {
namespace {

// A directory in memory that renames the way the platform does (never replacing) and lets a test
// make any rename fail.
class FakeDirectory final : public EntryRenamer {
 public:
  using Injection =
      std::function<std::optional<RenameResult>(const std::string&, const std::string&)>;

  explicit FakeDirectory(std::map<std::string, std::string> files) : files_(std::move(files)) {}

  RenameResult RenameEntry(const std::string& from, const std::string& to) override {
    calls_.emplace_back(from, to);
    if (inject_) {
      if (auto result = inject_(from, to)) return *result;
    }
    if (!files_.contains(from)) return {RenameStatus::Failed, "Fichier introuvable"};
    if (files_.contains(to)) return {RenameStatus::TargetExists, "Nom déjà existant"};
    auto node = files_.extract(from);
    node.key() = to;
    files_.insert(std::move(node));
    return {};
  }

  void Inject(Injection inject) { inject_ = std::move(inject); }
  const std::map<std::string, std::string>& files() const { return files_; }
  std::size_t calls() const { return calls_.size(); }

  std::vector<std::string> Contents() const {
    std::vector<std::string> contents;
    for (const auto& [name, content] : files_) contents.push_back(content);
    std::sort(contents.begin(), contents.end());
    return contents;
  }

 private:
  std::map<std::string, std::string> files_;
  std::vector<std::pair<std::string, std::string>> calls_;
  Injection inject_;
};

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
  const BatchCounts counts = RenumberFiles({"a.txt", "b.gif", "DATA1.txt"}, {}, dir, log);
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
  RenumberFiles(names, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"DATA1.txt ==> Nom déjà existant", "DATA2.gif ==> Nom déjà existant",
                          "DATA3 ==> Nom déjà existant", "", "0 oprération(s) effectuée(s)."}));
  EXPECT_EQ(dir.calls(), 0u);
}

TEST(RenumberFiles, AFileBearingItsNameStillTakesItsNumber) {
  FakeDirectory dir(FilesNamed({"DATA1.txt", "x.txt", "y"}));
  WorkLog log;
  RenumberFiles({"DATA1.txt", "x.txt", "y"}, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"DATA1.txt ==> Nom déjà existant", "x.txt ==> DATA2.txt", "y ==> DATA3",
                          "", "2 oprération(s) effectuée(s)."}));
}

TEST(RenumberFiles, ARingIsOpenedThroughOneTemporaryName) {
  const std::vector<std::string> names = NumberedWithoutPadding();
  FakeDirectory dir(FilesNamed(names));
  WorkLog log;
  const BatchCounts counts = RenumberFiles(names, Prefix("P"), dir, log);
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
  EXPECT_EQ(RenumberFiles(now, Prefix("P"), dir, again).done, 0u);
}

TEST(RenumberFiles, ATargetHeldOutsideTheListFailsAndIsReported) {
  // DATA1.txt exists but is not listed (a mask left it out): the rename is refused, not replaced.
  FakeDirectory dir(FilesNamed({"a.txt", "b.txt", "DATA1.txt"}));
  const auto before = dir.Contents();
  WorkLog log;
  const BatchCounts counts = RenumberFiles({"a.txt", "b.txt"}, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"a.txt ==> DATA1.txt : échec (Nom déjà existant)", "b.txt ==> DATA2.txt",
                          "", "1 oprération(s) effectuée(s).", "1 échec(s)."}));
  EXPECT_EQ(counts.failed, 1u);
  EXPECT_EQ(dir.Contents(), before);
}

TEST(RenumberFiles, ANameListedTwiceIsRenamedOnce) {
  FakeDirectory dir(FilesNamed({"a.txt", "b.txt"}));
  WorkLog log;
  RenumberFiles({"a.txt", "a.txt", "b.txt"}, {}, dir, log);
  EXPECT_EQ(log,
            (WorkLog{"a.txt ==> DATA1.txt", "a.txt ==> DATA2.txt : échec (Fichier introuvable)",
                     "b.txt ==> DATA3.txt", "", "2 oprération(s) effectuée(s).", "1 échec(s)."}));
}

TEST(RenumberFiles, AnEmptyListWritesOnlyTheSummary) {
  FakeDirectory dir({});
  WorkLog log{"kept"};
  RenumberFiles({}, {}, dir, log);
  EXPECT_EQ(log, (WorkLog{"kept", "", "0 oprération(s) effectuée(s)."}));
}

TEST(RenumberFiles, EveryFailureIsReportedWithItsReasonAndLosesNothing) {
  const std::vector<std::string> chain = {"a.txt", "DATA1.txt",
                                          "DATA2.txt"};  // each waits for the next
  const std::vector<std::string> ring = NumberedWithoutPadding();
  const struct {
    const char* label;
    std::vector<std::string> names;
    std::string prefix;
    std::string fail_from;  // the source whose rename fails
    std::string reason;
    std::size_t done;
  } rows[] = {
      {"chain end refused", chain, "DATA", "DATA2.txt", "Accès au fichier refusé", 0},
      {"chain start full disk", chain, "DATA", "a.txt", "Disque plein", 2},
      {"ring member in the middle", ring, "P", "P5.txt", "Accès au fichier refusé", 0},
      {"ring start cannot step aside", ring, "P", "P10.txt", "Erreur E/S 5", 0},
      {"ring last member", ring, "P", "P9.txt", "Nom de fichier incorrect", 0},
  };
  for (const auto& row : rows) {
    FakeDirectory dir(FilesNamed(row.names));
    const auto before = dir.files();
    dir.Inject([&](const std::string& from, const std::string&) -> std::optional<RenameResult> {
      if (from == row.fail_from) return RenameResult{RenameStatus::Failed, row.reason};
      return std::nullopt;
    });
    WorkLog log;
    RenumberSettings settings = Prefix(row.prefix);
    const BatchCounts counts = RenumberFiles(row.names, settings, dir, log);
    EXPECT_EQ(counts.done, row.done) << row.label;
    const auto failed_line = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.starts_with(row.fail_from + " ==> ");
    });
    ASSERT_NE(failed_line, log.end()) << row.label;
    EXPECT_TRUE(failed_line->ends_with(" : échec (" + row.reason + ")"))
        << row.label << *failed_line;
    EXPECT_EQ(log.back(), std::to_string(counts.failed) + " échec(s).") << row.label;
    const auto kept = std::count_if(log.begin(), log.end(), [](const std::string& line) {
      return line.ends_with(" ==> Nom déjà existant");
    });
    EXPECT_EQ(counts.done + counts.failed + kept, row.names.size()) << row.label;
    if (row.done == 0) {
      EXPECT_EQ(dir.files(), before) << row.label << ": every file is back";
    }
    EXPECT_EQ(dir.files().size(), row.names.size()) << row.label << ": no temporary name left";
  }
}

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
  EXPECT_EQ(RenumberFiles(ring, Prefix("P"), dir, log).done, 0u);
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
  RenumberFiles(ring, Prefix("P"), dir, log);
  EXPECT_EQ(log[1], "P10.txt ==> P2.txt : échec (Erreur E/S 5)");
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
  EXPECT_EQ(RenumberFiles(ring, Prefix("P"), dir, log).done, 9u);
  EXPECT_EQ(dir.files().at("P10.txt.filorda-tmp"), "someone else's");
  EXPECT_EQ(dir.files().size(), files.size());
}

TEST(RenumberFiles, OnlyExtensionModeGivesTheChosenExtension) {
  FakeDirectory dir(FilesNamed({"x.DAT", "y.dat"}));
  RenumberSettings settings;
  settings.Mode = NumberingMode::OnlyExtension;
  settings.ZeroCount = 1;
  WorkLog log;
  RenumberFiles({"x.DAT", "y.dat"}, settings, dir, log);
  EXPECT_EQ(log[0], "x.DAT ==> DATA01.Dat");
  EXPECT_EQ(log[1], "y.dat ==> DATA02.Dat");
}

}  // namespace
}  // namespace renumber
