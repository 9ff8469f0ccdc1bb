// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/undo.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <unordered_map>
#include <utility>

#include "renumber_core/shell_quoted.h"

namespace renumber {

// Reads a work log back and plans the renames that undo it. ReadWorkLog splits the text into
// items: lines in the plain form, or NUL-ended records when the text holds any NUL. ReadItems then
// groups the items into at most two batches, each checked against its summary counts. A plain line
// can hold the log's own words inside names, so each file line keeps every reading. Reversals
// settles those readings through an `exists` callback and chains a file that both batches moved
// back to its first name. PlanUndo splits the reversals into renames and files left alone, and
// UndoLogWriter writes both into one log.
const std::string_view kNamedTwice = "Nom donné deux fois";
const std::string_view kAmbiguousLine = "Ligne ambiguë";

namespace {

// These must match the words work_log.cpp writes. kNowWord joins the ')' that closes the reason to
// the ", maintenant " that AppendOutcomeText writes after it.
constexpr std::string_view kArrow = " ==> ";
constexpr std::string_view kFailedWord = " : échec (";
constexpr std::string_view kNowWord = "), maintenant ";

// ---- Reading the log

// A name is never empty, never holds "/" or NUL, and is never "." or "..".
bool IsPlainName(std::string_view name) {
  // The two-byte view makes find_first_of look for NUL as well as '/'; a plain literal would end
  // at the NUL.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// A name as the log writes it: the $'...' form, or its bytes where they hold no control
// character.
std::optional<std::string> LoggedName(std::string_view text) {
  std::optional<std::string> name;
  if (text.starts_with("$'")) {
    name = ReadShellQuoted(text);
  } else if (std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
             })) {
    name = std::string(text);
  }
  if (!name || !IsPlainName(*name)) return std::nullopt;
  return name;
}

std::vector<std::size_t> Occurrences(std::string_view text, std::string_view word) {
  std::vector<std::size_t> at;
  for (std::size_t pos = text.find(word); pos != std::string_view::npos;
       pos = text.find(word, pos + 1)) {
    at.push_back(pos);
  }
  return at;
}

void AddReading(std::vector<LoggedFile>& readings, LoggedFile reading) {
  // Different splits of a line can give equal readings; dropping duplicates leaves one reading per
  // meaning.
  if (std::find(readings.begin(), readings.end(), reading) == readings.end()) {
    readings.push_back(std::move(reading));
  }
}

// The failed readings of what follows " : échec (": "REASON)" or "REASON), maintenant WHERE".
void AddFailedReadings(std::vector<LoggedFile>& readings, const std::string& old_name,
                       const std::string& new_name, std::string_view tail) {
  LoggedFile failed{FileLine::Outcome::Failed, old_name, new_name, {}, {}};
  // The reason needs at least one character before ')': "x)" gives the reason "x", and a lone ")"
  // gives no reading.
  if (tail.size() > 1 && tail.ends_with(')')) {
    failed.reason = tail.substr(0, tail.size() - 1);
    AddReading(readings, failed);
  }
  for (std::size_t at : Occurrences(tail, kNowWord)) {
    // A split here would leave an empty reason, which this reader never accepts for a failure, as
    // NulItems also requires.
    if (at == 0) continue;
    const std::optional<std::string> where = LoggedName(tail.substr(at + kNowWord.size()));
    if (!where) continue;
    // Each occurrence is one possible boundary between the reason and the current name, so a
    // reason that holds these words gives several readings.
    failed.reason = tail.substr(0, at);
    failed.now_named = *where;
    AddReading(readings, failed);
  }
}

// Every way a plain file line reads: each " ==> " may end the old name, and each " : échec ("
// may end the new one.
std::vector<LoggedFile> ReadFileLine(std::string_view line) {
  std::vector<LoggedFile> readings;
  for (std::size_t arrow : Occurrences(line, kArrow)) {
    // Everything before this arrow must read as one name; with a name that holds " ==> ", several
    // arrows can each give a reading.
    const std::optional<std::string> old_name = LoggedName(line.substr(0, arrow));
    if (!old_name) continue;
    const std::string_view rest = line.substr(arrow + kArrow.size());
    // A kept line has no new name, so the old name stands for both. The continue stops a file
    // named exactly like this text from also reading as renamed.
    if (rest == kNameTaken) {
      AddReading(readings, {FileLine::Outcome::Kept, *old_name, *old_name, {}, {}});
      continue;
    }
    // The whole rest read as one name gives the renamed reading; the failed splits below are still
    // tried, since a name may hold " : échec (".
    if (const auto new_name = LoggedName(rest)) {
      AddReading(readings, {FileLine::Outcome::Renamed, *old_name, *new_name, {}, {}});
    }
    for (std::size_t failed : Occurrences(rest, kFailedWord)) {
      if (const auto new_name = LoggedName(rest.substr(0, failed))) {
        AddFailedReadings(readings, *old_name, *new_name, rest.substr(failed + kFailedWord.size()));
      }
    }
  }
  return readings;
}

// One line or record of a log: a file's, or one about the batch as a whole.
struct Item {
  std::size_t number = 0;
  bool is_file = false;
  std::string text;
  std::vector<LoggedFile> readings;
};

// The number a summary line gives, when `line` is that summary.
std::optional<std::size_t> CountIn(std::string_view line, std::string (*summary)(std::size_t)) {
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), count);
  // The number must start the line, and `summary` of that number must rebuild the line exactly:
  // "07 …" parses as 7 but rebuilds as "7 …", so it fails.
  if (error != std::errc() || end == line.data() || summary(count) != line) return std::nullopt;
  return count;
}

