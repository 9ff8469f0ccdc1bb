// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace renumber {

// The lines of the work log, in the order they are shown.
using WorkLog = std::vector<std::string>;

// What the batch did with one listed file: the pieces of its line, so that a writer may show the
// names its own way and keep the rest of the text as it stands.
struct FileLine {
  enum class Outcome { Kept, Renamed, Failed };
  Outcome outcome = Outcome::Kept;
  std::string_view old_name;
  std::string_view new_name;
  std::string_view reason;     // why it failed
  std::string_view now_named;  // a failed file that could not be put back: where it is now
};

// How a writer shows a file name: appends it to the text. Null keeps the name's bytes.
using NameWriter = void (*)(std::string& text, std::string_view name);

// The text after " ==> ": the new name, "Nom déjà existant", or the new name and why it failed.
void AppendOutcomeText(std::string& text, const FileLine& line, NameWriter write_name = nullptr);
// The whole line: old name, " ==> ", outcome.
void AppendLineText(std::string& text, const FileLine& line, NameWriter write_name = nullptr);
std::string LineText(const FileLine& line, NameWriter write_name = nullptr);

// What a file that bears its new name already gets, and what a rename that meets a name already
// taken fails with.
extern const std::string_view kNameTaken;
// What a rename of a file that is gone fails with.
extern const std::string_view kFileGone;
// What the user is told when the list holds no file to renumber.
extern const std::string_view kNothingToRenumber;

// The lines about the batch as a whole.
std::string DoneSummary(std::size_t done);
std::string FailedSummary(std::size_t failed);
extern const std::string_view kInterruptedLine;
// Heads the log of a batch that a run cut short left, finished before the batch asked for.
extern const std::string_view kResumingLine;
// After the summary of a batch whose plan stays for the next run, a step having failed.
extern const std::string_view kPlanKeptLine;

// Receives the work log as the batch decides it: one call per listed file, in list order, then the
// lines about the batch as a whole. A line is given once what it says is final.
class WorkLogWriter {
 public:
  virtual ~WorkLogWriter() = default;
  virtual void File(const FileLine& line) = 0;
  virtual void Text(std::string_view line) = 0;
};

// Keeps the work log as plain lines, names as their bytes.
class WorkLogLines final : public WorkLogWriter {
 public:
  explicit WorkLogLines(WorkLog& lines) : lines_(lines) {}
  void File(const FileLine& line) override { lines_.push_back(LineText(line)); }
  void Text(std::string_view line) override { lines_.emplace_back(line); }

 private:
  WorkLog& lines_;
};

}  // namespace renumber
