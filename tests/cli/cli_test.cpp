// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "filorda/version.h"
#include "tests/support/medium.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_dir.h"

namespace {

using Entries = std::map<std::string, std::string>;

struct CliRun {
  int status = -1;  // the exit status; 128 and the signal for a run a signal ended
  std::string out;
  std::string err;
};

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the real command-line program, under `wrapper` (strace, say) when given, with standard
// output sent to `output` when given, and collects what it printed and how it ended.
CliRun RunCli(const std::string& cwd, const std::vector<std::string>& args,
              const std::string& wrapper = "", const std::string& output = "") {
  TempDir capture;
  // A sanitizer's leak check cannot work under a tracer such as strace.
  const std::string traced =
      wrapper.empty() ? ""
                      : "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + wrapper;
  std::string command = "cd " + Quote(cwd) + " && " + traced + " " + Quote(FILORDA_CLI);
  for (const auto& arg : args) command += " " + Quote(arg);
  command += " " + (output.empty() ? ">" + Quote(capture.PathOf("out")) : output);
  command += " 2>" + Quote(capture.PathOf("err"));
  CliRun run;
  const int raw = std::system(("exec 2>/dev/null; " + command).c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto files = capture.Snapshot();
  if (files.contains("out")) run.out = files.at("out");
  run.err = files.at("err");
  return run;
}

bool HaveStrace() { return std::system("command -v strace >/dev/null 2>&1") == 0; }

// One line of a trace that `strace -f -o FILE` wrote: the call, and whether it succeeded. A call
// that another thread's cut in two ("NAME(... <unfinished ...>", then "<... NAME resumed>...")
// counts once, on its resumed line, where its result is; a signal ("--- SIGCHLD ... ---") or an
// exit ("+++ ... +++") is no call.
struct TracedCall {
  std::string name;
  bool succeeded = false;
};

std::optional<TracedCall> ReadTraceLine(const std::string& line) {
  const std::size_t after_pid = line.find_first_not_of(' ', line.find(' '));
  if (after_pid == std::string::npos) return std::nullopt;
  const std::string call = line.substr(after_pid);
  if (call.starts_with("---") || call.starts_with("+++") || call.ends_with("<unfinished ...>")) {
    return std::nullopt;
  }
  const std::size_t result = call.rfind(" = ");
  if (result == std::string::npos) return std::nullopt;
  TracedCall traced;
  if (call.starts_with("<... ")) {
    traced.name = call.substr(5, call.find(' ', 5) - 5);
  } else {
    traced.name = call.substr(0, call.find('('));
  }
  // A failure returns -1 and its error; a call the process did not live to see end, "?".
  const std::string returned = call.substr(result + 3);
  traced.succeeded = !returned.starts_with("-1") && !returned.starts_with("?");
  return traced;
}

// How many times the program succeeds at each of `calls` in a run of `args` in `cwd` (with strace
// `faults` besides): the steps at which such a run can be cut, as strace numbers them for
// inject=CALL:when=N. Every call is traced, as strace tampers only with the calls it traces. Only
// what the program does after strace started it counts: strace's child may make calls before its
// execve; and the loader, which opens, maps and closes its libraries, makes none of `calls`.
std::map<std::string, int> TracedCalls(const std::string& cwd, const std::vector<std::string>& args,
                                       const std::vector<std::string>& calls,
                                       const std::string& faults = "") {
  TempDir trace;
  RunCli(cwd, args, "strace -f -qq -o " + Quote(trace.PathOf("trace")) + faults);
  std::map<std::string, int> counts;
  for (const std::string& call : calls) counts[call] = 0;
  std::ifstream in(trace.PathOf("trace"));
  bool started = false;
  for (std::string line; std::getline(in, line);) {
    const std::optional<TracedCall> call = ReadTraceLine(line);
    if (!call || !call->succeeded) continue;
    if (call->name == "execve") {
      started = started || line.find(FILORDA_CLI) != std::string::npos;
    } else if (started && counts.contains(call->name)) {
      ++counts[call->name];
    }
  }
  return counts;
}

bool HasJournal(const TempDir& dir) { return dir.Snapshot().contains(".filorda-journal"); }

TEST(FilordaCli, RenumbersTheDirectoryGivenAndPrintsTheWorkLog) {
  TempDir dir;
  dir.CreateFile("b.gif", "b");
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("DATA1.txt", "d");
  const CliRun run = RunCli(dir.path(), {"."});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "a.txt ==> DATA1.txt\nb.gif ==> DATA2.gif\nDATA1.txt ==> DATA3.txt\n\n"
            "3 oprération(s) effectuée(s).\n");
  EXPECT_EQ(dir.Snapshot(), (Entries{{"DATA1.txt", "a"}, {"DATA2.gif", "b"}, {"DATA3.txt", "d"}}));
}

TEST(FilordaCli, TakesTheSettingsFromItsOptions) {
  TempDir dir;
  dir.CreateFile("x.DAT", "x");
  dir.CreateFile("y.txt", "y");
  const CliRun run =
      RunCli("/", {"--prefix", "IMG_", "--zeros=2", "--only-ext", "Dat", dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "x.DAT ==> IMG_001.Dat\n\n1 oprération(s) effectuée(s).\n");
  EXPECT_EQ(dir.Snapshot(), (Entries{{"IMG_001.Dat", "x"}, {"y.txt", "y"}}));
  // After an equals sign a value may look like an option.
  EXPECT_EQ(RunCli("/", {"--prefix=--dry-run", dir.path()}).status, 0);
  EXPECT_TRUE(dir.Snapshot().contains("--dry-run1.Dat"));
}

TEST(FilordaCli, ADryRunPrintsTheSameLinesAndRenamesNothing) {
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("b.txt", "b");
  dir.CreateFile(".DATA1.txt", "hidden, so not listed");
  const auto before = dir.Snapshot();
  const CliRun run = RunCli(dir.path(), {"--dry-run", "--prefix", ".DATA", "."});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "a.txt ==> .DATA1.txt : échec (Nom déjà existant)\nb.txt ==> .DATA2.txt\n\n"
            "1 oprération(s) effectuée(s).\n1 échec(s).\n");
  EXPECT_EQ(dir.Snapshot(), before);
}

// Where a run of the table below starts: in a directory of one listed file and a hidden name
// taken, or in an empty one.
enum class RunIn { Files, Empty };

struct ExitStatusCase {
  const char* name;
  RunIn cwd;
  std::vector<std::string> args;
  int status;
  const char* err_has;
};

void PrintTo(const ExitStatusCase& row, std::ostream* out) { *out << row.name; }

class ExitStatusTable : public testing::TestWithParam<ExitStatusCase> {};

TEST_P(ExitStatusTable, ExitStatusTellsWhatHappened) {
  const ExitStatusCase& row = GetParam();
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile(".DATA1.txt", "hidden, so never listed, but a name taken");
  TempDir empty;
  const auto before = dir.Snapshot();
  const CliRun run = RunCli(row.cwd == RunIn::Files ? dir.path() : empty.path(), row.args);
  EXPECT_EQ(run.status, row.status) << run.err;
  EXPECT_NE(run.err.find(row.err_has), std::string::npos) << run.err;
  EXPECT_EQ(dir.Snapshot(), before);
}

const ExitStatusCase kExitStatusCases[] = {
    {"FailedRename", RunIn::Files, {"--prefix", ".DATA", "."}, 1, ""},
    {"PrefixLeavingTheDirectory",
     RunIn::Files,
     {"--prefix", "../x", "."},
     2,
     "the prefix '../x' can never be part of a file name"},
    {"PrefixIntoASubdirectory",
     RunIn::Empty,
     {"--prefix", "sub/x", "."},
     2,
     "the prefix 'sub/x' can never be part of a file name"},
    {"ExtensionWithASlash",
     RunIn::Files,
     {"--only-ext", "a/b", "."},
     2,
     "the extension 'a/b' can never be part of a file name"},
    {"ExtensionWithASlashDryRun",
     RunIn::Files,
     {"--dry-run", "--only-ext=/", "."},
     2,
     "the extension '/' can never be part of a file name"},
    {"ZerosOutOfRange", RunIn::Files, {"--zeros", "4", "."}, 2, "--zeros"},
    {"ZerosNotANumber", RunIn::Files, {"--zeros", "two", "."}, 2, "--zeros"},
    {"MissingValue", RunIn::Files, {".", "--prefix"}, 2, "needs a value"},
    {"AnOptionAsAValue", RunIn::Files, {"--prefix", "--dry-run", "."}, 2, "needs a value"},
    {"UnknownOption", RunIn::Files, {"--frobnicate", "."}, 2, "unknown option"},
    {"NoDirectory", RunIn::Files, {}, 2, "DIRECTORY is required"},
    {"NoDirectoryOptionsOnly", RunIn::Files, {"--dry-run"}, 2, "DIRECTORY is required"},
    {"TwoDirectories", RunIn::Files, {".", "."}, 2, "one too many"},
    {"UnreadableDirectory", RunIn::Files, {"missing"}, 2, "missing : Fichier introuvable"},
    {"AFileForADirectory", RunIn::Files, {"a.txt"}, 2, "a.txt is not a directory"},
    {"PrefixLongerThanAnyName",
     RunIn::Files,
     {"--prefix", std::string(300, 'p'), "."},
     2,
     "305 bytes long, and a name here holds 255 at most"},
    {"ExtensionLongerThanAnyNameNoNameBearsIt",
     RunIn::Files,
     {"--only-ext", std::string(255, 'e'), "."},
     3,
     "Désolé, il n'y a pas de fichiers"},
    {"EmptyList", RunIn::Empty, {"."}, 3, "Désolé, il n'y a pas de fichiers"},
    {"NothingMatches",
     RunIn::Files,
     {"--only-ext", "gif", "."},
     3,
     "Désolé, il n'y a pas de fichiers"},
    {"Help", RunIn::Files, {"--help"}, 0, ""},
    {"Version", RunIn::Files, {"--version"}, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, ExitStatusTable, testing::ValuesIn(kExitStatusCases),
                         RowName());

TEST(FilordaCli, PrintsItsUsageAndItsVersion) {
  TempDir dir;
  EXPECT_NE(RunCli(dir.path(), {"--help"}).out.find("Usage: filorda-cli"), std::string::npos);
  EXPECT_EQ(RunCli(dir.path(), {"--version"}).out, "filorda-cli " FILORDA_VERSION "\n");
}

struct LiteralExtensionCase {
  const char* name;
  const char* extension;
  int status;
  std::string out;
};

void PrintTo(const LiteralExtensionCase& row, std::ostream* out) { *out << row.name; }

class LiteralExtensionTable : public testing::TestWithParam<LiteralExtensionCase> {};

// The extension is text that ends a name, never a pattern or a list of them.
TEST_P(LiteralExtensionTable, TheExtensionIsALiteralEndingOfTheName) {
  const LiteralExtensionCase& row = GetParam();
  TempDir dir;
  for (const char* name : {"notes.txt", "a.jpg", "b.jog", "README", "x.*", "y.J?G"}) {
    dir.CreateFile(name, name);
  }
  const auto before = dir.Snapshot();
  const CliRun dry =
      RunCli(dir.path(), {"--dry-run", "--only-ext=" + std::string(row.extension), "."});
  EXPECT_EQ(dry.status, row.status) << dry.err;
  EXPECT_EQ(dry.out, row.out);
  EXPECT_EQ(dir.Snapshot(), before);
  const CliRun real = RunCli(dir.path(), {"--only-ext=" + std::string(row.extension), "."});
  EXPECT_EQ(real.status, row.status) << real.err;
  EXPECT_EQ(real.out, row.out);
  EXPECT_EQ(dir.Contents().size(), before.size());
  for (const char* untouched : {"a.jpg", "b.jog", "README"}) {
    EXPECT_TRUE(dir.Snapshot().contains(untouched)) << untouched;
  }
}

const LiteralExtensionCase kLiteralExtensionCases[] = {
    {"AStar", "*", 0, "x.* ==> DATA1.*\n\n1 oprération(s) effectuée(s).\n"},
    {"AQuestionMark", "j?g", 0, "y.J?G ==> DATA1.j?g\n\n1 oprération(s) effectuée(s).\n"},
    {"ASeparatorAndAStar", "txt;*", 3, ""},
    {"LetterCase", "TXT", 0, "notes.txt ==> DATA1.TXT\n\n1 oprération(s) effectuée(s).\n"},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, LiteralExtensionTable,
                         testing::ValuesIn(kLiteralExtensionCases), RowName());

struct LongNameCase {
  const char* name;
  std::string prefix;
  std::vector<std::string> files;  // none: f1.txt to f10.txt
  std::string refused;
};

void PrintTo(const LongNameCase& row, std::ostream* out) { *out << row.name; }

class LongNameTable : public testing::TestWithParam<LongNameCase> {};

// The plan is known before the first rename: a batch one of whose new names the directory cannot
// hold moves nothing, in a dry run as in a real one.
TEST_P(LongNameTable, ABatchWhoseLongestNewNameDoesNotFitMovesNothing) {
  const LongNameCase& row = GetParam();
  TempDir dir;
  std::vector<std::string> files = row.files;
  for (int i = 1; row.files.empty() && i <= 10; ++i) {
    files.push_back("f" + std::to_string(i) + ".txt");
  }
  for (const std::string& name : files) dir.CreateFile(name, name);
  const auto before = dir.Snapshot();
  for (const bool dry_run : {true, false}) {
    SCOPED_TRACE(dry_run ? "dry run" : "real run");
    std::vector<std::string> args = {"--prefix=" + row.prefix, "."};
    if (dry_run) args.insert(args.begin(), "--dry-run");
    const CliRun run = RunCli(dir.path(), args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("the new name " + row.refused + " would be " +
                           std::to_string(row.refused.size()) +
                           " bytes long, and a name here holds 255 at most"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_FALSE(HasJournal(dir));
  }
}

std::vector<LongNameCase> LongNameCases() {
  std::string accents;
  for (int i = 0; i < 125; ++i) accents += "\xC3\xA9";
  return {
      {"A250BytePrefixTenFiles", std::string(250, 'p'), {}, std::string(250, 'p') + "10.txt"},
      {"A125LetterAccentedPrefixTenFiles", accents, {}, accents + "10.txt"},
      {"AFilesOwnLongExtension",
       "DATA",
       {"a.txt", "b." + std::string(250, 'x')},
       "DATA2." + std::string(250, 'x')},
  };
}

INSTANTIATE_TEST_SUITE_P(FilordaCli, LongNameTable, testing::ValuesIn(LongNameCases()), RowName());

// Root passes every access check on /proc, which takes no new file: the dry run must not take
// the access rights for an answer.
TEST(FilordaCli, ADryRunOnProcPredictsTheRealRun) {
  if (geteuid() != 0) GTEST_SKIP() << "only root is let through /proc's access checks";
  const CliRun dry = RunCli("/", {"--dry-run", "/proc"});
  EXPECT_EQ(dry.status, 1) << dry.err;
  EXPECT_NE(dry.out.find(" : échec (Fichier introuvable)\n"), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("\n0 oprération(s) effectuée(s).\n"), std::string::npos) << dry.out;
  EXPECT_EQ(dry.out.find(" ==> DATA1\n"), std::string::npos) << "no rename predicted as done";
  const CliRun real = RunCli("/", {"/proc"});
  EXPECT_EQ(real.status, dry.status);
  EXPECT_EQ(real.out, dry.out);
}

struct UnwritableLogCase {
  const char* name;
  std::string output;
};

void PrintTo(const UnwritableLogCase& row, std::ostream* out) { *out << row.name; }

class UnwritableLogTable : public testing::TestWithParam<UnwritableLogCase> {};

TEST_P(UnwritableLogTable, ALogThatCannotBeWrittenIsNeverSuccess) {
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  const CliRun run = RunCli(dir.path(), {"."}, "", GetParam().output);
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("the work log could not be written"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Snapshot(), (Entries{{"DATA1.txt", "a"}})) << "the batch ended";
}

const UnwritableLogCase kUnwritableLogCases[] = {
    {"AFullDisk", ">/dev/full"},
    {"AClosedStandardOutput", ">&-"},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, UnwritableLogTable, testing::ValuesIn(kUnwritableLogCases),
                         RowName());

// Splits a log into its records, each ended by `end`: its lines, or the fields of --null.
std::vector<std::string> Split(const std::string& out, char end) {
  std::vector<std::string> records;
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t record_end = out.find(end, start);
    records.push_back(out.substr(start, record_end - start));
    start = record_end + 1;
  }
  return records;
}

struct TerminalNameCase {
  const char* name;
  std::string file;
  std::string written;
};

void PrintTo(const TerminalNameCase& row, std::ostream* out) { *out << row.name; }

const TerminalNameCase kTerminalNameCases[] = {
    {"EscapeSequence", "a\x1b]0;PWNED\x07.txt", "$'a\\033]0;PWNED\\007.txt'"},
    {"NewlineAndAForgedLine", "b\nfake ==> line.txt", "$'b\\nfake ==> line.txt'"},
    {"CarriageReturn", "c\r.txt", "$'c\\r.txt'"},
    {"Tab", "d\t.txt", "$'d\\t.txt'"},
    {"Del", "e\x7f.txt", "$'e\\177.txt'"},
    {"C1AsUtf8",
     "f\xc2\x9b"
     "2J.txt",
     "$'f\\302\\2332J.txt'"},
    {"C1AsARawByte", "g\x9b.txt", "$'g\\233.txt'"},
    {"AQuoteAndABackslashBesideAControl", "h'\\\x01.txt", "$'h\\'\\\\\\001.txt'"},
    {"PrintableButNotUtf8", "i\xe9t\xe9.txt", "i\xe9t\xe9.txt"},
    {"PrintableUtf8", "j\xc3\xa9t\xc3\xa9.txt", "j\xc3\xa9t\xc3\xa9.txt"},
    {"LooksLikeTheEscapedForm", "k$'x'.txt", "k$'x'.txt"},
    {"StartsLikeTheEscapedForm", "$'l.txt", "$'$\\'l.txt'"},
    {"Plain", "m.txt", "m.txt"},
};

// One directory holds every name of the table, each file its row's name as content; it is
// renumbered once as a dry run, then for real, and each row reads both logs.
class FilordaCliTerminalNames : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    for (const auto& row : kTerminalNameCases) dir_->CreateFile(row.file, row.name);
    dry_run_ = RunCli(dir_->path(), {"--dry-run", "."});
    real_run_ = RunCli(dir_->path(), {"."});
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static std::vector<std::pair<const char*, const CliRun*>> Runs() {
    return {{"dry run", &dry_run_}, {"real run", &real_run_}};
  }

  static inline std::unique_ptr<TempDir> dir_;
  static inline CliRun dry_run_;
  static inline CliRun real_run_;
};

class TerminalNameTable : public FilordaCliTerminalNames,
                          public testing::WithParamInterface<TerminalNameCase> {};

TEST_P(TerminalNameTable, NamesThatATerminalWouldObeyAreWrittenEscaped) {
  for (const auto& [label, run] : Runs()) {
    const std::vector<std::string> lines = Split(run->out, '\n');
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(GetParam().written + " ==> DATA");
    })) << label;
  }
}