bool IsBatchText(std::string_view line) {
  return line == kInterruptedLine || line == kResumingLine || line == kPlanKeptLine ||
         CountIn(line, DoneSummary) || CountIn(line, FailedSummary);
}

struct Items {
  std::vector<Item> items;
  std::string error;
};

std::string NotALine(std::string_view what, std::size_t number) {
  return std::string(what) + " " + std::to_string(number) +
         " is not one that filorda-cli writes in a work log";
}

// A line as filorda-cli.exe writes it on Windows ends in CR LF. A carriage return before the end
// of a line is never a name's: the log writes a name that holds one in the $'...' form.
std::string_view WithoutCarriageReturn(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

Items PlainItems(std::string_view text) {
  Items read;
  // A non-empty text must end in a newline; an empty text gives a log with no batch.
  if (!text.empty() && !text.ends_with('\n')) {
    read.error = "it ends in the middle of a line (cut short?)";
    return read;
  }
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // The text ends in '\n', so `end` is never npos here.
    const std::string_view line = WithoutCarriageReturn(text.substr(start, end - start));
    start = end + 1;
    ++number;
    // Blank lines are skipped but still counted, so the numbers match an editor's line numbers.
    if (line.empty()) continue;
    Item item{number, false, std::string(line), {}};
    // Batch text is tested first, so a line that matches it exactly is never read as a file line.
    if (!IsBatchText(line)) {
      item.is_file = true;
      item.readings = ReadFileLine(line);
      if (item.readings.empty()) {
        read.error = NotALine("line", number);
        return read;
      }
    }
    read.items.push_back(std::move(item));
  }
  return read;
}

std::optional<FileLine::Outcome> OutcomeNamed(std::string_view word) {
  if (word == "renamed") return FileLine::Outcome::Renamed;
  if (word == "kept") return FileLine::Outcome::Kept;
  if (word == "failed") return FileLine::Outcome::Failed;
  return std::nullopt;
}

