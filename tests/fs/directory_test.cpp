// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/directory.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/fs/listing_rules.h"
#include "platform/fs/rename_preview.h"
#include "renumber_core/journal.h"
#include "tests/support/medium.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_dir.h"

namespace platform::fs {
namespace {

using Names = std::vector<std::string>;

// Regular files, a link to a file and a dangling link are listed; the hidden file, the directory
// and the link to the directory are not. The expected order ignores letter case, so README comes
// after link.txt, and the name of raw bytes comes last.
TEST(DirectoryList, ListsFilesAndLinksToFilesButNotDirectoriesOrHiddenEntries) {
  TempDir dir;
  dir.CreateFile("b.gif");
  dir.CreateFile("a.txt");
  dir.CreateFile(".hidden");
  dir.CreateFile("README");
  dir.CreateFile("\xFF\xFE.bin");  // not UTF-8
  dir.CreateDir("sub.d");
  dir.CreateLink("link.txt", "a.txt");
  dir.CreateLink("dirlink", "sub.d");
  dir.CreateLink("dangling", "nowhere");
  EXPECT_EQ(Directory(dir.path()).List().files,
            (Names{"a.txt", "b.gif", "dangling", "link.txt", "README", "\xFF\xFE.bin"}));
}

// One row of the mask table: the ending to filter by and the names the listing must give for it.
struct MaskCase {
  const char* name;
  std::optional<std::string> ending;
  Names listed;
};

void PrintTo(const MaskCase& row, std::ostream* out) { *out << row.name; }

class MaskTable : public testing::TestWithParam<MaskCase> {};

// The names hold a semicolon, a star, a question mark and a trailing dot, so a row shows whether
// these characters in an ending are matched as plain characters or as wildcards.
TEST_P(MaskTable, ListsTheNamesEndingInTheMasksEndingLiterally) {
  TempDir dir;
  for (const char* name : {"x.DAT", "y.dat", "z.Dat.bak", "b", "c.a", "README", "ab.a", "notes.",
                           "a.*", "a.j?g", "a.jpg", "a.txt;*"}) {
    dir.CreateFile(name);
  }
  EXPECT_EQ(Directory(dir.path()).List(renumber::Mask{GetParam().ending}).files, GetParam().listed);
}

// .Dat matches x.DAT and y.dat but not z.Dat.bak, whose name only contains it. .a;b matches
// nothing although c.a, ab.a and b exist, so the semicolon splits nothing. .* and .j?g each match
// only the name ending in those very characters.
const MaskCase kMaskCases[] = {
    {"AnyLetterCase", ".Dat", {"x.DAT", "y.dat"}},
    {"ASemicolonSeparatesNoEndings", ".a;b", {}},
    {"ADot", ".", {"notes."}},
    {"AStar", ".*", {"a.*"}},
    {"AQuestionMark", ".j?g", {"a.j?g"}},
    {"ASemicolonAndAStar", ".txt;*", {"a.txt;*"}},
    {"NoNameEndsSo", ".none", {}},
};

INSTANTIATE_TEST_SUITE_P(DirectoryList, MaskTable, testing::ValuesIn(kMaskCases), RowName());

// One row of the unreadable table: a name inside a temporary directory to open as a Directory, and
// the kind of error that opening must raise.
struct UnreadableCase {
  const char* name;
  std::string entry;  // of a directory holding the file "plain"
  ErrorKind kind;
};

void PrintTo(const UnreadableCase& row, std::ostream* out) { *out << row.name; }

class UnreadableTable : public testing::TestWithParam<UnreadableCase> {};

// Opening must throw DirectoryError whose kind is the row's, whose directory() is the exact path
// given, and whose message contains that path; the ADD_FAILURE line runs only when no exception
// came.
TEST_P(UnreadableTable, ADirectoryThatCannotBeReadNamesItselfAndTheReason) {
  TempDir dir;
  dir.CreateFile("plain");
  const std::string path = dir.PathOf(GetParam().entry);
  try {
    Directory d(path);
    ADD_FAILURE() << path << " opened";
  } catch (const DirectoryError& error) {
    EXPECT_EQ(error.error().kind, GetParam().kind);
    EXPECT_EQ(error.directory(), path);
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
  }
}

// A missing name gives NotFound, the regular file plain gives NotADirectory, and a 300-byte name
// gives InvalidName.
const UnreadableCase kUnreadableCases[] = {
    {"Gone", "gone", ErrorKind::NotFound},
    {"AFile", "plain", ErrorKind::NotADirectory},
    {"ANameTooLong", std::string(300, 'x'), ErrorKind::InvalidName},
};

INSTANTIATE_TEST_SUITE_P(DirectoryList, UnreadableTable, testing::ValuesIn(kUnreadableCases),
                         RowName());

struct RefusedRenameCase {
  const char* name;
  std::string from, to;
  ErrorKind kind;
};

void PrintTo(const RefusedRenameCase& row, std::ostream* out) { *out << row.name; }

class RefusedRenameTable : public testing::TestWithParam<RefusedRenameCase> {};

// Rename returns an error instead of throwing; for every refused row the snapshot proves that
// nothing was replaced, moved or created.
TEST_P(RefusedRenameTable, NeverReplacesAndRefusesNamesThatLeaveTheDirectory) {
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  dir.CreateFile("b.txt", "B");
  dir.CreateDir("sub");
  const auto before = dir.Snapshot();
  Directory d(dir.path());
  const auto error = d.Rename(GetParam().from, GetParam().to);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, GetParam().kind);
  EXPECT_EQ(dir.Snapshot(), before);
}

// The string literal suffix keeps the NUL inside x\0y; a plain character array would turn it into
// x alone.
std::vector<RefusedRenameCase> RefusedRenameCases() {
  using namespace std::string_literals;
  // A directory as target counts as existing just like a file. Any target with a slash, . or ..,
  // an empty name, a NUL byte or 256 bytes is refused as an invalid name.
  return {
      {"OntoAFile", "a.txt", "b.txt", ErrorKind::AlreadyExists},
      {"OntoADirectory", "a.txt", "sub", ErrorKind::AlreadyExists},
      {"FromAMissingFile", "gone.txt", "c.txt", ErrorKind::NotFound},
      {"IntoASubdirectory", "a.txt", "sub/a.txt", ErrorKind::InvalidName},
      {"OutOfTheDirectory", "a.txt", "../a.txt", ErrorKind::InvalidName},
      {"DotDot", "a.txt", "..", ErrorKind::InvalidName},
      {"Dot", "a.txt", ".", ErrorKind::InvalidName},
      {"Empty", "a.txt", "", ErrorKind::InvalidName},
      {"ANulInside", "a.txt", "x\0y"s, ErrorKind::InvalidName},
      {"LongerThanAName", "a.txt", std::string(256, 'n'), ErrorKind::InvalidName},
  };
}

INSTANTIATE_TEST_SUITE_P(DirectoryRename, RefusedRenameTable,
                         testing::ValuesIn(RefusedRenameCases()), RowName());

// The name bytes are kept exactly, and renaming link.txt moves the link itself: the snapshot shows
// moved.txt still pointing at target.txt, and target.txt untouched.
TEST(DirectoryRename, KeepsNameBytesAndMovesALinkItself) {
  TempDir dir;
  dir.CreateFile("\xFF.bin", "raw");
  dir.CreateFile("target.txt", "T");
  dir.CreateLink("link.txt", "target.txt");
  Directory d(dir.path());
  EXPECT_FALSE(d.Rename("\xFF.bin", "caf\xE9.bin").has_value());
  EXPECT_FALSE(d.Rename("link.txt", "moved.txt").has_value());
  EXPECT_EQ(dir.Snapshot(),
            (std::map<std::string, std::string>{
                {"caf\xE9.bin", "raw"}, {"moved.txt", "-> target.txt"}, {"target.txt", "T"}}));
}

// The Directory stays bound to the directory it opened: after that directory is moved and a new d
// made at the old path, the rename lands in moved.
TEST(DirectoryRename, ARenamedDirectoryPathDoesNotRedirectTheRenames) {
  TempDir dir;
  dir.CreateDir("d");
  dir.CreateFile("d/a.txt", "A");
  Directory d(dir.PathOf("d"));
  std::filesystem::rename(dir.PathOf("d"), dir.PathOf("moved"));
  dir.CreateDir("d");  // another directory now has the old path
  EXPECT_FALSE(d.Rename("a.txt", "b.txt").has_value());
  EXPECT_TRUE(std::filesystem::exists(dir.PathOf("moved/b.txt")));
}

// On a read-only mount the refusal has kind AccessDenied, and ToRenameResult turns it into the
// reason text the batch log shows.
TEST(DirectoryRename, AReadOnlyMediumRefusesAccess) {
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  ReadOnlyMount ro(dir.path());
  if (!ro.mounted()) GTEST_SKIP() << "this machine cannot mount a read-only bind";
  Directory d(ro.path());
  const auto error = d.Rename("a.txt", "b.txt");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, ErrorKind::AccessDenied);
  EXPECT_EQ(ToRenameResult(error).reason, "Accès au fichier refusé");
}

