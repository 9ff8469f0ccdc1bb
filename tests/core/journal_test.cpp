// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/journal.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/table_rows.h"

namespace renumber::journal {
namespace {

using namespace std::string_literals;

// The temp for ring 0 is given twice, once in the plan and once in a record after it, and the read
// must keep only the later one: the expected map holds the record's name, not the plan's. Names
// holding a newline, bytes that are not UTF-8 and a multi-byte character check that each name and
// target comes back byte for byte.
TEST(Journal, KeepsEveryNameByteForByteAndTheMarksAddedAfter) {
  const std::vector<std::string> names = {"a\nb.txt", "\xFF\xFE", "x.txt", "caf\xC3\xA9"};
  const std::vector<std::string> targets = {"DATA1.txt", "DATA2", "DATA3.txt", "DATA4"};
  std::string text = PlanText(true, names, targets, {{0, "x.txt.filorda-tmp"}});
  text += RingTempRecord(0, "filorda.filorda-tmp");
  text += RingMarkRecord(0, RingMark::LastStepDue);
  text += RingMarkRecord(1, RingMark::Undoing);
  const std::optional<Plan> plan = ReadPlan(text).plan;
  ASSERT_TRUE(plan.has_value());
  EXPECT_TRUE(plan->ignores_letter_case);
  EXPECT_EQ(plan->names, names);
  EXPECT_EQ(plan->targets, targets);
  EXPECT_EQ(plan->ring_temps, (std::map<std::size_t, std::string>{{0, "filorda.filorda-tmp"}}));
  EXPECT_EQ(plan->ring_marks,
            (std::map<std::size_t, RingMark>{{0, RingMark::LastStepDue}, {1, RingMark::Undoing}}));
}

// A plan larger than one piece comes in several that make the whole plan, read back name for
// name, and the writing ends at the first piece not taken.
TEST(Journal, WritesALargePlanInPiecesAndStopsAtOneNotTaken) {
  std::vector<std::string> names;
  std::vector<std::string> targets;
  // Five thousand names whose lengths grow by up to 39 extra bytes make the plan long enough to
  // need more than two pieces, which the assertion after the write checks before the pieces are
  // joined and read back.
  for (int i = 0; i < 5000; ++i) {
    names.push_back("Photo " + std::to_string(i) + std::string(i % 40, 'x') + ".jpg");
    targets.push_back("DATA" + std::to_string(i + 1) + ".jpg");
  }
  const std::map<std::size_t, std::string> temps = {{0, "Photo 0.jpg.filorda-tmp"}};
  std::vector<std::string> pieces;
  EXPECT_TRUE(WritePlanInPieces(
      [&](std::string_view piece) {
        // Each piece is copied into a string, so the joined text does not depend on the storage
        // behind the view after the call returns.
        pieces.emplace_back(piece);
        return true;
      },
      true, names, targets, temps));
  ASSERT_GT(pieces.size(), 2u);
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  const std::optional<Plan> plan = ReadPlan(text).plan;
  ASSERT_TRUE(plan.has_value());
  EXPECT_TRUE(plan->ignores_letter_case);
  EXPECT_EQ(plan->names, names);
  EXPECT_EQ(plan->targets, targets);
  EXPECT_EQ(plan->ring_temps, temps);

  // This sink takes the first piece and refuses the second (++offered gives 1, then 2), so the
  // write must return false and never offer a third piece: offered ends at 2.
  std::size_t offered = 0;
  EXPECT_FALSE(WritePlanInPieces([&](std::string_view) { return ++offered < 2; }, true, names,
                                 targets, temps));
  EXPECT_EQ(offered, 2u);
}

// Only the last note counts: each rename in several steps is noted before it begins.
struct NoteCase {
  const char* name;
  std::string records;
  std::optional<DirectoryNote::Way> way;
  const char* from;
  const char* to;
};

// Lets gtest name a row by its name field alone when it prints a parameter.
void PrintTo(const NoteCase& row, std::ostream* out) { *out << row.name; }

class LastNoteTable : public testing::TestWithParam<NoteCase> {};

TEST_P(LastNoteTable, TellsHowTheLastRenameInSeveralStepsWent) {
  const NoteCase& row = GetParam();
  // The plan with two names is complete, so whatever the row appends is read after it, and those
  // records alone decide whether a last note exists and what it holds.
  const std::string plan = PlanText(false, {"a", "b"}, {"b", "c"}, {});
  const std::optional<Plan> read = ReadPlan(plan + row.records).plan;
  ASSERT_TRUE(read.has_value());
  // Presence is asserted first, so the dereferences below are never reached on an empty optional
  // when a row expects no note.
  ASSERT_EQ(read->last_directory_note.has_value(), row.way.has_value());
  if (!row.way) return;
  EXPECT_EQ(read->last_directory_note->way, *row.way);
  EXPECT_EQ(read->last_directory_note->from, row.from);
  EXPECT_EQ(read->last_directory_note->to, row.to);
}

std::vector<NoteCase> NoteCases() {
  using namespace std::string_literals;
  // "ALinkCleared" shows that a link note with empty names still becomes the last note, with empty
  // from and to, rather than removing the one before it. "ALinkNoteCutShort" ends in an unfinished
  // record, which is passed over and leaves the placeholder note as the last.
  return {
      {"None", "", std::nullopt, "", ""},
      {"APlaceholder", DirectoryNoteRecord("b", "c"), DirectoryNote::Way::Placeholder, "b", "c"},
      {"ALink", LinkNoteRecord("b", "c"), DirectoryNote::Way::Link, "b", "c"},
      {"ALinkAfterAPlaceholder", DirectoryNoteRecord("b", "c") + LinkNoteRecord("a", "b"),
       DirectoryNote::Way::Link, "a", "b"},
      {"ALinkCleared", LinkNoteRecord("b", "c") + LinkNoteRecord("", ""), DirectoryNote::Way::Link,
       "", ""},
      {"ALinkNoteCutShort", DirectoryNoteRecord("b", "c") + "Ha\0b"s,
       DirectoryNote::Way::Placeholder, "b", "c"},
  };
}

INSTANTIATE_TEST_SUITE_P(Journal, LastNoteTable, testing::ValuesIn(NoteCases()), RowName());

struct ReadingCase {
  const char* name;
  std::string text;
  const char* damage;  // null: ours
  std::size_t files;   // a plan cut short before its end holds none: no rename can have begun
  std::size_t marks;
  // Defaults to false, so only a row that appends the finished record has to set it.
  bool finished = false;
};

void PrintTo(const ReadingCase& row, std::ostream* out) { *out << row.name; }

class ReadPlanTable : public testing::TestWithParam<ReadingCase> {};

TEST_P(ReadPlanTable, AJournalCutShortOrNotOursIsToldApart) {
  const ReadingCase& row = GetParam();
  const Reading reading = ReadPlan(row.text);
  // A null damage in the row means the text must read as a plan. Otherwise there must be no plan,
  // and the damage text must be exactly the one the row gives.
  ASSERT_EQ(reading.plan.has_value(), row.damage == nullptr);
  if (!reading.plan) {
    EXPECT_EQ(reading.damage, row.damage);
    return;
  }
  EXPECT_EQ(reading.plan->names.size(), row.files);
  EXPECT_EQ(reading.plan->ring_marks.size(), row.marks);
  EXPECT_EQ(reading.plan->finished, row.finished);
}

std::vector<ReadingCase> ReadingCases() {
  // whole is a complete plan with two names. marked adds one mark after it, so dropping its last
  // byte cuts only that mark and leaves the plan intact.
  const std::string whole = PlanText(false, {"a.txt", "b.txt"}, {"DATA1.txt", "DATA2.txt"}, {});
  const std::string marked = whole + RingMarkRecord(3, RingMark::LastStepDue);
  // A cut anywhere before the plan's end, even inside the header, reads as an empty plan with no
  // damage, while a cut mark after a whole plan keeps both files and drops only that mark. Text
  // that is wrong rather than short gives damage and no plan.
  return {
      {"Whole", whole, nullptr, 2, 0},
      {"EmptyFile", "", nullptr, 0, 0},
      {"HeaderCut", whole.substr(0, 5), nullptr, 0, 0},
      {"PlanCutInAName", whole.substr(0, whole.find("b.txt") + 2), nullptr, 0, 0},
      {"PlanWithoutItsEnd", whole.substr(0, whole.size() - 2), nullptr, 0, 0},
      {"MarkCutShort", marked.substr(0, marked.size() - 1), nullptr, 2, 0},
      {"MarkedFinished", whole + FinishedRecord(), nullptr, 2, 0, true},
      {"NotAJournal", "hello\n", "ce n'est pas un journal de Filorda", 0, 0},
      {"UnknownRecordInThePlan", "FILORDA-JOURNAL 1\nZ\0\n"s, "enregistrement inconnu", 0, 0},
      // A record that is wrong, not cut short, would drop the marks after it: never passed over.
      {"UnknownRecordAfterThePlan", whole + "Z\n" + RingMarkRecord(0, RingMark::Undoing),
       "enregistrement inconnu", 0, 0},
      {"ARingNumberThatIsNotANumber", whole + "L0x\0\n"s + RingMarkRecord(0, RingMark::Undoing),
       "enregistrement illisible", 0, 0},
      {"AMarkWithoutItsEnd", whole + "L0\0X"s + RingMarkRecord(0, RingMark::Undoing),
       "enregistrement illisible", 0, 0},
      {"AFileRecordInTheMarks", whole + "Fa\0b\0\n"s, "enregistrement inconnu", 0, 0},
  };
}

INSTANTIATE_TEST_SUITE_P(Journal, ReadPlanTable, testing::ValuesIn(ReadingCases()), RowName());

}  // namespace
}  // namespace renumber::journal