INSTANTIATE_TEST_SUITE_P(FilordaCli, TerminalNameTable, testing::ValuesIn(kTerminalNameCases),
                         RowName());

TEST_F(FilordaCliTerminalNames, EachNameIsOneLineOfTheLogAndItsRenameKeepsItsContent) {
  for (const auto& [label, run] : Runs()) {
    SCOPED_TRACE(label);
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_EQ(Split(run->out, '\n').size(), std::size(kTerminalNameCases) + 2)
        << "one line per file, then the summary";
    EXPECT_EQ(run->out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run->out.find('\r'), std::string::npos);
  }
  // The renames themselves keep every content under a new name.
  std::vector<std::string> names;
  for (const auto& row : kTerminalNameCases) names.push_back(row.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir_->Contents(), names);
}

TEST(FilordaCli, NullRecordsCarryTheNamesBytesUntouched) {
  TempDir dir;
  const std::string odd = "a\nb\x1b[2J\xff.txt";
  dir.CreateFile(odd, "odd");
  dir.CreateFile("DATA1.txt", "one");
  dir.CreateFile("DATA9.txt", "nine");
  const CliRun dry = RunCli(dir.path(), {"--null", "--dry-run", "--only-ext", "txt", "."});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(Split(dry.out, '\0'),
            (std::vector<std::string>{odd, "renamed", "DATA1.txt", "", "",          //
                                      "DATA1.txt", "renamed", "DATA2.txt", "", "",  //
                                      "DATA9.txt", "renamed", "DATA3.txt", "", "",  //
                                      "", "3 oprération(s) effectuée(s)."}))
      << "a line about the batch has no file name";
  const CliRun real = RunCli(dir.path(), {"--null", "--only-ext", "txt", "."});
  EXPECT_EQ(real.out, dry.out);
  EXPECT_EQ(dir.Snapshot().at("DATA1.txt"), "odd");
}

