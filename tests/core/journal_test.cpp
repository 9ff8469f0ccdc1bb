// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/journal.h"

#include <gtest/gtest.h>

namespace renumber::journal {
namespace {

using namespace std::string_literals;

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

// Only the last note counts: each rename in several steps is noted before it begins.
TEST(Journal, TheLastNoteTellsHowTheLastRenameInSeveralStepsWent) {
  const std::string plan = PlanText(false, {"a", "b"}, {"b", "c"}, {});
  const struct {
    const char* label;
    std::string records;
    std::optional<DirectoryNote::Way> way;
    const char* from;
    const char* to;
  } rows[] = {
      {"none", "", std::nullopt, "", ""},
      {"a placeholder", DirectoryNoteRecord("b", "c"), DirectoryNote::Way::Placeholder, "b", "c"},
      {"a link", LinkNoteRecord("b", "c"), DirectoryNote::Way::Link, "b", "c"},
      {"a link after a placeholder", DirectoryNoteRecord("b", "c") + LinkNoteRecord("a", "b"),
       DirectoryNote::Way::Link, "a", "b"},
      {"a link cleared", LinkNoteRecord("b", "c") + LinkNoteRecord("", ""),
       DirectoryNote::Way::Link, "", ""},
      {"a link note cut short", DirectoryNoteRecord("b", "c") + "Ha\0b"s,
       DirectoryNote::Way::Placeholder, "b", "c"},
  };
  for (const auto& row : rows) {
    const std::optional<Plan> read = ReadPlan(plan + row.records).plan;
    ASSERT_TRUE(read.has_value()) << row.label;
    ASSERT_EQ(read->last_directory_note.has_value(), row.way.has_value()) << row.label;
    if (!row.way) continue;
    EXPECT_EQ(read->last_directory_note->way, *row.way) << row.label;
    EXPECT_EQ(read->last_directory_note->from, row.from) << row.label;
    EXPECT_EQ(read->last_directory_note->to, row.to) << row.label;
  }
}

TEST(Journal, AJournalCutShortOrNotOursIsToldApart) {
  const std::string whole = PlanText(false, {"a.txt", "b.txt"}, {"DATA1.txt", "DATA2.txt"}, {});
  const std::string marked = whole + RingMarkRecord(3, RingMark::LastStepDue);
  const struct {
    const char* label;
    std::string text;
    const char* damage;  // null: ours
    std::size_t files;   // a plan cut short before its end holds none: no rename can have begun
    std::size_t marks;
    bool finished = false;
  } rows[] = {
      {"whole", whole, nullptr, 2, 0},
      {"empty file", "", nullptr, 0, 0},
      {"header cut", whole.substr(0, 5), nullptr, 0, 0},
      {"plan cut in a name", whole.substr(0, whole.find("b.txt") + 2), nullptr, 0, 0},
      {"plan without its end", whole.substr(0, whole.size() - 2), nullptr, 0, 0},
      {"mark cut short", marked.substr(0, marked.size() - 1), nullptr, 2, 0},
      {"marked finished", whole + FinishedRecord(), nullptr, 2, 0, true},
      {"not a journal", "hello\n", "ce n'est pas un journal de Filorda", 0, 0},
      {"unknown record in the plan", "FILORDA-JOURNAL 1\nZ\0\n"s, "enregistrement inconnu", 0, 0},
      // A record that is wrong, not cut short, would drop the marks after it: never passed over.
      {"unknown record after the plan", whole + "Z\n" + RingMarkRecord(0, RingMark::Undoing),
       "enregistrement inconnu", 0, 0},
      {"a ring number that is not a number",
       whole + "L0x\0\n"s + RingMarkRecord(0, RingMark::Undoing), "enregistrement illisible", 0, 0},
      {"a mark without its end", whole + "L0\0X"s + RingMarkRecord(0, RingMark::Undoing),
       "enregistrement illisible", 0, 0},
      {"a file record in the marks", whole + "Fa\0b\0\n"s, "enregistrement inconnu", 0, 0},
  };
  for (const auto& row : rows) {
    const Reading reading = ReadPlan(row.text);
    ASSERT_EQ(reading.plan.has_value(), row.damage == nullptr) << row.label;
    if (!reading.plan) {
      EXPECT_EQ(reading.damage, row.damage) << row.label;
      continue;
    }
    EXPECT_EQ(reading.plan->names.size(), row.files) << row.label;
    EXPECT_EQ(reading.plan->ring_marks.size(), row.marks) << row.label;
    EXPECT_EQ(reading.plan->finished, row.finished) << row.label;
  }
}

}  // namespace
}  // namespace renumber::journal
