// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// filorda-cli: renumbers the files of a directory from the command line, exactly as the program's
// batch does, and prints its work log as the batch goes.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "filorda/version.h"
#include "platform/cli/console.h"
#include "platform/fs/directory.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/rename_preview.h"
#include "platform/fs/target_rules.h"
#include "platform/fs/unfinished_batch.h"
#include "renumber_core/batch.h"
#include "renumber_core/journal.h"
#include "renumber_core/name_text.h"
#include "renumber_core/undo.h"

namespace {

enum ExitStatus {
  kAllDone = 0,
  kSomeFailed = 1,
  kUsageOrDirectory = 2,
  kNothingListed = 3,
  kLogNotWritten = 4,
  kJournalRefused = 5,
  kBatchRunning = 6,
  kJournalNotRemoved = 7,
  kInterrupted = 130,
};

struct Options {
  renumber::RenumberSettings settings;
  std::string directory;
  bool dry_run = false;
  bool null_records = false;
  std::optional<std::string> undo_log;  // the work log of the batch to undo
  bool settings_given = false;
};

struct UsageError {
  std::string message;
};

// A run that is not begun, for a reason the user can mend.
struct RefusedRun {
  std::string message;
};

std::string ZeroRange() {
  return std::to_string(renumber::kFewestZeros) + " to " + std::to_string(renumber::kMostZeros);
}

int ParseZeros(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < renumber::kFewestZeros ||
      value > renumber::kMostZeros) {
    throw UsageError{"--zeros takes " + ZeroRange() + ", not '" + std::string(text) + "'"};
  }
  return value;
}

void SetPrefix(std::string_view value, Options& options) {
  options.settings.Prefix = value;
  options.settings_given = true;
}

void SetZeros(std::string_view value, Options& options) {
  options.settings.ZeroCount = ParseZeros(value);
  options.settings_given = true;
}

void SetOnlyExtension(std::string_view value, Options& options) {
  options.settings.Mode = renumber::NumberingMode::OnlyExtension;
  options.settings.Extension = value;
  options.settings_given = true;
}

// Where an option is written in the usage's synopsis: in the renumbering's form, in the undo's,
// in both, or in neither (it answers at once).
enum class Form { Renumber, Undo, Both, Neither };

// Every option of the command line, in the order --help gives them: the parser, the usage and the
// tests that hold the manual page and the shell's completion to them all read this table.
struct OptionSpec {
  std::string_view name;
  std::string_view value;  // what --help calls its value; empty for an option that takes none
  Form form;
  std::string_view help;                                    // "\n" starts another line of it
  void (*apply)(std::string_view value, Options& options);  // null for --help and --version
};

const OptionSpec kOptions[] = {
    {"--prefix", "TEXT", Form::Renumber, "text before the number (default: DATA)", SetPrefix},
    {"--zeros", "N", Form::Renumber,
     "visible zeros, @ZEROS@: the number has N + 1 digits at least (default: 0)", SetZeros},
    {"--only-ext", "EXT", Form::Renumber,
     "renumber only the files ending in .EXT (any letter case), giving them .EXT;\n"
     "EXT is text, not a pattern: '*' is a star",
     SetOnlyExtension},
    {"--dry-run", "", Form::Both, "print what would be done, rename nothing",
     [](std::string_view, Options& options) { options.dry_run = true; }},
    {"--null", "", Form::Both,
     "write records of NUL-terminated fields, names as their bytes: per file\n"
     "OLD, renamed|kept|failed, NEW, REASON, NOW; per line about the batch\n"
     "an empty field, then the line",
     [](std::string_view, Options& options) { options.null_records = true; }},
    {"--undo", "LOG", Form::Undo,
     "undo the renames that LOG (plain or --null; - for standard input) reports\n"
     "done; a file changed since is reported and left where it is",
     [](std::string_view value, Options& options) { options.undo_log = std::string(value); }},
    {"--help", "", Form::Neither, "show this help", nullptr},
    {"--version", "", Form::Neither, "show the version", nullptr},
};

