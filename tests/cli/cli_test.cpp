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
#include <memory>
#include <optional>
#include <thread>

#include "filorda/version.h"
#include "tests/support/medium.h"
#include "tests/support/read_only_mount.h"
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

TEST(FilordaCli, ExitStatusTellsWhatHappened) {
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile(".DATA1.txt", "hidden, so never listed, but a name taken");
  TempDir empty;
  const struct {
    const char* label;
    std::string cwd;
    std::vector<std::string> args;
    int status;
    const char* err_has;
  } rows[] = {
      {"failed rename", dir.path(), {"--prefix", ".DATA", "."}, 1, ""},
      {"prefix leaving the directory",
       dir.path(),
       {"--prefix", "../x", "."},
       2,
       "the prefix '../x' can never be part of a file name"},
      {"prefix into a subdirectory",
       empty.path(),
       {"--prefix", "sub/x", "."},
       2,
       "the prefix 'sub/x' can never be part of a file name"},
      {"extension with a slash",
       dir.path(),
       {"--only-ext", "a/b", "."},
       2,
       "the extension 'a/b' can never be part of a file name"},
      {"extension with a slash, dry run",
       dir.path(),
       {"--dry-run", "--only-ext=/", "."},
       2,
       "the extension '/' can never be part of a file name"},
      {"zeros out of range", dir.path(), {"--zeros", "4", "."}, 2, "--zeros"},
      {"zeros not a number", dir.path(), {"--zeros", "two", "."}, 2, "--zeros"},
      {"missing value", dir.path(), {".", "--prefix"}, 2, "needs a value"},
      {"an option as a value", dir.path(), {"--prefix", "--dry-run", "."}, 2, "needs a value"},
      {"unknown option", dir.path(), {"--frobnicate", "."}, 2, "unknown option"},
      {"no directory", dir.path(), {}, 2, "DIRECTORY is required"},
      {"no directory, options only", dir.path(), {"--dry-run"}, 2, "DIRECTORY is required"},
      {"two directories", dir.path(), {".", "."}, 2, "one too many"},
      {"unreadable directory", dir.path(), {"missing"}, 2, "missing : Fichier introuvable"},
      {"a file for a directory", dir.path(), {"a.txt"}, 2, "a.txt is not a directory"},
      {"prefix longer than any name",
       dir.path(),
       {"--prefix", std::string(300, 'p'), "."},
       2,
       "305 bytes long, and a name here holds 255 at most"},
      {"extension longer than any name: no name bears it",
       dir.path(),
       {"--only-ext", std::string(255, 'e'), "."},
       3,
       "Désolé, il n'y a pas de fichiers"},
      {"empty list", empty.path(), {"."}, 3, "Désolé, il n'y a pas de fichiers"},
      {"nothing matches",
       dir.path(),
       {"--only-ext", "gif", "."},
       3,
       "Désolé, il n'y a pas de fichiers"},
      {"help", dir.path(), {"--help"}, 0, ""},
      {"version", dir.path(), {"--version"}, 0, ""},
  };
  for (const auto& row : rows) {
    const auto before = dir.Snapshot();
    const CliRun run = RunCli(row.cwd, row.args);
    EXPECT_EQ(run.status, row.status) << row.label << ": " << run.err;
    EXPECT_NE(run.err.find(row.err_has), std::string::npos) << row.label << ": " << run.err;
    EXPECT_EQ(dir.Snapshot(), before) << row.label;
  }
  EXPECT_NE(RunCli(dir.path(), {"--help"}).out.find("Usage: filorda-cli"), std::string::npos);
  EXPECT_EQ(RunCli(dir.path(), {"--version"}).out, "filorda-cli " FILORDA_VERSION "\n");
}

// The extension is text that ends a name, never a pattern or a list of them.
TEST(FilordaCli, TheExtensionIsALiteralEndingOfTheName) {
  const struct {
    const char* label;
    const char* extension;
    int status;
    std::string out;
  } rows[] = {
      {"a star", "*", 0, "x.* ==> DATA1.*\n\n1 oprération(s) effectuée(s).\n"},
      {"a question mark", "j?g", 0, "y.J?G ==> DATA1.j?g\n\n1 oprération(s) effectuée(s).\n"},
      {"a separator and a star", "txt;*", 3, ""},
      {"letter case", "TXT", 0, "notes.txt ==> DATA1.TXT\n\n1 oprération(s) effectuée(s).\n"},
  };
  for (const auto& row : rows) {
    TempDir dir;
    for (const char* name : {"notes.txt", "a.jpg", "b.jog", "README", "x.*", "y.J?G"}) {
      dir.CreateFile(name, name);
    }
    const auto before = dir.Snapshot();
    const CliRun dry =
        RunCli(dir.path(), {"--dry-run", "--only-ext=" + std::string(row.extension), "."});
    EXPECT_EQ(dry.status, row.status) << row.label << ": " << dry.err;
    EXPECT_EQ(dry.out, row.out) << row.label;
    EXPECT_EQ(dir.Snapshot(), before) << row.label;
    const CliRun real = RunCli(dir.path(), {"--only-ext=" + std::string(row.extension), "."});
    EXPECT_EQ(real.status, row.status) << row.label << ": " << real.err;
    EXPECT_EQ(real.out, row.out) << row.label;
    EXPECT_EQ(dir.Contents().size(), before.size()) << row.label;
    for (const char* untouched : {"a.jpg", "b.jog", "README"}) {
      EXPECT_TRUE(dir.Snapshot().contains(untouched)) << row.label << ": " << untouched;
    }
  }
}