// One row of the card table: a rename made after a.txt became c.txt, and the kind of error it must
// give.
struct CardRefusalCase {
  const char* name;
  const char* from;
  const char* to;
  ErrorKind kind;
};

void PrintTo(const CardRefusalCase& row, std::ostream* out) { *out << row.name; }

// One card for every row, each in a directory of its own there.
using CardRefusalTable = SharedMediaTable<CardRefusalCase>;

// On a card neither the system's rename nor a hard link can refuse to replace: the new name is made
// first, exclusively, and the rename goes over that placeholder. It replaces no file, not even one
// whose name differs only in letter case, and a rename that fails takes it away again.
TEST_P(CardRefusalTable, OnACardGoesOverAPlaceholderThatNeverReplacesNorStays) {
  // media_ comes from the SharedMediaTable fixture; without a mounted exFAT card the row is
  // skipped and the reason shown.
  const Medium& card = media_.Of(Medium::Kind::Exfat);
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  // Each row works in a subdirectory named after it, so rows sharing the card do not see each
  // other's files.
  const std::string dir = card.path() + "/" + GetParam().name;
  std::filesystem::create_directory(dir);
  std::ofstream(dir + "/a.txt") << "A";
  std::ofstream(dir + "/b.txt") << "B";
  Directory d(dir);
  // This first rename must succeed, leaving b.txt and c.txt; the expected snapshot below holds
  // only these, so any placeholder left by the refused rename would show up there.
  ASSERT_FALSE(d.Rename("a.txt", "c.txt").has_value());
  const auto error = d.Rename(GetParam().from, GetParam().to);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, GetParam().kind);
  EXPECT_EQ(SnapshotOf(dir), (std::map<std::string, std::string>{{"b.txt", "B"}, {"c.txt", "A"}}));
}