// "[--prefix TEXT]", or "--undo LOG" for the option a form is named after.
std::string InSynopsis(const OptionSpec& option, bool optional) {
  std::string text(option.name);
  if (!option.value.empty()) text.append(" ").append(option.value);
  return optional ? "[" + text + "]" : text;
}

std::string Synopsis(Form form) {
  std::string line = "filorda-cli";
  for (const OptionSpec& option : kOptions) {
    if (option.form == form && form == Form::Undo) line += " " + InSynopsis(option, false);
  }
  for (const OptionSpec& option : kOptions) {
    if ((option.form == form && form != Form::Undo) || option.form == Form::Both) {
      line += " " + InSynopsis(option, true);
    }
  }
  return line + " DIRECTORY\n";
}

std::string OptionLines() {
  constexpr std::size_t kHelpColumn = 19;
  std::string text;
  for (const OptionSpec& option : kOptions) {
    std::string left = "  " + std::string(option.name);
    if (!option.value.empty()) left.append(" ").append(option.value);
    left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
    std::string help(option.help);
    if (const std::size_t zeros = help.find("@ZEROS@"); zeros != std::string::npos) {
      help.replace(zeros, 7, ZeroRange());
    }
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
      end = std::min(help.find('\n', start), help.size());
      text += (start == 0 ? left : std::string(kHelpColumn, ' ')) +
              help.substr(start, end - start) + "\n";
    }
  }
  return text;
}

std::string Usage() {
  return "Usage: " + Synopsis(Form::Renumber) + "       " + Synopsis(Form::Undo) +
         "Renumbers the files of DIRECTORY: file i of the list, sorted by name as people read "
         "it,\n"
         "becomes PREFIX, then i padded with zeros, then its extension. With --undo, puts back "
         "every\n"
         "file that LOG, the work log of an earlier run on DIRECTORY, reports renamed.\n"
         "\n" +
         OptionLines() +
         "\n"
         "A value that starts with a dash goes after an equals sign: --prefix=-old.\n"
         "Exit status: 0 all done, 1 some rename failed, 2 usage error, unreadable directory,\n"
         "new names that cannot be names there, or a LOG that is not a work log of filorda-cli\n"
         "(nothing renamed), 3 no file to renumber (nothing to undo), 4 the log could not be "
         "written,\n"
         "5 a journal left in DIRECTORY was refused, 6 another batch is running in DIRECTORY,\n"
         "7 the journal could not be removed,\n"
         "130 interrupted.\n";
}

// The option `arg` names, given as "--name" or "--name=VALUE"; null when it names none.
const OptionSpec* OptionNamed(std::string_view arg) {
  const std::string_view name = arg.substr(0, arg.find('='));
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The value of `option` at `args[i]`: after "=" or in the next argument; advances `i` past what
// it used. A value after a space is never an option, so that a forgotten value cannot swallow
// the next option.
std::string_view OptionValue(const OptionSpec& option, const std::vector<std::string_view>& args,
                             std::size_t& i) {
  const std::string_view arg = args[i];
  if (arg.size() > option.name.size()) return arg.substr(option.name.size() + 1);
  if (i + 1 >= args.size() || (args[i + 1].starts_with('-') && args[i + 1] != "-")) {
    throw UsageError{std::string(option.name) + " needs a value (write " +
                     std::string(option.name) + "=VALUE for one that starts with a dash)"};
  }
  return args[++i];
}

// Applies the option at `args[i]`; false when `arg` is not an option (the directory, say).
bool ParseOption(const std::vector<std::string_view>& args, std::size_t& i, Options& options) {
  const std::string_view arg = args[i];
  if (!arg.starts_with("-") || arg == "-") return false;
  const OptionSpec* option = OptionNamed(arg);
  const bool glued = option != nullptr && arg.size() > option->name.size();
  if (option == nullptr || option->apply == nullptr || (glued && option->value.empty())) {
    throw UsageError{"unknown option '" + std::string(arg) + "'"};
  }
  option->apply(option->value.empty() ? std::string_view() : OptionValue(*option, args, i),
                options);
  return true;
}

Options ParseOptions(const std::vector<std::string_view>& args) {
  Options options;
  bool directory_given = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (options_ended || !ParseOption(args, i, options)) {
      if (directory_given) {
        throw UsageError{"only one directory, please: '" + std::string(arg) + "' is one too many"};
      }
      options.directory = std::string(arg);
      directory_given = true;
    }
  }
  // Renaming every file of wherever the shell happens to be is too easy a mistake to allow.
  if (!directory_given) throw UsageError{"which directory? DIRECTORY is required"};
  if (options.undo_log && options.settings_given) {
    throw UsageError{
        "--undo puts the names of LOG back: --prefix, --zeros and --only-ext do not go "
        "with it"};
  }
  return options;
}