// The plan is known before the first rename: a batch one of whose new names the directory cannot
// hold moves nothing, in a dry run as in a real one.
TEST(FilordaCli, ABatchWhoseLongestNewNameDoesNotFitMovesNothing) {
  std::string accents;
  for (int i = 0; i < 125; ++i) accents += "\xC3\xA9";
  const struct {
    const char* label;
    std::string prefix;
    std::vector<std::string> files;
    std::string refused;
  } rows[] = {
      {"a 250-byte prefix, ten files", std::string(250, 'p'), {}, std::string(250, 'p') + "10.txt"},
      {"125 accented letters, ten files", accents, {}, accents + "10.txt"},
      {"a file's own long extension",
       "DATA",
       {"a.txt", "b." + std::string(250, 'x')},
       "DATA2." + std::string(250, 'x')},
  };
  for (const auto& row : rows) {
    TempDir dir;
    std::vector<std::string> files = row.files;
    for (int i = 1; row.files.empty() && i <= 10; ++i) {
      files.push_back("f" + std::to_string(i) + ".txt");
    }
    for (const std::string& name : files) dir.CreateFile(name, name);
    const auto before = dir.Snapshot();
    for (const bool dry_run : {true, false}) {
      std::vector<std::string> args = {"--prefix=" + row.prefix, "."};
      if (dry_run) args.insert(args.begin(), "--dry-run");
      const CliRun run = RunCli(dir.path(), args);
      EXPECT_EQ(run.status, 2) << row.label;
      EXPECT_EQ(run.out, "") << row.label;
      EXPECT_NE(run.err.find("the new name " + row.refused + " would be " +
                             std::to_string(row.refused.size()) +
                             " bytes long, and a name here holds 255 at most"),
                std::string::npos)
          << row.label << ": " << run.err;
      EXPECT_EQ(dir.Snapshot(), before) << row.label;
      EXPECT_FALSE(HasJournal(dir)) << row.label;
    }
  }
}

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

TEST(FilordaCli, ALogThatCannotBeWrittenIsNeverSuccess) {
  const struct {
    const char* label;
    std::string output;
  } rows[] = {
      {"a full disk", ">/dev/full"},
      {"a closed standard output", ">&-"},
  };
  for (const auto& row : rows) {
    TempDir dir;
    dir.CreateFile("a.txt", "a");
    const CliRun run = RunCli(dir.path(), {"."}, "", row.output);
    EXPECT_EQ(run.status, 4) << row.label;
    EXPECT_NE(run.err.find("the work log could not be written"), std::string::npos)
        << row.label << ": " << run.err;
    EXPECT_EQ(dir.Snapshot(), (Entries{{"DATA1.txt", "a"}})) << row.label << ": the batch ended";
  }
}

TEST(FilordaCli, NamesThatATerminalWouldObeyAreWrittenEscaped) {
  const struct {
    const char* label;
    std::string name;
    std::string written;
  } rows[] = {
      {"escape sequence", "a\x1b]0;PWNED\x07.txt", "$'a\\033]0;PWNED\\007.txt'"},
      {"newline and a forged line", "b\nfake ==> line.txt", "$'b\\nfake ==> line.txt'"},
      {"carriage return", "c\r.txt", "$'c\\r.txt'"},
      {"tab", "d\t.txt", "$'d\\t.txt'"},
      {"DEL", "e\x7f.txt", "$'e\\177.txt'"},
      {"C1 as UTF-8",
       "f\xc2\x9b"
       "2J.txt",
       "$'f\\302\\2332J.txt'"},
      {"C1 as a raw byte", "g\x9b.txt", "$'g\\233.txt'"},
      {"a quote and a backslash beside a control", "h'\\\x01.txt", "$'h\\'\\\\\\001.txt'"},
      {"printable but not UTF-8", "i\xe9t\xe9.txt", "i\xe9t\xe9.txt"},
      {"printable UTF-8", "j\xc3\xa9t\xc3\xa9.txt", "j\xc3\xa9t\xc3\xa9.txt"},
      {"looks like the escaped form", "k$'x'.txt", "k$'x'.txt"},
      {"starts like the escaped form", "$'l.txt", "$'$\\'l.txt'"},
      {"plain", "m.txt", "m.txt"},
  };
  TempDir dir;
  for (const auto& row : rows) dir.CreateFile(row.name, row.label);
  for (const bool dry_run : {true, false}) {
    const CliRun run = RunCli(dir.path(), dry_run ? std::vector<std::string>{"--dry-run", "."}
                                                  : std::vector<std::string>{"."});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < run.out.size();) {
      const std::size_t end = run.out.find('\n', start);
      lines.push_back(run.out.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_EQ(lines.size(), std::size(rows) + 2) << "one line per file, then the summary";
    for (const auto& row : rows) {
      const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.starts_with(row.written + " ==> DATA");
      });
      EXPECT_NE(line, lines.end()) << row.label << (dry_run ? " (dry run)" : "");
    }
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
  }
  // The renames themselves keep every content under a new name.
  std::vector<std::string> contents = dir.Contents();
  std::vector<std::string> labels;
  for (const auto& row : rows) labels.push_back(row.label);
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(contents, labels);
}

