// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber_core/batch.h"
#include "renumber_core/journal.h"
#include "renumber_core/work_log.h"

// The way back from a batch, read from its own work log: the program keeps nothing else.
namespace renumber {

// One way to read what a log says became of one file.
struct LoggedFile {
  FileLine::Outcome outcome = FileLine::Outcome::Kept;
  std::string old_name;
  std::string new_name;
  std::string reason;
  std::string now_named;
  bool operator==(const LoggedFile&) const = default;
};

// One file line of a log, with every way it reads: more than one only where a name holds the
// log's own words (" ==> ", say), which the plain form cannot tell from the names.
struct LoggedLine {
  std::size_t number = 0;  // the line's number, or the record's in the NUL-ended form, from 1
  std::vector<LoggedFile> readings;
};

struct LoggedBatch {
  std::vector<LoggedLine> files;
  bool interrupted = false;
};

// A log: no batch (nothing was listed), one, or the batch a run cut short left, finished first,
// then the batch asked for.
struct ReadLog {
  std::vector<LoggedBatch> batches;
};

struct LogReading {
  std::optional<ReadLog> log;
  std::string error;  // why the text is not a work log of this program
};

// Reads a work log as the program writes it, plain or in NUL-ended records.
LogReading ReadWorkLog(std::string_view text);

// A rename that puts a file back: from the name it has now to the name it had.
struct Reversal {
  std::string from;
  std::string to;
  std::string refused;  // why the log alone cannot say, if so
  bool operator==(const Reversal&) const = default;
};

// Every rename the log reports as done, reversed, in log order; a file the log's two batches both
// moved goes straight back to its first name. A line that reads more than one way is settled by
// the one reading that names an entry that `exists`, and refused when none or several do.
std::vector<Reversal> Reversals(const ReadLog& log,
                                const std::function<bool(const std::string&)>& exists);

// When the batch a journal kept is the one these reversals make, cut short: the reversals it left
// out. Empty when it is another batch.
std::optional<std::vector<Reversal>> ReversalsBesides(const journal::Plan& plan,
                                                      const std::vector<Reversal>& reversals);

// True when the batch a journal kept is the one the log's last batch reports, cut short: its
// lines are of files the plan holds, each with the target the plan gives it.
bool IsCutShortBatchOf(const journal::Plan& plan, const ReadLog& log);

// Passes a batch's log on, and keeps its file lines as a log read back would give them.
class BatchRecorder final : public WorkLogWriter {
 public:
  explicit BatchRecorder(WorkLogWriter& log) : log_(log) {}
  void File(const FileLine& line) override;
  void Text(std::string_view line) override { log_.Text(line); }
  const LoggedBatch& batch() const { return batch_; }

 private:
  WorkLogWriter& log_;
  LoggedBatch batch_;
};

struct LeftAlone {
  std::size_t position = 0;  // among the reversals
  Reversal reversal;
  std::string reason;
};

// The batch that undoes: the files to put back by their names now, the names they had, and the
// files left where they are, with why.
struct UndoPlan {
  std::vector<std::string> names;
  std::vector<std::string> targets;
  std::vector<std::size_t> positions;  // of each file to put back, among the reversals
  std::vector<LeftAlone> left_alone;
};

// A file whose name now is gone is left alone, and so is every file a refused or twice-given
// name concerns; the batch meets the rest as any batch does (a name taken by another file fails).
UndoPlan PlanUndo(const std::vector<Reversal>& reversals, BatchDirectory& directory);

// True when the directory shows these reversals done: every name they give back is there, and
// every name they take away and do not give back is gone, at least one. A ring of names shows
// nothing either way, and is not taken for done.
bool LooksUndone(const std::vector<Reversal>& reversals, BatchDirectory& directory);

// What a reversal names twice, or a file the log names twice, fails with.
extern const std::string_view kNamedTwice;
// What a line that the log alone cannot read one way fails with.
extern const std::string_view kAmbiguousLine;

// The log of an undo: the batch's lines with the files left alone in their places among them, and
// the summary counting both.
class UndoLogWriter final : public WorkLogWriter {
 public:
  UndoLogWriter(const UndoPlan& plan, WorkLogWriter& log) : plan_(plan), log_(log) {}
  void File(const FileLine& line) override;
  void Text(std::string_view line) override;

 private:
  void LeftAloneUpTo(std::size_t position);

  const UndoPlan& plan_;
  WorkLogWriter& log_;
  std::size_t next_file_ = 0;
  std::size_t next_left_alone_ = 0;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  bool files_over_ = false;
  bool failures_written_ = false;
};

}  // namespace renumber