// B.TXT is refused because the card does not tell letter case apart; for a missing source the
// placeholder d.txt must be gone again afterwards.
const CardRefusalCase kCardRefusalCases[] = {
    {"OntoAFile", "c.txt", "b.txt", ErrorKind::AlreadyExists},
    {"OntoAFileInAnotherLetterCase", "c.txt", "B.TXT", ErrorKind::AlreadyExists},
    {"FromAMissingFile", "gone.txt", "d.txt", ErrorKind::NotFound},
};

INSTANTIATE_TEST_SUITE_P(DirectoryRename, CardRefusalTable, testing::ValuesIn(kCardRefusalCases),
                         RowName());

// The preview tracks renames against the listing and changes no file. After a.txt becomes c.txt,
// a.txt is missing, so a.txt to d.txt fails and b.txt to a.txt succeeds. Names with a slash or 300
// bytes are refused with the same reason as a real rename.
TEST(RenamePreview, AnswersAsTheDirectoryWouldAndRenamesNothing) {
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  dir.CreateFile("b.txt", "B");
  dir.CreateFile("DATA9.txt", "held");
  const auto before = dir.Snapshot();
  Directory d(dir.path());
  const Listing listing = d.List();
  RenamePreview preview(d, listing);
  const struct {
    const char* from;
    std::string to;
    renumber::RenameStatus status;
    const char* reason;
  } steps[] = {
      {"a.txt", "DATA9.txt", renumber::RenameStatus::TargetExists, "Nom déjà existant"},
      {"a.txt", "c.txt", renumber::RenameStatus::Done, ""},
      {"a.txt", "d.txt", renumber::RenameStatus::Failed, "Fichier introuvable"},
      {"b.txt", "a.txt", renumber::RenameStatus::Done, ""},  // freed by the step before
      {"c.txt", "sub/x", renumber::RenameStatus::Failed, "Nom de fichier incorrect"},
      {"c.txt", std::string(300, 'n'), renumber::RenameStatus::Failed, "Nom de fichier incorrect"},
  };
  for (const auto& step : steps) {
    const renumber::RenameResult result = preview.RenameEntry(step.from, step.to);
    EXPECT_EQ(result.status, step.status) << step.from << " -> " << step.to;
    EXPECT_EQ(result.reason, step.reason) << step.from << " -> " << step.to;
  }
  // Six steps were answered, yet the directory is exactly as before.
  EXPECT_EQ(dir.Snapshot(), before);
}