// Splits --null output into its NUL-ended fields.
std::vector<std::string> Fields(const std::string& out) {
  std::vector<std::string> fields;
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = out.find('\0', start);
    fields.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

TEST(FilordaCli, NullRecordsCarryTheNamesBytesUntouched) {
  TempDir dir;
  const std::string odd = "a\nb\x1b[2J\xff.txt";
  dir.CreateFile(odd, "odd");
  dir.CreateFile("DATA1.txt", "one");
  dir.CreateFile("DATA9.txt", "nine");
  const CliRun dry = RunCli(dir.path(), {"--null", "--dry-run", "--only-ext", "txt", "."});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(Fields(dry.out),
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
  EXPECT_EQ(Fields(run.out), (std::vector<std::string>{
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

TEST(FilordaCli, ASecondRunWithTheSameSettingsChangesNothing) {
  const struct {
    const char* label;
    std::vector<std::string> options;
    int files;
  } rows[] = {
      {"defaults", {}, 20},
      {"three zeros past 9999", {"--zeros", "3"}, 12000},
      {"empty prefix", {"--prefix="}, 25},
      {"one extension", {"--only-ext", "txt", "--zeros", "1"}, 120},
      {"prefix ending in a digit", {"--prefix", "v2-"}, 30},
  };
  for (const auto& row : rows) {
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
    ASSERT_EQ(first.status, 0) << row.label << ": " << first.err;
    const Entries numbered = dir.Snapshot();
    const CliRun second = RunCli(dir.path(), args);
    EXPECT_EQ(second.status, 0) << row.label;
    EXPECT_NE(second.out.find("\n0 oprération(s) effectuée(s).\n"), std::string::npos) << row.label;
    EXPECT_EQ(dir.Snapshot(), numbered) << row.label;
  }
}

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
void MakeMixedDirectory(TempDir& dir) {
  for (const char* name : {"a.txt", "b.gif", "c.jpg", "DATA1.txt", "DATA2.txt"}) {
    dir.CreateFile(name, name);
  }
}

TEST(FilordaCli, ARunKilledAtAnyStepIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir reference;
  MakeMixedDirectory(reference);
  ASSERT_EQ(RunCli(reference.path(), {"."}).status, 0);
  const Entries expected = reference.Snapshot();
  // Each step where a kill leaves something else behind: the journal's writing, every rename,
  // the journal's going.
  const struct {
    const char* call;
    int count;
  } steps[] = {{"write", 1}, {"fsync", 4}, {"renameat2", 5}, {"unlinkat", 1}};
  for (const auto& step : steps) {
    for (int when = 1; when <= step.count; ++when) {
      const std::string label = std::string(step.call) + " #" + std::to_string(when);
      TempDir dir;
      MakeMixedDirectory(dir);
      const CliRun killed = RunCli(dir.path(), {"."},
                                   "strace -f -o /dev/null -e inject=" + std::string(step.call) +
                                       ":signal=SIGKILL:when=" + std::to_string(when));
      EXPECT_EQ(killed.status, 128 + 9) << label << ": the kill did not happen";
      const CliRun again = RunCli(dir.path(), {"."});
      EXPECT_EQ(again.status, 0) << label << ": " << again.err;
      EXPECT_EQ(dir.Snapshot(), expected) << label << "\n" << again.out;
    }
  }
}

TEST(FilordaCli, CtrlCEndsTheCurrentStepAndTheNextRunFinishes) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir reference;
  MakeMixedDirectory(reference);
  RunCli(reference.path(), {"."});
  for (const char* signal : {"SIGINT", "SIGTERM", "SIGHUP"}) {
    TempDir dir;
    MakeMixedDirectory(dir);
    const CliRun stopped = RunCli(
        dir.path(), {"."},
        "strace -f -o /dev/null -e inject=renameat2:signal=" + std::string(signal) + ":when=2");
    EXPECT_EQ(stopped.status, 130) << signal;
    EXPECT_NE(stopped.out.find("Interrompu : la prochaine exécution"), std::string::npos)
        << stopped.out;
    EXPECT_NE(stopped.out.find("b.gif ==> DATA2.gif\nc.jpg ==> DATA3.jpg\n"), std::string::npos)
        << "the log so far: " << stopped.out;
    EXPECT_TRUE(HasJournal(dir)) << signal;
    const CliRun again = RunCli(dir.path(), {"."});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.starts_with("Lot interrompu, terminé d'abord :\n")) << again.out;
    EXPECT_EQ(dir.Snapshot(), reference.Snapshot()) << signal;
  }
}

TEST(FilordaCli, ADryRunReportsAnUnfinishedBatchAndChangesNothing) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  MakeMixedDirectory(dir);
  RunCli(dir.path(), {"."}, "strace -f -o /dev/null -e inject=renameat2:signal=SIGKILL:when=3");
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
  RunCli(dir.path(), {"."}, "strace -f -o /dev/null -e inject=renameat2:signal=SIGKILL:when=2");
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

TEST(FilordaCli, AJournalThisProgramCouldNotHaveLeftIsRefusedAndTouchesNothing) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  using namespace std::string_literals;
  const KilledRun left = KillAtSecondRename();
  ASSERT_FALSE(left.journal.empty());
  const std::string header = "FILORDA-JOURNAL 1\n";
  const std::string other = OtherUser();
  const struct {
    const char* label;
    std::function<void(const TempDir&)> plant;
    std::string reason;
  } rows[] = {
      {"a pipe", [](const TempDir& d) { mkfifo(d.PathOf(kJournal).c_str(), 0600); },
       "pas un fichier ordinaire"},
      {"a link to a journal",
       [&](const TempDir& d) {
         WriteFile(d.PathOf("../" + std::filesystem::path(d.path()).filename().string() + ".j"),
                   left.journal);
         std::filesystem::create_symlink(d.path() + ".j", d.PathOf(kJournal));
       },
       "pas un fichier ordinaire"},
      {"a directory",
       [](const TempDir& d) { std::filesystem::create_directory(d.PathOf(kJournal)); },
       "pas un fichier ordinaire"},
      {"a device",
       [](const TempDir& d) { std::filesystem::create_symlink("/dev/zero", d.PathOf(kJournal)); },
       "pas un fichier ordinaire"},
      {"another user's journal",
       [&](const TempDir& d) {
         WriteFile(d.PathOf(kJournal), left.journal);
         ASSERT_EQ(chown(d.PathOf(kJournal).c_str(), 65534, 65534), 0);
       },
       "n'appartient pas à root mais à nobody"},
      {"huge and sparse",
       [&](const TempDir& d) {
         WriteFile(d.PathOf(kJournal), header);
         std::filesystem::resize_file(d.PathOf(kJournal), 600u << 20);
       },
       "endommagé : plus grand que ne peut l'être un plan de ce répertoire"},
      {"not a journal", [](const TempDir& d) { WriteFile(d.PathOf(kJournal), "#!/bin/sh\n"); },
       "endommagé : ce n'est pas un journal de Filorda"},
      {"a ring without its temporary name",
       [&](const TempDir& d) {
         WriteFile(d.PathOf(kJournal),
                   header + "C0\0\nFDATA1.txt\0DATA2.txt\0\nFDATA2.txt\0DATA1.txt\0\nE\n"s);
       },
       "endommagé : un cycle sans son nom temporaire"},
      {"two files wanting one name",
       [&](const TempDir& d) {
         WriteFile(d.PathOf(kJournal), header + "C0\0\nFa.txt\0x\0\nFb.gif\0x\0\nE\n"s);
       },
       "endommagé : deux fichiers pour un même nom"},
      {"a placeholder the plan does not make",
       [&](const TempDir& d) {
         WriteFile(d.PathOf(kJournal), header + "C0\0\nFa.txt\0.gone\0\nE\nNa.txt\0c.jpg\0\n"s);
       },
       "endommagé : un renommage qui n'est pas du plan"},
  };
  for (const auto& row : rows) {
    for (const bool dry_run : {false, true}) {
      const std::string label = std::string(row.label) + (dry_run ? ", dry run" : "");
      TempDir dir;
      for (const auto& [name, content] : left.files) dir.CreateFile(name, content);
      row.plant(dir);
      struct stat planted {};
      ASSERT_EQ(lstat(dir.PathOf(kJournal).c_str(), &planted), 0) << label;
      const CliRun run = RunCli(
          dir.path(),
          dry_run ? std::vector<std::string>{"--dry-run", "."} : std::vector<std::string>{"."},
          "timeout 20");
      EXPECT_EQ(run.status, 5) << label << ": " << run.err;
      EXPECT_NE(run.err.find("/.filorda-journal : journal refusé, " + row.reason),
                std::string::npos)
          << label << ": " << run.err;
      EXPECT_NE(run.err.find("move it out of the directory"), std::string::npos) << label;
      EXPECT_EQ(run.out, "") << label;
      EXPECT_EQ(BesideTheJournal(dir.path()), left.files) << label << ": nothing renamed";
      struct stat after {};
      ASSERT_EQ(lstat(dir.PathOf(kJournal).c_str(), &after), 0) << label << ": the journal stays";
      EXPECT_EQ(after.st_ino, planted.st_ino) << label;
      EXPECT_EQ(after.st_size, planted.st_size) << label;
    }
  }
  // In a directory that everyone may write in, another user leaves a journal for root's files.
  if (other.empty()) GTEST_SKIP() << "no second user could be made";
  TempDir shared;
  std::filesystem::permissions(shared.path(),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  shared.CreateFile("report.txt", "root's report");
  shared.CreateFile("KEEP", "");
  WriteFile(shared.PathOf("attack"),
            header + "C0\0\nFreport.txt\0.gone\0\nE\nNreport.txt\0KEEP\0\n"s);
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

TEST(FilordaCli, AStepThatFailsKeepsThePlanUntilARunGetsPastIt) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir reference;
  MakeMixedDirectory(reference);
  ASSERT_EQ(RunCli(reference.path(), {"."}).status, 0);
  const struct {
    const char* error;
    const char* reason;
  } errors[] = {
      {"EIO", "Erreur E/S 5"}, {"ENOSPC", "Disque plein"}, {"EPERM", "Accès au fichier refusé"}};
  for (const auto& error : errors) {
    for (int when = 1; when <= 5; ++when) {
      const std::string label = std::string(error.error) + " at rename " + std::to_string(when);
      TempDir dir;
      MakeMixedDirectory(dir);
      const std::string inject = "strace -f -o /dev/null -e inject=renameat2:error=";
      const CliRun failed =
          RunCli(dir.path(), {"."}, inject + error.error + ":when=" + std::to_string(when));
      EXPECT_EQ(failed.status, 1) << label;
      EXPECT_NE(failed.out.find(std::string(" : échec (") + error.reason + ")"), std::string::npos)
          << label << ": " << failed.out;
      EXPECT_TRUE(failed.out.ends_with(kPlanKept)) << label << ": " << failed.out;
      EXPECT_TRUE(HasJournal(dir)) << label;
      // Still failing: said again, and the plan stays; the batch asked for is not begun.
      const CliRun again = RunCli(dir.path(), {"--prefix", "IMG", "."}, inject + error.error);
      EXPECT_EQ(again.status, 1) << label;
      EXPECT_TRUE(again.out.starts_with("Lot interrompu, terminé d'abord :\n")) << again.out;
      EXPECT_TRUE(again.out.ends_with(kPlanKept)) << label << ": " << again.out;
      EXPECT_NE(again.err.find("still fails"), std::string::npos) << label << ": " << again.err;
      EXPECT_EQ(again.out.find("IMG"), std::string::npos) << label;
      // Once the cause is gone, the plan is finished first, exactly as one run would have.
      const CliRun past = RunCli(dir.path(), {"."});
      EXPECT_EQ(past.status, 0) << label << ": " << past.err;
      EXPECT_TRUE(past.out.starts_with("Lot interrompu, terminé d'abord :\n")) << past.out;
      EXPECT_EQ(dir.Snapshot(), reference.Snapshot()) << label << "\n" << past.out;
    }
  }
  // Where renames go over a placeholder, the note before each is synced first: a note that
  // cannot be written fails its rename, and the plan stays.
  for (int when = 1; when <= 5; ++when) {
    const std::string label = "note " + std::to_string(when) + " not written";
    TempDir dir;
    MakeMixedDirectory(dir);
    const CliRun failed = RunCli(
        dir.path(), {"."},
        "strace -f -o /dev/null -e inject=renameat2:error=EINVAL -e inject=linkat:error=EPERM "
        "-e inject=fdatasync:error=EIO:when=" +
            std::to_string(when));
    EXPECT_EQ(failed.status, 1) << label;
    EXPECT_TRUE(failed.out.ends_with(kPlanKept)) << label << ": " << failed.out;
    const CliRun past = RunCli(dir.path(), {"."});
    EXPECT_EQ(past.status, 0) << label << ": " << past.err;
    EXPECT_EQ(dir.Snapshot(), reference.Snapshot()) << label << "\n" << past.out;
  }
  // A name taken by a file outside the plan: no later run gets past it by itself, so no plan.
  TempDir dir;
  MakeMixedDirectory(dir);
  const CliRun taken =
      RunCli(dir.path(), {"."}, "strace -f -o /dev/null -e inject=renameat2:error=EEXIST:when=1");
  EXPECT_EQ(taken.status, 1);
  EXPECT_FALSE(HasJournal(dir));
  EXPECT_FALSE(RunCli(dir.path(), {"."}).out.starts_with("Lot interrompu"));
}

TEST(FilordaCli, AJournalThatCannotBeRemovedIsReportedAndNeverReplayed) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  const struct {
    const char* label;
    const char* fault;
  } rows[] = {
      {"its removal fails", "unlinkat:error=EIO:when=1"},
      // Before it goes, the renames are made durable: the directory's sync fails.
      {"the renames cannot be made durable", "fsync:error=EIO:when=3"},
  };
  for (const auto& row : rows) {
    TempDir dir;
    MakeMixedDirectory(dir);
    const CliRun run =
        RunCli(dir.path(), {"."}, std::string("strace -f -o /dev/null -e inject=") + row.fault);
    EXPECT_EQ(run.status, 7) << row.label << ": " << run.err;
    EXPECT_NE(run.err.find("/.filorda-journal could not be removed (Erreur E/S 5)"),
              std::string::npos)
        << row.label << ": " << run.err;
    EXPECT_TRUE(run.out.ends_with("\n5 oprération(s) effectuée(s).\n")) << run.out;
    EXPECT_TRUE(HasJournal(dir)) << row.label;
    // The user takes a file away and renumbers anew: the old plan moves nothing.
    dir.Remove("DATA3.jpg");
    const CliRun next = RunCli(dir.path(), {"--prefix", "IMG", "."});
    EXPECT_EQ(next.status, 0) << row.label << ": " << next.err;
    EXPECT_FALSE(next.out.starts_with("Lot interrompu")) << row.label << ": " << next.out;
    EXPECT_EQ(dir.Snapshot(), (Entries{{"IMG1.txt", "a.txt"},
                                       {"IMG2.gif", "b.gif"},
                                       {"IMG3.txt", "DATA1.txt"},
                                       {"IMG4.txt", "DATA2.txt"}}))
        << row.label;
  }
}

TEST(FilordaCli, WithoutTheSystemsNoReplaceRenameNothingIsReplacedOrLeftTwice) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  const struct {
    const char* label;
    std::string faults;
    const char* line;
    bool plan_kept;  // an input/output error may pass: the next run finishes the batch
  } rows[] = {
      {"hard links instead", "-e inject=renameat2:error=EINVAL", "a.txt ==> DATA1.txt\n", false},
      {"a placeholder instead", "-e inject=renameat2:error=EINVAL -e inject=linkat:error=EPERM",
       "a.txt ==> DATA1.txt\n", false},
      // The first unlink takes away the journal's second name, which tells whether the links
      // can be told for what they are; the second is the first rename's.
      {"the old name cannot go",
       "-e inject=renameat2:error=EINVAL -e inject=unlinkat:error=EIO:when=2",
       "a.txt ==> DATA1.txt : échec (Erreur E/S 5)\n", true},
  };
  for (const auto& row : rows) {
    TempDir dir;
    dir.CreateFile("a.txt", "a");
    dir.CreateFile("b.txt", "b");
    dir.CreateFile("DATA2.txt", "held by a listed file that moves on");
    const CliRun run = RunCli(dir.path(), {"."}, "strace -f -o /dev/null " + row.faults);
    EXPECT_TRUE(run.out.starts_with(row.line)) << row.label << ": " << run.out;
    EXPECT_EQ(HasJournal(dir), row.plan_kept) << row.label;
    if (row.plan_kept) dir.Remove(".filorda-journal");
    EXPECT_EQ(dir.Contents().size(), 3u) << row.label << ": every file once, none twice";
  }
}

// The same renumbering on a camera card ends as on ext4: same log, same names, same contents.
TEST(FilordaCliOnACard, RenumbersAsOnADiskThatTellsLetterCaseApart) {
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  const struct {
    const char* label;
    std::vector<std::string> names;
    std::vector<std::string> options;
  } rows[] = {
      {"camera files, prefix in the other case", {}, {"--prefix", "img_", "--zeros", "3"}},
      {"letter case only", {"data1.txt", "data2.txt", "x"}, {}},
      {"names the card refuses", {"a.txt", "b.txt"}, {"--prefix", "x:y"}},
      {"a prefix with a question mark", {"a.txt"}, {"--prefix", "x?"}},
  };
  std::vector<std::string> camera;
  for (int i = 0; i < 300; ++i) {
    std::string number = std::to_string(i);
    camera.push_back("IMG_" + std::string(4 - number.size(), '0') + number + ".JPG");
  }
  int row_number = 0;
  for (const auto& row : rows) {
    const std::vector<std::string>& names = row.names.empty() ? camera : row.names;
    TempDir disk;
    const std::string on_card = card.path() + "/" + std::to_string(row_number++);
    std::filesystem::create_directory(on_card);
    for (const auto& name : names) {
      disk.CreateFile(name, name);
      std::ofstream(on_card + "/" + name) << name;
    }
    std::vector<std::string> args = row.options;
    args.push_back(".");
    const CliRun on_disk = RunCli(disk.path(), args);
    const CliRun card_run = RunCli(on_card, args);
    const bool refused = std::string(row.label).starts_with("names the card refuses") ||
                         std::string(row.label).starts_with("a prefix with");
    if (refused) {
      EXPECT_NE(card_run.out.find(" : échec (Nom de fichier incorrect)"), std::string::npos)
          << row.label << ": " << card_run.out;
      EXPECT_EQ(card_run.status, 1) << row.label;
    } else {
      EXPECT_EQ(card_run.out, on_disk.out) << row.label;
      EXPECT_EQ(card_run.status, on_disk.status) << row.label;
    }
    if (!refused) {
      EXPECT_EQ(SnapshotOf(on_card), disk.Snapshot()) << row.label;
    }
    const CliRun again = RunCli(on_card, args);
    EXPECT_NE(again.out.find("\n0 oprération(s) effectuée(s).\n"), std::string::npos)
        << row.label << ": a second run renames nothing";
  }
}

TEST(FilordaCliOnACard, AKilledRunIsFinishedOnTheCardToo) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  // On the card a change of letter case goes through a temporary name, and the renames go
  // through a placeholder: renameat then does the work.
  const std::vector<std::string> names = {"data1.txt", "data2.txt", "p.jpg"};
  for (int when = 1; when <= 5; ++when) {
    const std::string dir = card.path() + "/run" + std::to_string(when);
    std::filesystem::create_directory(dir);
    for (const auto& name : names) std::ofstream(dir + "/" + name) << name;
    const CliRun killed = RunCli(
        dir, {"."},
        "strace -f -o /dev/null -e inject=renameat:signal=SIGKILL:when=" + std::to_string(when));
    EXPECT_EQ(killed.status, 128 + 9) << "renameat #" << when;
    const CliRun again = RunCli(dir, {"."});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(
        SnapshotOf(dir),
        (Entries{{"DATA1.txt", "data1.txt"}, {"DATA2.txt", "data2.txt"}, {"DATA3.jpg", "p.jpg"}}))
        << "renameat #" << when << "\n"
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

using Kind = Medium::Kind;

// The media on which the usual renumberings must end exactly as on tmpfs.
const Kind kMedia[] = {Kind::Exfat, Kind::Ntfs, Kind::NtfsLow, Kind::Fat, Kind::Sshfs};

// FAT through fusefat holds no name beyond ASCII.
bool Holds(Kind kind, const std::vector<std::string>& names) {
  if (kind != Kind::Fat) return true;
  return std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c > 0 && c < 0x7f; });
  });
}