// Ctrl-C, SIGTERM and SIGHUP end the batch between two steps.
std::atomic<bool> stop_requested{false};

// Writes the work log on standard output as the batch gives it: a line per file, names that a
// terminal would take for commands written escaped (renumber::AppendTerminalName); or, with
// --null, records of NUL-ended fields, names as their bytes: for a file five fields (its old
// name, the outcome word, its new name, why it failed, and where it is now when it could not be
// put back; the last two empty unless it failed), for a line about the batch as a whole two
// fields (an empty one, which no file name can be, then the line).
//
// Where standard output is not a terminal, the lines go out in blocks of about the size the
// system's output buffer would send them in anyway: one call for a block instead of one a line,
// as a batch gives its lines one at a time between two renames.
class LogPrinter final : public renumber::WorkLogWriter {
 public:
  explicit LogPrinter(bool null_records)
      : null_records_(null_records), by_line_(platform::cli::StandardOutputIsTerminal()) {}
  LogPrinter(const LogPrinter&) = delete;
  LogPrinter& operator=(const LogPrinter&) = delete;
  // A run that ends on an error thrown part-way still shows the lines it gave.
  ~LogPrinter() override { WriteLines(); }

  void File(const renumber::FileLine& line) override {
    if (null_records_) {
      Put(line.old_name, '\0');
      Put(OutcomeWord(line.outcome), '\0');
      Put(line.new_name, '\0');
      Put(line.reason, '\0');
      Put(line.now_named, '\0');
    } else {
      renumber::AppendLineText(lines_, line, renumber::AppendTerminalName);
      lines_.push_back('\n');
      if (by_line_ || lines_.size() >= kBlockSize) WriteLines();
    }
  }

  void Text(std::string_view line) override {
    WriteLines();
    if (!null_records_) {
      Put(line, '\n');
    } else if (!line.empty()) {
      Put("", '\0');
      Put(line, '\0');
    }
  }

  // Between the batch a run cut short left and the batch asked for.
  void Separate() {
    if (printed_any_ || !lines_.empty()) Text("");
  }

  // False, with the reason on standard error, when some of the log did not reach its reader.
  bool Flush() {
    WriteLines();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::cerr << "filorda-cli: the work log could not be written: " << std::strerror(errno) << "\n";
    return false;
  }

 private:
  static std::string_view OutcomeWord(renumber::FileLine::Outcome outcome) {
    switch (outcome) {
      case renumber::FileLine::Outcome::Renamed:
        return "renamed";
      case renumber::FileLine::Outcome::Kept:
        return "kept";
      case renumber::FileLine::Outcome::Failed:
        break;
    }
    return "failed";
  }

  void Put(std::string_view text, char end) {
    Write(text);
    std::fputc(end, stdout);
  }

  void WriteLines() {
    if (lines_.empty()) return;
    Write(lines_);
    lines_.clear();
  }

  void Write(std::string_view text) {
    printed_any_ = true;
    // An empty field (no reason, say) may have no bytes at all to point at.
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  }