// The names a dry run's renames bring are kept by the preview itself: many long ones, past the
// room it made for them at the start, each read back as it was given.
TEST(RenamePreview, KeepsEveryNameItsRenamesBring) {
  // 300 files are each renamed twice, to 200 repeated letters plus the index, so the preview must
  // hold 600 long names in turn.
  TempDir dir;
  Names listed;
  for (int i = 0; i < 300; ++i) {
    listed.push_back("f" + std::to_string(i) + ".txt");
    dir.CreateFile(listed.back());
  }
  Directory d(dir.path());
  const Listing listing = d.List();
  RenamePreview preview(d, listing);
  Names now = listed;
  for (const char letter : {'a', 'b'}) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      std::string to = std::string(200, letter) + std::to_string(i);
      EXPECT_EQ(preview.RenameEntry(now[i], to).status, renumber::RenameStatus::Done) << to;
      now[i] = std::move(to);
    }
  }
  // listed[0] was renamed away, so it no longer exists for the preview; now[1] is held by another
  // entry, so it is refused as existing.
  EXPECT_EQ(preview.RenameEntry(listed[0], "c.txt").status, renumber::RenameStatus::Failed);
  EXPECT_EQ(preview.RenameEntry(now[0], now[1]).status, renumber::RenameStatus::TargetExists);
  // FilesAfter must give the final names in the order a listing would, so the expected names are
  // sorted with the same SortForListing.
  Names expected = now;
  SortForListing(expected);
  EXPECT_EQ(preview.FilesAfter({}), expected);
}