// Makes `names` in a new directory `name` of `parent`, each file its name as content.
std::string MakeDirectory(const std::string& parent, const std::string& name,
                          const std::vector<std::string>& names) {
  const std::string dir = parent + "/" + name;
  std::filesystem::create_directory(dir);
  for (const auto& file : names) std::ofstream(dir + "/" + file) << file;
  return dir;
}

const std::vector<std::string> kMixed = {"a.txt",     "b.gif",     "c.jpg",
                                         "DATA1.txt", "DATA2.txt", "data6.jpg"};

TEST(FilordaCliOnEveryMedium, RenumbersAsOnTmpfsAndTheDryRunSaysSo) {
  std::vector<std::string> camera;
  for (int i = 0; i < 120; ++i) {
    std::string number = std::to_string(i);
    camera.push_back("IMG_" + std::string(4 - number.size(), '0') + number + ".JPG");
  }
  const struct {
    const char* label;
    std::vector<std::string> names;
    std::vector<std::string> options;
  } rows[] = {
      {"camera files, prefix in the other case", camera, {"--prefix", "img_", "--zeros", "3"}},
      {"older numbers moved out of the way, a change of letter case", kMixed, {}},
      {"letter case only", {"data1.txt", "data2.txt", "x"}, {}},
      {"names of letters beyond ASCII only", {"фото1", "фото2", "фото3"}, {"--prefix", "Фото"}},
      {"an accented letter beside a digit", {"0", "é1"}, {"--prefix", "É"}},
  };
  for (const Kind kind : kMedia) {
    Medium medium(kind);
    if (!medium.mounted()) {
      std::cout << Medium::Name(kind) << " skipped: " << medium.why() << "\n";
      continue;
    }
    int row_number = 0;
    for (const auto& row : rows) {
      const std::string label = std::string(Medium::Name(kind)) + ", " + row.label;
      if (!Holds(kind, row.names) || !Holds(kind, row.options)) continue;
      TempDir disk;
      for (const auto& name : row.names) disk.CreateFile(name, name);
      const std::string on_medium =
          MakeDirectory(medium.path(), std::to_string(row_number++), row.names);
      std::vector<std::string> args = row.options;
      args.push_back(".");
      std::vector<std::string> dry_args = args;
      dry_args.insert(dry_args.begin(), "--dry-run");
      const CliRun on_disk = RunCli(disk.path(), args);
      const CliRun dry = RunCli(on_medium, dry_args);
      const CliRun real = RunCli(on_medium, args);
      EXPECT_EQ(real.out, on_disk.out) << label << "\n" << real.err;
      EXPECT_EQ(real.status, on_disk.status) << label;
      EXPECT_EQ(dry.out, real.out) << label << ": the dry run foretells the run";
      EXPECT_EQ(SnapshotOf(on_medium), disk.Snapshot()) << label;
      const CliRun again = RunCli(on_medium, args);
      EXPECT_NE(again.out.find("\n0 oprération(s) effectuée(s).\n"), std::string::npos)
          << label << ": a second run renames nothing\n"
          << again.out;
    }
  }
}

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