// A file's record: its old name, the outcome word, its new name, the reason it failed, where it
// is now; a line about the batch: an empty field, then the line.
Items NulItems(std::string_view text) {
  Items read;
  // ReadWorkLog chose this form because the text holds a NUL; the text must end in one so that the
  // last field is complete.
  if (!text.ends_with('\0')) {
    read.error = "it ends in the middle of a record (cut short?)";
    return read;
  }
  std::vector<std::string_view> fields;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\0', start);
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::size_t number = 0;
  for (std::size_t at = 0; at < fields.size();) {
    ++number;
    // An empty first field marks batch text, because a file record's old name is never empty.
    if (fields[at].empty()) {
      if (at + 1 >= fields.size() || !IsBatchText(fields[at + 1])) {
        read.error = NotALine("record", number);
        return read;
      }
      read.items.push_back({number, false, std::string(fields[at + 1]), {}});
      at += 2;
      continue;
    }
    // A file record takes five fields: old name, outcome word, new name, reason, current name.
    if (at + 5 > fields.size()) {
      read.error = NotALine("record", number);
      return read;
    }
    const std::optional<FileLine::Outcome> outcome = OutcomeNamed(fields[at + 1]);
    const bool failed = outcome == FileLine::Outcome::Failed;
    // A reason is there exactly when the outcome is failed, and a current name only on a failure:
    // "a","failed","b","busy","" is well formed, while "a","renamed","b","","c" is not.
    const bool well_formed = outcome && IsPlainName(fields[at]) && IsPlainName(fields[at + 2]) &&
                             failed != fields[at + 3].empty() &&
                             (fields[at + 4].empty() || (failed && IsPlainName(fields[at + 4])));
    if (!well_formed) {
      read.error = NotALine("record", number);
      return read;
    }
    Item item{number, true, {}, {}};
    item.readings.push_back({*outcome, std::string(fields[at]), std::string(fields[at + 2]),
                             std::string(fields[at + 3]), std::string(fields[at + 4])});
    read.items.push_back(std::move(item));
    at += 5;
  }
  return read;
}

// The fewest and the most lines of a batch that may have the outcome, however they read.
std::pair<std::size_t, std::size_t> OutcomeRange(const LoggedBatch& batch,
                                                 FileLine::Outcome outcome) {
  std::size_t fewest = 0;
  std::size_t most = 0;
  for (const LoggedLine& line : batch.files) {
    const auto is = [&](const LoggedFile& f) { return f.outcome == outcome; };
    // Each line adds to `most` when any reading has the outcome, and to `fewest` only when all do.
    // A line read as both Renamed and Failed widens both ranges by one.
    if (std::all_of(line.readings.begin(), line.readings.end(), is)) ++fewest;
    if (std::any_of(line.readings.begin(), line.readings.end(), is)) ++most;
  }
  return {fewest, most};
}

bool CountFits(std::size_t count, std::pair<std::size_t, std::size_t> range) {
  return range.first <= count && count <= range.second;
}

// file lines, the done summary, the failed summary when some failed, the interrupted line when
// cut short. Returns the error, if any; advances `at` past the batch.
std::string ReadBatch(std::vector<Item>& items, std::size_t& at, LoggedBatch& batch) {
  for (; at < items.size() && items[at].is_file; ++at) {
    batch.files.push_back({items[at].number, std::move(items[at].readings)});
  }
  if (at == items.size()) return "it ends before the summary of its batch (cut short?)";
  const std::optional<std::size_t> done = CountIn(items[at].text, DoneSummary);
  if (!done) return NotALine("line", items[at].number);
  const std::size_t summary_line = items[at++].number;
  std::size_t failed = 0;
  // The failed summary is optional; when it is absent, the failure count is 0 and must still fit
  // the range.
  if (at < items.size() && !items[at].is_file) {
    if (const auto count = CountIn(items[at].text, FailedSummary)) {
      failed = *count;
      ++at;
    }
  }
  if (at < items.size() && !items[at].is_file && items[at].text == kInterruptedLine) {
    batch.interrupted = true;
    ++at;
  }
  // The counts must be possible for some choice of readings: with three lines that read only as
  // renamed, a done count of 2 fails.
  if (!CountFits(*done, OutcomeRange(batch, FileLine::Outcome::Renamed)) ||
      !CountFits(failed, OutcomeRange(batch, FileLine::Outcome::Failed))) {
    return "the summary at line " + std::to_string(summary_line) +
           " does not count the lines above it (an edited log?)";
  }
  return {};
}