  static constexpr std::size_t kBlockSize = BUFSIZ;

  const bool null_records_;
  const bool by_line_;
  bool printed_any_ = false;
  std::string lines_;  // lines not written yet, their line ends included; kept for the next ones
};

void SayNothingListed() { std::cerr << renumber::kNothingToRenumber << "\n"; }

std::string RefusalMessage(const platform::fs::BatchRefusal& refusal) {
  using Reason = platform::fs::BatchRefusal::Reason;
  const std::string text = renumber::TerminalName(refusal.text);
  switch (refusal.reason) {
    case Reason::ExtensionNotInAName:
      return "the extension '" + text + "' can never be part of a file name";
    case Reason::PrefixNotInAName:
      return "the prefix '" + text + "' can never be part of a file name";
    case Reason::NameTooLong:
      break;
  }
  return "the new name " + text + " would be " + std::to_string(refusal.text.size()) +
         " bytes long, and a name here holds " + std::to_string(refusal.limit) +
         " at most: the batch was not begun";
}

void Refuse(const std::optional<platform::fs::BatchRefusal>& refusal) {
  if (refusal) throw RefusedRun{RefusalMessage(*refusal)};
}

struct Outcome {
  bool failed = false;
  bool interrupted = false;
  bool plan_kept = false;
  std::optional<std::string> journal_not_removed;
  void Add(const renumber::BatchCounts& counts) {
    failed = failed || counts.failed > 0;
    interrupted = interrupted || counts.interrupted;
    plan_kept = plan_kept || counts.plan_kept;
    if (!journal_not_removed) journal_not_removed = counts.journal_not_removed;
  }
  // A journal stays: the batch asked for waits until the next run has finished that one.
  bool JournalStays() const { return interrupted || plan_kept || journal_not_removed; }
};