// Each record says what became of its file in a field of its own: a name that reads like a
// failure is still a success.
TEST(FilordaCli, NullRecordsGiveEachFileItsOutcome) {
  TempDir dir;
  dir.CreateFile("1.txt", "kept");
  dir.CreateFile("b.txt", "b");
  dir.CreateDir("2.txt");  // not listed, but the name is taken
  const std::string forged =
      "c : \xC3\xA9"
      "chec (Acc\xC3\xA8s au fichier refus\xC3\xA9).txt";
  dir.CreateFile(forged, "c");
  // The plain log quotes the name that forges a failure.
  const CliRun plain = RunCli(dir.path(), {"--dry-run", "--prefix=", "."});
  EXPECT_NE(plain.out.find("$'" + forged + "' ==> 3.txt\n"), std::string::npos) << plain.out;
  const CliRun run = RunCli(dir.path(), {"--null", "--prefix=", "."});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(Split(run.out, '\0'), (std::vector<std::string>{
                                      "1.txt", "kept",
                                      "1.txt", "",
                                      "",  //
                                      "b.txt", "failed",
                                      "2.txt", "Nom déjà existant",
                                      "",  //
                                      forged,  "renamed",
                                      "3.txt", "",
                                      "",                                        //
                                      "",      "1 oprération(s) effectuée(s).",  //
                                      "",      "1 échec(s).",                    //
                                  }));
  EXPECT_EQ(dir.Snapshot().at("3.txt"), "c");
}

struct SecondRunCase {
  const char* name;
  std::vector<std::string> options;
  int files;
};

void PrintTo(const SecondRunCase& row, std::ostream* out) { *out << row.name; }

class SecondRunTable : public testing::TestWithParam<SecondRunCase> {};

TEST_P(SecondRunTable, ASecondRunWithTheSameSettingsChangesNothing) {
  const SecondRunCase& row = GetParam();
  TempDir dir;
  for (int i = 0; i < row.files; ++i) {
    // f01.txt ... numbered with padding, and a few names of other forms.
    std::string number = std::to_string(i + 1);
    number.insert(0, 5 - number.size(), '0');
    dir.CreateFile(i % 7 == 3 ? "Photo " + number + ".jpg" : "f" + number + ".txt", number);
  }
  std::vector<std::string> args = row.options;
  args.push_back(".");
  const CliRun first = RunCli(dir.path(), args);
  ASSERT_EQ(first.status, 0) << first.err;
  const Entries numbered = dir.Snapshot();
  const CliRun second = RunCli(dir.path(), args);
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.out.find("\n0 oprération(s) effectuée(s).\n"), std::string::npos);
  EXPECT_EQ(dir.Snapshot(), numbered);
}

const SecondRunCase kSecondRunCases[] = {
    {"Defaults", {}, 20},
    {"ThreeZerosPast9999", {"--zeros", "3"}, 12000},
    {"EmptyPrefix", {"--prefix="}, 25},
    {"OneExtension", {"--only-ext", "txt", "--zeros", "1"}, 120},
    {"PrefixEndingInADigit", {"--prefix", "v2-"}, 30},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, SecondRunTable, testing::ValuesIn(kSecondRunCases), RowName());

TEST(FilordaCli, ADryRunPredictsTheRealRunWhereItCannotWrite) {
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("DATA1.txt", "d");
  ReadOnlyMount ro(dir.path());
  if (!ro.mounted()) GTEST_SKIP() << "this machine cannot mount a read-only bind";
  const CliRun dry = RunCli("/", {"--dry-run", ro.path()});
  const CliRun real = RunCli("/", {ro.path()});
  EXPECT_EQ(real.out,
            "a.txt ==> DATA1.txt : échec (Accès au fichier refusé)\n"
            "DATA1.txt ==> DATA2.txt : échec (Accès au fichier refusé)\n\n"
            "0 oprération(s) effectuée(s).\n2 échec(s).\n");
  EXPECT_EQ(dry.out, real.out);
  EXPECT_EQ(dry.status, 1);
  EXPECT_EQ(real.status, 1);
}

// a.txt b.gif c.jpg DATA1.txt DATA2.txt: DATA2 and DATA1 move out of the way first.
const std::vector<std::string> kMixedNames = {"a.txt", "b.gif", "c.jpg", "DATA1.txt", "DATA2.txt"};

void MakeMixedDirectory(TempDir& dir) {
  for (const std::string& name : kMixedNames) dir.CreateFile(name, name);
}

// strace, killing the program at the `when`th `call` it makes, with `faults` injected besides.
std::string KillAt(const std::string& call, int when, const std::string& faults = "") {
  return "strace -f -o /dev/null" + faults + " -e inject=" + call +
         ":signal=SIGKILL:when=" + std::to_string(when);
}

// Makes a fresh directory holding `names`, each file its name as content; gives its path.
using DirectoryMaker = std::function<std::string(const std::vector<std::string>&)>;

// Directories on tmpfs for a DirectoryMaker, removed with this.
class TmpfsDirectories {
 public:
  DirectoryMaker Maker() {
    return [this](const std::vector<std::string>& names) {
      dirs_.push_back(std::make_unique<TempDir>());
      for (const auto& name : names) dirs_.back()->CreateFile(name, name);
      return dirs_.back()->path();
    };
  }

 private:
  std::vector<std::unique_ptr<TempDir>> dirs_;
};

// Kills a run in a fresh directory of `names` at each step that a traced run there (with `faults`
// besides) shows for each of `calls`; after each kill, the next run must end as one run on tmpfs.
// One step further the call no longer comes, and the run is not cut.
void ExpectEveryKillFinished(const std::vector<std::string>& names, const DirectoryMaker& make,
                             const std::vector<std::string>& calls,
                             const std::string& faults = "") {
  TempDir reference;
  for (const auto& name : names) reference.CreateFile(name, name);
  ASSERT_EQ(RunCli(reference.path(), {"."}).status, 0);
  for (const auto& [call, count] : TracedCalls(make(names), {"."}, calls, faults)) {
    EXPECT_GT(count, 0) << "the traced run made no " << call;
    for (int when = 1; when <= count; ++when) {
      SCOPED_TRACE(call + " #" + std::to_string(when));
      const std::string dir = make(names);
      const CliRun killed = RunCli(dir, {"."}, KillAt(call, when, faults));
      EXPECT_EQ(killed.status, 128 + 9) << "the kill did not happen: " << killed.err;
      const CliRun again = RunCli(dir, {"."});
      EXPECT_EQ(again.status, 0) << again.err << again.out;
      EXPECT_EQ(SnapshotOf(dir), reference.Snapshot()) << again.out;
    }
    const CliRun uncut = RunCli(make(names), {"."}, KillAt(call, count + 1, faults));
    EXPECT_EQ(uncut.status, 0) << call << " #" << count + 1
                               << " came, which the traced run did not make: " << uncut.err;
  }
}

// The calls at which a kill leaves something else behind: the journal's writing and its syncs,
// every rename, the journal's going, the log's writing.
const std::vector<std::string> kStepCalls = {"write", "fsync", "renameat2", "unlinkat"};

TEST(FilordaCli, ARunKilledAtAnyStepIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TmpfsDirectories dirs;
  ExpectEveryKillFinished(kMixedNames, dirs.Maker(), kStepCalls);
}

struct StopSignalCase {
  const char* name;
  const char* signal;
};

void PrintTo(const StopSignalCase& row, std::ostream* out) { *out << row.name; }

class StopSignalTable : public testing::TestWithParam<StopSignalCase> {};

TEST_P(StopSignalTable, CtrlCEndsTheCurrentStepAndTheNextRunFinishes) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir reference;
  MakeMixedDirectory(reference);
  RunCli(reference.path(), {"."});
  TempDir dir;
  MakeMixedDirectory(dir);
  const CliRun stopped =
      RunCli(dir.path(), {"."},
             "strace -f -o /dev/null -e inject=renameat2:signal=" + std::string(GetParam().signal) +
                 ":when=2");
  EXPECT_EQ(stopped.status, 130);
  EXPECT_NE(stopped.out.find("Interrompu : la prochaine exécution"), std::string::npos)
      << stopped.out;
  EXPECT_NE(stopped.out.find("b.gif ==> DATA2.gif\nc.jpg ==> DATA3.jpg\n"), std::string::npos)
      << "the log so far: " << stopped.out;
  EXPECT_TRUE(HasJournal(dir));
  const CliRun again = RunCli(dir.path(), {"."});
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(again.out.starts_with("Lot interrompu, terminé d'abord :\n")) << again.out;
  EXPECT_EQ(dir.Snapshot(), reference.Snapshot());
}

const StopSignalCase kStopSignalCases[] = {
    {"Sigint", "SIGINT"},
    {"Sigterm", "SIGTERM"},
    {"Sighup", "SIGHUP"},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, StopSignalTable, testing::ValuesIn(kStopSignalCases),
                         RowName());

TEST(FilordaCli, ADryRunReportsAnUnfinishedBatchAndChangesNothing) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  MakeMixedDirectory(dir);
  RunCli(dir.path(), {"."}, KillAt("renameat2", 3));
  const Entries cut = dir.Snapshot();
  const CliRun dry = RunCli(dir.path(), {"--dry-run", "."});
  EXPECT_EQ(dir.Snapshot(), cut);
  const CliRun real = RunCli(dir.path(), {"."});
  EXPECT_EQ(dry.out, real.out);
  EXPECT_EQ(dry.status, real.status);
}

constexpr char kJournal[] = ".filorda-journal";
constexpr std::string_view kPlanKept =
    "Lot inachevé : la prochaine exécution dans ce répertoire le reprendra d'abord.\n";

// The entries beside the journal, which a refused journal must leave as they are.
Entries BesideTheJournal(const std::string& directory) {
  Entries entries;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name == kJournal) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return entries;
}

// The journal a run killed at its second rename leaves in a mixed directory, and the files then.
struct KilledRun {
  std::string journal;
  Entries files;
};

KilledRun KillAtSecondRename() {
  TempDir dir;
  MakeMixedDirectory(dir);
  RunCli(dir.path(), {"."}, KillAt("renameat2", 2));
  KilledRun run;
  run.files = BesideTheJournal(dir.path());
  std::ifstream in(dir.PathOf(kJournal), std::ios::binary);
  run.journal = std::string(std::istreambuf_iterator<char>(in), {});
  return run;
}

