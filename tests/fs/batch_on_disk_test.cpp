// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/directory.h"
#include "renumber_core/batch.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::fs::Directory;
using renumber::RenumberSettings;
using renumber::WorkLog;
using Entries = std::map<std::string, std::string>;

// Only Prefix differs from default settings, so every other setting keeps the value RenumberFiles
// gets from a default-built RenumberSettings.
RenumberSettings WithPrefix(std::string prefix) {
  RenumberSettings settings;
  settings.Prefix = std::move(prefix);
  return settings;
}

// Lists the directory as the file list does, renumbers it, and gives the work log.
WorkLog Renumber(const std::string& path, const RenumberSettings& settings) {
  // The names come from a listing filtered by FileMask(settings), and the same Directory fills
  // both directory slots of the context, so the run renames exactly what it listed; lines appends
  // each report line to log.
  Directory dir(path);
  WorkLog log;
  renumber::WorkLogLines lines(log);
  renumber::RenumberFiles(dir.List(renumber::FileMask(settings)).files, settings,
                          {dir, dir, lines});
  return log;
}

// With default settings the listed names are numbered in listing order and each keeps its
// extension, so DATA1.txt, third in that order, becomes DATA3.txt even though it already had a
// numbered name.
TEST(BatchOnDisk, RenumbersAndARunAgainChangesNothing) {
  TempDir dir;
  dir.CreateFile("b.gif", "b");
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("DATA1.txt", "d");
  // A name that is not plain ASCII comes last in the listing and still gets a number, here 4.
  dir.CreateFile("\xE9t\xE9.txt", "latin-1 name");
  // The log holds one line per rename, then an empty line, then the count of operations done.
  EXPECT_EQ(Renumber(dir.path(), {}),
            (WorkLog{"a.txt ==> DATA1.txt", "b.gif ==> DATA2.gif", "DATA1.txt ==> DATA3.txt",
                     "\xE9t\xE9.txt ==> DATA4.txt", "", "4 oprération(s) effectuée(s)."}));
  const Entries numbered = {
      {"DATA1.txt", "a"}, {"DATA2.gif", "b"}, {"DATA3.txt", "d"}, {"DATA4.txt", "latin-1 name"}};
  EXPECT_EQ(dir.Snapshot(), numbered);
  // Every name now already has its number, so a second run renames nothing and reports 0
  // operations.
  const WorkLog again = Renumber(dir.path(), {});
  EXPECT_EQ(again.back(), "0 oprération(s) effectuée(s).");
  EXPECT_EQ(dir.Snapshot(), numbered);
}

// With prefix P, the i-th name of this fixed order becomes Pi: P10 becomes P2, P2 becomes P5 and
// P9 becomes P12. Each target except P1's is held by another name of the batch, so no rename can
// simply go first.
TEST(BatchOnDisk, ARingOfNamesIsRenumberedInPlace) {
  TempDir dir;
  for (int i = 1; i <= 12; ++i) dir.CreateFile("P" + std::to_string(i), std::to_string(i));
  // In the order an older sort by letters gave: P1 keeps its name, the others form a ring.
  const std::vector<std::string> names = {"P1", "P10", "P11", "P12", "P2", "P3",
                                          "P4", "P5",  "P6",  "P7",  "P8", "P9"};
  // The names are passed in as given rather than listed, so the order, and with it the ring, does
  // not depend on the listing's sort.
  Directory d(dir.path());
  WorkLog log;
  renumber::WorkLogLines lines(log);
  renumber::RenumberFiles(names, WithPrefix("P"), {d, d, lines});
  EXPECT_EQ(log[1], "P10 ==> P2");
  EXPECT_EQ(log.back(), "11 oprération(s) effectuée(s).");
  const Entries after = dir.Snapshot();
  EXPECT_EQ(after.size(), 12u) << "no temporary name and no journal is left";
  EXPECT_EQ(after.at("P2"), "10");
  EXPECT_EQ(after.at("P5"), "2");
  EXPECT_EQ(after.at("P12"), "9");
}