// The directory a run works in: the directory itself, or for a dry run a preview of it that
// answers every step from one listing and changes nothing. Either way the batch a run left
// unfinished there is read and checked once, under the directory's lock: a batch holds it alone,
// dry runs share it.
class RunDirectory {
 public:
  RunDirectory(const std::string& path, bool dry_run, const renumber::Mask& mask)
      : directory_(path) {
    directory_.LockFor(dry_run ? platform::fs::JournalFile::LockKind::Preview
                               : platform::fs::JournalFile::LockKind::Batch);
    unfinished_ = platform::fs::ReadUnfinishedBatch(directory_);
    if (dry_run) {
      listing_ = directory_.List(mask);
      preview_.emplace(directory_, *listing_, unfinished_ ? unfinished_->leftover : std::nullopt);
    }
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  platform::fs::Directory& directory() { return directory_; }
  const std::optional<platform::fs::UnfinishedBatch>& unfinished() const { return unfinished_; }
  renumber::BatchDirectory& batch_directory() {
    return preview_ ? static_cast<renumber::BatchDirectory&>(*preview_) : directory_;
  }
  renumber::BatchTools Tools(renumber::WorkLogWriter& log) {
    renumber::BatchJournal& journal =
        preview_ ? static_cast<renumber::BatchJournal&>(*preview_) : directory_;
    return {batch_directory(), journal, log, &stop_requested};
  }

  // Resumes the unfinished batch here, first of all, as the run would.
  renumber::BatchCounts ResumeUnfinished(renumber::WorkLogWriter& log) {
    if (preview_) return renumber::ResumeBatch(unfinished_->plan, Tools(log));
    return platform::fs::ResumeUnfinishedBatch(directory_, *unfinished_, log, &stop_requested);
  }

  // The files listed under the run's mask now, after the unfinished batch here was resumed; a dry
  // run with none has them in the listing it answers from.
  const std::vector<std::string>& Files(const renumber::Mask& mask) {
    if (!preview_) {
      files_ = directory_.List(mask).files;
    } else if (unfinished_) {
      files_ = preview_->FilesAfter(mask);
    } else {
      return listing_->files;
    }
    return files_;
  }

 private:
  platform::fs::Directory directory_;
  std::optional<platform::fs::UnfinishedBatch> unfinished_;
  std::optional<platform::fs::Listing> listing_;
  std::optional<platform::fs::RenamePreview> preview_;
  std::vector<std::string> files_;
};

// What the user must know of a journal that stays once the run is over, and the exit status it
// gives; nothing when the run ends as usual. `asked_begun`: the batch asked for ran.
std::optional<int> SayJournalStays(const Outcome& outcome, const platform::fs::Directory& directory,
                                   bool asked_begun) {
  if (outcome.journal_not_removed) {
    std::cerr << "filorda-cli: "
              << renumber::TerminalName(
                     platform::fs::JoinPath(directory.path(), platform::fs::kJournalName))
              << " could not be removed (" << *outcome.journal_not_removed
              << "); the batch is done, and the next run removes its journal first\n";
    return kJournalNotRemoved;
  }
  if (outcome.plan_kept && !asked_begun) {
    std::cerr << "filorda-cli: the batch left unfinished here still fails; its plan stays for "
                 "the next run, and the batch asked for was not begun\n";
    return kSomeFailed;
  }
  return std::nullopt;
}

int Renumber(const Options& options) {
  Refuse(platform::fs::RefuseSettings(options.settings));
  const renumber::Mask mask = renumber::FileMask(options.settings);
  RunDirectory run(options.directory, options.dry_run, mask);
  LogPrinter log(options.null_records);
  Outcome outcome;
  if (run.unfinished()) outcome.Add(run.ResumeUnfinished(log));
  bool listed_any = false;
  const bool asked_begun = !outcome.JournalStays();
  if (asked_begun) {
    const std::vector<std::string>& names = run.Files(mask);
    // The settings were refused or not above; the new names are made once, checked, then given.
    std::vector<std::string> targets = renumber::TargetNames(names, options.settings);
    Refuse(platform::fs::RefuseLongTargets(targets, run.directory().MaxNameLength()));
    log.Separate();
    listed_any = !names.empty();
    if (listed_any) outcome.Add(renumber::RenameFiles(names, std::move(targets), run.Tools(log)));
  }
  const bool written = log.Flush();
  if (outcome.interrupted) return kInterrupted;
  if (!written) return kLogNotWritten;
  if (const auto status = SayJournalStays(outcome, run.directory(), asked_begun)) return *status;
  if (!listed_any && !outcome.plan_kept) {
    SayNothingListed();
    return outcome.failed ? kSomeFailed : kNothingListed;
  }
  return outcome.failed ? kSomeFailed : kAllDone;
}

// The text of the log to undo: a file, or standard input for "-".
std::string ReadLogText(const std::string& path) {
  std::FILE* in = path == "-" ? stdin : platform::cli::OpenToRead(path);
  if (in == nullptr) {
    throw RefusedRun{renumber::TerminalName(path) + ": " + std::strerror(errno)};
  }
  std::string text;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    text.append(buffer, got);
  }
  const int error = std::ferror(in) ? errno : 0;
  if (in != stdin) std::fclose(in);
  if (error != 0) throw RefusedRun{renumber::TerminalName(path) + ": " + std::strerror(error)};
  return text;
}

renumber::ReadLog ReadLogToUndo(const std::string& path) {
  renumber::LogReading reading = renumber::ReadWorkLog(ReadLogText(path));
  if (!reading.log) {
    throw RefusedRun{renumber::TerminalName(path) + " is not a work log of filorda-cli (" +
                     reading.error + "): nothing was renamed"};
  }
  return std::move(*reading.log);
}