// A user besides root, for a file that root did not write; empty when none can be made.
std::string OtherUser() {
  const char* name = "filorda-other";
  const std::string exists = std::string("id -u ") + name + " >/dev/null 2>&1";
  if (std::system(exists.c_str()) == 0) return name;
  const std::string add =
      std::string("useradd --system --no-create-home ") + name + " >/dev/null 2>&1";
  return std::system(add.c_str()) == 0 ? name : "";
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

constexpr char kJournalHeader[] = "FILORDA-JOURNAL 1\n";

struct PlantedJournalCase {
  const char* name;
  // Puts the journal in the directory, given what the killed run left.
  std::function<void(const TempDir&, const KilledRun&)> plant;
  std::string reason;
};

void PrintTo(const PlantedJournalCase& row, std::ostream* out) { *out << row.name; }

// The journal a killed run left, made once for every row.
class PlantedJournalTable : public testing::TestWithParam<PlantedJournalCase> {
 protected:
  static void SetUpTestSuite() {
    if (HaveStrace()) left_ = KillAtSecondRename();
  }

  static inline KilledRun left_;
};

// Plants the row's journal beside the files the killed run left, runs the program there, and finds
// the journal refused with its reason, nothing renamed and the journal where it was.
void ExpectRefusedAndTouchingNothing(const PlantedJournalCase& row, const KilledRun& left,
                                     bool dry_run) {
  SCOPED_TRACE(dry_run ? "dry run" : "real run");
  TempDir dir;
  for (const auto& [name, content] : left.files) dir.CreateFile(name, content);
  row.plant(dir, left);
  struct stat planted {};
  ASSERT_EQ(lstat(dir.PathOf(kJournal).c_str(), &planted), 0);
  const CliRun run =
      RunCli(dir.path(),
             dry_run ? std::vector<std::string>{"--dry-run", "."} : std::vector<std::string>{"."},
             "timeout 20");
  EXPECT_EQ(run.status, 5) << run.err;
  EXPECT_NE(run.err.find("/.filorda-journal : journal refusé, " + row.reason), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("move it out of the directory"), std::string::npos);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(BesideTheJournal(dir.path()), left.files) << "nothing renamed";
  struct stat after {};
  ASSERT_EQ(lstat(dir.PathOf(kJournal).c_str(), &after), 0) << "the journal stays";
  EXPECT_EQ(after.st_ino, planted.st_ino);
  EXPECT_EQ(after.st_size, planted.st_size);
}

TEST_P(PlantedJournalTable, AJournalThisProgramCouldNotHaveLeftIsRefusedAndTouchesNothing) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  ASSERT_FALSE(left_.journal.empty());
  for (const bool dry_run : {false, true}) {
    ExpectRefusedAndTouchingNothing(GetParam(), left_, dry_run);
  }
}

std::vector<PlantedJournalCase> PlantedJournalCases() {
  using namespace std::string_literals;
  const std::string header = kJournalHeader;
  return {
      {"APipe",
       [](const TempDir& d, const KilledRun&) { mkfifo(d.PathOf(kJournal).c_str(), 0600); },
       "pas un fichier ordinaire"},
      {"ALinkToAJournal",
       [](const TempDir& d, const KilledRun& left) {
         WriteFile(d.PathOf("../" + std::filesystem::path(d.path()).filename().string() + ".j"),
                   left.journal);
         std::filesystem::create_symlink(d.path() + ".j", d.PathOf(kJournal));
       },
       "pas un fichier ordinaire"},
      {"ADirectory",
       [](const TempDir& d, const KilledRun&) {
         std::filesystem::create_directory(d.PathOf(kJournal));
       },
       "pas un fichier ordinaire"},
      {"ADevice",
       [](const TempDir& d, const KilledRun&) {
         std::filesystem::create_symlink("/dev/zero", d.PathOf(kJournal));
       },
       "pas un fichier ordinaire"},
      {"AnotherUsersJournal",
       [](const TempDir& d, const KilledRun& left) {
         WriteFile(d.PathOf(kJournal), left.journal);
         ASSERT_EQ(chown(d.PathOf(kJournal).c_str(), 65534, 65534), 0);
       },
       "n'appartient pas à root mais à nobody"},
      {"HugeAndSparse",
       [header](const TempDir& d, const KilledRun&) {
         WriteFile(d.PathOf(kJournal), header);
         std::filesystem::resize_file(d.PathOf(kJournal), 600u << 20);
       },
       "endommagé : plus grand que ne peut l'être un plan de ce répertoire"},
      {"NotAJournal",
       [](const TempDir& d, const KilledRun&) { WriteFile(d.PathOf(kJournal), "#!/bin/sh\n"); },
       "endommagé : ce n'est pas un journal de Filorda"},
      {"ARingWithoutItsTemporaryName",
       [header](const TempDir& d, const KilledRun&) {
         WriteFile(d.PathOf(kJournal),
                   header + "C0\0\nFDATA1.txt\0DATA2.txt\0\nFDATA2.txt\0DATA1.txt\0\nE\n"s);
       },
       "endommagé : un cycle sans son nom temporaire"},
      {"TwoFilesWantingOneName",
       [header](const TempDir& d, const KilledRun&) {
         WriteFile(d.PathOf(kJournal), header + "C0\0\nFa.txt\0x\0\nFb.gif\0x\0\nE\n"s);
       },
       "endommagé : deux fichiers pour un même nom"},
      {"APlaceholderThePlanDoesNotMake",
       [header](const TempDir& d, const KilledRun&) {
         WriteFile(d.PathOf(kJournal), header + "C0\0\nFa.txt\0.gone\0\nE\nNa.txt\0c.jpg\0\n"s);
       },
       "endommagé : un renommage qui n'est pas du plan"},
  };
}

INSTANTIATE_TEST_SUITE_P(FilordaCli, PlantedJournalTable, testing::ValuesIn(PlantedJournalCases()),
                         RowName());

// In a directory that everyone may write in, another user leaves a journal for root's files.
TEST(FilordaCli, AJournalAnotherUserLeftForRootsFilesIsRefused) {
  using namespace std::string_literals;
  const std::string other = OtherUser();
  if (other.empty()) GTEST_SKIP() << "no second user could be made";
  TempDir shared;
  std::filesystem::permissions(shared.path(),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  shared.CreateFile("report.txt", "root's report");
  shared.CreateFile("KEEP", "");
  WriteFile(shared.PathOf("attack"),
            kJournalHeader + "C0\0\nFreport.txt\0.gone\0\nE\nNreport.txt\0KEEP\0\n"s);
  ASSERT_EQ(std::system(("runuser -u " + other + " -- cp " + Quote(shared.PathOf("attack")) + " " +
                         Quote(shared.PathOf(kJournal)))
                            .c_str()),
            0);
  shared.Remove("attack");
  const CliRun run = RunCli(shared.path(), {"--prefix", "R", "."});
  EXPECT_EQ(run.status, 5) << run.err;
  EXPECT_NE(run.err.find("n'appartient pas à root mais à " + other), std::string::npos) << run.err;
  EXPECT_EQ(BesideTheJournal(shared.path()),
            (Entries{{"KEEP", ""}, {"report.txt", "root's report"}}));
}

TEST(FilordaCli, AJournalWithABitChangedIsRefusedOrFinishedButNeverCrashesOrLosesAFile) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  const KilledRun left = KillAtSecondRename();
  std::vector<std::string> contents;
  for (const auto& [name, content] : left.files) contents.push_back(content);
  std::sort(contents.begin(), contents.end());
  // Flips spread over the whole journal: the header, the tags, the names, the ends of records.
  for (std::size_t at = 0; at < left.journal.size(); at += 3) {
    const int bit = static_cast<int>(at % 8);
    const std::string label = "byte " + std::to_string(at) + ", bit " + std::to_string(bit);
    TempDir dir;
    for (const auto& [name, content] : left.files) dir.CreateFile(name, content);
    std::string journal = left.journal;
    journal[at] = static_cast<char>(journal[at] ^ (1 << bit));
    WriteFile(dir.PathOf(kJournal), journal);
    const CliRun run = RunCli(dir.path(), {"."}, "timeout 20");
    EXPECT_TRUE(run.status <= 7) << label << ": ended with " << run.status << "\n" << run.err;
    std::vector<std::string> now;
    for (const auto& [name, content] : BesideTheJournal(dir.path())) {
      if (!name.ends_with(".filorda-tmp")) now.push_back(content);
    }
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, contents) << label << ": every file once\n" << run.out;
  }
}

TEST(FilordaCli, ASecondBatchInTheSameDirectoryIsRefusedAtOnce) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir reference;
  MakeMixedDirectory(reference);
  ASSERT_EQ(RunCli(reference.path(), {"."}).status, 0);
  TempDir dir;
  MakeMixedDirectory(dir);
  TempDir capture;
  // The first batch is slowed down at every rename, the second comes while it runs.
  const std::string first_command =
      "cd " + Quote(dir.path()) +
      " && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -o /dev/null "
      "-e inject=renameat2:delay_enter=300000 " +
      Quote(FILORDA_CLI) + " . >" + Quote(capture.PathOf("out")) + " 2>&1; echo $? >" +
      Quote(capture.PathOf("status"));
  FILE* first = popen(first_command.c_str(), "r");
  ASSERT_NE(first, nullptr);
  for (int waited = 0; waited < 1000 && !std::filesystem::exists(dir.PathOf(kJournal)); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const CliRun second = RunCli(dir.path(), {"."});
  const CliRun dry = RunCli(dir.path(), {"--dry-run", "."});
  pclose(first);
  EXPECT_EQ(second.status, 6) << second.err;
  EXPECT_NE(second.err.find(" : Un autre lot est en cours dans ce répertoire"), std::string::npos)
      << second.err;
  EXPECT_NE(second.err.find("nothing was renamed"), std::string::npos) << second.err;
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(dry.status, 6) << dry.err;
  const Entries after = SnapshotOf(capture.path());
  EXPECT_EQ(after.at("status"), "0\n") << after.at("out");
  EXPECT_EQ(after.at("out").find("échec"), std::string::npos) << after.at("out");
  EXPECT_EQ(dir.Snapshot(), reference.Snapshot()) << "the first batch ran as planned";
}

struct RenameErrorCase {
  const char* name;
  const char* error;
  const char* reason;
};

void PrintTo(const RenameErrorCase& row, std::ostream* out) { *out << row.name; }

class RenameErrorTable : public testing::TestWithParam<RenameErrorCase> {};

// The `when`th rename of a mixed directory fails with the row's error: the plan stays while the
// error does, and once it is gone a run ends as one run did.
void ExpectTheRenameFailingKeepsThePlan(const RenameErrorCase& row, int when,
                                        const Entries& expected) {
  SCOPED_TRACE("rename " + std::to_string(when));
  TempDir dir;
  MakeMixedDirectory(dir);
  const std::string inject = "strace -f -o /dev/null -e inject=renameat2:error=";
  const CliRun failed =
      RunCli(dir.path(), {"."}, inject + row.error + ":when=" + std::to_string(when));
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.out.find(std::string(" : échec (") + row.reason + ")"), std::string::npos)
      << failed.out;
  EXPECT_TRUE(failed.out.ends_with(kPlanKept)) << failed.out;
  EXPECT_TRUE(HasJournal(dir));
  // Still failing: said again, and the plan stays; the batch asked for is not begun.
  const CliRun again = RunCli(dir.path(), {"--prefix", "IMG", "."}, inject + row.error);
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(again.out.starts_with("Lot interrompu, terminé d'abord :\n")) << again.out;
  EXPECT_TRUE(again.out.ends_with(kPlanKept)) << again.out;
  EXPECT_NE(again.err.find("still fails"), std::string::npos) << again.err;
  EXPECT_EQ(again.out.find("IMG"), std::string::npos);
  // Once the cause is gone, the plan is finished first, exactly as one run would have.
  const CliRun past = RunCli(dir.path(), {"."});
  EXPECT_EQ(past.status, 0) << past.err;
  EXPECT_TRUE(past.out.starts_with("Lot interrompu, terminé d'abord :\n")) << past.out;
  EXPECT_EQ(dir.Snapshot(), expected) << past.out;
}

