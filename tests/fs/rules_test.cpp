// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/fs/fs_error.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/terminal_text.h"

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
      // Devices, whatever the extension and letter case: opening one opens the device.
      {"CON", true, false},
      {"con.txt", true, false},
      {"Com1.tar.gz", true, false},
      {"LPT9.JPG", true, false},
      {"aux", true, false},
      {"NUL .txt", true, false},
      {"PRN.", true, false},
      {"CONOUT$", true, false},
      // Names that only begin like one.
      {"COM10.txt", true, true},
      {"COM0.txt", true, true},
      {"CONSOLE.txt", true, true},
      {"my CON.txt", true, true},
      {"LPT.txt", true, true},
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
      {"*x.jpg", "*.jpg", true},  // wildcards in a name are plain characters
      {"a?b.txt", "*.TXT", true},
      {"*", "?", true},
      {"x*y", "x\\*y", false},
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

TEST(SortForListing, OrdersNamesAsPeopleReadThem) {
  const struct {
    const char* first;
    const char* second;
    const char* why;
  } rows[] = {
      {"scan2.png", "scan10.png", "a run of digits by its value"},
      {"DATA9.txt", "DATA10.txt", "past one digit"},
      {"DATA9999.txt", "DATA10000.txt", "past four digits"},
      {"IMG_0009.JPG", "IMG_10.JPG", "leading zeros"},
      {"IMG_9.JPG", "IMG_0010.JPG", "leading zeros, the other way"},
      {"abc",
       "\xC3\xA9"
       "cole",
       "an accented letter beside its base letter"},
      {"\xC3\xA9"
       "cole",
       "Elan", "accents after the base letter"},
      {"ecole",
       "\xC3\xA9"
       "cole",
       "the plain letter first"},
      {"Elan",
       "Z\xC3\xA8"
       "bre",
       "letters as read"},
      {"b.txt", "C.txt", "letter case ignored"},
      {"DATA1.txt", "data2.txt", "letter case ignored, numbers still count"},
      {"A.txt", "a.txt", "equal but for letter case: by bytes"},
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", "equal but for letter case, accents too"},
      {"\xE9t\xE9 2.txt", "\xE9t\xE9 10.txt", "not UTF-8: digits by value still"},
      {"caf\xE8", "caf\xE9", "not UTF-8: by its bytes"},
      {"\xE8z",
       "\xE9"
       "a",
       "not UTF-8: its bytes before the letters after them"},
      {"zz", "\xFF", "bytes that are not UTF-8 after every letter"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> names = {row.second, row.first};
    SortForListing(names);
    EXPECT_EQ(names, (std::vector<std::string>{row.first, row.second})) << row.why;
  }
  // The order is total: however the names come, they leave in one order.
  std::vector<std::string> all;
  for (const auto& row : rows) all.insert(all.end(), {row.first, row.second});
  std::vector<std::string> sorted = all;
  SortForListing(sorted);
  std::mt19937 shuffle(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(all.begin(), all.end(), shuffle);
    std::vector<std::string> again = all;
    SortForListing(again);
    EXPECT_EQ(again, sorted) << "round " << round;
  }
}

TEST(SortForListing, ANumberedSeriesListsInTheOrderOfItsNumbers) {
  const struct {
    const char* label;
    std::string prefix;
    int zeros;
    const char* extension;
    int count;
  } rows[] = {
      {"no padding", "DATA", 0, ".txt", 120},
      {"three zeros past 9999", "IMG_", 3, ".JPG", 12000},
      {"empty prefix", "", 0, "", 30},
      {"prefix ending in a digit", "v2-", 1, ".png", 150},
      {"prefix ending in a digit, no separator", "take2", 0, ".wav", 150},
  };
  for (const auto& row : rows) {
    std::vector<std::string> series;
    for (int n = 1; n <= row.count; ++n) {
      std::string digits = std::to_string(n);
      if (row.zeros > 0 && digits.size() <= static_cast<std::size_t>(row.zeros)) {
        digits.insert(0, static_cast<std::size_t>(row.zeros) + 1 - digits.size(), '0');
      }
      series.push_back(row.prefix + digits + row.extension);
    }
    std::vector<std::string> sorted = series;
    std::reverse(sorted.begin(), sorted.end());
    SortForListing(sorted);
    EXPECT_EQ(sorted, series) << row.label;
  }
}

TEST(ErrorText, NamesTheSystemErrorAsTheUserReadsIt) {
  if (kNativePathStyle == PathStyle::Windows) GTEST_SKIP() << "these are POSIX errno values";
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

TEST(ErrorText, NamesTheWindowsErrorAsTheUserReadsIt) {
  if (kNativePathStyle != PathStyle::Windows) GTEST_SKIP() << "these are Windows error codes";
  const struct {
    int code;
    const char* text;
  } rows[] = {
      {2, "Fichier introuvable"},         // ERROR_FILE_NOT_FOUND
      {3, "Fichier introuvable"},         // ERROR_PATH_NOT_FOUND
      {123, "Nom de fichier incorrect"},  // ERROR_INVALID_NAME
      {206, "Nom de fichier incorrect"},  // ERROR_FILENAME_EXCED_RANGE
      {4, "Trop de fichiers ouverts"},    // ERROR_TOO_MANY_OPEN_FILES
      {5, "Accès au fichier refusé"},     // ERROR_ACCESS_DENIED
      {19, "Accès au fichier refusé"},    // ERROR_WRITE_PROTECT
      {32, "Accès au fichier refusé"},    // ERROR_SHARING_VIOLATION
      {80, "Nom déjà existant"},          // ERROR_FILE_EXISTS
      {183, "Nom déjà existant"},         // ERROR_ALREADY_EXISTS
      {112, "Disque plein"},              // ERROR_DISK_FULL
      {17, "Erreur E/S 17"},              // ERROR_NOT_SAME_DEVICE
  };
  for (const auto& row : rows) EXPECT_EQ(ErrorText(ErrorFromSystemCode(row.code)), row.text);
}

TEST(CaseFolded, GivesEverySpellingOfANameOneForm) {
  const struct {
    std::string a, b;
    bool same;
  } rows[] = {
      {"IMG_0001.JPG", "img_0001.jpg", true},
      {"\xC3\x89T\xC3\x89.txt", "\xC3\xA9t\xC3\xA9.TXT", true},  // ÉTÉ, été
      {"\xCE\xA3IGMA", "\xCF\x83igma", true},                    // Σ, σ
      {"\xFF.bin", "\xFF.BIN", true},                            // a stray byte stays itself
      {"\xFF.bin", "\xFE.bin", false},
      {"a.txt", "b.txt", false},
      {"e", "\xC3\xA9", false},  // an accent is not letter case
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CaseFolded(row.a) == CaseFolded(row.b), row.same) << row.a << " / " << row.b;
  }
  // Stray bytes stay themselves beside the letters folded, in ICU's lower case or Windows' upper.
  EXPECT_EQ(CaseFolded("\xFF\xFE.BIN"), CaseFolded("\xFF\xFE.bin"));
  EXPECT_TRUE(CaseFolded("\xFF\xFE.BIN").starts_with("\xFF\xFE."));
}

TEST(TerminalName, WritesControlCharactersEscapedAndNothingElse) {
  const struct {
    const char* label;
    std::string name;
    std::string written;
  } rows[] = {
      {"plain", "DATA1.txt", "DATA1.txt"},
      {"printable UTF-8", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"printable, not UTF-8", "\xE9t\xE9", "\xE9t\xE9"},
      {"a C1 byte inside a UTF-8 character is no control", "\xE2\x80\x9B", "\xE2\x80\x9B"},
      {"quote and backslash alone", "it's a\\b", "it's a\\b"},
      {"escape sequence", "\x1B]0;x\x07", "$'\\033]0;x\\007'"},
      {"newline", "a\nb", "$'a\\nb'"},
      {"carriage return", "a\rb", "$'a\\rb'"},
      {"tab", "a\tb", "$'a\\tb'"},
      {"DEL", "a\x7F", "$'a\\177'"},
      {"C1 as UTF-8", "a\xC2\x85", "$'a\\302\\205'"},
      {"C1 as a raw byte", "a\x85", "$'a\\205'"},
      {"quote and backslash beside a control", "'\\\n", "$'\\'\\\\\\n'"},
      {"starts like the escaped form", "$'x'", "$'$\\'x\\''"},
  };
  for (const auto& row : rows) EXPECT_EQ(TerminalName(row.name), row.written) << row.label;
  // Two different names never read the same.
  for (const auto& a : rows) {
    for (const auto& b : rows) {
      if (a.name != b.name) {
        EXPECT_NE(TerminalName(a.name), TerminalName(b.name)) << a.label;
      }
    }
  }
}

}  // namespace
}  // namespace platform::fs
