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
#include "tests/support/temp_dir.h"

namespace platform::fs {
namespace {

using Names = std::vector<std::string>;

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

TEST(DirectoryList, ListsTheNamesEndingInTheMasksEndingLiterally) {
  TempDir dir;
  for (const char* name : {"x.DAT", "y.dat", "z.Dat.bak", "b", "c.a", "README", "ab.a", "notes.",
                           "a.*", "a.j?g", "a.jpg", "a.txt;*"}) {
    dir.CreateFile(name);
  }
  const Directory d(dir.path());
  const struct {
    std::optional<std::string> ending;
    Names listed;
  } rows[] = {
      {".Dat", {"x.DAT", "y.dat"}},
      {".a;b", {}},
      {".", {"notes."}},
      {".*", {"a.*"}},
      {".j?g", {"a.j?g"}},
      {".txt;*", {"a.txt;*"}},
      {".none", {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(d.List(renumber::Mask{row.ending}).files, row.listed) << *row.ending;
  }
}

TEST(DirectoryList, ADirectoryThatCannotBeReadNamesItselfAndTheReason) {
  TempDir dir;
  dir.CreateFile("plain");
  const struct {
    std::string path;
    ErrorKind kind;
  } rows[] = {
      {dir.PathOf("gone"), ErrorKind::NotFound},
      {dir.PathOf("plain"), ErrorKind::NotADirectory},
      {dir.path() + "/" + std::string(300, 'x'), ErrorKind::InvalidName},
  };
  for (const auto& row : rows) {
    try {
      Directory d(row.path);
      ADD_FAILURE() << row.path << " opened";
    } catch (const DirectoryError& error) {
      EXPECT_EQ(error.error().kind, row.kind) << row.path;
      EXPECT_EQ(error.directory(), row.path);
      EXPECT_NE(std::string(error.what()).find(row.path), std::string::npos);
    }
  }
}

TEST(DirectoryRename, NeverReplacesAndRefusesNamesThatLeaveTheDirectory) {
  using namespace std::string_literals;
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  dir.CreateFile("b.txt", "B");
  dir.CreateDir("sub");
  const auto before = dir.Snapshot();
  Directory d(dir.path());
  const struct {
    std::string from, to;
    ErrorKind kind;
  } rows[] = {
      {"a.txt", "b.txt", ErrorKind::AlreadyExists},
      {"a.txt", "sub", ErrorKind::AlreadyExists},
      {"gone.txt", "c.txt", ErrorKind::NotFound},
      {"a.txt", "sub/a.txt", ErrorKind::InvalidName},
      {"a.txt", "../a.txt", ErrorKind::InvalidName},
      {"a.txt", "..", ErrorKind::InvalidName},
      {"a.txt", ".", ErrorKind::InvalidName},
      {"a.txt", "", ErrorKind::InvalidName},
      {"a.txt", "x\0y"s, ErrorKind::InvalidName},
      {"a.txt", std::string(256, 'n'), ErrorKind::InvalidName},
  };
  for (const auto& row : rows) {
    const auto error = d.Rename(row.from, row.to);
    ASSERT_TRUE(error.has_value()) << row.to;
    EXPECT_EQ(error->kind, row.kind) << row.to;
  }
  EXPECT_EQ(dir.Snapshot(), before);
}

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

// On a card neither the system's rename nor a hard link can refuse to replace: the new name is made
// first, exclusively, and the rename goes over that placeholder. It replaces no file, not even one
// whose name differs only in letter case, and a rename that fails takes it away again.
TEST(DirectoryRename, OnACardGoesOverAPlaceholderThatNeverReplacesNorStays) {
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  std::ofstream(card.path() + "/a.txt") << "A";
  std::ofstream(card.path() + "/b.txt") << "B";
  Directory d(card.path());
  ASSERT_FALSE(d.Rename("a.txt", "c.txt").has_value());
  const struct {
    const char* from;
    const char* to;
    ErrorKind kind;
  } rows[] = {
      {"c.txt", "b.txt", ErrorKind::AlreadyExists},
      {"c.txt", "B.TXT", ErrorKind::AlreadyExists},
      {"gone.txt", "d.txt", ErrorKind::NotFound},
  };
  for (const auto& row : rows) {
    const auto error = d.Rename(row.from, row.to);
    ASSERT_TRUE(error.has_value()) << row.from << " -> " << row.to;
    EXPECT_EQ(error->kind, row.kind) << row.from << " -> " << row.to;
  }
  EXPECT_EQ(SnapshotOf(card.path()),
            (std::map<std::string, std::string>{{"b.txt", "B"}, {"c.txt", "A"}}));
}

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
  EXPECT_EQ(dir.Snapshot(), before);
}

// The names a dry run's renames bring are kept by the preview itself: many long ones, past the
// room it made for them at the start, each read back as it was given.
TEST(RenamePreview, KeepsEveryNameItsRenamesBring) {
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
      ASSERT_EQ(preview.RenameEntry(now[i], to).status, renumber::RenameStatus::Done) << to;
      now[i] = std::move(to);
    }
  }
  EXPECT_EQ(preview.RenameEntry(listed[0], "c.txt").status, renumber::RenameStatus::Failed);
  EXPECT_EQ(preview.RenameEntry(now[0], now[1]).status, renumber::RenameStatus::TargetExists);
  Names expected = now;
  SortForListing(expected);
  EXPECT_EQ(preview.FilesAfter({}), expected);
}

TEST(DirectoryList, ListsOnlyRegularFilesAndLinks) {
  TempDir dir;
  dir.CreateFile("a.txt");
  dir.CreateLink("link.txt", "a.txt");
  ASSERT_EQ(mkfifo(dir.PathOf("pipe.txt").c_str(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = dir.PathOf("socket.txt");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(sock);
  // A device node needs the right to make one; without it the row is simply not there.
  mknod(dir.PathOf("device.txt").c_str(), S_IFCHR | 0600, makedev(1, 3));
  dir.CreateLink("pipe-link.txt", "pipe.txt");
  const Listing listing = Directory(dir.path()).List({".txt"});
  EXPECT_EQ(listing.files, (Names{"a.txt", "link.txt", "pipe-link.txt"}));
  Names others = listing.other_entries;
  std::sort(others.begin(), others.end());
  Names expected_others = {"pipe.txt", "socket.txt"};
  if (std::filesystem::exists(dir.PathOf("device.txt")))
    expected_others.insert(expected_others.begin(), "device.txt");
  EXPECT_EQ(others, expected_others);
}

TEST(DirectoryLetterCase, IsToldWithoutWritingAnything) {
  TempDir plain;
  plain.CreateFile("Photo.jpg");
  TempDir both;
  both.CreateFile("a.txt");
  both.CreateFile("A.txt");
  TempDir no_letters;
  no_letters.CreateFile("123.456");
  // Told from the names a listing read, where one came first, as from the directory itself.
  const auto told_after_listing = [](const std::string& path) {
    Directory d(path);
    d.List();
    return d.IgnoresLetterCase();
  };
  for (TempDir* dir : {&plain, &both, &no_letters}) {
    const auto before = dir->Snapshot();
    EXPECT_FALSE(Directory(dir->path()).IgnoresLetterCase()) << dir->path();
    EXPECT_FALSE(told_after_listing(dir->path())) << dir->path();
    EXPECT_EQ(dir->Snapshot(), before);
  }
  TempDir beyond_ascii;
  beyond_ascii.CreateFile("фото1");
  EXPECT_FALSE(Directory(beyond_ascii.path()).IgnoresLetterCase());
  EXPECT_FALSE(told_after_listing(beyond_ascii.path()));
  // On a card, whatever letters the names have: one of another case, or with no other case.
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << "no exFAT card: " << card.why();
  const struct {
    const char* label;
    std::vector<std::string> names;
    bool ignores;
  } rows[] = {
      {"an ASCII letter", {"Photo.jpg"}, true},
      {"Cyrillic letters only", {"фото1", "фото2"}, true},
      {"a digit beside an accented letter", {"0", "é1"}, true},
      {"a letter whose other case is ASCII", {"ı1"}, false},
      {"no letter", {"123.456"}, false},
  };
  int row_number = 0;
  for (const auto& row : rows) {
    const std::string dir = card.path() + "/" + std::to_string(row_number++);
    std::filesystem::create_directory(dir);
    for (const auto& name : row.names) std::ofstream(dir + "/" + name) << "x";
    const auto before = SnapshotOf(dir);
    Directory d(dir);
    EXPECT_EQ(d.IgnoresLetterCase(), row.ignores) << row.label;
    EXPECT_EQ(told_after_listing(dir), row.ignores) << row.label << ", after a listing";
    EXPECT_EQ(SnapshotOf(dir), before) << row.label;
    if (row.ignores) {
      EXPECT_EQ(d.CaseFolded("ФОТО1"), d.CaseFolded("фото1")) << row.label;
    }
  }
}

TEST(DirectoryJournal, IsKeptHiddenAddedToReadBackAndDiscarded) {
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  {
    Directory d(dir.path());
    EXPECT_FALSE(d.ReadJournal().has_value());
    EXPECT_FALSE(d.Keep([&] { return plan; }).has_value());
    EXPECT_FALSE(d.Add("more\n").has_value());
    EXPECT_EQ(d.ReadJournal(), plan + "more\n");
    EXPECT_EQ(d.List().files, (Names{"a.txt"})) << "the journal is hidden";
    EXPECT_EQ(Directory(dir.path()).Keep([] { return std::string("another batch\n"); }),
              "Un autre lot est en cours dans ce répertoire")
        << "one batch at a time";
    EXPECT_THROW(Directory(dir.path()).LockFor(JournalFile::LockKind::Preview), BatchRefused);
  }
  // The lock goes with the directory's descriptor; the journal stays.
  EXPECT_EQ(Directory(dir.path()).Keep([] { return std::string("another batch\n"); }),
            "Nom déjà existant")
      << "a journal left is never written over";
  // A later run adds to the journal it read, and to no other.
  Directory later(dir.path());
  EXPECT_TRUE(later.Add("before reading\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "more\n");
  EXPECT_FALSE(later.Add("after\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "more\nafter\n");
  EXPECT_FALSE(later.Discard().has_value());
  EXPECT_FALSE(later.ReadJournal().has_value());
  EXPECT_EQ(dir.Snapshot(), (std::map<std::string, std::string>{{"a.txt", "A"}}));

  ReadOnlyMount ro(dir.path());
  if (!ro.mounted()) GTEST_SKIP() << "this machine cannot mount a read-only bind";
  Directory read_only(ro.path());
  EXPECT_EQ(read_only.Keep([&] { return plan; }), "Accès au fichier refusé");
  ASSERT_TRUE(read_only.WriteProblem().has_value());
  EXPECT_EQ(read_only.WriteProblem()->kind, ErrorKind::AccessDenied);
}

// A plan handed over in pieces as it is made reaches the journal whole, in order.
TEST(DirectoryJournal, KeepsAPlanGivenInPiecesWhole) {
  TempDir dir;
  const std::vector<std::string> pieces = {std::string(renumber::journal::Header()),
                                           std::string(200000, 'x'), "y\n"};
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  Directory d(dir.path());
  const auto plan = renumber::PlanToKeep::InPieces([&](const renumber::PlanToKeep::Piece& piece) {
    return std::all_of(pieces.begin(), pieces.end(), piece);
  });
  EXPECT_FALSE(d.Keep(plan).has_value());
  EXPECT_EQ(d.ReadJournal(), whole);
  EXPECT_FALSE(d.Discard().has_value());
  EXPECT_FALSE(d.ReadJournal().has_value());
}

// fusefat refuses every write to a file it reopened: a run that finishes a batch there writes the
// journal whole, and leaves nothing else behind.
TEST(DirectoryJournal, OnFatTheJournalOfALeftBatchIsWrittenWholeAtEachRecord) {
  Medium fat(Medium::Kind::Fat);
  if (!fat.mounted()) GTEST_SKIP() << "no FAT card: " << fat.why();
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  {
    Directory first(fat.path());
    ASSERT_FALSE(first.Keep([&] { return plan; }).has_value());
    ASSERT_FALSE(first.Add("one\n").has_value());
  }
  Directory later(fat.path());
  EXPECT_EQ(later.ReadJournal(), plan + "one\n");
  EXPECT_FALSE(later.Add("two\n").has_value());
  EXPECT_FALSE(later.Add("three\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "one\ntwo\nthree\n");
  EXPECT_EQ(SnapshotOf(fat.path()),
            (std::map<std::string, std::string>{{".filorda-journal", plan + "one\ntwo\nthree\n"}}));
  EXPECT_FALSE(later.Discard().has_value());
  EXPECT_TRUE(SnapshotOf(fat.path()).empty());
  // The batch asked for next writes a journal of its own, as the first run did.
  ASSERT_FALSE(later.Keep([&] { return plan; }).has_value());
  EXPECT_FALSE(later.Add("new\n").has_value());
  EXPECT_EQ(SnapshotOf(fat.path()),
            (std::map<std::string, std::string>{{".filorda-journal", plan + "new\n"}}));
}

// What the batch's first write would meet, leaving the directory as it was: where the system
// can make a file without a name (ext4, tmpfs), and where it cannot (exFAT through FUSE, /proc).
TEST(DirectoryWriteProblem, TellsWhatTheFirstWriteWouldMeetAndLeavesNothing) {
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
  ExfatCard card;
  if (!card.mounted()) GTEST_SKIP() << card.why();
  const auto before = SnapshotOf(card.path());
  EXPECT_FALSE(Directory(card.path()).WriteProblem().has_value());
  EXPECT_EQ(SnapshotOf(card.path()), before);
}

// What a rename in several steps left when it was cut, told from the last note and the directory:
// only an empty file of ours, or a second name of a file that provably has two, ever goes.
TEST(DirectoryJournal, TellsWhatARenameCutShortLeft) {
  using Way = renumber::journal::DirectoryNote::Way;
  const std::string plan = renumber::journal::PlanText(false, {"a.txt"}, {"DATA1.txt"}, {});
  enum class Target { None, Empty, Content, LinkToSource, LinkElsewhere, SymlinkToSource };
  const struct {
    const char* label;
    Way way;
    bool source_there;
    Target target;
    const char* gone;  // the name that goes, if any
  } rows[] = {
      {"cut between placeholder and rename", Way::Placeholder, true, Target::Empty, "DATA1.txt"},
      {"cut before the placeholder", Way::Placeholder, true, Target::None, nullptr},
      {"renamed, an empty file", Way::Placeholder, false, Target::Empty, nullptr},
      {"a file with content there", Way::Placeholder, true, Target::Content, nullptr},
      {"cut between link and unlink", Way::Link, true, Target::LinkToSource, "a.txt"},
      {"cut before the link", Way::Link, true, Target::None, nullptr},
      {"linked and unlinked", Way::Link, false, Target::LinkToSource, nullptr},
      {"another file under the new name", Way::Link, true, Target::Content, nullptr},
      {"another file of two names under the new name", Way::Link, true, Target::LinkElsewhere,
       nullptr},
      {"a symbolic link to the old name", Way::Link, true, Target::SymlinkToSource, nullptr},
  };
  for (const auto& row : rows) {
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
    const std::optional<std::string> leftover = d.LeftoverOf(noted);
    EXPECT_EQ(leftover.value_or(""), row.gone == nullptr ? "" : row.gone) << row.label;
    EXPECT_FALSE(d.LeftoverOf(*renumber::journal::ReadPlan(plan).plan).has_value())
        << row.label << ": no note, no leftover";
    d.DropLeftover(noted);
    auto expected = before;
    if (row.gone != nullptr) expected.erase(row.gone);
    EXPECT_EQ(dir.Snapshot(), expected) << row.label;
    EXPECT_FALSE(dir.Contents().empty()) << row.label << ": a file is never left without a name";
  }
}

}  // namespace
}  // namespace platform::fs
