// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plan of a batch as its journal keeps it: what every listed file is to become, how the
// directory compares names, which temporary name each ring of renames goes through, and how far
// the rings got. Names are bytes and hold no NUL, so NUL ends every field.
namespace renumber::journal {

enum class RingMark { None, LastStepDue, Undoing };

// A rename that the directory makes in several steps, noted before it begins, so that what a
// cut leaves of it can be told apart afterwards.
struct DirectoryNote {
  std::string from;
  std::string to;
};

struct Plan {
  bool ignores_letter_case = false;
  std::vector<std::string> names;                 // the listed files, in list order
  std::vector<std::string> targets;               // what each is to become
  std::map<std::size_t, std::string> ring_temps;  // ring number -> its temporary name
  std::map<std::size_t, RingMark> ring_marks;     // ring number -> the last mark it was given
  std::optional<DirectoryNote> last_directory_note;
};

// The journal written before the first rename. `names` and `targets` are read, not kept.
std::string PlanText(bool ignores_letter_case, const std::vector<std::string>& names,
                     const std::vector<std::string>& targets,
                     const std::map<std::size_t, std::string>& ring_temps);

// Records added as the batch goes.
std::string RingTempRecord(std::size_t ring, std::string_view temp);
std::string RingMarkRecord(std::size_t ring, RingMark mark);
// Written by the directory itself, which the batch reads past.
std::string DirectoryNoteRecord(std::string_view from, std::string_view to);

// The plan a journal holds. Empty when the text is not a journal of this program; a plan whose
// writing was cut short (no rename can have happened then) reads as a plan of no file.
std::optional<Plan> ReadPlan(std::string_view text);

}  // namespace renumber::journal
