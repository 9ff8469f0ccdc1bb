#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/fs/fs_error.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"

namespace platform::fs {
namespace {

TEST(JoinPath, PutsExactlyOneSeparatorBetweenDirectoryAndName) {
  const struct {
    const char* directory;
    PathStyle style;
    const char* joined;
  } rows[] = {
      {"C:\\", PathStyle::Windows, "C:\\a.txt"},
      {"C:\\PHOTOS", PathStyle::Windows, "C:\\PHOTOS\\a.txt"},
      {"C:/", PathStyle::Windows, "C:/a.txt"},
      {"/", PathStyle::Posix, "/a.txt"},
      {"/home/ann", PathStyle::Posix, "/home/ann/a.txt"},
      {"/home/ann/", PathStyle::Posix, "/home/ann/a.txt"},
      {"dir\\", PathStyle::Posix, "dir\\/a.txt"},  // a backslash is a plain character here
      {"", PathStyle::Posix, "a.txt"},
  };
  for (const auto& row : rows) EXPECT_EQ(JoinPath(row.directory, "a.txt", row.style), row.joined);
}

TEST(IsPlainEntryName, RefusesEverythingThatLeavesOrNamesNoEntry) {
  using namespace std::string_literals;
  const struct {
    std::string name;
    bool posix;
    bool windows;
  } rows[] = {
      {"DATA1.txt", true, true},
      {"caf\xC3\xA9", true, true},
      {"\xFF\xFE", true, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"...", true, false},  // Windows drops trailing dots
      {"../x1.txt", false, false},
      {"sub/x", false, false},
      {"sub\\x", true, false},
      {"a:b", true, false},
      {"a*b", true, false},
      {"a?b", true, false},
      {"a|b", true, false},
      {"a\"b", true, false},
      {"a<b>", true, false},
      {"tab\there", true, false},
      {"trailing ", true, false},
      {"DATA1.", true, false},
      {"nul\0inside"s, false, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(IsPlainEntryName(row.name, PathStyle::Posix), row.posix) << row.name;
    EXPECT_EQ(IsPlainEntryName(row.name, PathStyle::Windows), row.windows) << row.name;
  }
}

TEST(MatchesPattern, FollowsTheWindowsWildcards) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } rows[] = {
      {"a.txt", "*.*", true},
      {"README", "*.*", true},
      {".profile", "*.*", true},
      {"x.DAT", "*.Dat", true},
      {"x.dat", "*.DAT", true},
      {"x.Dat.bak", "*.Dat", false},
      {"x.Data", "*.Dat", false},
      {"README", "*.", true},
      {"a.txt", "*.", false},
      {"README", "READ*.*", true},
      {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},
      {"\xC3\xA9.txt", "?.txt", true},                           // one character, two bytes
      {"\xC3\x89t\xC3\xA9.txt", "\xC3\xA9T\xC3\x89.TXT", true},  // letter case of any letter
      {"\xCE\xA3IGMA", "\xCF\x83igma", true},
      {"a.txt", "", false},
      {"b", "b", true},
      {"abcabd", "*abd", true},
      {"\xFF.bin", "*.BIN", true},  // not UTF-8, still matched
      {"\xFF.bin", "\xFF*", true},
      {"\xFE.bin", "\xFF*", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(MatchesPattern(row.name, row.pattern), row.matches)
        << row.name << " ~ " << row.pattern;
  }
}

TEST(SplitMask, GivesEachPatternInOrder) {
  EXPECT_EQ(SplitMask("*.*"), (std::vector<std::string_view>{"*.*"}));
  EXPECT_EQ(SplitMask("*.a;b"), (std::vector<std::string_view>{"*.a", "b"}));
  EXPECT_EQ(SplitMask("*.;"), (std::vector<std::string_view>{"*.", ""}));
}

TEST(SortForListing, IgnoresLetterCaseOfAnyLetterAndIsTotal) {
  std::vector<std::string> names = {"b.txt",
                                    "A.txt",
                                    "a.txt",
                                    "P2",
                                    "P10",
                                    "\xC3\xA9t\xC3\xA9",
                                    "\xC3\x89T\xC3\x89",
                                    "\xC3\xA9t\xC3\xA9",
                                    "Zed",
                                    "\xFF\x01",
                                    "z",
                                    "_under"};
  const std::vector<std::string> expected = {"_under",
                                             "A.txt",
                                             "a.txt",
                                             "b.txt",
                                             "P10",
                                             "P2",
                                             "z",
                                             "Zed",
                                             "\xC3\x89T\xC3\x89",
                                             "\xC3\xA9t\xC3\xA9",
                                             "\xC3\xA9t\xC3\xA9",
                                             "\xFF\x01"};
  std::mt19937 shuffle(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(names.begin(), names.end(), shuffle);
    std::vector<std::string> sorted = names;
    SortForListing(sorted);
    EXPECT_EQ(sorted, expected) << "round " << round;
  }
}

TEST(ErrorText, NamesTheSystemErrorAsTheUserReadsIt) {
  const struct {
    int code;
    const char* text;
  } rows[] = {
      {ENOENT, "Fichier introuvable"},
      {ENOTDIR, "Fichier introuvable"},
      {ENAMETOOLONG, "Nom de fichier incorrect"},
      {EMFILE, "Trop de fichiers ouverts"},
      {EACCES, "Accès au fichier refusé"},
      {EROFS, "Accès au fichier refusé"},
      {EEXIST, "Nom déjà existant"},
      {ENOSPC, "Disque plein"},
      {EIO, "Erreur E/S 5"},
      {EXDEV, "Erreur E/S 18"},
  };
  for (const auto& row : rows) EXPECT_EQ(ErrorText(ErrorFromSystemCode(row.code)), row.text);
}

}  // namespace
}  // namespace platform::fs