// The pipe, the socket and the device node are reported in other_entries instead of files, even
// though they match the .txt mask; the link to the pipe is listed among the files.
TEST(DirectoryList, ListsOnlyRegularFilesAndLinks) {
  TempDir dir;
  dir.CreateFile("a.txt");
  dir.CreateLink("link.txt", "a.txt");
  ASSERT_EQ(mkfifo(dir.PathOf("pipe.txt").c_str(), 0600), 0);
  // Binding a Unix socket to a path leaves a socket entry there; closing the descriptor does not
  // remove it.
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = dir.PathOf("socket.txt");
  // address starts zeroed, so a path strictly shorter than sun_path keeps a terminating zero after
  // the copy.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(sock);
  // A device node needs the right to make one; without it the row is simply not there.
  mknod(dir.PathOf("device.txt").c_str(), S_IFCHR | 0600, makedev(1, 3));
  dir.CreateLink("pipe-link.txt", "pipe.txt");
  // The mask .txt matches every name made here, so only the entry's type decides between files and
  // other_entries.
  const Listing listing = Directory(dir.path()).List({".txt"});
  EXPECT_EQ(listing.files, (Names{"a.txt", "link.txt", "pipe-link.txt"}));
  Names others = listing.other_entries;
  // other_entries is sorted here, so its order in the listing does not matter to the test.
  std::sort(others.begin(), others.end());
  Names expected_others = {"pipe.txt", "socket.txt"};
  if (std::filesystem::exists(dir.PathOf("device.txt")))
    expected_others.insert(expected_others.begin(), "device.txt");
  EXPECT_EQ(others, expected_others);
}

// One row of the letter case table: where the directory is, the names to create there, and whether
// the directory must be found to ignore letter case.
struct LetterCaseCase {
  const char* name;
  bool on_card;  // or on tmpfs
  std::vector<std::string> names;
  bool ignores;
};

void PrintTo(const LetterCaseCase& row, std::ostream* out) { *out << row.name; }

// One card for the rows on a card, each in a directory of its own there.
using LetterCaseTable = SharedMediaTable<LetterCaseCase>;

// IgnoresLetterCase is asked twice, on a fresh Directory and on one that listed first; both must
// agree with the row and neither may change the directory.
TEST_P(LetterCaseTable, IsToldWithoutWritingAnything) {
  const LetterCaseCase& row = GetParam();
  TempDir tmpfs;
  std::string dir = tmpfs.path();
  if (row.on_card) {
    const Medium& card = media_.Of(Medium::Kind::Exfat);
    if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
    dir = card.path() + "/" + row.name;
    std::filesystem::create_directory(dir);
  }
  // Each name is created with content x, so the snapshots compare content as well as names.
  for (const auto& name : row.names) std::ofstream(dir + "/" + name) << "x";
  const auto before = SnapshotOf(dir);
  Directory d(dir);
  EXPECT_EQ(d.IgnoresLetterCase(), row.ignores);
  // Told from the names a listing read, where one came first, as from the directory itself.
  Directory listed(dir);
  listed.List();
  EXPECT_EQ(listed.IgnoresLetterCase(), row.ignores) << "after a listing";
  EXPECT_EQ(SnapshotOf(dir), before);
  if (row.ignores) {
    EXPECT_EQ(d.CaseFolded("ФОТО1"), d.CaseFolded("фото1"));
  }
}

// On tmpfs the answer is false even when a.txt and A.txt both exist. On the card it is true once
// some name has a letter, but false with no letter or with only the row's ı1.
const LetterCaseCase kLetterCaseCases[] = {
    {"OneName", false, {"Photo.jpg"}, false},
    {"BothCasesOfAName", false, {"a.txt", "A.txt"}, false},
    {"NoLetter", false, {"123.456"}, false},
    {"LettersBeyondAscii", false, {"фото1"}, false},
    // On a card, whatever letters the names have: one of another case, or with no other case.
    {"OnACardAnAsciiLetter", true, {"Photo.jpg"}, true},
    {"OnACardCyrillicLettersOnly", true, {"фото1", "фото2"}, true},
    {"OnACardADigitBesideAnAccentedLetter", true, {"0", "é1"}, true},
    {"OnACardALetterWhoseOtherCaseIsAscii", true, {"ı1"}, false},
    {"OnACardNoLetter", true, {"123.456"}, false},
};

INSTANTIATE_TEST_SUITE_P(DirectoryLetterCase, LetterCaseTable, testing::ValuesIn(kLetterCaseCases),
                         RowName());

