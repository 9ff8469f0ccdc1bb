#include "platform/fs/directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/fs/rename_preview.h"
#include "temp_dir.h"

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
  EXPECT_EQ(Directory(dir.path()).List("*.*"),
            (Names{"a.txt", "b.gif", "dangling", "link.txt", "README", "\xFF\xFE.bin"}));
}

TEST(DirectoryList, SearchesEachPatternOfTheMaskInTurn) {
  TempDir dir;
  for (const char* name : {"x.DAT", "y.dat", "z.Dat.bak", "b", "c.a", "README", "ab.a"}) {
    dir.CreateFile(name);
  }
  const Directory d(dir.path());
  const struct {
    const char* mask;
    Names listed;
  } rows[] = {
      {"*.Dat", {"x.DAT", "y.dat"}},
      {"*.a;b", {"ab.a", "b", "c.a"}},
      {"*.", {"b", "README"}},
      {"*.a;*.A", {"ab.a", "ab.a", "c.a", "c.a"}},  // a name matching twice is listed twice
      {"*.none", {}},
      {"", {}},
  };
  for (const auto& row : rows) EXPECT_EQ(d.List(row.mask), row.listed) << row.mask;
}

TEST(DirectoryList, ADirectoryThatCannotBeReadNamesItselfAndTheReason) {
  TempDir dir;
  dir.CreateFile("plain");
  const struct {
    std::string path;
    ErrorKind kind;
  } rows[] = {
      {dir.PathOf("gone"), ErrorKind::NotFound},
      {dir.PathOf("plain"), ErrorKind::NotFound},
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

TEST(RenamePreview, AnswersAsTheDirectoryWouldAndRenamesNothing) {
  TempDir dir;
  dir.CreateFile("a.txt", "A");
  dir.CreateFile("b.txt", "B");
  dir.CreateFile("DATA9.txt", "held");
  const auto before = dir.Snapshot();
  const Directory d(dir.path());
  RenamePreview preview(d);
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

}  // namespace
}  // namespace platform::fs