// Kills a run of kMixed in a fresh directory that `make` gives, at every `call` in turn (with
// `faults` besides), until the call no longer comes; after each, a run must end as one on tmpfs.
void ExpectEveryKillFinished(const std::string& label, const std::function<std::string()>& make,
                             const std::vector<std::string>& calls, const std::string& faults) {
  TempDir reference;
  for (const auto& name : kMixed) reference.CreateFile(name, name);
  ASSERT_EQ(RunCli(reference.path(), {"."}).status, 0);
  for (const std::string& call : calls) {
    for (int when = 1;; ++when) {
      const std::string step = label + ", " + call + " #" + std::to_string(when);
      const std::string dir = make();
      const CliRun killed = RunCli(dir, {"."},
                                   "strace -f -o /dev/null" + faults + " -e inject=" + call +
                                       ":signal=SIGKILL:when=" + std::to_string(when));
      if (killed.status != 128 + 9) {
        EXPECT_EQ(killed.status, 0) << step << ": " << killed.err;
        EXPECT_GT(when, 1) << step << ": the call never came";
        break;
      }
      const CliRun again = RunCli(dir, {"."});
      EXPECT_EQ(again.status, 0) << step << ": " << again.err << again.out;
      EXPECT_EQ(SnapshotOf(dir), reference.Snapshot()) << step << "\n" << again.out;
      ASSERT_LT(when, 60) << step;
    }
  }
}