// The first Directory finds no journal, writes the plan, appends a record and reads both back; the
// journal never appears in its listing. While it is alive, another Directory on the same path may
// neither write a plan nor take a preview lock.
TEST(DirectoryJournal, IsKeptHiddenAddedToReadBackAndDiscarded) {
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  {
    Directory d(dir.path());
    EXPECT_FALSE(d.ReadJournal().has_value());
    EXPECT_FALSE(d.WritePlan([&] { return plan; }).has_value());
    EXPECT_FALSE(d.AddRecord("more\n").has_value());
    EXPECT_EQ(d.ReadJournal(), plan + "more\n");
    EXPECT_EQ(d.List().files, (Names{"a.txt"})) << "the journal is hidden";
    EXPECT_EQ(Directory(dir.path()).WritePlan([] { return std::string("another batch\n"); }),
              "Un autre lot est en cours dans ce répertoire")
        << "one batch at a time";
    EXPECT_THROW(Directory(dir.path()).LockFor(JournalFile::LockKind::Preview), BatchRefused);
  }
  // The lock goes with the directory's descriptor; the journal stays.
  EXPECT_EQ(Directory(dir.path()).WritePlan([] { return std::string("another batch\n"); }),
            "Nom déjà existant")
      << "a journal left is never written over";
  // A later run adds to the journal it read, and to no other.
  Directory later(dir.path());
  // AddRecord fails before the journal was read, and then appends once ReadJournal has read it;
  // EndBatch removes the journal, so only a.txt remains.
  EXPECT_TRUE(later.AddRecord("before reading\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "more\n");
  EXPECT_FALSE(later.AddRecord("after\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "more\nafter\n");
  EXPECT_FALSE(later.EndBatch().has_value());
  EXPECT_FALSE(later.ReadJournal().has_value());
  EXPECT_EQ(dir.Snapshot(), (std::map<std::string, std::string>{{"a.txt", "A"}}));

  // The rest needs a read-only bind; there WritePlan is refused and WriteProblem reports
  // AccessDenied before anything is written.
  ReadOnlyMount ro(dir.path());
  if (!ro.mounted()) GTEST_SKIP() << "this machine cannot mount a read-only bind";
  Directory read_only(ro.path());
  EXPECT_EQ(read_only.WritePlan([&] { return plan; }), "Accès au fichier refusé");
  ASSERT_TRUE(read_only.WriteProblem().has_value());
  EXPECT_EQ(read_only.WriteProblem()->kind, ErrorKind::AccessDenied);
}

// A plan handed over in pieces as it is made reaches the journal whole, in order.
TEST(DirectoryJournal, KeepsAPlanGivenInPiecesWhole) {
  // The plan is a header, a 200000-byte run of x and a last line, so the written journal must
  // match their concatenation byte for byte.
  TempDir dir;
  const std::vector<std::string> pieces = {std::string(renumber::journal::Header()),
                                           std::string(200000, 'x'), "y\n"};
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  Directory d(dir.path());
  // InPieces receives a function that hands each piece to the given writer in order; std::all_of
  // stops at the first piece for which the writer returns false.
  const auto plan = renumber::PlanToWrite::InPieces([&](const renumber::PlanToWrite::Piece& piece) {
    return std::all_of(pieces.begin(), pieces.end(), piece);
  });
  EXPECT_FALSE(d.WritePlan(plan).has_value());
  EXPECT_EQ(d.ReadJournal(), whole);
  EXPECT_FALSE(d.EndBatch().has_value());
  EXPECT_FALSE(d.ReadJournal().has_value());
}

// fusefat refuses every write to a file it reopened: a run that finishes a batch there writes the
// journal whole, and leaves nothing else behind.
TEST(DirectoryJournal, OnFatTheJournalOfAUnfinishedBatchIsWrittenWholeAtEachRecord) {
  // This Medium belongs to the test alone, so the FAT card holds nothing but the journal.
  Medium fat(Medium::Kind::Fat);
  if (!fat.mounted()) GTEST_SKIP() << "no FAT card: " << fat.why();
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  {
    // first writes the plan and one record, then is destroyed, so later must reopen the journal
    // that first left.
    Directory first(fat.path());
    ASSERT_FALSE(first.WritePlan([&] { return plan; }).has_value());
    ASSERT_FALSE(first.AddRecord("one\n").has_value());
  }
  Directory later(fat.path());
  EXPECT_EQ(later.ReadJournal(), plan + "one\n");
  EXPECT_FALSE(later.AddRecord("two\n").has_value());
  EXPECT_FALSE(later.AddRecord("three\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "one\ntwo\nthree\n");
  // After three records the card holds just the journal, with every record in order, so no second
  // file was written beside it.
  EXPECT_EQ(SnapshotOf(fat.path()),
            (std::map<std::string, std::string>{{".filorda-journal", plan + "one\ntwo\nthree\n"}}));
  // EndBatch empties the card; a new plan then starts a journal holding only its own records.
  EXPECT_FALSE(later.EndBatch().has_value());
  EXPECT_TRUE(SnapshotOf(fat.path()).empty());
  // The batch asked for next writes a journal of its own, as the first run did.
  ASSERT_FALSE(later.WritePlan([&] { return plan; }).has_value());
  EXPECT_FALSE(later.AddRecord("new\n").has_value());
  EXPECT_EQ(SnapshotOf(fat.path()),
            (std::map<std::string, std::string>{{".filorda-journal", plan + "new\n"}}));
}

// What the batch's first write would meet, leaving the directory as it was: where the system
// can make a file without a name (ext4, tmpfs), and where it cannot (exFAT through FUSE, /proc).
TEST(DirectoryWriteProblem, TellsWhatTheFirstWriteWouldMeetAndLeavesNothing) {
  // In a temporary directory WriteProblem finds nothing and leaves the directory as it was.
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  EXPECT_FALSE(Directory(dir.path()).WriteProblem().has_value());
  EXPECT_EQ(dir.Snapshot(), (std::map<std::string, std::string>{{"a.txt", "A"}}));
  if (geteuid() == 0) {
    // Root passes every access check there, yet /proc takes no new file.
    const std::optional<SystemError> proc = Directory("/proc").WriteProblem();
    ASSERT_TRUE(proc.has_value());
    EXPECT_EQ(ErrorText(*proc), "Fichier introuvable");
  }
  // On the exFAT card WriteProblem also finds nothing and the card's snapshot stays the same.
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << card.why();
  const auto before = SnapshotOf(card.path());
  EXPECT_FALSE(Directory(card.path()).WriteProblem().has_value());
  EXPECT_EQ(SnapshotOf(card.path()), before);
}

using Way = renumber::journal::DirectoryNote::Way;

// What stands under the new name when the run was cut.
enum class Target { None, Empty, Content, LinkToSource, LinkElsewhere, SymlinkToSource };

// One row of the cut rename table: which way the rename was being made, whether a.txt is still
// there, what stands under DATA1.txt, and which name must be removed, or null for none.
struct CutRenameCase {
  const char* name;
  Way way;
  bool source_there;
  Target target;
  const char* gone;  // the name that goes, if any
};

void PrintTo(const CutRenameCase& row, std::ostream* out) { *out << row.name; }

class CutRenameTable : public testing::TestWithParam<CutRenameCase> {};

// What a rename in several steps left when it was cut, told from the last note and the directory:
// only an empty file of ours, or a second name of a file that provably has two, ever goes.
TEST_P(CutRenameTable, TellsWhatARenameCutShortLeft) {
  // a.txt is made empty, so when it is gone an empty DATA1.txt may be that very file renamed, and
  // it must stay.
  const CutRenameCase& row = GetParam();
  // The plan names a.txt and DATA1.txt; one note for them, a link note or a placeholder note, is
  // appended to it below.
  const std::string plan = renumber::journal::PlanText(false, {"a.txt"}, {"DATA1.txt"}, {});
  TempDir dir;
  TempDir elsewhere;
  dir.CreateFile("a.txt", "");
  switch (row.target) {
    case Target::None:
      break;
    case Target::Empty:
      dir.CreateFile("DATA1.txt", "");
      break;
    case Target::Content:
      dir.CreateFile("DATA1.txt", "someone's");
      break;
    case Target::LinkToSource:
      std::filesystem::create_hard_link(dir.PathOf("a.txt"), dir.PathOf("DATA1.txt"));
      break;
    case Target::LinkElsewhere:
      dir.CreateFile("DATA1.txt", "");
      // This gives DATA1.txt a second name outside the directory, so it has two names without one
      // of them being a.txt.
      std::filesystem::create_hard_link(dir.PathOf("DATA1.txt"), elsewhere.PathOf("other"));
      break;
    case Target::SymlinkToSource:
      dir.CreateLink("DATA1.txt", "a.txt");
      break;
  }
  if (!row.source_there) dir.Remove("a.txt");
  const auto note = row.way == Way::Link
                        ? renumber::journal::LinkNoteRecord("a.txt", "DATA1.txt")
                        : renumber::journal::DirectoryNoteRecord("a.txt", "DATA1.txt");
  const renumber::journal::Plan noted = *renumber::journal::ReadPlan(plan + note).plan;
  const auto before = dir.Snapshot();
  Directory d(dir.path());
  // LeftoverOf tells which name DropLeftover would remove; the same plan without a note must tell
  // none.
  const std::optional<std::string> leftover = d.LeftoverOf(noted);
  EXPECT_EQ(leftover.value_or(""), row.gone == nullptr ? "" : row.gone);
  EXPECT_FALSE(d.LeftoverOf(*renumber::journal::ReadPlan(plan).plan).has_value())
      << "no note, no leftover";
  // DropLeftover removes only the reported name, so the expected snapshot is before minus that one
  // entry.
  d.DropLeftover(noted);
  auto expected = before;
  if (row.gone != nullptr) expected.erase(row.gone);
  EXPECT_EQ(dir.Snapshot(), expected);
  EXPECT_FALSE(dir.Contents().empty()) << "a file is never left without a name";
}

// Only two rows remove a name: an empty DATA1.txt beside a present a.txt after a placeholder note,
// and a.txt when DATA1.txt is a hard link to it after a link note. Any content, any other file
// under the new name or a symbolic link keeps every name.
const CutRenameCase kCutRenameCases[] = {
    {"CutBetweenPlaceholderAndRename", Way::Placeholder, true, Target::Empty, "DATA1.txt"},
    {"CutBeforeThePlaceholder", Way::Placeholder, true, Target::None, nullptr},
    {"RenamedAnEmptyFile", Way::Placeholder, false, Target::Empty, nullptr},
    {"AFileWithContentThere", Way::Placeholder, true, Target::Content, nullptr},
    {"CutBetweenLinkAndUnlink", Way::Link, true, Target::LinkToSource, "a.txt"},
    {"CutBeforeTheLink", Way::Link, true, Target::None, nullptr},
    {"LinkedAndUnlinked", Way::Link, false, Target::LinkToSource, nullptr},
    {"AnotherFileUnderTheNewName", Way::Link, true, Target::Content, nullptr},
    {"AnotherFileOfTwoNamesUnderTheNewName", Way::Link, true, Target::LinkElsewhere, nullptr},
    {"ASymbolicLinkToTheOldName", Way::Link, true, Target::SymlinkToSource, nullptr},
};

INSTANTIATE_TEST_SUITE_P(DirectoryJournal, CutRenameTable, testing::ValuesIn(kCutRenameCases),
                         RowName());

}  // namespace
}  // namespace platform::fs