TEST_P(RenameErrorTable, AStepThatFailsKeepsThePlanUntilARunGetsPastIt) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir reference;
  MakeMixedDirectory(reference);
  ASSERT_EQ(RunCli(reference.path(), {"."}).status, 0);
  TempDir traced;
  MakeMixedDirectory(traced);
  const int renames = TracedCalls(traced.path(), {"."}, {"renameat2"})["renameat2"];
  EXPECT_GT(renames, 0) << "the traced run renamed nothing";
  for (int when = 1; when <= renames; ++when) {
    ExpectTheRenameFailingKeepsThePlan(GetParam(), when, reference.Snapshot());
  }
}

const RenameErrorCase kRenameErrorCases[] = {
    {"Eio", "EIO", "Erreur E/S 5"},
    {"Enospc", "ENOSPC", "Disque plein"},
    {"Eperm", "EPERM", "Accès au fichier refusé"},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, RenameErrorTable, testing::ValuesIn(kRenameErrorCases),
                         RowName());

// Neither the system's rename that refuses to replace nor a link: the renames go over placeholders.
constexpr char kWithoutNoReplaceNorLinks[] =
    " -e inject=renameat2:error=EINVAL -e inject=linkat:error=EPERM";

// Where renames go over a placeholder, the note before each is synced first: a note that cannot be
// written fails its rename, and the plan stays.
TEST(FilordaCli, ANoteThatCannotBeWrittenFailsItsRenameAndKeepsThePlan) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir reference;
  MakeMixedDirectory(reference);
  ASSERT_EQ(RunCli(reference.path(), {"."}).status, 0);
  TempDir traced;
  MakeMixedDirectory(traced);
  const int notes =
      TracedCalls(traced.path(), {"."}, {"fdatasync"}, kWithoutNoReplaceNorLinks)["fdatasync"];
  EXPECT_GT(notes, 0) << "the traced run synced no note";
  for (int when = 1; when <= notes; ++when) {
    SCOPED_TRACE("note " + std::to_string(when) + " not written");
    TempDir dir;
    MakeMixedDirectory(dir);
    const CliRun failed = RunCli(dir.path(), {"."},
                                 "strace -f -o /dev/null" + std::string(kWithoutNoReplaceNorLinks) +
                                     " -e inject=fdatasync:error=EIO:when=" + std::to_string(when));
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.out.ends_with(kPlanKept)) << failed.out;
    const CliRun past = RunCli(dir.path(), {"."});
    EXPECT_EQ(past.status, 0) << past.err;
    EXPECT_EQ(dir.Snapshot(), reference.Snapshot()) << past.out;
  }
}

// A name taken by a file outside the plan: no later run gets past it by itself, so no plan.
TEST(FilordaCli, ANameTakenOutsideThePlanKeepsNoPlan) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  MakeMixedDirectory(dir);
  const CliRun taken =
      RunCli(dir.path(), {"."}, "strace -f -o /dev/null -e inject=renameat2:error=EEXIST:when=1");
  EXPECT_EQ(taken.status, 1);
  EXPECT_FALSE(HasJournal(dir));
  EXPECT_FALSE(RunCli(dir.path(), {"."}).out.starts_with("Lot interrompu"));
}

struct UnremovableJournalCase {
  const char* name;
  const char* fault;
};

void PrintTo(const UnremovableJournalCase& row, std::ostream* out) { *out << row.name; }

class UnremovableJournalTable : public testing::TestWithParam<UnremovableJournalCase> {};

TEST_P(UnremovableJournalTable, AJournalThatCannotBeRemovedIsReportedAndNeverReplayed) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  MakeMixedDirectory(dir);
  const CliRun run = RunCli(dir.path(), {"."},
                            std::string("strace -f -o /dev/null -e inject=") + GetParam().fault);
  EXPECT_EQ(run.status, 7) << run.err;
  EXPECT_NE(run.err.find("/.filorda-journal could not be removed (Erreur E/S 5)"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.out.ends_with("\n5 oprération(s) effectuée(s).\n")) << run.out;
  EXPECT_TRUE(HasJournal(dir));
  // The user takes a file away and renumbers anew: the old plan moves nothing.
  dir.Remove("DATA3.jpg");
  const CliRun next = RunCli(dir.path(), {"--prefix", "IMG", "."});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_FALSE(next.out.starts_with("Lot interrompu")) << next.out;
  EXPECT_EQ(dir.Snapshot(), (Entries{{"IMG1.txt", "a.txt"},
                                     {"IMG2.gif", "b.gif"},
                                     {"IMG3.txt", "DATA1.txt"},
                                     {"IMG4.txt", "DATA2.txt"}}));
}

const UnremovableJournalCase kUnremovableJournalCases[] = {
    {"ItsRemovalFails", "unlinkat:error=EIO:when=1"},
    // Before it goes, the renames are made durable: the directory's sync fails.
    {"TheRenamesCannotBeMadeDurable", "fsync:error=EIO:when=3"},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, UnremovableJournalTable,
                         testing::ValuesIn(kUnremovableJournalCases), RowName());

struct WithoutNoReplaceCase {
  const char* name;
  std::string faults;
  const char* line;
  bool plan_kept;  // an input/output error may pass: the next run finishes the batch
};

void PrintTo(const WithoutNoReplaceCase& row, std::ostream* out) { *out << row.name; }

class WithoutNoReplaceTable : public testing::TestWithParam<WithoutNoReplaceCase> {};

TEST_P(WithoutNoReplaceTable, WithoutTheSystemsNoReplaceRenameNothingIsReplacedOrLeftTwice) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  const WithoutNoReplaceCase& row = GetParam();
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("b.txt", "b");
  dir.CreateFile("DATA2.txt", "held by a listed file that moves on");
  const CliRun run = RunCli(dir.path(), {"."}, "strace -f -o /dev/null" + row.faults);
  EXPECT_TRUE(run.out.starts_with(row.line)) << run.out;
  EXPECT_EQ(HasJournal(dir), row.plan_kept);
  if (row.plan_kept) dir.Remove(".filorda-journal");
  EXPECT_EQ(dir.Contents().size(), 3u) << "every file once, none twice";
}

const WithoutNoReplaceCase kWithoutNoReplaceCases[] = {
    {"HardLinksInstead", " -e inject=renameat2:error=EINVAL", "a.txt ==> DATA1.txt\n", false},
    {"APlaceholderInstead", kWithoutNoReplaceNorLinks, "a.txt ==> DATA1.txt\n", false},
    // The first unlink takes away the journal's second name, which tells whether the links
    // can be told for what they are; the second is the first rename's.
    {"TheOldNameCannotGo", " -e inject=renameat2:error=EINVAL -e inject=unlinkat:error=EIO:when=2",
     "a.txt ==> DATA1.txt : échec (Erreur E/S 5)\n", true},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, WithoutNoReplaceTable,
                         testing::ValuesIn(kWithoutNoReplaceCases), RowName());

using Kind = Medium::Kind;

// Makes `names` in a new directory `name` of `parent`, each file its name as content.
std::string MakeDirectory(const std::string& parent, const std::string& name,
                          const std::vector<std::string>& names) {
  const std::string dir = parent + "/" + name;
  std::filesystem::create_directory(dir);
  for (const auto& file : names) std::ofstream(dir + "/" + file) << file;
  return dir;
}

// IMG_0000.JPG, IMG_0001.JPG, ...: `count` names as a camera gives them.
std::vector<std::string> CameraNames(int count) {
  std::vector<std::string> camera;
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    camera.push_back("IMG_" + std::string(4 - number.size(), '0') + number + ".JPG");
  }
  return camera;
}

struct CardRenumberingCase {
  const char* name;
  std::vector<std::string> names;
  std::vector<std::string> options;
  bool refused;  // by the card, for a name it cannot hold
};

void PrintTo(const CardRenumberingCase& row, std::ostream* out) { *out << row.name; }

// One card for every row, each in a directory of its own there.
using CardRenumberingTable = SharedMediaTable<CardRenumberingCase>;

// The same renumbering on a camera card ends as on ext4: same log, same names, same contents.
TEST_P(CardRenumberingTable, RenumbersAsOnADiskThatTellsLetterCaseApart) {
  const Medium& card = media_.Of(Kind::Exfat);
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  const CardRenumberingCase& row = GetParam();
  TempDir disk;
  for (const auto& name : row.names) disk.CreateFile(name, name);
  const std::string on_card = MakeDirectory(card.path(), row.name, row.names);
  std::vector<std::string> args = row.options;
  args.push_back(".");
  const CliRun on_disk = RunCli(disk.path(), args);
  const CliRun card_run = RunCli(on_card, args);
  if (row.refused) {
    EXPECT_NE(card_run.out.find(" : échec (Nom de fichier incorrect)"), std::string::npos)
        << card_run.out;
    EXPECT_EQ(card_run.status, 1);
  } else {
    EXPECT_EQ(card_run.out, on_disk.out);
    EXPECT_EQ(card_run.status, on_disk.status);
    EXPECT_EQ(SnapshotOf(on_card), disk.Snapshot());
  }
  const CliRun again = RunCli(on_card, args);
  EXPECT_NE(again.out.find("\n0 oprération(s) effectuée(s).\n"), std::string::npos)
      << "a second run renames nothing";
}

std::vector<CardRenumberingCase> CardRenumberingCases() {
  return {
      {"CameraFilesPrefixInTheOtherCase",
       CameraNames(300),
       {"--prefix", "img_", "--zeros", "3"},
       false},
      {"LetterCaseOnly", {"data1.txt", "data2.txt", "x"}, {}, false},
      {"NamesTheCardRefuses", {"a.txt", "b.txt"}, {"--prefix", "x:y"}, true},
      {"APrefixWithAQuestionMark", {"a.txt"}, {"--prefix", "x?"}, true},
  };
}

INSTANTIATE_TEST_SUITE_P(FilordaCliOnACard, CardRenumberingTable,
                         testing::ValuesIn(CardRenumberingCases()), RowName());

