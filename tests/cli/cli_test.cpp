#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "temp_dir.h"

namespace {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the real command-line program in `cwd` and collects what it printed and its exit status.
CliRun RunCli(const std::string& cwd, const std::vector<std::string>& args) {
  TempDir capture;
  std::string command = "cd " + Quote(cwd) + " && " + Quote(FILORDA_CLI);
  for (const auto& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(capture.PathOf("out")) + " 2>" + Quote(capture.PathOf("err"));
  CliRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto files = capture.Snapshot();
  run.out = files.at("out");
  run.err = files.at("err");
  return run;
}

TEST(FilordaCli, RenumbersTheCurrentDirectoryAndPrintsTheWorkLog) {
  TempDir dir;
  dir.CreateFile("b.gif", "b");
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("DATA1.txt", "d");
  const CliRun run = RunCli(dir.path(), {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "a.txt ==> DATA1.txt\nb.gif ==> DATA2.gif\nDATA1.txt ==> DATA3.txt\n\n"
            "3 oprération(s) effectuée(s).\n");
  EXPECT_EQ(dir.Snapshot(), (std::map<std::string, std::string>{
                                {"DATA1.txt", "a"}, {"DATA2.gif", "b"}, {"DATA3.txt", "d"}}));
}

TEST(FilordaCli, TakesTheSettingsFromItsOptions) {
  TempDir dir;
  dir.CreateFile("x.DAT", "x");
  dir.CreateFile("y.txt", "y");
  const CliRun run =
      RunCli("/", {"--prefix", "IMG_", "--zeros=2", "--only-ext", "Dat", dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "x.DAT ==> IMG_001.Dat\n\n1 oprération(s) effectuée(s).\n");
  EXPECT_EQ(dir.Snapshot(),
            (std::map<std::string, std::string>{{"IMG_001.Dat", "x"}, {"y.txt", "y"}}));
}

TEST(FilordaCli, ADryRunPrintsTheSameLinesAndRenamesNothing) {
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("b.txt", "b");
  dir.CreateFile(".DATA1.txt", "hidden, so not listed");
  const auto before = dir.Snapshot();
  const CliRun run = RunCli(dir.path(), {"--dry-run", "--prefix", ".DATA"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "a.txt ==> .DATA1.txt : échec (Nom déjà existant)\nb.txt ==> .DATA2.txt\n\n"
            "1 oprération(s) effectuée(s).\n1 échec(s).\n");
  EXPECT_EQ(dir.Snapshot(), before);
}

TEST(FilordaCli, ExitStatusTellsWhatHappened) {
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  TempDir empty;
  const struct {
    const char* label;
    std::string cwd;
    std::vector<std::string> args;
    int status;
    const char* err_has;
  } rows[] = {
      {"failed rename", dir.path(), {"--prefix", "../x"}, 1, ""},
      {"zeros out of range", dir.path(), {"--zeros", "4"}, 2, "--zeros"},
      {"zeros not a number", dir.path(), {"--zeros", "two"}, 2, "--zeros"},
      {"missing value", dir.path(), {"--prefix"}, 2, "needs a value"},
      {"unknown option", dir.path(), {"--frobnicate"}, 2, "unknown option"},
      {"two directories", dir.path(), {".", "."}, 2, "one too many"},
      {"unreadable directory", dir.path(), {"missing"}, 2, "missing : Fichier introuvable"},
      {"empty list", empty.path(), {}, 3, "Désolé, il n'y a pas de fichiers"},
      {"nothing matches", dir.path(), {"--only-ext", "gif"}, 3, "Désolé, il n'y a pas de fichiers"},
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
  EXPECT_EQ(RunCli(dir.path(), {"--version"}).out, "filorda-cli 1.1\n");
}

}  // namespace