// The batch a run cut short left, finished first as by any run. When it is this very undo, the
// reversals it left out; when it is the log's own last batch, stopped, the log then holds all of
// that batch.
std::optional<std::vector<renumber::Reversal>> ResumeUnfinishedBatchFirst(
    RunDirectory& run, renumber::ReadLog& read_log, renumber::WorkLogWriter& log,
    Outcome& outcome) {
  const renumber::journal::Plan& plan = run.unfinished()->plan.plan();
  const auto exists = [&run](const std::string& name) {
    return run.batch_directory().HasEntry(name);
  };
  std::optional<std::vector<renumber::Reversal>> rest =
      renumber::ReversalsBesides(plan, renumber::Reversals(read_log, exists));
  const bool logged_batch_unfinished = !rest && renumber::IsCutShortBatchOf(plan, read_log);
  renumber::BatchRecorder finishing(log);
  outcome.Add(run.ResumeUnfinished(finishing));
  if (logged_batch_unfinished && !outcome.JournalStays())
    read_log.batches.back() = finishing.batch();
  return rest;
}

// The directory as an undo sees it: files only. A run renames no directory, so a directory that
// bears a name the log gave a file is not that file, and an undo never moves it.
class FilesOnly final : public renumber::BatchDirectory {
 public:
  FilesOnly(renumber::BatchDirectory& entries, const platform::fs::Directory& directory)
      : entries_(entries) {
    for (const std::string& name : directory.Subdirectories()) directories_.insert(Key(name));
  }
  renumber::RenameResult RenameEntry(const std::string& from, const std::string& to) override {
    return entries_.RenameEntry(from, to);
  }
  bool HasEntry(const std::string& name) override {
    return entries_.HasEntry(name) && !directories_.contains(Key(name));
  }
  bool IgnoresLetterCase() override { return entries_.IgnoresLetterCase(); }
  std::string CaseFolded(std::string_view name) const override { return entries_.CaseFolded(name); }

 private:
  std::string Key(const std::string& name) {
    return entries_.IgnoresLetterCase() ? entries_.CaseFolded(name) : name;
  }

  renumber::BatchDirectory& entries_;
  std::set<std::string> directories_;
};

enum class NothingToUndo { No, NoneDone, NoneHere, AlreadyUndone };

NothingToUndo WhyNothingToUndo(const std::vector<renumber::Reversal>& reversals,
                               renumber::BatchDirectory& entries) {
  if (reversals.empty()) return NothingToUndo::NoneDone;
  // An undo killed after its journal went is done: a second one would find every file changed.
  if (renumber::LooksUndone(reversals, entries)) return NothingToUndo::AlreadyUndone;
  const bool none_here = std::none_of(reversals.begin(), reversals.end(),
                                      [&](const auto& r) { return entries.HasEntry(r.from); });
  return none_here ? NothingToUndo::NoneHere : NothingToUndo::No;
}

void SayNothingToUndo(NothingToUndo why, const Options& options) {
  const std::string log = renumber::TerminalName(*options.undo_log);
  const std::string directory = renumber::TerminalName(options.directory);
  std::cerr << "filorda-cli: ";
  switch (why) {
    case NothingToUndo::NoneDone:
      std::cerr << log << " reports no rename done: nothing to undo\n";
      return;
    case NothingToUndo::NoneHere:
      std::cerr << "none of the files " << log << " reports renamed is in " << directory
                << " under its new name (the log of another directory?): nothing was renamed\n";
      return;
    case NothingToUndo::AlreadyUndone:
      std::cerr << directory << " holds every name that " << log
                << " reports renamed, and none of their new names: already undone, nothing was "
                   "renamed\n";
      return;
    case NothingToUndo::No:
      return;
  }
}