TEST(FilordaCliOnACard, AKilledRunIsFinishedOnTheCardToo) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  // On the card a change of letter case goes through a temporary name, and the renames go
  // through a placeholder: renameat then does the work.
  const std::vector<std::string> names = {"data1.txt", "data2.txt", "p.jpg"};
  const int renames =
      TracedCalls(MakeDirectory(card.path(), "traced", names), {"."}, {"renameat"})["renameat"];
  EXPECT_GT(renames, 0) << "the traced run renamed nothing";
  for (int when = 1; when <= renames; ++when) {
    SCOPED_TRACE("renameat #" + std::to_string(when));
    const std::string dir = MakeDirectory(card.path(), "run" + std::to_string(when), names);
    const CliRun killed = RunCli(dir, {"."}, KillAt("renameat", when));
    EXPECT_EQ(killed.status, 128 + 9);
    const CliRun again = RunCli(dir, {"."});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(
        SnapshotOf(dir),
        (Entries{{"DATA1.txt", "data1.txt"}, {"DATA2.txt", "data2.txt"}, {"DATA3.jpg", "p.jpg"}}))
        << again.out;
  }
}

TEST(FilordaCliOnACard, AFileAnotherProgramCreatesMeanwhileIsNeverReplaced) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  const std::string dir = card.path() + "/race";
  std::filesystem::create_directory(dir);
  constexpr int kFiles = 12;
  for (int i = 0; i < kFiles; ++i)
    std::ofstream(dir + "/f" + std::to_string(100 + i) + ".txt") << i;
  // Another program keeps creating the names the batch gives (hidden, so that the listing never
  // shows them), never replacing one itself, and notes each it made, while every rename of the
  // batch is slowed down.
  TempDir notes;
  const std::string made = notes.PathOf("made");
  const std::string racer =
      "cd " + Quote(dir) + " && sleep 0.1 && for round in $(seq 60); do for n in $(seq " +
      std::to_string(kFiles) +
      "); do (set -C; echo racer > .x$n.txt) 2>/dev/null && echo .x$n.txt >> " + Quote(made) +
      "; done; sleep 0.01; done";
  FILE* racing = popen(racer.c_str(), "r");
  ASSERT_NE(racing, nullptr);
  const CliRun run = RunCli(dir, {"--prefix", ".x", "."},
                            "strace -f -o /dev/null -e inject=renameat:delay_enter=20000");
  pclose(racing);
  std::map<std::string, int> contents;
  for (const auto& [name, content] : SnapshotOf(dir)) ++contents[content];
  for (int i = 0; i < kFiles; ++i) {
    EXPECT_EQ(contents[std::to_string(i)], 1) << "file " << i << " is lost or twice\n" << run.out;
  }
  std::ifstream made_names(made);
  for (std::string name; std::getline(made_names, name);) {
    std::ifstream in(dir + "/" + name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "racer\n")
        << name << ", made by the other program, was replaced\n"
        << run.out;
  }
  // Each name ends with the batch's file or the other program's, and a name the other program
  // took first is one rename refused.
  int refused = 0;
  for (std::size_t at = run.out.find(" : échec ("); at != std::string::npos;
       at = run.out.find(" : échec (", at + 1)) {
    ++refused;
  }
  EXPECT_EQ(contents["racer\n"], refused) << run.out;
  EXPECT_EQ(contents.size(), std::size_t{kFiles} + (refused > 0 ? 1 : 0));
}

// ---- Every medium people renumber on

struct MediumCase {
  const char* name;
  Kind kind;
};

void PrintTo(const MediumCase& row, std::ostream* out) { *out << row.name; }

// The media on which the usual renumberings must end exactly as on tmpfs.
const MediumCase kMedia[] = {
    {"Exfat", Kind::Exfat}, {"Ntfs3g", Kind::Ntfs}, {"LowNtfs3g", Kind::NtfsLow},
    {"Fusefat", Kind::Fat}, {"Sshfs", Kind::Sshfs},
};

// FAT through fusefat holds no name beyond ASCII.
bool Holds(Kind kind, const std::vector<std::string>& names) {
  if (kind != Kind::Fat) return true;
  return std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c > 0 && c < 0x7f; });
  });
}

// Older numbers moved out of the way, and a change of letter case.
const std::vector<std::string> kMixedAndACaseChange = {"a.txt",     "b.gif",     "c.jpg",
                                                       "DATA1.txt", "DATA2.txt", "data6.jpg"};

struct MediumRenumberingCase {
  std::string name;  // the medium's, then the renumbering's
  Kind kind;
  std::vector<std::string> names;
  std::vector<std::string> options;
};

void PrintTo(const MediumRenumberingCase& row, std::ostream* out) { *out << row.name; }

// Each medium mounted once, for all the renumberings on it.
using MediumRenumberingTable = SharedMediaTable<MediumRenumberingCase>;

TEST_P(MediumRenumberingTable, RenumbersAsOnTmpfsAndTheDryRunSaysSo) {
  const MediumRenumberingCase& row = GetParam();
  const Medium& medium = media_.Of(row.kind);
  if (!medium.mounted()) GTEST_SKIP() << Medium::Name(row.kind) << ": " << medium.why();
  TempDir disk;
  for (const auto& name : row.names) disk.CreateFile(name, name);
  const std::string on_medium = MakeDirectory(medium.path(), row.name, row.names);
  std::vector<std::string> args = row.options;
  args.push_back(".");
  std::vector<std::string> dry_args = args;
  dry_args.insert(dry_args.begin(), "--dry-run");
  const CliRun on_disk = RunCli(disk.path(), args);
  const CliRun dry = RunCli(on_medium, dry_args);
  const CliRun real = RunCli(on_medium, args);
  EXPECT_EQ(real.out, on_disk.out) << real.err;
  EXPECT_EQ(real.status, on_disk.status);
  EXPECT_EQ(dry.out, real.out) << "the dry run foretells the run";
  EXPECT_EQ(SnapshotOf(on_medium), disk.Snapshot());
  const CliRun again = RunCli(on_medium, args);
  EXPECT_NE(again.out.find("\n0 oprération(s) effectuée(s).\n"), std::string::npos)
      << "a second run renames nothing\n"
      << again.out;
}