LogReading ReadItems(std::vector<Item> items) {
  LogReading reading;
  ReadLog log;
  std::size_t at = 0;
  // A log that starts with kResumingLine holds the finished cut-short batch first, so it may hold
  // two batches; any other log holds one.
  const bool finished_first = !items.empty() && !items[0].is_file && items[0].text == kResumingLine;
  if (finished_first) ++at;
  while (at < items.size()) {
    // No batch may follow an interrupted one or go past the allowed count.
    if (log.batches.size() == (finished_first ? 2u : 1u) ||
        (!log.batches.empty() && log.batches.back().interrupted)) {
      reading.error = NotALine("line", items[at].number) + " after the end of the log";
      return reading;
    }
    LoggedBatch& batch = log.batches.emplace_back();
    if (std::string error = ReadBatch(items, at, batch); !error.empty()) {
      reading.error = std::move(error);
      return reading;
    }
  }
  // A lone resuming line with no batch after it is a cut-short log.
  if (finished_first && log.batches.empty()) {
    reading.error = "it ends before the summary of its batch (cut short?)";
    return reading;
  }
  reading.log = std::move(log);
  return reading;
}

// ---- From the log to the renames back

using Move = std::optional<std::pair<std::string, std::string>>;

// A Renamed line reverses new to old. A Failed line with a current name reverses from that name.
// Kept lines and other failures need no move.
Move MoveBack(const LoggedFile& file) {
  if (file.outcome == FileLine::Outcome::Renamed) return std::pair(file.new_name, file.old_name);
  if (file.outcome == FileLine::Outcome::Failed && !file.now_named.empty()) {
    return std::pair(file.now_named, file.old_name);  // a ring that could not close
  }
  return std::nullopt;
}

// A reading is borne out when the file is where it says: under its new name when renamed, under
// its old one otherwise.
std::optional<Reversal> Decide(const LoggedLine& line,
                               const std::function<bool(const std::string&)>& exists) {
  // `options` holds each distinct move, with an empty Move meaning the file stays. `borne_out`
  // holds those whose name `exists`: the move's source, or the old name for a stay.
  std::vector<Move> options;
  std::vector<Move> borne_out;
  for (const LoggedFile& reading : line.readings) {
    Move move = MoveBack(reading);
    if (std::find(options.begin(), options.end(), move) != options.end()) continue;
    if (exists(move ? move->first : reading.old_name)) borne_out.push_back(move);
    options.push_back(std::move(move));
  }
  // A line with a single meaning is taken as it reads, whatever `exists` says.
  if (options.size() == 1) borne_out = options;
  if (borne_out.size() > 1) {
    // The options are distinct, so at most one is empty: borne_out {stay, b→a} reports b→a as
    // refused.
    const Move& first = borne_out[0] ? borne_out[0] : borne_out[1];
    return Reversal{first->first, first->second, std::string(kAmbiguousLine)};
  }
  const bool may_stay = std::find(options.begin(), options.end(), Move{}) != options.end();
  if (borne_out.empty()) {
    // Nothing is where any reading puts it; if one reading leaves the file in place, nothing is
    // moved.
    if (may_stay) return std::nullopt;
    // Every option is a move and no source exists, so the first move is returned; PlanUndo then
    // finds its source missing.
    return Reversal{options[0]->first, options[0]->second, {}};  // gone, whichever it was
  }
  // The single borne-out reading leaves the file where it is.
  if (!borne_out[0]) return std::nullopt;
  return Reversal{borne_out[0]->first, borne_out[0]->second, {}};
}

std::vector<Reversal> BatchReversals(const LoggedBatch& batch,
                                     const std::function<bool(const std::string&)>& exists) {
  std::vector<Reversal> reversals;
  for (const LoggedLine& line : batch.files) {
    if (auto reversal = Decide(line, exists)) reversals.push_back(std::move(*reversal));
  }
  return reversals;
}

}  // namespace

LogReading ReadWorkLog(std::string_view text) {
  Items read = text.find('\0') != std::string_view::npos ? NulItems(text) : PlainItems(text);
  if (!read.error.empty()) return {std::nullopt, std::move(read.error)};
  return ReadItems(std::move(read.items));
}