// Where the system's rename cannot refuse to replace, a kill between a link and its unlink, or
// between a placeholder and the rename over it, is finished by the next run as one run.
TEST(FilordaCli, ARunKilledInTheMiddleOfARenameInSeveralStepsIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  const struct {
    const char* label;
    std::string faults;
    std::vector<std::string> calls;
  } rows[] = {
      {"hard links", " -e inject=renameat2:error=EINVAL", {"linkat", "unlinkat"}},
      {"placeholders",
       " -e inject=renameat2:error=EINVAL -e inject=linkat:error=EPERM",
       {"renameat", "fdatasync"}},
  };
  for (const auto& row : rows) {
    std::vector<std::unique_ptr<TempDir>> dirs;
    const auto make = [&] {
      dirs.push_back(std::make_unique<TempDir>());
      for (const auto& name : kMixed) dirs.back()->CreateFile(name, name);
      return dirs.back()->path();
    };
    ExpectEveryKillFinished(row.label, make, row.calls, row.faults);
  }
}

// On every medium, a run killed at every such call, then a run, ends as one run on tmpfs; on FAT
// the second run finishes the first although the medium cannot add to the journal it reopened.
TEST(FilordaCliOnEveryMedium, ARunKilledAtAnyStepOfARenameIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  for (const Kind kind : kMedia) {
    Medium medium(kind);
    if (!medium.mounted()) {
      std::cout << Medium::Name(kind) << " skipped: " << medium.why() << "\n";
      continue;
    }
    int run_number = 0;
    const auto make = [&] {
      return MakeDirectory(medium.path(), std::to_string(run_number++), kMixed);
    };
    ExpectEveryKillFinished(Medium::Name(kind), make, StepsOfARename(kind), "");
  }
}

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