// Every renumbering on every medium that holds its names.
std::vector<MediumRenumberingCase> MediumRenumberingCases() {
  const struct {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::string> options;
  } renumberings[] = {
      {"CameraFilesPrefixInTheOtherCase", CameraNames(120), {"--prefix", "img_", "--zeros", "3"}},
      {"OlderNumbersMovedOutOfTheWayAChangeOfLetterCase", kMixedAndACaseChange, {}},
      {"LetterCaseOnly", {"data1.txt", "data2.txt", "x"}, {}},
      {"NamesOfLettersBeyondAsciiOnly", {"фото1", "фото2", "фото3"}, {"--prefix", "Фото"}},
      {"AnAccentedLetterBesideADigit", {"0", "é1"}, {"--prefix", "É"}},
  };
  std::vector<MediumRenumberingCase> cases;
  for (const MediumCase& medium : kMedia) {
    for (const auto& renumbering : renumberings) {
      if (!Holds(medium.kind, renumbering.names) || !Holds(medium.kind, renumbering.options)) {
        continue;
      }
      cases.push_back({std::string(medium.name) + renumbering.name, medium.kind, renumbering.names,
                       renumbering.options});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(FilordaCliOnEveryMedium, MediumRenumberingTable,
                         testing::ValuesIn(MediumRenumberingCases()), RowName());

// The calls between which a rename in several steps can be cut on each medium: a link and its
// unlink, a placeholder's note and the rename over the placeholder.
std::vector<std::string> StepsOfARename(Kind kind) {
  switch (kind) {
    case Kind::Ntfs:
    case Kind::NtfsLow:
      return {"linkat", "unlinkat"};
    case Kind::Sshfs:  // the journal linked, to see that links are not shown, then placeholders
      return {"linkat", "unlinkat", "renameat"};
    default:
      return {"renameat", "fdatasync"};
  }
}

struct SeveralStepsCase {
  const char* name;
  std::string faults;
  std::vector<std::string> calls;
};

void PrintTo(const SeveralStepsCase& row, std::ostream* out) { *out << row.name; }

class SeveralStepsTable : public testing::TestWithParam<SeveralStepsCase> {};

// Where the system's rename cannot refuse to replace, a kill between a link and its unlink, or
// between a placeholder and the rename over it, is finished by the next run as one run.
TEST_P(SeveralStepsTable, ARunKilledInTheMiddleOfARenameInSeveralStepsIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TmpfsDirectories dirs;
  ExpectEveryKillFinished(kMixedAndACaseChange, dirs.Maker(), GetParam().calls, GetParam().faults);
}

const SeveralStepsCase kSeveralStepsCases[] = {
    {"HardLinks", " -e inject=renameat2:error=EINVAL", {"linkat", "unlinkat"}},
    {"Placeholders", kWithoutNoReplaceNorLinks, {"renameat", "fdatasync"}},
};

INSTANTIATE_TEST_SUITE_P(FilordaCli, SeveralStepsTable, testing::ValuesIn(kSeveralStepsCases),
                         RowName());

class MediumTable : public testing::TestWithParam<MediumCase> {};

// On every medium, a run killed at every such call, then a run, ends as one run on tmpfs; on FAT
// the second run finishes the first although the medium cannot add to the journal it reopened.
TEST_P(MediumTable, ARunKilledAtAnyStepOfARenameIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  Medium medium(GetParam().kind);
  if (!medium.mounted()) GTEST_SKIP() << Medium::Name(GetParam().kind) << ": " << medium.why();
  int run_number = 0;
  const auto make = [&](const std::vector<std::string>& names) {
    return MakeDirectory(medium.path(), std::to_string(run_number++), names);
  };
  ExpectEveryKillFinished(kMixedAndACaseChange, make, StepsOfARename(GetParam().kind));
}

INSTANTIATE_TEST_SUITE_P(FilordaCliOnEveryMedium, MediumTable, testing::ValuesIn(kMedia),
                         RowName());

// The other program of the test below, given how many names to look for and where to note what
// it wrote.
constexpr char kWriter[] = R"(
import os, sys, time
count, wrote = int(sys.argv[1]), sys.argv[2]
saved = set()
end = time.time() + 6
while time.time() < end:
    for n in range(1, count + 1):
        name = ".x%d.txt" % n
        if name in saved: continue
        try: fd = os.open(name, os.O_WRONLY | os.O_APPEND)
        except OSError: continue
        if os.fstat(fd).st_size == 0:
            os.write(fd, b"theirs\n")
            saved.add(name)
            open(wrote, "a").write(name + "\n")
        os.close(fd)
)";

struct PlaceholderWriterCase {
  const char* name;
  std::optional<Kind> kind;  // none: tmpfs, told to refuse the other ways
  std::string faults;
};

void PrintTo(const PlaceholderWriterCase& row, std::ostream* out) { *out << row.name; }

class PlaceholderWriterTable : public testing::TestWithParam<PlaceholderWriterCase> {};

// Where renames go over a placeholder, another program that opens its name without O_EXCL (as
// most programs save a file) and writes in it keeps what it wrote: its file keeps the name, ours
// its old one, and the line says the name was taken.
TEST_P(PlaceholderWriterTable, AProgramThatWritesInAPlaceholderKeepsWhatItWrote) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  const PlaceholderWriterCase& row = GetParam();
  std::optional<Medium> medium;
  TempDir tmpfs;
  if (row.kind) {
    medium.emplace(*row.kind);
    if (!medium->mounted()) GTEST_SKIP() << Medium::Name(*row.kind) << ": " << medium->why();
  }
  const std::string dir = (medium ? medium->path() : tmpfs.path()) + "/race";
  std::filesystem::create_directory(dir);
  constexpr int kFiles = 12;
  for (int i = 0; i < kFiles; ++i) {
    std::ofstream(dir + "/f" + std::to_string(100 + i) + ".txt") << "ours " << i;
  }
  // The other program saves each new name once, when it finds it: it opens it without
  // creating it, and writes in it when it is empty, as a placeholder is (the batch's files
  // are not); it notes each write.
  TempDir notes;
  const std::string wrote = notes.PathOf("wrote");
  const std::string writer = "cd " + Quote(dir) + " && exec python3 -c " + Quote(kWriter) + " " +
                             std::to_string(kFiles) + " " + Quote(wrote);
  FILE* writing = popen(writer.c_str(), "r");
  ASSERT_NE(writing, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const CliRun run = RunCli(
      dir, {"--prefix", ".x", "."},
      "strace -f -o /dev/null -e inject=renameat:delay_enter=50000:delay_exit=50000" + row.faults);
  pclose(writing);
  std::map<std::string, int> contents;
  for (const auto& [name, content] : SnapshotOf(dir)) ++contents[content];
  for (int i = 0; i < kFiles; ++i) {
    EXPECT_EQ(contents["ours " + std::to_string(i)], 1) << "file " << i << " is lost or twice\n"
                                                        << run.out;
  }
  std::ifstream wrote_names(wrote);
  int writes = 0;
  for (std::string name; std::getline(wrote_names, name); ++writes) {
    std::ifstream in(dir + "/" + name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs\n")
        << name << ", written by the other program, lost it\n"
        << run.out;
  }
  EXPECT_GT(writes, 0) << "the other program never wrote in a placeholder";
  int failed = 0;
  for (std::size_t at = run.out.find(" : échec (Nom déjà existant)"); at != std::string::npos;
       at = run.out.find(" : échec (Nom déjà existant)", at + 1)) {
    ++failed;
  }
  EXPECT_EQ(failed, writes) << "one line fails for each name taken\n" << run.out;
  EXPECT_EQ(contents["theirs\n"], writes);
}

const PlaceholderWriterCase kPlaceholderWriterCases[] = {
    {"TmpfsWithoutARenameThatRefusesToReplaceNorLinks", std::nullopt, kWithoutNoReplaceNorLinks},
    {"Exfat", Kind::Exfat, ""},
};

INSTANTIATE_TEST_SUITE_P(FilordaCliOnEveryMedium, PlaceholderWriterTable,
                         testing::ValuesIn(kPlaceholderWriterCases), RowName());

struct FatRefusedNameCase {
  const char* name;
  const char* prefix;
};

void PrintTo(const FatRefusedNameCase& row, std::ostream* out) { *out << row.name; }

// One FAT card for every row, each in a directory of its own there.
using FatRefusedNameTable = SharedMediaTable<FatRefusedNameCase>;

// fusefat answers a name FAT cannot hold as refused access; the line says what the card says.
TEST_P(FatRefusedNameTable, ANameFatCannotHoldIsToldAsSuch) {
  const Medium& fat = media_.Of(Kind::Fat);
  if (!fat.mounted()) GTEST_SKIP() << "no FAT card: " << fat.why();
  const std::string prefix = GetParam().prefix;
  const std::string dir = MakeDirectory(fat.path(), GetParam().name, {"a.txt"});
  const CliRun run = RunCli(dir, {"--prefix", prefix, "."});
  EXPECT_EQ(run.out, "a.txt ==> " + prefix +
                         "1.txt : échec (Nom de fichier incorrect)\n\n"
                         "0 oprération(s) effectuée(s).\n1 échec(s).\n");
  EXPECT_EQ(SnapshotOf(dir), (Entries{{"a.txt", "a.txt"}}));
}

const FatRefusedNameCase kFatRefusedNameCases[] = {
    {"AColon", "x:y"},
    {"AQuestionMark", "y?"},
    {"ALetterBeyondAscii", "\xC3\xA9"},
};

INSTANTIATE_TEST_SUITE_P(FilordaCliOnEveryMedium, FatRefusedNameTable,
                         testing::ValuesIn(kFatRefusedNameCases), RowName());

// On NTFS that ignores letter case, the names beyond ASCII are one name in either case too.
TEST(FilordaCliOnEveryMedium, NtfsIgnoringLetterCaseFoldsLettersBeyondAscii) {
  Medium ntfs(Kind::NtfsIgnoringCase);
  if (!ntfs.mounted()) GTEST_SKIP() << Medium::Name(Kind::NtfsIgnoringCase) << ": " << ntfs.why();
  const std::string dir = MakeDirectory(ntfs.path(), "photos", {"фото1", "фото2", "фото3"});
  const CliRun dry = RunCli(dir, {"--dry-run", "--prefix", "Фото", "."});
  const CliRun real = RunCli(dir, {"--prefix", "Фото", "."});
  EXPECT_EQ(real.status, 0) << real.out;
  EXPECT_EQ(dry.out, real.out);
  // Listed in lower case, the names read as they did; every file is there once.
  EXPECT_EQ(SnapshotOf(dir), (Entries{{"фото1", "фото1"}, {"фото2", "фото2"}, {"фото3", "фото3"}}));
}

// ---- The way back

// Runs filorda-cli on `dir` with its log in `log_file`; the run.
CliRun RunToLog(const TempDir& dir, std::vector<std::string> options, const std::string& log_file) {
  options.push_back(dir.path());
  return RunCli("/", options, "", ">" + Quote(log_file));
}

std::vector<std::string> UndoArgs(std::vector<std::string> options, const std::string& log_file,
                                  const TempDir& dir) {
  options.insert(options.end(), {"--undo", log_file, dir.path()});
  return options;
}

// a.txt b.gif c.jpg DATA1.txt DATA2.txt, renumbered: chains, DATA1 and DATA2 moving on first.
const Entries kChains = {
    {"a.txt", "a"}, {"b.gif", "b"}, {"c.jpg", "c"}, {"DATA1.txt", "one"}, {"DATA2.txt", "two"}};
const Entries kThree = {{"a.txt", "a"}, {"b.gif", "b"}, {"c.jpg", "c"}};
const Entries kOdd = {{"$'odd\\n'", "dollar"},
                      {"n\nl.txt", "newline"},
                      {"x ==> y.txt", "arrow"},
                      {"p : échec (q).txt", "failure words"}};

struct UndoCase {
  const char* name;
  Entries files;
  std::vector<std::string> run_options;
  std::vector<std::string> undo_options;
  const char* meanwhile;  // what another program does in the directory between the two
  int status;
  const char* line;  // a line the undo's log holds
  Entries changed;   // what differs from the directory before the run, at the end
};

void PrintTo(const UndoCase& row, std::ostream* out) { *out << row.name; }

class UndoTable : public testing::TestWithParam<UndoCase> {};

TEST_P(UndoTable, PutsBackWhatARunRenamed) {
  const UndoCase& row = GetParam();
  TempDir dir;
  TempDir logs;
  for (const auto& [name, content] : row.files) dir.CreateFile(name, content);
  const std::string log_file = logs.PathOf("batch.log");
  const CliRun run = RunToLog(dir, row.run_options, log_file);
  ASSERT_LE(run.status, 1) << run.err;
  ASSERT_NE(dir.Snapshot(), row.files);
  if (*row.meanwhile != '\0') {
    ASSERT_EQ(std::system(("cd " + Quote(dir.path()) + " && " + row.meanwhile).c_str()), 0);
  }
  std::vector<std::string> dry_options = row.undo_options;
  dry_options.push_back("--dry-run");
  const Entries unchanged = dir.Snapshot();
  const CliRun dry = RunCli("/", UndoArgs(dry_options, log_file, dir));
  EXPECT_EQ(dir.Snapshot(), unchanged) << "a dry run renames nothing";
  const CliRun undone = RunCli("/", UndoArgs(row.undo_options, log_file, dir));
  EXPECT_EQ(undone.status, row.status) << undone.err << undone.out;
  EXPECT_NE(undone.out.find(row.line), std::string::npos) << undone.out;
  EXPECT_EQ(dry.out, undone.out) << "the dry run foretells the undo";
  EXPECT_EQ(dry.status, undone.status);
  Entries expected = row.files;
  for (const auto& [name, content] : row.changed) {
    if (content.empty()) {
      expected.erase(name);
    } else {
      expected[name] = content;
    }
  }
  EXPECT_EQ(dir.Snapshot(), expected) << run.out << undone.out;
  EXPECT_FALSE(HasJournal(dir));
}

const UndoCase kUndoCases[] = {
    {"PlainLog", kChains, {}, {}, "", 0, "DATA4.txt ==> DATA1.txt\n", {}},
    {"NulEndedLog", kChains, {"--null"}, {}, "", 0, "DATA4.txt ==> DATA1.txt\n", {}},
    {"NulEndedLogAndUndo", kChains, {"--null"}, {"--null"}, "", 0, "", {}},
    {"NamesThePlainLogEscapesOrThatHoldItsWords", kOdd, {}, {}, "", 0, "", {}},
    {"SomeRenamesFailed",
     {{"a.txt", "a"}, {"b.txt", "b"}, {".DATA1.txt", "hidden"}},
     {"--prefix", ".DATA"},
     {},
     "",
     0,
     ".DATA2.txt ==> b.txt\n",
     {}},
    {"ANewNameRenamedSince",
     kThree,
     {},
     {},
     "mv DATA2.gif B.gif",
     1,
     "DATA2.gif ==> b.gif : échec (Fichier introuvable)\n",
     {{"b.gif", ""}, {"B.gif", "b"}}},
    {"AnOldNameTakenSince",
     kThree,
     {},
     {},
     "echo new > a.txt",
     1,
     "DATA1.txt ==> a.txt : échec (Nom déjà existant)\n",
     {{"a.txt", "new\n"}, {"DATA1.txt", "a"}}},
    {"AFileAddedSince", kThree, {}, {}, "echo d > d.txt", 0, "", {{"d.txt", "d\n"}}},
    {"ADirectoryInANewNamesPlace",
     kThree,
     {},
     {},
     "rm DATA2.gif && mkdir DATA2.gif",
     1,
     "DATA2.gif ==> b.gif : échec (Fichier introuvable)\n",
     {{"b.gif", ""}, {"DATA2.gif", "<dir>"}}},
};

INSTANTIATE_TEST_SUITE_P(FilordaCliUndo, UndoTable, testing::ValuesIn(kUndoCases), RowName());

// A directory renumbered with its log kept, another with a.txt of its own, and where to write
// the logs that an undo must not trust.
struct UndoRefusalFixture {
  UndoRefusalFixture() {
    for (const auto& [name, content] : kThree) dir.CreateFile(name, content);
    run_status = RunToLog(dir, {}, log_file).status;
    elsewhere.CreateFile("a.txt", "another a");
  }

  // Writes `text` into the log `name`; gives its path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(logs.PathOf(name), std::ios::binary) << text;
    return logs.PathOf(name);
  }

  TempDir dir;
  TempDir logs;
  const std::string log_file = logs.PathOf("batch.log");
  TempDir elsewhere;
  int run_status = -1;
};

struct UndoRefusalCase {
  const char* name;
  std::function<std::vector<std::string>(const UndoRefusalFixture&)> args;
  int status;
  const char* err_has;
};

void PrintTo(const UndoRefusalCase& row, std::ostream* out) { *out << row.name; }

class UndoRefusalTable : public testing::TestWithParam<UndoRefusalCase> {};

TEST_P(UndoRefusalTable, RefusesWhatItCannotTrustAndRenamesNothing) {
  const UndoRefusalCase& row = GetParam();
  const UndoRefusalFixture fixture;
  ASSERT_EQ(fixture.run_status, 0);
  const std::vector<std::string> args = row.args(fixture);
  const Entries before = fixture.dir.Snapshot();
  const Entries elsewhere_before = fixture.elsewhere.Snapshot();
  const CliRun run = RunCli("/", args);
  EXPECT_EQ(run.status, row.status) << run.err;
  EXPECT_NE(run.err.find(row.err_has), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(fixture.dir.Snapshot(), before);
  EXPECT_EQ(fixture.elsewhere.Snapshot(), elsewhere_before);
}

const UndoRefusalCase kUndoRefusalCases[] = {
    {"NotALog",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{"--undo", f.Write("notes", "buy milk\n"), f.dir.path()};
     },
     2, "is not a work log of filorda-cli (line 1"},
    {"ALogCutShort",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{"--undo", f.Write("cut", "a.txt ==> DATA1.txt\n"),
                                       f.dir.path()};
     },
     2, "before the summary"},
    {"ALogThatCannotBeRead",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{"--undo", f.logs.PathOf("missing"), f.dir.path()};
     },
     2, "missing: No such file or directory"},
    {"ADirectoryForALog",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{"--undo", f.logs.path(), f.dir.path()};
     },
     2, "Is a directory"},
    {"TheLogOfAnotherDirectory",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{"--undo", f.log_file, f.elsewhere.path()};
     },
     3, "the log of another directory?"},
    {"ALogOfNothingDone",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{
           "--undo",
           f.Write("kept", "DATA1.txt ==> Nom déjà existant\n\n0 oprération(s) effectuée(s).\n"),
           f.dir.path()};
     },
     3, "reports no rename done: nothing to undo"},
    {"SettingsBesideUndo",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{"--prefix", "x", "--undo", f.log_file, f.dir.path()};
     },
     2, "do not go with it"},
    {"NoLog",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{f.dir.path(), "--undo"};
     },
     2, "needs a value"},
    {"NoDirectory",
     [](const UndoRefusalFixture& f) {
       return std::vector<std::string>{"--undo", f.log_file};
     },
     2, "DIRECTORY is required"},
};