std::vector<Reversal> Reversals(const ReadLog& log,
                                const std::function<bool(const std::string&)>& exists) {
  if (log.batches.empty()) return {};
  if (log.batches.size() == 1) return BatchReversals(log.batches[0], exists);
  // The second batch listed the directory the first left: its old names are the first's new ones.
  std::set<std::string, std::less<>> listed_after_first;
  for (const LoggedLine& line : log.batches[1].files) {
    for (const LoggedFile& reading : line.readings) listed_after_first.insert(reading.old_name);
  }
  // A name counts as present after the first batch when the second batch listed it as an old name,
  // even if it is gone now.
  const auto existed_after_first = [&](const std::string& name) {
    return listed_after_first.contains(name) || exists(name);
  };
  std::vector<Reversal> first = BatchReversals(log.batches[0], existed_after_first);
  std::vector<Reversal> second = BatchReversals(log.batches[1], exists);
  std::unordered_map<std::string_view, std::size_t> first_by_from;
  // emplace keeps the first reversal when a `from` repeats.
  for (std::size_t i = 0; i < first.size(); ++i) first_by_from.emplace(first[i].from, i);
  std::vector<bool> carried(first.size(), false);
  for (Reversal& reversal : second) {
    const auto earlier = first_by_from.find(reversal.to);
    // Chains through the first batch: renames a→b then b→c give the reversals b→a and c→b, which
    // join as c→a. `carried` lets each first-batch reversal join at most one chain.
    if (earlier == first_by_from.end() || carried[earlier->second]) continue;
    Reversal& before = first[earlier->second];
    carried[earlier->second] = true;
    reversal.to = before.to;
    // A refusal from either batch stays on the chained reversal.
    if (reversal.refused.empty()) reversal.refused = before.refused;
  }
  std::vector<Reversal> all;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (!carried[i]) all.push_back(std::move(first[i]));
  }
  for (Reversal& reversal : second) {
    // A chain that returns to its start, as a→b then b→a, needs no move and is dropped.
    if (reversal.from != reversal.to) all.push_back(std::move(reversal));
  }
  return all;
}

std::optional<std::vector<Reversal>> ReversalsBesides(const journal::Plan& plan,
                                                      const std::vector<Reversal>& reversals) {
  // Holds the plan's (name, target) pairs; the reversals that match none of them are the ones the
  // journal's batch left out.
  std::set<std::pair<std::string_view, std::string_view>> planned;
  for (std::size_t i = 0; i < plan.names.size(); ++i) {
    planned.emplace(plan.names[i], plan.targets[i]);
  }
  std::vector<Reversal> rest;
  std::size_t found = 0;
  for (const Reversal& reversal : reversals) {
    if (planned.contains({reversal.from, reversal.to})) {
      ++found;
    } else {
      rest.push_back(reversal);
    }
  }
  // When fewer pairs were matched than the plan holds, the journal belongs to another batch.
  if (found != planned.size()) return std::nullopt;
  return rest;
}

bool IsCutShortBatchOf(const journal::Plan& plan, const ReadLog& log) {
  // Only an interrupted last batch and a non-empty plan can match.
  if (log.batches.empty() || !log.batches.back().interrupted || plan.names.empty()) return false;
  std::set<std::pair<std::string_view, std::string_view>> planned;
  for (std::size_t i = 0; i < plan.names.size(); ++i) {
    planned.emplace(plan.names[i], plan.targets[i]);
  }
  // Each line needs a reading whose old and new names form a planned pair. A batch with no lines
  // matches.
  return std::all_of(log.batches.back().files.begin(), log.batches.back().files.end(),
                     [&](const LoggedLine& line) {
                       return std::any_of(line.readings.begin(), line.readings.end(),
                                          [&](const LoggedFile& f) {
                                            return planned.contains({f.old_name, f.new_name});
                                          });
                     });
}

void BatchRecorder::File(const FileLine& line) {
  // Lines are numbered from 1 in the order written, each with the one reading it was written with.
  batch_.files.push_back({batch_.files.size() + 1,
                          {{line.outcome, std::string(line.old_name), std::string(line.new_name),
                            std::string(line.reason), std::string(line.now_named)}}});
  log_.File(line);
}

namespace {

// How the directory tells names apart.
std::function<std::string(const std::string&)> NameKey(const std::vector<Reversal>& reversals,
                                                       BatchDirectory& directory) {
  // With no reversals, the directory is not asked about letter case.
  if (reversals.empty() || !directory.IgnoresLetterCase()) {
    return [](const std::string& name) { return name; };
  }
  // The lambda holds `directory` by reference, so it must not outlive it.
  return [&directory](const std::string& name) { return directory.CaseFolded(name); };
}

}  // namespace