// Puts back what the log reports renamed, as one batch, in the directory or, for a dry run, in
// a preview of it.
int Undo(const Options& options) {
  renumber::ReadLog read_log = ReadLogToUndo(*options.undo_log);
  RunDirectory run(options.directory, options.dry_run, renumber::Mask{});
  renumber::BatchDirectory& entries = run.batch_directory();
  LogPrinter log(options.null_records);
  Outcome outcome;
  std::optional<std::vector<renumber::Reversal>> rest;  // when the journal is this undo's
  if (run.unfinished()) {
    rest = ResumeUnfinishedBatchFirst(run, read_log, log, outcome);
    log.Separate();
  }
  NothingToUndo nothing = NothingToUndo::No;
  const bool asked_begun = !outcome.JournalStays();
  if (asked_begun) {
    const auto exists = [&entries](const std::string& name) { return entries.HasEntry(name); };
    const std::vector<renumber::Reversal> reversals =
        rest ? *rest : renumber::Reversals(read_log, exists);
    FilesOnly files(entries, run.directory());
    if (!rest) nothing = WhyNothingToUndo(reversals, files);
    if (nothing == NothingToUndo::No && !reversals.empty()) {
      const renumber::UndoPlan plan = renumber::PlanUndo(reversals, files);
      renumber::UndoLogWriter undo_log(plan, log);
      outcome.Add(renumber::RenameFiles(plan.names, plan.targets, run.Tools(undo_log)));
      outcome.failed = outcome.failed || !plan.left_alone.empty();
    }
  }
  const bool written = log.Flush();
  if (outcome.interrupted) return kInterrupted;
  if (!written) return kLogNotWritten;
  if (const auto status = SayJournalStays(outcome, run.directory(), asked_begun)) return *status;
  if (nothing != NothingToUndo::No) {
    SayNothingToUndo(nothing, options);
    return outcome.failed ? kSomeFailed : kNothingListed;
  }
  return outcome.failed ? kSomeFailed : kAllDone;
}

// How the user sets a refused journal aside, or waits for the other batch.
void SayRefused(const platform::fs::BatchRefused& refused) {
  const std::string& where = refused.directory();
  std::cerr << "filorda-cli: " << renumber::TerminalName(where)
            << std::string_view(refused.what()).substr(where.size()) << "\n";
  if (refused.cause() == platform::fs::BatchRefused::Cause::BatchRunning) {
    std::cerr << "filorda-cli: nothing was renamed; run again once the other batch has ended\n";
  } else {
    std::cerr << "filorda-cli: nothing was renamed, and the journal stays where it is; to set it "
                 "aside, move it out of the directory (the batch it holds is then left as it "
                 "stands)\n";
  }
}

void SayDirectoryError(const platform::fs::DirectoryError& error) {
  const std::string where = renumber::TerminalName(error.directory());
  if (error.error().kind == platform::fs::ErrorKind::NotADirectory) {
    std::cerr << "filorda-cli: " << where << " is not a directory\n";
  } else {
    std::cerr << "filorda-cli: " << where << " : " << platform::fs::ErrorText(error.error())
              << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = platform::cli::Arguments(argc, argv);
  const std::vector<std::string_view> args(arguments.begin(), arguments.end());
  for (std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help") return std::cout << Usage(), kAllDone;
    if (arg == "--version") return std::cout << "filorda-cli " FILORDA_VERSION "\n", kAllDone;
  }
  platform::cli::StopOnInterrupt(stop_requested);
  platform::cli::KeepFreedMemory();
  try {
    const Options options = ParseOptions(args);
    platform::cli::PrepareStandardOutput(options.null_records);
    return options.undo_log ? Undo(options) : Renumber(options);
  } catch (const UsageError& error) {
    std::cerr << "filorda-cli: " << error.message << "\n" << Usage();
    return kUsageOrDirectory;
  } catch (const RefusedRun& refused) {
    std::cerr << "filorda-cli: " << refused.message << "\n";
    return kUsageOrDirectory;
  } catch (const platform::fs::BatchRefused& refused) {
    SayRefused(refused);
    return refused.cause() == platform::fs::BatchRefused::Cause::BatchRunning ? kBatchRunning
                                                                              : kJournalRefused;
  } catch (const platform::fs::DirectoryError& error) {
    SayDirectoryError(error);
    return kUsageOrDirectory;
  }
}