INSTANTIATE_TEST_SUITE_P(FilordaCliUndo, UndoRefusalTable, testing::ValuesIn(kUndoRefusalCases),
                         RowName());

// "-" reads the log from standard input.
TEST(FilordaCliUndo, ReadsTheLogFromStandardInputForADash) {
  const UndoRefusalFixture fixture;
  ASSERT_EQ(fixture.run_status, 0);
  const CliRun piped = RunCli("/", {"--undo", "-", fixture.dir.path()}, "",
                              "<" + Quote(fixture.log_file) + " >/dev/null");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(fixture.dir.Snapshot(), kThree);
}

TEST(FilordaCliUndo, UndoingTwiceGivesBackTheRenumberedNames) {
  TempDir dir;
  for (const auto& [name, content] : kChains) dir.CreateFile(name, content);
  TempDir logs;
  ASSERT_EQ(RunToLog(dir, {"--zeros", "1"}, logs.PathOf("run.log")).status, 0);
  const Entries renumbered = dir.Snapshot();
  ASSERT_EQ(RunToLog(dir, {"--undo", logs.PathOf("run.log")}, logs.PathOf("undo.log")).status, 0);
  EXPECT_EQ(dir.Snapshot(), kChains);
  const CliRun again = RunCli("/", {"--undo", logs.PathOf("undo.log"), dir.path()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(dir.Snapshot(), renumbered) << again.out;
}

// A run killed at its second rename is finished by the next, whose log (NUL-ended when `records`)
// has both batches: the undo of that log puts back both.
void ExpectBothBatchesPutBack(bool records) {
  SCOPED_TRACE(records ? "NUL-ended log" : "plain log");
  TempDir dir;
  MakeMixedDirectory(dir);
  const Entries before = dir.Snapshot();
  RunCli(dir.path(), {"--only-ext", "txt", "."}, KillAt("renameat2", 2));
  ASSERT_TRUE(HasJournal(dir));
  TempDir logs;
  std::vector<std::string> options = {"--prefix", "Z"};
  if (records) options.push_back("--null");
  const CliRun finished = RunToLog(dir, options, logs.PathOf("batch.log"));
  ASSERT_EQ(finished.status, 0) << finished.err;
  const CliRun undone = RunCli("/", {"--undo", logs.PathOf("batch.log"), dir.path()});
  EXPECT_EQ(undone.status, 0) << undone.err << undone.out;
  EXPECT_EQ(dir.Snapshot(), before) << undone.out;
}

TEST(FilordaCliUndo, PutsBackBothBatchesOfARunThatFinishedOneFirst) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  for (const bool records : {false, true}) ExpectBothBatchesPutBack(records);
}

// A run stopped by Ctrl-C keeps its journal; the undo of its log (a dry run when `dry_run`)
// finishes that batch first, then puts back all of it.
void ExpectAllOfAStoppedRunPutBack(bool dry_run) {
  SCOPED_TRACE(dry_run ? "dry run" : "real run");
  TempDir dir;
  MakeMixedDirectory(dir);
  const Entries before = dir.Snapshot();
  TempDir logs;
  const std::string log_file = logs.PathOf("batch.log");
  const CliRun stopped =
      RunCli(dir.path(), {"."}, "strace -f -o /dev/null -e inject=renameat2:signal=SIGINT:when=2",
             ">" + Quote(log_file));
  ASSERT_EQ(stopped.status, 130);
  ASSERT_TRUE(HasJournal(dir));
  const Entries cut = dir.Snapshot();
  std::vector<std::string> args = {"--undo", log_file, "."};
  if (dry_run) args.push_back("--dry-run");
  const CliRun undone = RunCli(dir.path(), args);
  EXPECT_EQ(undone.status, 0) << undone.err << undone.out;
  EXPECT_TRUE(undone.out.starts_with("Lot interrompu, terminé d'abord :\n")) << undone.out;
  EXPECT_EQ(dir.Snapshot(), dry_run ? cut : before) << undone.out;
}

TEST(FilordaCliUndo, PutsBackAllOfARunStoppedBeforeItsEnd) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  for (const bool dry_run : {true, false}) ExpectAllOfAStoppedRunPutBack(dry_run);
}

// Renumbers a mixed directory, kills the undo of `log_file` there at the `when`th `call`, and
// undoes again: the directory must end as before the run.
void ExpectAnUndoKilledAtFinishedByTheNext(const std::string& log_file, const std::string& call,
                                           int when) {
  SCOPED_TRACE(call + " #" + std::to_string(when));
  TempDir dir;
  MakeMixedDirectory(dir);
  const Entries before = dir.Snapshot();
  ASSERT_EQ(RunCli(dir.path(), {"."}).status, 0);
  const CliRun killed = RunCli(dir.path(), {"--undo", log_file, "."}, KillAt(call, when));
  EXPECT_EQ(killed.status, 128 + 9) << "the kill did not happen";
  const CliRun again = RunCli(dir.path(), {"--undo", log_file, "."});
  // Killed once its journal went, the undo was done: the next finds nothing left to do.
  if (again.status == 3) {
    EXPECT_NE(again.err.find("already undone, nothing was renamed"), std::string::npos)
        << again.err;
  } else {
    EXPECT_EQ(again.status, 0) << again.err << again.out;
  }
  EXPECT_EQ(dir.Snapshot(), before) << again.out;
  EXPECT_FALSE(HasJournal(dir));
}

// An undo killed at any of its steps, then the same undo again, ends as the undo would have.
TEST(FilordaCliUndo, AnUndoKilledAtAnyStepIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir logs;
  const std::string log_file = logs.PathOf("batch.log");
  {
    TempDir reference;
    MakeMixedDirectory(reference);
    ASSERT_EQ(RunToLog(reference, {}, log_file).status, 0);
  }
  TempDir traced;
  MakeMixedDirectory(traced);
  ASSERT_EQ(RunCli(traced.path(), {"."}).status, 0);
  for (const auto& [call, count] :
       TracedCalls(traced.path(), {"--undo", log_file, "."}, kStepCalls)) {
    EXPECT_GT(count, 0) << "the traced undo made no " << call;
    for (int when = 1; when <= count; ++when) {
      ExpectAnUndoKilledAtFinishedByTheNext(log_file, call, when);
    }
  }
}

// On a camera card a change of letter case is one name: the undo puts the old spelling back.
TEST(FilordaCliOnACard, AnUndoPutsBackTheOldSpellings) {
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  const std::string dir = card.path() + "/undo";
  std::filesystem::create_directory(dir);
  const Entries files = {
      {"data1.txt", "one"}, {"Data2.TXT", "two"}, {"IMG_0001.JPG", "img"}, {"x", "x"}};
  for (const auto& [name, content] : files) std::ofstream(dir + "/" + name) << content;
  TempDir logs;
  const std::string log_file = logs.PathOf("batch.log");
  ASSERT_EQ(RunCli(dir, {"."}, "", ">" + Quote(log_file)).status, 0);
  ASSERT_NE(SnapshotOf(dir), files);
  const CliRun undone = RunCli(dir, {"--undo", log_file, "."});
  EXPECT_EQ(undone.status, 0) << undone.err << undone.out;
  EXPECT_EQ(SnapshotOf(dir), files) << undone.out;
}

}  // namespace