// One row of the failure table: the prefix to renumber with, an optional listed file removed
// before the batch, an optional unlisted file, and the reason text the log must show.
struct FailureCase {
  const char* name;
  std::string prefix;
  std::string vanish;  // removed between listing and renaming
  std::string held;    // an unlisted file that holds a target
  const char* reason;
};

// gtest prints a row by its name alone.
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

class RealFailureTable : public testing::TestWithParam<FailureCase> {};

// The batch may fail on one name or on several, but each failure is logged with its reason, the
// last line counts the failures, and the directory ends as it started.
TEST_P(RealFailureTable, RealFailuresAreReportedAndLoseNothing) {
  const FailureCase& row = GetParam();
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("b.txt", "b");
  dir.CreateDir("sub");
  if (!row.held.empty()) dir.CreateFile(row.held, "held");
  Directory d(dir.path());
  const RenumberSettings settings = WithPrefix(row.prefix);
  // The listing is taken before the removal below, so names still holds the vanished file.
  const std::vector<std::string> names = d.List(renumber::FileMask(settings)).files;
  if (!row.vanish.empty()) dir.Remove(row.vanish);
  // before is read after the removal, so the comparison is with the directory as the batch found
  // it.
  const auto before = dir.Contents();
  WorkLog log;
  renumber::WorkLogLines lines(log);
  const auto counts = renumber::RenumberFiles(names, settings, {d, d, lines});
  EXPECT_GE(counts.failed, 1u);
  bool reported = false;
  for (const auto& line : log)
    reported = reported || line.ends_with(std::string(" : échec (") + row.reason + ")");
  EXPECT_TRUE(reported) << log.front();
  EXPECT_EQ(log.back(), std::to_string(counts.failed) + " échec(s).");
  EXPECT_EQ(dir.Contents(), before);
  // For the row with prefix ../x, no file may appear beside the directory.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/../x1.txt"));
  // For the row with prefix sub/x, nothing may be moved into the subdirectory.
  EXPECT_TRUE(std::filesystem::is_empty(dir.PathOf("sub")));
}

// In NameTooLong the 252 letters plus a number and .txt give at least 257 bytes, beyond the 256
// that Directory::Rename already refuses. In the last row the prefix .DATA makes the targets
// hidden, so .DATA1.txt is not listed yet holds a.txt's target.
INSTANTIATE_TEST_SUITE_P(
    BatchOnDisk, RealFailureTable,
    testing::Values(
        FailureCase{"PrefixLeavingTheDirectory", "../x", "", "", "Nom de fichier incorrect"},
        FailureCase{"PrefixIntoASubdirectory", "sub/x", "", "", "Nom de fichier incorrect"},
        FailureCase{"NameTooLong", std::string(252, 'L'), "", "", "Nom de fichier incorrect"},
        FailureCase{"VanishedFile", "DATA", "b.txt", "", "Fichier introuvable"},
        FailureCase{"TargetHeldByAHiddenFile", ".DATA", "", ".DATA1.txt", "Nom déjà existant"}),
    RowName());

// The test is skipped when the bind cannot be mounted; otherwise each rename is logged as refused,
// the count of done operations is 0 and the failure count follows it.
TEST(BatchOnDisk, AReadOnlyMediumFailsEveryRenameAndKeepsEveryFile) {
  TempDir dir;
  dir.CreateFile("a.txt", "a");
  dir.CreateFile("b.txt", "b");
  ReadOnlyMount ro(dir.path());
  if (!ro.mounted()) GTEST_SKIP() << "this machine cannot mount a read-only bind";
  // The snapshot is read through the writable path, so it shows what really lies on the medium
  // under the mount.
  const auto before = dir.Snapshot();
  EXPECT_EQ(Renumber(ro.path(), {}),
            (WorkLog{"a.txt ==> DATA1.txt : échec (Accès au fichier refusé)",
                     "b.txt ==> DATA2.txt : échec (Accès au fichier refusé)", "",
                     "0 oprération(s) effectuée(s).", "2 échec(s)."}));
  EXPECT_EQ(dir.Snapshot(), before);
}

}  // namespace
