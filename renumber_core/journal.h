// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plan of a batch as its journal keeps it: what every listed file is to become, how the
// directory compares names, which temporary name each ring of renames goes through, and how far
// the rings got. Names are bytes and hold no NUL, so NUL ends every field.
//
// A journal is a file in the user's directory, which anything that can write there can change:
// its text is read as outside input, and a text this program could not have written is refused
// with the reason, never obeyed in part.
namespace renumber::journal {

enum class RingMark { None, LastStepDue, Undoing };

// A rename that the directory makes in several steps, noted before it begins, so that what a
// cut leaves of it can be told apart afterwards: an empty placeholder under the new name, or the
// file under both names, linked and not yet unlinked.
struct DirectoryNote {
  enum class Way { Placeholder, Link };
  Way way = Way::Placeholder;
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
  bool finished = false;  // every step was taken; only the journal's removal failed
};

// The journal written before the first rename, handed to `write` in pieces of some 64 KiB, in
// order, so that a large plan is never held whole; false as soon as `write` returns false.
// `names` and `targets` are read, not kept.
bool WritePlanInPieces(const std::function<bool(std::string_view)>& write, bool ignores_letter_case,
                       const std::vector<std::string>& names,
                       const std::vector<std::string>& targets,
                       const std::map<std::size_t, std::string>& ring_temps);
// The same text, whole.
std::string PlanText(bool ignores_letter_case, const std::vector<std::string>& names,
                     const std::vector<std::string>& targets,
                     const std::map<std::size_t, std::string>& ring_temps);

// Records added as the batch goes. A new kind of record gets its tag and its reading in
// journal.cpp, and a function here.
std::string RingTempRecord(std::size_t ring, std::string_view temp);
std::string RingMarkRecord(std::size_t ring, RingMark mark);
// Written for the directory, when a rename there takes more than one system call. A note of no
// names says that the last one left nothing of ours behind.
std::string DirectoryNoteRecord(std::string_view from, std::string_view to);
std::string LinkNoteRecord(std::string_view from, std::string_view to);
// Added when the batch ended but its journal could not be removed.
std::string FinishedRecord();

// The plan a journal's text holds, or why the text cannot be a journal of this program (the
// `damage`, as a user reads it). A plan whose writing was cut short (no rename can have happened
// then) reads as a plan of no file; a record cut short at the very end is a record a cut left
// half-written, and is passed over.
struct Reading {
  std::optional<Plan> plan;
  std::string damage;
};
Reading ReadPlan(std::string_view text);

// The first bytes of every journal: a file that does not start so is not one.
std::string_view Header();

// The most a journal's text can hold in a directory of `entries` entries: the plan of every one
// of them, and all that the runs which finish it add. Any larger text is not a journal.
std::size_t LargestText(std::size_t entries);

}  // namespace renumber::journal
