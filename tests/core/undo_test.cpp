// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>

#include "renumber_core/shell_quoted.h"
#include "tests/support/table_rows.h"

namespace renumber {

// Shows a Reversal readably in failure messages, adding the refusal only when there is one.
void PrintTo(const Reversal& reversal, std::ostream* out) {
  *out << "{" << reversal.from << " -> " << reversal.to
       << (reversal.refused.empty() ? "" : ", refused: " + reversal.refused) << "}";
}

namespace {

using namespace std::string_literals;

// A directory in memory that never replaces; folding letter case, a memory card, where an entry
// keeps the spelling it was given.
class MemoryDirectory final : public BatchDirectory {
 public:
  // Entries are stored under Key(name), the folded spelling on a folding directory. Each value
  // pairs the spelling as given with the content, so names that fold alike would share one entry.
  MemoryDirectory(const std::map<std::string, std::string>& files, bool folds_case)
      : folds_case_(folds_case) {
    for (const auto& [name, content] : files) files_[Key(name)] = {name, content};
  }
  RenameResult RenameEntry(const std::string& from, const std::string& to) override {
    // A source with no entry under its key fails with kFileGone.
    if (!files_.contains(Key(from))) return {RenameStatus::Failed, std::string(kFileGone)};
    // Another entry under the target key refuses the rename. A rename whose source and target
    // share one key goes ahead, so on a folding directory a change of letter case alone succeeds.
    if (Key(from) != Key(to) && files_.contains(Key(to))) {
      return {RenameStatus::TargetExists, std::string(kNameTaken)};
    }
    // The node is moved out and back in with a new key and new spelling. On a folding directory
    // "DATA1" to "data1" keeps the key and changes only the stored spelling.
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
  // Every entry as its spelling -> content.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> entries;
    // The map is rebuilt by stored spelling, so tests compare names as a listing would show them,
    // not the folded keys.
    for (const auto& [key, entry] : files_) entries[entry.first] = entry.second;
    return entries;
  }