bool LooksUndone(const std::vector<Reversal>& reversals, BatchDirectory& directory) {
  const auto key = NameKey(reversals, directory);
  std::set<std::string> given_back;
  for (const Reversal& reversal : reversals) {
    // Every name given back must be present.
    if (!directory.HasEntry(reversal.to)) return false;
    given_back.insert(key(reversal.to));
  }
  bool gone = false;
  for (const Reversal& reversal : reversals) {
    // A name taken away and also given back, as in a ring a→b, b→a, tells nothing and is skipped.
    if (given_back.contains(key(reversal.from))) continue;
    if (directory.HasEntry(reversal.from)) return false;
    gone = true;
  }
  // Stays false when every name taken away is also given back, so a pure ring is never taken for
  // done.
  return gone;
}

UndoPlan PlanUndo(const std::vector<Reversal>& reversals, BatchDirectory& directory) {
  const auto key = NameKey(reversals, directory);
  // Counting by key catches two reversals from or to one name, with case folded when the directory
  // ignores it: A→x and a→y collide there.
  std::unordered_map<std::string, std::size_t> froms;
  std::unordered_map<std::string, std::size_t> tos;
  for (const Reversal& reversal : reversals) {
    ++froms[key(reversal.from)];
    ++tos[key(reversal.to)];
  }
  UndoPlan plan;
  for (std::size_t i = 0; i < reversals.size(); ++i) {
    const Reversal& reversal = reversals[i];
    std::string reason = reversal.refused;
    if (reason.empty() && (froms[key(reversal.from)] > 1 || tos[key(reversal.to)] > 1)) {
      reason = kNamedTwice;
    }
    // Reasons are checked in order: the log's refusal, then a name used twice, then a missing
    // source.
    if (reason.empty() && !directory.HasEntry(reversal.from)) reason = kFileGone;
    if (!reason.empty()) {
      plan.left_alone.push_back({i, reversal, std::move(reason)});
      continue;
    }
    // The three vectors stay parallel: positions[k] is the index in `reversals` of
    // names[k]→targets[k].
    plan.names.push_back(reversal.from);
    plan.targets.push_back(reversal.to);
    plan.positions.push_back(i);
  }
  return plan;
}

void UndoLogWriter::LeftAloneUpTo(std::size_t position) {
  // left_alone is in reversal order, so this writes each one that comes before `position` as a
  // failed line, keeping the log in reversal order.
  for (; next_left_alone_ < plan_.left_alone.size() &&
         plan_.left_alone[next_left_alone_].position < position;
       ++next_left_alone_) {
    const LeftAlone& left = plan_.left_alone[next_left_alone_];
    FileLine line;
    line.outcome = FileLine::Outcome::Failed;
    line.old_name = left.reversal.from;
    line.new_name = left.reversal.to;
    line.reason = left.reason;
    log_.File(line);
  }
}

void UndoLogWriter::File(const FileLine& line) {
  // The k-th file reported is matched to plan entry k; at() throws if more files come than the
  // plan holds.
  LeftAloneUpTo(plan_.positions.at(next_file_++));
  if (line.outcome == FileLine::Outcome::Renamed) ++done_;
  if (line.outcome == FileLine::Outcome::Failed) ++failed_;
  log_.File(line);
}

// The batch ends its lines with an empty line, then its summary: the files it did not reach get
// their lines before, and its count of failures those left alone.
void UndoLogWriter::Text(std::string_view line) {
  // The first Text call marks the end of the file lines and writes any remaining left-alone files.
  // After that, the done summary is followed by a failed summary that includes those left alone,
  // and the batch's own failed summary is dropped.
  const std::size_t left = plan_.left_alone.size();
  if (!files_over_) {
    files_over_ = true;
    // size_t(-1) is above every position, so every remaining left-alone file is written.
    LeftAloneUpTo(static_cast<std::size_t>(-1));
  } else if (line == DoneSummary(done_)) {
    log_.Text(line);
    // For example, 2 failures in the batch and 3 files left alone give FailedSummary(5).
    if (left > 0) log_.Text(FailedSummary(failed_ + left));
    failures_written_ = left > 0;
    return;
  } else if (failures_written_ && line == FailedSummary(failed_)) {
    return;
  }
  log_.Text(line);
}

}  // namespace renumber
