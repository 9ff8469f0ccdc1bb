// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>

#include "platform/fs/fs_error.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/target_rules.h"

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
      {"COM\u00B9.txt", true, false},
      {"lpt\u00B3", true, false},
      // Names that only begin like one.
      {"COM10.txt", true, true},
      {"COM0.txt", true, true},
      {"CONSOLE.txt", true, true},
      {"my CON.txt", true, true},
      {"LPT.txt", true, true},
      {"COM\u2074.txt", true, true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(IsPlainEntryName(row.name, PathStyle::Posix), row.posix) << row.name;
    EXPECT_EQ(IsPlainEntryName(row.name, PathStyle::Windows), row.windows) << row.name;
  }
}

TEST(MatchesMask, SelectsTheNamesEndingInTheExtensionLiterallyInAnyLetterCase) {
  const struct {
    const char* name;
    std::optional<std::string> ending;
    bool matches;
  } rows[] = {
      {"a.txt", {}, true},
      {"README", {}, true},
      {"*", {}, true},
      {"x.DAT", ".Dat", true},
      {"x.dat", ".DAT", true},
      {"x.Dat.bak", ".Dat", false},
      {"x.Data", ".Dat", false},
      {"xDat", ".Dat", false},
      {"x.\xC3\x89T\xC3\x89", ".\xC3\xA9t\xC3\xA9", true},  // letter case of any letter
      {"\xFF.BIN", ".bin", true},                           // not UTF-8, still matched
      {"notes.", ".", true},
      {"README", ".", false},
      // Wildcards and separators are characters of the ending, never patterns.
      {"notes.txt", ".*", false},
      {"a.*", ".*", true},
      {"a.jpg", ".j?g", false},
      {"a.j?g", ".J?G", true},
      {"notes.txt", ".txt;*", false},
      {"a.txt;*", ".txt;*", true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(MatchesMask(row.name, renumber::Mask{row.ending}), row.matches)
        << row.name << " ~ " << row.ending.value_or("(every file)");
  }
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

renumber::RenumberSettings WithPrefix(std::string prefix) {
  renumber::RenumberSettings settings;
  settings.Prefix = std::move(prefix);
  return settings;
}

renumber::RenumberSettings OnlyExtension(std::string extension) {
  renumber::RenumberSettings settings;
  settings.Mode = renumber::NumberingMode::OnlyExtension;
  settings.Extension = std::move(extension);
  return settings;
}

TEST(RefuseSettings, RefusesAPrefixOrExtensionNoNameCanHold) {
  using Reason = BatchRefusal::Reason;
  using namespace std::string_literals;
  const struct {
    const char* label;
    renumber::RenumberSettings settings;
    std::optional<Reason> posix;
    std::optional<Reason> windows;
  } rows[] = {
      {"defaults", {}, {}, {}},
      {"empty prefix", WithPrefix(""), {}, {}},
      {"hidden prefix", WithPrefix("."), {}, {}},
      {"prefix leaving the directory", WithPrefix("../x"), Reason::PrefixNotInAName,
       Reason::PrefixNotInAName},
      {"prefix into a subdirectory", WithPrefix("sub/x"), Reason::PrefixNotInAName,
       Reason::PrefixNotInAName},
      {"prefix with a colon", WithPrefix("a:b"), {}, Reason::PrefixNotInAName},
      // COM1 to COM9 are devices on Windows, COM10 and on are names: those lines fail alone.
      {"prefix making devices of some numbers", WithPrefix("COM"), {}, {}},
      {"extension with a slash", OnlyExtension("a/b"), Reason::ExtensionNotInAName,
       Reason::ExtensionNotInAName},
      {"extension with NUL", OnlyExtension("a\0b"s), Reason::ExtensionNotInAName,
       Reason::ExtensionNotInAName},
      {"extension a star", OnlyExtension("*"), {}, Reason::ExtensionNotInAName},
      {"extension with a semicolon", OnlyExtension("txt;x"), {}, {}},
      {"empty extension", OnlyExtension(""), {}, Reason::ExtensionNotInAName},
      {"extension with its dot", OnlyExtension(".txt"), {}, {}},
      {"a slash in an extension not used",
       [] {
         renumber::RenumberSettings s;
         s.Extension = "a/b";
         return s;
       }(),
       {},
       {}},
  };
  for (const auto& row : rows) {
    const auto posix = RefuseSettings(row.settings, PathStyle::Posix);
    const auto windows = RefuseSettings(row.settings, PathStyle::Windows);
    EXPECT_EQ(posix ? std::optional(posix->reason) : std::nullopt, row.posix) << row.label;
    EXPECT_EQ(windows ? std::optional(windows->reason) : std::nullopt, row.windows) << row.label;
  }
}

// The longest new name decides, in bytes, the file's own extension included.
TEST(RefuseTargets, TellsTheLongestNewNameThatDoesNotFit) {
  std::vector<std::string> ten;
  for (int i = 1; i <= 10; ++i) ten.push_back("f" + std::to_string(i) + ".txt");
  std::string accents;
  for (int i = 0; i < 125; ++i) accents += "\xC3\xA9";
  const struct {
    const char* label;
    std::vector<std::string> names;
    renumber::RenumberSettings settings;
    std::optional<std::string> refused;
  } rows[] = {
      {"nine fit", {ten.begin(), ten.begin() + 9}, WithPrefix(std::string(250, 'p')), {}},
      {"the tenth is a digit longer", ten, WithPrefix(std::string(250, 'p')),
       std::string(250, 'p') + "10.txt"},
      {"125 accented letters are 250 bytes", ten, WithPrefix(accents), accents + "10.txt"},
      {"a file's own long extension",
       {"a.txt", "b." + std::string(252, 'x')},
       {},
       "DATA2." + std::string(252, 'x')},
      {"the extension chosen replaces the file's own",
       {"a.txt", "b." + std::string(252, 'x')},
       OnlyExtension("txt"),
       {}},
      {"exactly the limit", {"a." + std::string(249, 'x')}, {}, {}},
      {"no file", {}, WithPrefix(std::string(300, 'p')), {}},
  };
  for (const auto& row : rows) {
    const auto refusal = RefuseTargets(row.names, row.settings, 255, PathStyle::Posix);
    EXPECT_EQ(refusal.has_value(), row.refused.has_value()) << row.label;
    if (!refusal || !row.refused) continue;
    EXPECT_EQ(refusal->reason, BatchRefusal::Reason::NameTooLong) << row.label;
    EXPECT_EQ(refusal->text, *row.refused) << row.label;
    EXPECT_EQ(refusal->limit, 255u) << row.label;
  }
  EXPECT_EQ(RefuseTargets(ten, WithPrefix("a/"), 255, PathStyle::Posix)->reason,
            BatchRefusal::Reason::PrefixNotInAName);
}

}  // namespace
}  // namespace platform::fs