 private:
  std::string Key(const std::string& name) const { return folds_case_ ? CaseFolded(name) : name; }
  const bool folds_case_;
  std::map<std::string, std::pair<std::string, std::string>> files_;
};

// Each journal call returns an empty optional and stores nothing, so the batches in these tests
// run with no journal at all.
class NoJournal final : public BatchJournal {
 public:
  std::optional<std::string> WritePlan(const PlanToWrite&) override { return {}; }
  std::optional<std::string> AddRecord(std::string_view) override { return {}; }
  std::optional<std::string> EndBatch() override { return {}; }
};

// The plain log as text, names as their bytes.
class PlainText final : public WorkLogWriter {
 public:
  // File lines are formatted by LineText and ended with a newline. Other lines are kept as given,
  // also ended with a newline.
  void File(const FileLine& line) override { text += LineText(line) + "\n"; }
  void Text(std::string_view line) override { (text += line) += "\n"; }
  std::string text;
};

// The log in NUL-ended records: five fields per file, an empty field and the line for the rest.
class NulRecords final : public WorkLogWriter {
 public:
  // Each file writes five NUL-ended fields: old name, outcome word, new name, reason and the name
  // it now has. The outcome's value indexes the three words in the order kept, renamed, failed.
  void File(const FileLine& line) override {
    static constexpr std::string_view kWords[] = {"kept", "renamed", "failed"};
    for (std::string_view field : {line.old_name, kWords[static_cast<int>(line.outcome)],
                                   line.new_name, line.reason, line.now_named}) {
      (text += field) += '\0';
    }
  }
  // Empty lines are dropped. Any other line becomes an empty field followed by the line, and the
  // "Records" case reads its summary in that shape.
  void Text(std::string_view line) override {
    if (line.empty()) return;
    text += '\0';
    (text += line) += '\0';
  }
  std::string text;
};

// Reads the log and undoes it in `dir`; the undo's own plain log.
std::string Undo(const std::string& log_text, MemoryDirectory& dir) {
  // A refused log is flagged as a failure and gives an empty result. Otherwise the reversals are
  // judged against what dir holds now, and the renames are logged by the undo's own writer. The
  // returned text is the undo's log, which another Undo can read back.
  const LogReading reading = ReadWorkLog(log_text);
  EXPECT_TRUE(reading.log) << reading.error;
  if (!reading.log) return {};
  const auto exists = [&dir](const std::string& name) { return dir.HasEntry(name); };
  const UndoPlan plan = PlanUndo(Reversals(*reading.log, exists), dir);
  NoJournal journal;
  PlainText log;
  // The writer gets the plan so that its log also lists the reversals left alone, as failure
  // lines, next to the renames.
  UndoLogWriter undo_log(plan, log);
  RenameFiles(plan.names, plan.targets, {dir, journal, undo_log});
  return log.text;
}

struct ShellQuotedCase {
  const char* name;
  std::string text;
  // nullopt for text that must be refused.
  std::optional<std::string> bytes;
};

void PrintTo(const ShellQuotedCase& row, std::ostream* out) { *out << row.name; }

class ReadShellQuotedTable : public testing::TestWithParam<ShellQuotedCase> {};

TEST_P(ReadShellQuotedTable, ReadsTheFormAsBashDoes) {
  EXPECT_EQ(ReadShellQuoted(GetParam().text), GetParam().bytes);
}

const ShellQuotedCase kShellQuotedCases[] = {
    {"NewlineTabReturn", "$'a\\nb\\tc\\rd'", "a\nb\tc\rd"},
    {"QuoteAndBackslash", "$'it\\'s\\\\'", "it's\\"},
    {"OctalOneToThreeDigits", "$'\\033[\\1x\\1011'", "\x1b[\x01xA1"},
    {"HexOneOrTwoDigits", "$'\\x1b\\x7g'", "\x1b\x07g"},
    {"ARawByte", "$'\\377'", "\xff"},
    {"FourHexDigitsAsUtf8", "$'\\u202e\\u00e9'", "\xe2\x80\xae\xc3\xa9"},
    {"EightHexDigitsAsUtf8", "$'\\U0001F600'", "\xf0\x9f\x98\x80"},
    {"LineSeparator", "$'\\u2028'", "\xe2\x80\xa8"},
    {"EscapeLetters", "$'\\e\\E\\a\\b\\f\\v\\\"\\?'", "\x1b\x1b\a\b\f\v\"?"},
    {"ControlLetters", "$'\\cA\\c?'", "\x01\x7f"},
    {"AnUnknownEscapeStays", "$'\\q\\x'", "\\q\\x"},
    {"BytesThatAreNotUtf8AsTheyAre", "$'\xe9\\n'", "\xe9\n"},
    {"ANulByOctal", "$'a\\0b'", std::nullopt},
    {"ANulByHex", "$'a\\x00'", std::nullopt},
    {"ASurrogate", "$'\\ud800'", std::nullopt},
    {"PastTheLastCodePoint", "$'\\U00110000'", std::nullopt},
    {"NoClosingQuote", "$'abc", std::nullopt},
    {"TextAfterTheQuote", "$'a'b", std::nullopt},
    {"ABackslashAtTheEnd", "$'a\\", std::nullopt},
    {"NotTheForm", "'a'", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(ReadShellQuoted, ReadShellQuotedTable,
                         testing::ValuesIn(kShellQuotedCases), RowName());

struct RefusedLogCase {
  const char* name;
  std::string text;
  // Text the error message must contain.
  const char* error_has;
};

void PrintTo(const RefusedLogCase& row, std::ostream* out) { *out << row.name; }

class RefusedLogTable : public testing::TestWithParam<RefusedLogCase> {};

TEST_P(RefusedLogTable, RefusesWhatThisProgramNeverWrites) {
  const LogReading reading = ReadWorkLog(GetParam().text);
  EXPECT_FALSE(reading.log);
  EXPECT_NE(reading.error.find(GetParam().error_has), std::string::npos) << reading.error;
}

std::vector<RefusedLogCase> RefusedLogCases() {
  // The summary block: a blank line, then the count line with its own newline. A log without that
  // final newline is refused as cut in a line.
  const std::string done = "\n1 oprération(s) effectuée(s).\n";
  return {
      {"AShellScript", "#!/bin/sh\nrm -rf /\n", "line 1"},
      {"NoSummary", "a.txt ==> DATA1.txt\n", "before the summary"},
      {"CutInALine", "a.txt ==> DATA1.txt\n\n1 oprération(s) effectuée(s).", "middle of a line"},
      {"ACountThatDoesNotMatch", "a.txt ==> DATA1.txt\n\n2 oprération(s) effectuée(s).\n",
       "does not count"},
      {"FailuresNotCounted", "a.txt ==> DATA1.txt" + done + "1 échec(s).\n", "does not count"},
      {"ANameWithASlash", "../a.txt ==> DATA1.txt" + done, "line 1"},
      {"ARawControlCharacter", "a\x1b.txt ==> DATA1.txt" + done, "line 1"},
      {"ARawCarriageReturnInsideALine", "a\r.txt ==> DATA1.txt\r" + done, "line 1"},
      {"TwoCarriageReturnsAtTheEndOfALine", "a.txt ==> DATA1.txt\r\r" + done, "line 1"},
      {"ABrokenEscapedName", "$'a.txt ==> DATA1.txt" + done, "line 1"},
      {"ALineAfterTheEnd", "a.txt ==> DATA1.txt" + done + "\nb ==> c\n", "after the end"},
      {"ThreeBatches",
       "Lot interrompu, terminé d'abord :\na ==> b" + done + "c ==> d" + done + "e ==> f" + done,
       "after the end"},
      {"ARecordOfFourFields", "a\0renamed\0b\0\0"s, "record 1"},
      {"AnUnknownOutcome", "a\0moved\0b\0\0\0"s, "record 1"},
      {"AFailureWithoutItsReason", "a\0failed\0b\0\0\0"s, "record 1"},
      {"ABatchLineThatIsNotOne", "\0hello\0"s, "record 1"},
      {"RecordsCutShort", "a\0renamed\0b"s, "middle of a record"},
  };
}

INSTANTIATE_TEST_SUITE_P(ReadWorkLog, RefusedLogTable, testing::ValuesIn(RefusedLogCases()),
                         RowName());

TEST(ReadWorkLog, TakesTheEmptyLogOfARunThatListedNothing) {
  // Empty text is a valid log with nothing to undo.
  EXPECT_TRUE(ReadWorkLog("").log) << "a run that listed nothing writes nothing";
}

struct ReversalsCase {
  const char* name;
  std::string log;
  std::set<std::string> existing;
  // Expected in the order Reversals gives them.
  std::vector<Reversal> reversals;
};

void PrintTo(const ReversalsCase& row, std::ostream* out) { *out << row.name; }

class ReversalsTable : public testing::TestWithParam<ReversalsCase> {};

TEST_P(ReversalsTable, PutBackWhatTheLogReportsDone) {
  const ReversalsCase& row = GetParam();
  const LogReading reading = ReadWorkLog(row.log);
  ASSERT_TRUE(reading.log) << reading.error;
  // Existence comes from the row's set, not from a directory, so one line can be read differently
  // depending on which names exist.
  const auto exists = [&](const std::string& name) { return row.existing.contains(name); };
  EXPECT_EQ(Reversals(*reading.log, exists), row.reversals);
}

// A batch finished first, then renumbered again, is chained back to the names before both batches.
// The first batch gave a->DATA1 and b->DATA2, the second c->DATA1, DATA1->DATA2 and DATA2->DATA3.
// So DATA1 goes back to c, DATA2 to a and DATA3 to b. A name renamed and then put back gives no
// reversal.
std::vector<ReversalsCase> ReversalsCases() {
  using R = std::vector<Reversal>;
  const std::string done2 = "\n2 oprération(s) effectuée(s).\n";
  // "x ==> y ==> DATA1" can split at either arrow. With only DATA1 present the name is "x ==> y";
  // with both DATA1 and "y ==> DATA1" present, the line is ambiguous and its reversal carries
  // kAmbiguousLine. Kept and failed lines give no reversal, but a failed ring step goes back from
  // the temporary name it was left at.
  return {
      {"RenamedKeptAndFailed",
       "a.txt ==> DATA1.txt\nDATA2.txt ==> Nom déjà existant\nb.gif ==> DATA2.gif\n"
       "c ==> DATA3 : échec (Accès au fichier refusé)\n\n2 oprération(s) effectuée(s).\n"
       "1 échec(s).\n",
       {},
       R{{"DATA1.txt", "a.txt", ""}, {"DATA2.gif", "b.gif", ""}}},
      {"ARingThatCouldNotCloseLeftAtItsTemporaryName",
       "DATA2 ==> DATA1 : échec (Erreur E/S 5), maintenant DATA2.filorda-tmp\n"
       "DATA1 ==> DATA2\n\n1 oprération(s) effectuée(s).\n1 échec(s).\n",
       {},
       R{{"DATA2.filorda-tmp", "DATA2", ""}, {"DATA2", "DATA1", ""}}},
      {"EscapedNames",
       "$'a\\nb' ==> DATA1\n$'\\'$\\'' ==> DATA2" + done2,
       {},
       R{{"DATA1", "a\nb", ""}, {"DATA2", "'$'", ""}}},
      {"AnArrowInANameToldByTheNameThere",
       "x ==> y ==> DATA1\n\n1 oprération(s) effectuée(s).\n",
       {"DATA1"},
       R{{"DATA1", "x ==> y", ""}}},
      {"AnArrowInANameBothReadingsThere",
       "x ==> y ==> DATA1\n\n1 oprération(s) effectuée(s).\n",
       {"DATA1", "y ==> DATA1"},
       R{{"y ==> DATA1", "x", std::string(kAmbiguousLine)}}},
      {"AFailuresWordsInANewNameThatIsThere",
       "a ==> b : échec (c)\n\n1 oprération(s) effectuée(s).\n",
       {"b : échec (c)"},
       R{{"b : échec (c)", "a", ""}}},
      {"AFailuresWordsInANewNameThatIsNotThere",
       "a ==> b : échec (c)\n\n0 oprération(s) effectuée(s).\n1 échec(s).\n",
       {},
       R{}},
      {"ABatchFinishedFirstThenRenumberedAgain",
       "Lot interrompu, terminé d'abord :\na ==> DATA1\nb ==> DATA2\n" + done2 + "\n" +
           "c ==> DATA1\nDATA1 ==> DATA2\nDATA2 ==> DATA3" + "\n\n3 oprération(s) effectuée(s).\n",
       {},
       R{{"DATA1", "c", ""}, {"DATA2", "a", ""}, {"DATA3", "b", ""}}},
      {"TheSecondBatchKeepsWhatTheFirstRenamed",
       "Lot interrompu, terminé d'abord :\na ==> X1\n\n1 oprération(s) effectuée(s).\n\n"
       "X1 ==> Nom déjà existant\n\n0 oprération(s) effectuée(s).\n",
       {},
       R{{"X1", "a", ""}}},
      {"TheSecondBatchPutsANameBackAsItWas",
       "Lot interrompu, terminé d'abord :\nDATA1 ==> X1\n\n1 oprération(s) effectuée(s).\n\n"
       "X1 ==> DATA1\n\n1 oprération(s) effectuée(s).\n",
       {},
       R{}},
      {"LinesEndedInCrLfAsOnWindows",
       "a.txt ==> DATA1.txt\r\nDATA2.txt ==> Nom déjà existant\r\n"
       "c ==> DATA3 : échec (Accès au fichier refusé)\r\n\r\n1 oprération(s) effectuée(s).\r\n"
       "1 échec(s).\r\n",
       {},
       R{{"DATA1.txt", "a.txt", ""}}},
      {"ANameThatEndsInACarriageReturnOnALineEndedInCrLf",
       "$'a\\r' ==> DATA1\r\n\r\n1 oprération(s) effectuée(s).\r\n",
       {},
       R{{"DATA1", "a\r", ""}}},
      {"ABatchFinishedFirstThenAnotherInCrLf",
       "Lot interrompu, terminé d'abord :\r\na ==> DATA1\r\n\r\n1 oprération(s) effectuée(s)."
       "\r\n\r\nDATA1 ==> DATA2\r\n\r\n1 oprération(s) effectuée(s).\r\n",
       {},
       R{{"DATA2", "a", ""}}},
      {"Records",
       "a\nb\0renamed\0DATA1\0\0\0x\0kept\0x\0\0\0\0001 oprération(s) effectuée(s).\0"s,
       {},
       R{{"DATA1", "a\nb", ""}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Reversals, ReversalsTable, testing::ValuesIn(ReversalsCases()), RowName());

TEST(PlanUndo, LeavesAloneWhatChangedAndWhatTheLogNamesTwice) {
  // b is a new file under an old name, and DATA3 does not exist.
  MemoryDirectory dir({{"DATA1", "a"}, {"DATA2", "b"}, {"b", "a new b"}, {"DATA4", "d"}}, false);
  const std::vector<Reversal> reversals = {
      {"DATA1", "a", ""}, {"DATA2", "b", ""},
      {"DATA3", "c", ""}, {"DATA4", "d", std::string(kAmbiguousLine)},
      {"DATA5", "e", ""}, {"DATA6", "e", ""}};
  // DATA1 goes back to a. DATA2 is planned but refused at rename, since b exists. DATA3 is left
  // alone as gone, DATA4 for its ambiguous line, and DATA5 and DATA6 both want "e", so both are
  // left alone. DATA5 is missing too, yet its reason is kNamedTwice, so that check comes before
  // the one for a missing file.
  const UndoPlan plan = PlanUndo(reversals, dir);
  EXPECT_EQ(plan.names, (std::vector<std::string>{"DATA1", "DATA2"}));
  EXPECT_EQ(plan.targets, (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> reasons;
  for (const LeftAlone& left : plan.left_alone) reasons.push_back(left.reason);
  EXPECT_EQ(reasons,
            (std::vector<std::string>{std::string(kFileGone), std::string(kAmbiguousLine),
                                      std::string(kNamedTwice), std::string(kNamedTwice)}));
  NoJournal journal;
  PlainText log;
  UndoLogWriter undo_log(plan, log);
  const BatchCounts counts = RenameFiles(plan.names, plan.targets, {dir, journal, undo_log});
  // Only the refused rename counts here. The log's five failures also include the four reversals
  // left alone.
  EXPECT_EQ(counts.failed, 1u);
  EXPECT_EQ(log.text,
            "DATA1 ==> a\nDATA2 ==> b : échec (Nom déjà existant)\n"
            "DATA3 ==> c : échec (Fichier introuvable)\nDATA4 ==> d : échec (Ligne ambiguë)\n"
            "DATA5 ==> e : échec (Nom donné deux fois)\nDATA6 ==> e : échec (Nom donné deux fois)\n"
            "\n1 oprération(s) effectuée(s).\n5 échec(s).\n");
  // Only DATA1 moved, and the new b keeps its content.
  EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{
                             {"a", "a"}, {"DATA2", "b"}, {"b", "a new b"}, {"DATA4", "d"}}));
}

struct LooksUndoneCase {
  const char* name;
  std::vector<Reversal> reversals;
  std::map<std::string, std::string> files;
  bool folds_case;
  bool undone;
};

void PrintTo(const LooksUndoneCase& row, std::ostream* out) { *out << row.name; }

class LooksUndoneTable : public testing::TestWithParam<LooksUndoneCase> {};

TEST_P(LooksUndoneTable, OnlyWhereTheDirectoryShowsIt) {
  MemoryDirectory dir(GetParam().files, GetParam().folds_case);
  EXPECT_EQ(LooksUndone(GetParam().reversals, dir), GetParam().undone);
}

std::vector<LooksUndoneCase> LooksUndoneCases() {
  // The chain puts D1 back to a and D2 back to D1. The ring swaps D1 and D2, so the same names
  // exist before and after its undo and the directory cannot show it.
  const std::vector<Reversal> chain = {{"D1", "a", ""}, {"D2", "D1", ""}};
  const std::vector<Reversal> ring = {{"D1", "D2", ""}, {"D2", "D1", ""}};
  // A chain whose first name is back still counts as not undone while D2 also exists. On a folding
  // card, "data1" differs from "DATA1" only in case and shows nothing, while "X" matches "x" and
  // counts as undone.
  return {
      {"AChainPutBack", chain, {{"a", ""}, {"D1", ""}}, false, true},
      {"AChainNotBegun", chain, {{"D1", ""}, {"D2", ""}}, false, false},
      {"AChainsFirstNameBackAnotherFileInTheSecond",
       chain,
       {{"a", ""}, {"D1", ""}, {"D2", ""}},
       false,
       false},
      {"ARingShowsNothing", ring, {{"D1", ""}, {"D2", ""}}, false, false},
      {"ASpellingPutBackOnACard", {{"DATA1", "data1", ""}}, {{"data1", ""}}, true, false},
      {"ANamePutBackOnACard", {{"DATA1", "x", ""}}, {{"X", ""}}, true, true},
  };
}

INSTANTIATE_TEST_SUITE_P(LooksUndone, LooksUndoneTable, testing::ValuesIn(LooksUndoneCases()),
                         RowName());

struct CutShortCase {
  const char* name;
  std::string log;
  bool cut_short;
};

void PrintTo(const CutShortCase& row, std::ostream* out) { *out << row.name; }

class IsCutShortBatchOfTable : public testing::TestWithParam<CutShortCase> {};

// The plan renames a, b and DATA1 to DATA1, DATA2 and DATA3. A log counts as this batch cut short
// only when each of its lines is a pair from the plan and it ends with the stop line. A log with
// no lines but the stop line also counts.
TEST_P(IsCutShortBatchOfTable, KnowsTheLogsOwnBatchLeftInTheJournal) {
  journal::Plan plan;
  plan.names = {"a", "b", "DATA1"};
  plan.targets = {"DATA1", "DATA2", "DATA3"};
  const LogReading reading = ReadWorkLog(GetParam().log);
  ASSERT_TRUE(reading.log) << reading.error;
  EXPECT_EQ(IsCutShortBatchOf(plan, *reading.log), GetParam().cut_short);
}

std::vector<CutShortCase> CutShortCases() {
  const std::string stopped =
      "Interrompu : la prochaine exécution dans ce répertoire "
      "terminera ce lot.\n";
  return {
      {"ItsLinesSoFarStopped", "b ==> DATA2\n\n1 oprération(s) effectuée(s).\n" + stopped, true},
      {"StoppedBeforeAnyLine", "\n0 oprération(s) effectuée(s).\n" + stopped, true},
      {"NotStopped", "b ==> DATA2\n\n1 oprération(s) effectuée(s).\n", false},
      {"ALineThePlanDoesNotHold", "b ==> DATA9\n\n1 oprération(s) effectuée(s).\n" + stopped,
       false},
  };
}

INSTANTIATE_TEST_SUITE_P(IsCutShortBatchOf, IsCutShortBatchOfTable,
                         testing::ValuesIn(CutShortCases()), RowName());

TEST(ReversalsBesides, TellsThisUndoCutShortFromAnotherBatch) {
  // ours holds exactly the first two reversals, so only D3->c is left over. other holds a->D1, the
  // opposite direction of D1->a, so it is not this undo and gives nullopt.
  const std::vector<Reversal> reversals = {{"D1", "a", ""}, {"D2", "b", ""}, {"D3", "c", ""}};
  journal::Plan ours;
  ours.names = {"D1", "D2"};
  ours.targets = {"a", "b"};
  EXPECT_EQ(ReversalsBesides(ours, reversals), (std::vector<Reversal>{{"D3", "c", ""}}));
  journal::Plan other;
  other.names = {"a", "D2"};
  other.targets = {"D1", "b"};
  EXPECT_EQ(ReversalsBesides(other, reversals), std::nullopt);
}

// Random directories of numbered names (chains and rings once renumbered), some spelt only in
// another letter case than the new names: a run then its undo gives every file back its name.
TEST(Undo, GivesBackTheDirectoryARunChanged) {
  // The fixed seed makes each round repeat exactly. Odd rounds fold case, every third writes NUL
  // records, and only those rounds may draw the stem holding a newline.
  std::mt19937 random(20);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool folds_case = round % 2 == 1;
    const bool records = round % 3 == 0;
    std::map<std::string, std::string> files;
    std::set<std::string> keys;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      static const char* kStems[] = {"DATA", "data", "img", "x ==> DATA", "a\nb"};
      const char* stem = kStems[random() % (records ? 5 : 4)];
      const char* ext = random() % 2 ? ".txt" : ".TXT";
      // Numbers 1 to 15 under the same stems as the targets make clashes with the new DATAn names
      // likely, which forms chains and rings.
      std::string name = stem + std::to_string(1 + random() % 15) + ext;
      std::string key = name;
      if (folds_case) {
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      // On a folding directory a name that folds like an earlier one is skipped, since
      // MemoryDirectory would merge the two under one key.
      if (keys.insert(key).second) files[name] = "content " + std::to_string(i);
    }
    std::vector<std::string> names;
    for (const auto& [name, content] : files) names.push_back(name);
    // Shuffling makes the list order, which decides the numbers, differ from the sorted map.
    std::shuffle(names.begin(), names.end(), random);
    MemoryDirectory dir(files, folds_case);
    NoJournal journal;
    PlainText plain;
    NulRecords nul;
    RenumberSettings settings;
    // The cast gives both branches of the conditional the same type, so one reference can point at
    // either writer.
    WorkLogWriter& log = records ? static_cast<WorkLogWriter&>(nul) : plain;
    RenumberFiles(names, settings, {dir, journal, log});
    // Every fourth plain log is read as filorda-cli.exe writes it, in CR LF lines.
    std::string text = records ? nul.text : plain.text;
    if (!records && round % 4 == 1) {
      // Each '\r' goes in before its '\n', and the next search starts two bytes on, past both.
      // "a\nb\n" becomes "a\r\nb\r\n".
      for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    }
    const std::string undo_log = Undo(text, dir);
    EXPECT_EQ(dir.files(), files) << plain.text << undo_log;
  }
}

TEST(Undo, TwiceGivesBackTheRenumberedNames) {
  // Renumbering c, DATA1 and DATA2 in that order gives the chain c->DATA1, DATA1->DATA2 and
  // DATA2->DATA3.
  MemoryDirectory dir({{"DATA2", "two"}, {"DATA1", "one"}, {"c", "c"}}, false);
  NoJournal journal;
  PlainText run;
  RenumberFiles({"c", "DATA1", "DATA2"}, RenumberSettings{}, {dir, journal, run});
  const auto renumbered = dir.files();
  const std::string undone = Undo(run.text, dir);
  // The first undo must change the directory, or the last check would prove nothing.
  EXPECT_NE(dir.files(), renumbered);
  // The first undo's own log is undone, which must redo the renumbering.
  Undo(undone, dir);
  EXPECT_EQ(dir.files(), renumbered) << run.text << undone;
}

}  // namespace
}  // namespace renumber