// Where renames go over a placeholder, another program that opens its name without O_EXCL (as
// most programs save a file) and writes in it keeps what it wrote: its file keeps the name, ours
// its old one, and the line says the name was taken.
TEST(FilordaCliOnEveryMedium, AProgramThatWritesInAPlaceholderKeepsWhatItWrote) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  const struct {
    const char* label;
    std::optional<Kind> kind;  // none: tmpfs, told to refuse the other ways
    std::string faults;
  } rows[] = {
      {"tmpfs without a rename that refuses to replace, nor links", std::nullopt,
       " -e inject=renameat2:error=EINVAL -e inject=linkat:error=EPERM"},
      {"exFAT", Kind::Exfat, ""},
  };
  for (const auto& row : rows) {
    std::optional<Medium> medium;
    TempDir tmpfs;
    if (row.kind) {
      medium.emplace(*row.kind);
      if (!medium->mounted()) {
        std::cout << row.label << " skipped: " << medium->why() << "\n";
        continue;
      }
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
    const CliRun run =
        RunCli(dir, {"--prefix", ".x", "."},
               "strace -f -o /dev/null -e inject=renameat:delay_enter=50000:delay_exit=50000" +
                   row.faults);
    pclose(writing);
    std::map<std::string, int> contents;
    for (const auto& [name, content] : SnapshotOf(dir)) ++contents[content];
    for (int i = 0; i < kFiles; ++i) {
      EXPECT_EQ(contents["ours " + std::to_string(i)], 1)
          << row.label << ": file " << i << " is lost or twice\n"
          << run.out;
    }
    std::ifstream wrote_names(wrote);
    int writes = 0;
    for (std::string name; std::getline(wrote_names, name); ++writes) {
      std::ifstream in(dir + "/" + name);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs\n")
          << row.label << ": " << name << ", written by the other program, lost it\n"
          << run.out;
    }
    EXPECT_GT(writes, 0) << row.label << ": the other program never wrote in a placeholder";
    int failed = 0;
    for (std::size_t at = run.out.find(" : échec (Nom déjà existant)"); at != std::string::npos;
         at = run.out.find(" : échec (Nom déjà existant)", at + 1)) {
      ++failed;
    }
    EXPECT_EQ(failed, writes) << row.label << ": one line fails for each name taken\n" << run.out;
    EXPECT_EQ(contents["theirs\n"], writes) << row.label;
  }
}

// fusefat answers a name FAT cannot hold as refused access; the line says what the card says.
TEST(FilordaCliOnEveryMedium, ANameFatCannotHoldIsToldAsSuch) {
  Medium fat(Kind::Fat);
  if (!fat.mounted()) GTEST_SKIP() << "no FAT card: " << fat.why();
  int row_number = 0;
  for (const char* prefix : {"x:y", "y?", "\xC3\xA9"}) {
    const std::string dir = MakeDirectory(fat.path(), std::to_string(row_number++), {"a.txt"});
    const CliRun run = RunCli(dir, {"--prefix", prefix, "."});
    EXPECT_EQ(run.out, "a.txt ==> " + std::string(prefix) +
                           "1.txt : échec (Nom de fichier incorrect)\n\n"
                           "0 oprération(s) effectuée(s).\n1 échec(s).\n")
        << prefix;
    EXPECT_EQ(SnapshotOf(dir), (Entries{{"a.txt", "a.txt"}})) << prefix;
  }
}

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

TEST(FilordaCliUndo, PutsBackWhatARunRenamed) {
  const struct {
    const char* label;
    Entries files;
    std::vector<std::string> run_options;
    std::vector<std::string> undo_options;
    const char* meanwhile;  // what another program does in the directory between the two
    int status;
    const char* line;  // a line the undo's log holds
    Entries changed;   // what differs from the directory before the run, at the end
  } rows[] = {
      {"plain log", kChains, {}, {}, "", 0, "DATA4.txt ==> DATA1.txt\n", {}},
      {"NUL-ended log", kChains, {"--null"}, {}, "", 0, "DATA4.txt ==> DATA1.txt\n", {}},
      {"NUL-ended log and undo", kChains, {"--null"}, {"--null"}, "", 0, "", {}},
      {"names the plain log escapes or that hold its words", kOdd, {}, {}, "", 0, "", {}},
      {"some renames failed",
       {{"a.txt", "a"}, {"b.txt", "b"}, {".DATA1.txt", "hidden"}},
       {"--prefix", ".DATA"},
       {},
       "",
       0,
       ".DATA2.txt ==> b.txt\n",
       {}},
      {"a new name renamed since",
       kThree,
       {},
       {},
       "mv DATA2.gif B.gif",
       1,
       "DATA2.gif ==> b.gif : échec (Fichier introuvable)\n",
       {{"b.gif", ""}, {"B.gif", "b"}}},
      {"an old name taken since",
       kThree,
       {},
       {},
       "echo new > a.txt",
       1,
       "DATA1.txt ==> a.txt : échec (Nom déjà existant)\n",
       {{"a.txt", "new\n"}, {"DATA1.txt", "a"}}},
      {"a file added since", kThree, {}, {}, "echo d > d.txt", 0, "", {{"d.txt", "d\n"}}},
      {"a directory in a new name's place",
       kThree,
       {},
       {},
       "rm DATA2.gif && mkdir DATA2.gif",
       1,
       "DATA2.gif ==> b.gif : échec (Fichier introuvable)\n",
       {{"b.gif", ""}, {"DATA2.gif", "<dir>"}}},
  };
  for (const auto& row : rows) {
    TempDir dir;
    TempDir logs;
    for (const auto& [name, content] : row.files) dir.CreateFile(name, content);
    const std::string log_file = logs.PathOf("batch.log");
    const CliRun run = RunToLog(dir, row.run_options, log_file);
    ASSERT_LE(run.status, 1) << row.label << ": " << run.err;
    ASSERT_NE(dir.Snapshot(), row.files) << row.label;
    if (*row.meanwhile != '\0') {
      ASSERT_EQ(std::system(("cd " + Quote(dir.path()) + " && " + row.meanwhile).c_str()), 0);
    }
    std::vector<std::string> dry_options = row.undo_options;
    dry_options.push_back("--dry-run");
    const Entries unchanged = dir.Snapshot();
    const CliRun dry = RunCli("/", UndoArgs(dry_options, log_file, dir));
    EXPECT_EQ(dir.Snapshot(), unchanged) << row.label << ": a dry run renames nothing";
    const CliRun undone = RunCli("/", UndoArgs(row.undo_options, log_file, dir));
    EXPECT_EQ(undone.status, row.status) << row.label << ": " << undone.err << undone.out;
    EXPECT_NE(undone.out.find(row.line), std::string::npos) << row.label << ": " << undone.out;
    EXPECT_EQ(dry.out, undone.out) << row.label << ": the dry run foretells the undo";
    EXPECT_EQ(dry.status, undone.status) << row.label;
    Entries expected = row.files;
    for (const auto& [name, content] : row.changed) {
      if (content.empty()) {
        expected.erase(name);
      } else {
        expected[name] = content;
      }
    }
    EXPECT_EQ(dir.Snapshot(), expected) << row.label << "\n" << run.out << undone.out;
    EXPECT_FALSE(HasJournal(dir)) << row.label;
  }
}

TEST(FilordaCliUndo, RefusesWhatItCannotTrustAndRenamesNothing) {
  TempDir dir;
  for (const auto& [name, content] : kThree) dir.CreateFile(name, content);
  TempDir logs;
  const std::string log_file = logs.PathOf("batch.log");
  ASSERT_EQ(RunToLog(dir, {}, log_file).status, 0);
  TempDir elsewhere;
  elsewhere.CreateFile("a.txt", "another a");
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(logs.PathOf(name), std::ios::binary) << text;
    return logs.PathOf(name);
  };
  const struct {
    const char* label;
    std::vector<std::string> args;
    int status;
    const char* err_has;
  } rows[] = {
      {"not a log",
       {"--undo", write("notes", "buy milk\n"), dir.path()},
       2,
       "is not a work log of filorda-cli (line 1"},
      {"a log cut short",
       {"--undo", write("cut", "a.txt ==> DATA1.txt\n"), dir.path()},
       2,
       "before the summary"},
      {"a log that cannot be read",
       {"--undo", logs.PathOf("missing"), dir.path()},
       2,
       "missing: No such file or directory"},
      {"a directory for a log", {"--undo", logs.path(), dir.path()}, 2, "Is a directory"},
      {"the log of another directory",
       {"--undo", log_file, elsewhere.path()},
       3,
       "the log of another directory?"},
      {"a log of nothing done",
       {"--undo",
        write("kept", "DATA1.txt ==> Nom déjà existant\n\n0 oprération(s) effectuée(s).\n"),
        dir.path()},
       3,
       "reports no rename done: nothing to undo"},
      {"settings beside --undo",
       {"--prefix", "x", "--undo", log_file, dir.path()},
       2,
       "do not go with it"},
      {"no log", {dir.path(), "--undo"}, 2, "needs a value"},
      {"no directory", {"--undo", log_file}, 2, "DIRECTORY is required"},
  };
  for (const auto& row : rows) {
    const Entries before = dir.Snapshot();
    const Entries elsewhere_before = elsewhere.Snapshot();
    const CliRun run = RunCli("/", row.args);
    EXPECT_EQ(run.status, row.status) << row.label << ": " << run.err;
    EXPECT_NE(run.err.find(row.err_has), std::string::npos) << row.label << ": " << run.err;
    EXPECT_EQ(run.out, "") << row.label;
    EXPECT_EQ(dir.Snapshot(), before) << row.label;
    EXPECT_EQ(elsewhere.Snapshot(), elsewhere_before) << row.label;
  }
  // "-" reads the log from standard input.
  const CliRun piped =
      RunCli("/", {"--undo", "-", dir.path()}, "", "<" + Quote(log_file) + " >/dev/null");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(dir.Snapshot(), kThree);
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

// A run killed at its second rename is finished by the next, whose log has both batches: the undo
// of that log puts back both.
TEST(FilordaCliUndo, PutsBackBothBatchesOfARunThatFinishedOneFirst) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  for (const bool records : {false, true}) {
    TempDir dir;
    MakeMixedDirectory(dir);
    const Entries before = dir.Snapshot();
    RunCli(dir.path(), {"--only-ext", "txt", "."},
           "strace -f -o /dev/null -e inject=renameat2:signal=SIGKILL:when=2");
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
}

// A run stopped by Ctrl-C keeps its journal; the undo of its log finishes that batch first, then
// puts back all of it.
TEST(FilordaCliUndo, PutsBackAllOfARunStoppedBeforeItsEnd) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  for (const bool dry_run : {true, false}) {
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
}

// An undo killed at any of its renames, then the same undo again, ends as the undo would have.
TEST(FilordaCliUndo, AnUndoKilledAtAnyStepIsFinishedByTheNext) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  TempDir logs;
  const std::string log_file = logs.PathOf("batch.log");
  {
    TempDir reference;
    MakeMixedDirectory(reference);
    ASSERT_EQ(RunToLog(reference, {}, log_file).status, 0);
  }
  const struct {
    const char* call;
    int count;
  } steps[] = {{"write", 1}, {"fsync", 4}, {"renameat2", 5}, {"unlinkat", 1}};
  for (const auto& step : steps) {
    for (int when = 1; when <= step.count; ++when) {
      const std::string label = std::string(step.call) + " #" + std::to_string(when);
      TempDir dir;
      MakeMixedDirectory(dir);
      const Entries before = dir.Snapshot();
      ASSERT_EQ(RunCli(dir.path(), {"."}).status, 0);
      const CliRun killed = RunCli(dir.path(), {"--undo", log_file, "."},
                                   "strace -f -o /dev/null -e inject=" + std::string(step.call) +
                                       ":signal=SIGKILL:when=" + std::to_string(when));
      EXPECT_EQ(killed.status, 128 + 9) << label << ": the kill did not happen";
      const CliRun again = RunCli(dir.path(), {"--undo", log_file, "."});
      // Killed once its journal went, the undo was done: the next finds nothing left to do.
      if (again.status == 3) {
        EXPECT_NE(again.err.find("already undone, nothing was renamed"), std::string::npos)
            << label << ": " << again.err;
      } else {
        EXPECT_EQ(again.status, 0) << label << ": " << again.err << again.out;
      }
      EXPECT_EQ(dir.Snapshot(), before) << label << "\n" << again.out;
      EXPECT_FALSE(HasJournal(dir)) << label;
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
