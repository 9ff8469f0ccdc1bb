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
#include "tests/support/table_rows.h"

namespace platform::fs {
namespace {

using namespace std::string_literals;

// One row: JoinPath must give joined for directory and the fixed name "a.txt" under style; name
// only labels the row.
struct JoinCase {
  const char* name;
  const char* directory;
  PathStyle style;
  const char* joined;
};

// gtest finds this overload by argument-dependent lookup when it prints a failing parameter, so a
// failure shows the row's name rather than its raw bytes.
void PrintTo(const JoinCase& row, std::ostream* out) { *out << row.name; }

class JoinPathTable : public testing::TestWithParam<JoinCase> {};

// A directory that already ends in a separator of its style gets none added. Under Posix a
// backslash is an ordinary character, so "dir\\" still gets a "/". An empty directory yields the
// bare name.
TEST_P(JoinPathTable, PutsExactlyOneSeparatorBetweenDirectoryAndName) {
  EXPECT_EQ(JoinPath(GetParam().directory, "a.txt", GetParam().style), GetParam().joined);
}

const JoinCase kJoinCases[] = {
    {"WindowsDriveRoot", "C:\\", PathStyle::Windows, "C:\\a.txt"},
    {"WindowsFolder", "C:\\PHOTOS", PathStyle::Windows, "C:\\PHOTOS\\a.txt"},
    {"WindowsDriveRootWithASlash", "C:/", PathStyle::Windows, "C:/a.txt"},
    {"PosixRoot", "/", PathStyle::Posix, "/a.txt"},
    {"PosixFolder", "/home/ann", PathStyle::Posix, "/home/ann/a.txt"},
    {"PosixFolderWithATrailingSlash", "/home/ann/", PathStyle::Posix, "/home/ann/a.txt"},
    {"PosixBackslashIsAPlainCharacter", "dir\\", PathStyle::Posix, "dir\\/a.txt"},
    {"EmptyDirectory", "", PathStyle::Posix, "a.txt"},
};

INSTANTIATE_TEST_SUITE_P(JoinPath, JoinPathTable, testing::ValuesIn(kJoinCases), RowName());

// Expected IsPlainEntryName answers for one entry under each style. entry is a std::string so that
// a row can hold an embedded NUL through the "..."s literal.
struct EntryNameCase {
  const char* name;
  std::string entry;
  bool posix;
  bool windows;
};

void PrintTo(const EntryNameCase& row, std::ostream* out) { *out << row.name; }

class PlainEntryNameTable : public testing::TestWithParam<EntryNameCase> {};

// Both styles are checked on the same entry, so each row states its Posix and its Windows answer
// side by side.
TEST_P(PlainEntryNameTable, RefusesEverythingThatLeavesOrNamesNoEntry) {
  EXPECT_EQ(IsPlainEntryName(GetParam().entry, PathStyle::Posix), GetParam().posix);
  EXPECT_EQ(IsPlainEntryName(GetParam().entry, PathStyle::Windows), GetParam().windows);
}

// In these rows Posix refuses only an empty name, ".", "..", a slash and a NUL. Windows also
// refuses backslash, colon, wildcards, bar, quote, angle brackets, a tab, a trailing space or dot,
// and device names. A device matches on the part before the first dot, trailing spaces dropped, as
// "NUL .txt" and "Com1.tar.gz" show. Names that are longer than the device word, or that use a
// digit outside the device's range, are accepted.
const EntryNameCase kEntryNameCases[] = {
    {"Plain", "DATA1.txt", true, true},
    {"Utf8", "caf\xC3\xA9", true, true},
    {"NotUtf8", "\xFF\xFE", true, true},
    {"Empty", "", false, false},
    {"Dot", ".", false, false},
    {"DotDot", "..", false, false},
    {"ThreeDots", "...", true, false},  // Windows drops trailing dots
    {"LeavesTheDirectory", "../x1.txt", false, false},
    {"Slash", "sub/x", false, false},
    {"Backslash", "sub\\x", true, false},
    {"Colon", "a:b", true, false},
    {"Star", "a*b", true, false},
    {"QuestionMark", "a?b", true, false},
    {"Bar", "a|b", true, false},
    {"DoubleQuote", "a\"b", true, false},
    {"AngleBrackets", "a<b>", true, false},
    {"Tab", "tab\there", true, false},
    {"TrailingSpace", "trailing ", true, false},
    {"TrailingDot", "DATA1.", true, false},
    {"NulInside", "nul\0inside"s, false, false},
    // Devices, whatever the extension and letter case: opening one opens the device.
    {"Con", "CON", true, false},
    {"ConWithAnExtension", "con.txt", true, false},
    {"Com1WithTwoExtensions", "Com1.tar.gz", true, false},
    {"Lpt9", "LPT9.JPG", true, false},
    {"Aux", "aux", true, false},
    {"NulWithASpaceBeforeTheExtension", "NUL .txt", true, false},
    {"PrnWithATrailingDot", "PRN.", true, false},
    {"ConOut", "CONOUT$", true, false},
    {"ComWithASuperscriptOne", "COM\u00B9.txt", true, false},
    {"LptWithASuperscriptThree", "lpt\u00B3", true, false},
    // Names that only begin like one.
    {"Com10", "COM10.txt", true, true},
    {"Com0", "COM0.txt", true, true},
    {"Console", "CONSOLE.txt", true, true},
    {"ConAfterAnotherWord", "my CON.txt", true, true},
    {"LptWithoutADigit", "LPT.txt", true, true},
    {"ComWithASuperscriptFour", "COM\u2074.txt", true, true},
};

INSTANTIATE_TEST_SUITE_P(IsPlainEntryName, PlainEntryNameTable, testing::ValuesIn(kEntryNameCases),
                         RowName());

// ending is the mask's extension. An empty optional means no extension was chosen.
struct MaskCase {
  const char* name;
  const char* file;
  std::optional<std::string> ending;
  bool matches;
};

void PrintTo(const MaskCase& row, std::ostream* out) { *out << row.name; }

class MatchesMaskTable : public testing::TestWithParam<MaskCase> {};

TEST_P(MatchesMaskTable, SelectsTheNamesEndingInTheExtensionLiterallyInAnyLetterCase) {
  EXPECT_EQ(MatchesMask(GetParam().file, renumber::Mask{GetParam().ending}), GetParam().matches);
}

// With no ending, every name matches, even "*". Otherwise the name must end in the ending,
// compared without letter case, and '*', '?' and ';' count only as themselves. A name that is not
// UTF-8 still matches on an ASCII ending.
const MaskCase kMaskCases[] = {
    {"EveryFileWithAnExtension", "a.txt", {}, true},
    {"EveryFileWithoutAnExtension", "README", {}, true},
    {"EveryFileNamedStar", "*", {}, true},
    {"NameInUpperCase", "x.DAT", ".Dat", true},
    {"EndingInUpperCase", "x.dat", ".DAT", true},
    {"EndingNotAtTheEnd", "x.Dat.bak", ".Dat", false},
    {"LongerExtension", "x.Data", ".Dat", false},
    {"NoDotBeforeTheEnding", "xDat", ".Dat", false},
    {"LetterCaseOfAnyLetter", "x.\xC3\x89T\xC3\x89", ".\xC3\xA9t\xC3\xA9", true},
    {"NotUtf8StillMatched", "\xFF.BIN", ".bin", true},
    {"DotEndingMatchesATrailingDot", "notes.", ".", true},
    {"DotEndingNeedsADot", "README", ".", false},
    // Wildcards and separators are characters of the ending, never patterns.
    {"StarIsNoPattern", "notes.txt", ".*", false},
    {"StarAsACharacter", "a.*", ".*", true},
    {"QuestionMarkIsNoPattern", "a.jpg", ".j?g", false},
    {"QuestionMarkAsACharacter", "a.j?g", ".J?G", true},
    {"SemicolonSeparatesNoPatterns", "notes.txt", ".txt;*", false},
    {"SemicolonAsACharacter", "a.txt;*", ".txt;*", true},
};

INSTANTIATE_TEST_SUITE_P(MatchesMask, MatchesMaskTable, testing::ValuesIn(kMaskCases), RowName());

// A row holds two names, and first must sort before second.
struct SortCase {
  const char* name;
  const char* first;
  const char* second;
};

void PrintTo(const SortCase& row, std::ostream* out) { *out << row.name; }

// Digit runs compare by their value whatever their leading zeros, so IMG_0009 comes before IMG_10.
// Letter case is ignored. Names equal but for letter case still get a fixed order by their bytes,
// so the order stays total. Bytes that are not UTF-8 sort after "zz".
const SortCase kSortCases[] = {
    {"ARunOfDigitsByItsValue", "scan2.png", "scan10.png"},
    {"PastOneDigit", "DATA9.txt", "DATA10.txt"},
    {"PastFourDigits", "DATA9999.txt", "DATA10000.txt"},
    {"LeadingZeros", "IMG_0009.JPG", "IMG_10.JPG"},
    {"LeadingZerosTheOtherWay", "IMG_9.JPG", "IMG_0010.JPG"},
    {"AnAccentedLetterBesideItsBaseLetter", "abc",
     "\xC3\xA9"
     "cole"},
    {"AccentsAfterTheBaseLetter",
     "\xC3\xA9"
     "cole",
     "Elan"},
    {"ThePlainLetterFirst", "ecole",
     "\xC3\xA9"
     "cole"},
    {"LettersAsRead", "Elan",
     "Z\xC3\xA8"
     "bre"},
    {"LetterCaseIgnored", "b.txt", "C.txt"},
    {"LetterCaseIgnoredNumbersStillCount", "DATA1.txt", "data2.txt"},
    {"EqualButForLetterCaseByBytes", "A.txt", "a.txt"},
    {"EqualButForLetterCaseAccentsToo", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
    {"NotUtf8DigitsByValueStill", "\xE9t\xE9 2.txt", "\xE9t\xE9 10.txt"},
    {"NotUtf8ByItsBytes", "caf\xE8", "caf\xE9"},
    {"NotUtf8ItsBytesBeforeTheLettersAfterThem", "\xE8z",
     "\xE9"
     "a"},
    {"BytesThatAreNotUtf8AfterEveryLetter", "zz", "\xFF"},
};

class SortForListingTable : public testing::TestWithParam<SortCase> {};

TEST_P(SortForListingTable, OrdersNamesAsPeopleReadThem) {
  // The pair goes in reversed, so the sort has to move it. A sort that kept the input order would
  // fail here.
  std::vector<std::string> names = {GetParam().second, GetParam().first};
  SortForListing(names);
  EXPECT_EQ(names, (std::vector<std::string>{GetParam().first, GetParam().second}));
}

INSTANTIATE_TEST_SUITE_P(SortForListing, SortForListingTable, testing::ValuesIn(kSortCases),
                         RowName());

// The order is total: however the names come, they leave in one order.
TEST(SortForListing, GivesOneOrderHoweverTheNamesCome) {
  // Every name from every row goes into one pool, and one sort of that pool is the reference
  // order.
  std::vector<std::string> all;
  for (const SortCase& row : kSortCases) all.insert(all.end(), {row.first, row.second});
  std::vector<std::string> sorted = all;
  SortForListing(sorted);
  // The fixed seed makes the five shuffles repeat on every run. Each shuffled copy must sort to
  // exactly the reference. A comparison that called two distinct names equal could leave them in
  // their input order and fail here.
  std::mt19937 shuffle(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(all.begin(), all.end(), shuffle);
    std::vector<std::string> again = all;
    SortForListing(again);
    EXPECT_EQ(again, sorted) << "round " << round;
  }
}

// Stands for the series prefix + n + extension for n from 1 to count. zeros greater than 0 pads
// the numbers.
struct SeriesCase {
  const char* name;
  std::string prefix;
  int zeros;
  const char* extension;
  int count;
};

void PrintTo(const SeriesCase& row, std::ostream* out) { *out << row.name; }

class NumberedSeriesTable : public testing::TestWithParam<SeriesCase> {};

TEST_P(NumberedSeriesTable, ANumberedSeriesListsInTheOrderOfItsNumbers) {
  const SeriesCase& row = GetParam();
  std::vector<std::string> series;
  for (int n = 1; n <= row.count; ++n) {
    std::string digits = std::to_string(n);
    // Numbers are padded to zeros + 1 digits, and longer ones stay as they are. With zeros = 3, 9
    // becomes "0009" and 999 becomes "0999", while 10000 stays "10000".
    if (row.zeros > 0 && digits.size() <= static_cast<std::size_t>(row.zeros)) {
      digits.insert(0, static_cast<std::size_t>(row.zeros) + 1 - digits.size(), '0');
    }
    series.push_back(row.prefix + digits + row.extension);
  }
  std::vector<std::string> sorted = series;
  // Reversing makes the sort move every name before the result is compared with the order of
  // generation.
  std::reverse(sorted.begin(), sorted.end());
  SortForListing(sorted);
  EXPECT_EQ(sorted, series);
}

// For "take2" the prefix digit joins the number: take29 reads as 29 and take210 as 210. The merged
// value still grows with n, so the series stays in order. "EmptyPrefix" gives bare numbers with no
// extension.
const SeriesCase kSeriesCases[] = {
    {"NoPadding", "DATA", 0, ".txt", 120},
    {"ThreeZerosPast9999", "IMG_", 3, ".JPG", 12000},
    {"EmptyPrefix", "", 0, "", 30},
    {"PrefixEndingInADigit", "v2-", 1, ".png", 150},
    {"PrefixEndingInADigitNoSeparator", "take2", 0, ".wav", 150},
};

INSTANTIATE_TEST_SUITE_P(SortForListing, NumberedSeriesTable, testing::ValuesIn(kSeriesCases),
                         RowName());

// code is a native system error code; text is the message ErrorText must give for it.
struct ErrorCase {
  const char* name;
  int code;
  const char* text;
};

void PrintTo(const ErrorCase& row, std::ostream* out) { *out << row.name; }

class PosixErrorTable : public testing::TestWithParam<ErrorCase> {};

TEST_P(PosixErrorTable, NamesTheSystemErrorAsTheUserReadsIt) {
  // errno values mean nothing as Windows codes, so this table runs only where the native style is
  // not Windows.
  if (kNativePathStyle == PathStyle::Windows) GTEST_SKIP() << "these are POSIX errno values";
  EXPECT_EQ(ErrorText(ErrorFromSystemCode(GetParam().code)), GetParam().text);
}

// Several codes share one message, such as ENOENT and ENOTDIR. A code with no message of its own
// falls back to "Erreur E/S" followed by its number, as EIO and EXDEV show.
const ErrorCase kPosixErrors[] = {
    {"NoEntry", ENOENT, "Fichier introuvable"},
    {"NotADirectory", ENOTDIR, "Fichier introuvable"},
    {"NameTooLong", ENAMETOOLONG, "Nom de fichier incorrect"},
    {"TooManyOpenFiles", EMFILE, "Trop de fichiers ouverts"},
    {"PermissionDenied", EACCES, "Accès au fichier refusé"},
    {"ReadOnlyFileSystem", EROFS, "Accès au fichier refusé"},
    {"Exists", EEXIST, "Nom déjà existant"},
    {"NoSpaceLeft", ENOSPC, "Disque plein"},
    {"InputOutputError", EIO, "Erreur E/S 5"},
    {"CrossDeviceLink", EXDEV, "Erreur E/S 18"},
};

INSTANTIATE_TEST_SUITE_P(ErrorText, PosixErrorTable, testing::ValuesIn(kPosixErrors), RowName());

class WindowsErrorTable : public testing::TestWithParam<ErrorCase> {};

TEST_P(WindowsErrorTable, NamesTheWindowsErrorAsTheUserReadsIt) {
  if (kNativePathStyle != PathStyle::Windows) GTEST_SKIP() << "these are Windows error codes";
  EXPECT_EQ(ErrorText(ErrorFromSystemCode(GetParam().code)), GetParam().text);
}

// The Windows codes are written as raw numbers, and each row's name says which error it is.
// NotSameDevice has no message of its own and falls back to the numbered text.
const ErrorCase kWindowsErrors[] = {
    {"FileNotFound", 2, "Fichier introuvable"},
    {"PathNotFound", 3, "Fichier introuvable"},
    {"InvalidName", 123, "Nom de fichier incorrect"},
    {"FilenameExcedRange", 206, "Nom de fichier incorrect"},
    {"TooManyOpenFiles", 4, "Trop de fichiers ouverts"},
    {"AccessDenied", 5, "Accès au fichier refusé"},
    {"WriteProtect", 19, "Accès au fichier refusé"},
    {"SharingViolation", 32, "Accès au fichier refusé"},
    {"FileExists", 80, "Nom déjà existant"},
    {"AlreadyExists", 183, "Nom déjà existant"},
    {"DiskFull", 112, "Disque plein"},
    {"NotSameDevice", 17, "Erreur E/S 17"},
};

INSTANTIATE_TEST_SUITE_P(ErrorText, WindowsErrorTable, testing::ValuesIn(kWindowsErrors),
                         RowName());

struct SpellingCase {
  const char* name;
  std::string a, b;
  bool same;
};

void PrintTo(const SpellingCase& row, std::ostream* out) { *out << row.name; }

// Only folded forms are compared with each other, never with a fixed spelling, so folding to
// either lower or upper case passes.
class CaseFoldedTable : public testing::TestWithParam<SpellingCase> {};

TEST_P(CaseFoldedTable, GivesEverySpellingOfANameOneForm) {
  EXPECT_EQ(CaseFolded(GetParam().a) == CaseFolded(GetParam().b), GetParam().same);
}

const SpellingCase kSpellingCases[] = {
    {"AsciiLetters", "IMG_0001.JPG", "img_0001.jpg", true},
    {"AccentedLetters", "\xC3\x89T\xC3\x89.txt", "\xC3\xA9t\xC3\xA9.TXT", true},  // ÉTÉ, été
    {"GreekSigma", "\xCE\xA3IGMA", "\xCF\x83igma", true},                         // Σ, σ
    {"AStrayByteStaysItself", "\xFF.bin", "\xFF.BIN", true},
    {"TwoStrayBytesDiffer", "\xFF.bin", "\xFE.bin", false},
    {"TwoNames", "a.txt", "b.txt", false},
    {"AnAccentIsNotLetterCase", "e", "\xC3\xA9", false},
};

INSTANTIATE_TEST_SUITE_P(CaseFolded, CaseFoldedTable, testing::ValuesIn(kSpellingCases), RowName());

// Stray bytes stay themselves beside the letters folded, in ICU's lower case or Windows' upper.
TEST(CaseFolded, KeepsStrayBytesBesideTheLettersFolded) {
  // Beyond equality, this pins that the stray bytes lead the folded result unchanged and are
  // followed by the dot.
  EXPECT_EQ(CaseFolded("\xFF\xFE.BIN"), CaseFolded("\xFF\xFE.bin"));
  EXPECT_TRUE(CaseFolded("\xFF\xFE.BIN").starts_with("\xFF\xFE."));
}

// Default settings apart from the prefix.
renumber::RenumberSettings WithPrefix(std::string prefix) {
  renumber::RenumberSettings settings;
  settings.Prefix = std::move(prefix);
  return settings;
}

// Mode must be OnlyExtension as well: the "ASlashInAnExtensionNotUsed" row shows that an Extension
// is accepted unchecked under the default mode.
renumber::RenumberSettings OnlyExtension(std::string extension) {
  renumber::RenumberSettings settings;
  settings.Mode = renumber::NumberingMode::OnlyExtension;
  settings.Extension = std::move(extension);
  return settings;
}

using Reason = BatchRefusal::Reason;

// The expected refusal reason under each style. nullopt means the settings are accepted.
struct SettingsCase {
  const char* name;
  renumber::RenumberSettings settings;
  std::optional<Reason> posix;
  std::optional<Reason> windows;
};

void PrintTo(const SettingsCase& row, std::ostream* out) { *out << row.name; }

class RefuseSettingsTable : public testing::TestWithParam<SettingsCase> {};

TEST_P(RefuseSettingsTable, RefusesAPrefixOrExtensionNoNameCanHold) {
  const auto posix = RefuseSettings(GetParam().settings, PathStyle::Posix);
  const auto windows = RefuseSettings(GetParam().settings, PathStyle::Windows);
  // Only the reason of a refusal is compared. No refusal maps to nullopt.
  EXPECT_EQ(posix ? std::optional(posix->reason) : std::nullopt, GetParam().posix);
  EXPECT_EQ(windows ? std::optional(windows->reason) : std::nullopt, GetParam().windows);
}

// A function rather than an array, because the rows are built with the helpers and a lambda.
std::vector<SettingsCase> SettingsCases() {
  return {
      {"Defaults", {}, {}, {}},
      {"EmptyPrefix", WithPrefix(""), {}, {}},
      {"HiddenPrefix", WithPrefix("."), {}, {}},
      {"PrefixLeavingTheDirectory", WithPrefix("../x"), Reason::PrefixNotInAName,
       Reason::PrefixNotInAName},
      {"PrefixIntoASubdirectory", WithPrefix("sub/x"), Reason::PrefixNotInAName,
       Reason::PrefixNotInAName},
      {"PrefixWithAColon", WithPrefix("a:b"), {}, Reason::PrefixNotInAName},
      // COM1 to COM9 are devices on Windows, COM10 and on are names: those lines fail alone.
      {"PrefixMakingDevicesOfSomeNumbers", WithPrefix("COM"), {}, {}},
      {"ExtensionWithASlash", OnlyExtension("a/b"), Reason::ExtensionNotInAName,
       Reason::ExtensionNotInAName},
      {"ExtensionWithNul", OnlyExtension("a\0b"s), Reason::ExtensionNotInAName,
       Reason::ExtensionNotInAName},
      {"ExtensionAStar", OnlyExtension("*"), {}, Reason::ExtensionNotInAName},
      {"ExtensionWithASemicolon", OnlyExtension("txt;x"), {}, {}},
      {"EmptyExtension", OnlyExtension(""), {}, Reason::ExtensionNotInAName},
      {"ExtensionWithItsDot", OnlyExtension(".txt"), {}, {}},
      {"ASlashInAnExtensionNotUsed",
       [] {
         // Sets Extension but leaves Mode at its default, so the slash goes unchecked and both
         // styles accept.
         renumber::RenumberSettings s;
         s.Extension = "a/b";
         return s;
       }(),
       {},
       {}},
  };
}

INSTANTIATE_TEST_SUITE_P(RefuseSettings, RefuseSettingsTable, testing::ValuesIn(SettingsCases()),
                         RowName());

// f1.txt to f10.txt.
std::vector<std::string> TenFiles() {
  std::vector<std::string> ten;
  for (int i = 1; i <= 10; ++i) ten.push_back("f" + std::to_string(i) + ".txt");
  return ten;
}

// refused holds the text expected in the refusal, the longest new name, or nullopt when every name
// fits.
struct TargetsCase {
  const char* name;
  std::vector<std::string> names;
  renumber::RenumberSettings settings;
  std::optional<std::string> refused;
};

void PrintTo(const TargetsCase& row, std::ostream* out) { *out << row.name; }

class RefuseTargetsTable : public testing::TestWithParam<TargetsCase> {};

// The longest new name decides, in bytes, the file's own extension included.
TEST_P(RefuseTargetsTable, TellsTheLongestNewNameThatDoesNotFit) {
  const TargetsCase& row = GetParam();
  // The limit is 255 bytes under Posix style.
  const auto refusal = RefuseTargets(row.names, row.settings, 255, PathStyle::Posix);
  EXPECT_EQ(refusal.has_value(), row.refused.has_value());
  // The details are compared only when both the expectation and the result are refusals. A
  // mismatch was already reported on the line above.
  if (!refusal || !row.refused) return;
  EXPECT_EQ(refusal->reason, BatchRefusal::Reason::NameTooLong);
  EXPECT_EQ(refusal->text, *row.refused);
  EXPECT_EQ(refusal->limit, 255u);
}

// Worked lengths: 250 p's + "9.txt" is 255 bytes and fits, while "10.txt" makes 256. The default
// names come out as "DATA<n>.<ext>", so "DATA2." + 252 x's is 258 bytes, and "DATA1." + 249 x's is
// exactly 255. An empty list refuses nothing, even with a 300-byte prefix.
std::vector<TargetsCase> TargetsCases() {
  const std::vector<std::string> ten = TenFiles();
  std::string accents;
  for (int i = 0; i < 125; ++i) accents += "\xC3\xA9";
  return {
      {"NineFit", {ten.begin(), ten.begin() + 9}, WithPrefix(std::string(250, 'p')), {}},
      {"TheTenthIsADigitLonger", ten, WithPrefix(std::string(250, 'p')),
       std::string(250, 'p') + "10.txt"},
      // 125 accented letters are 250 bytes.
      {"AccentedLettersCountInBytes", ten, WithPrefix(accents), accents + "10.txt"},
      {"AFilesOwnLongExtension",
       {"a.txt", "b." + std::string(252, 'x')},
       {},
       "DATA2." + std::string(252, 'x')},
      {"TheExtensionChosenReplacesTheFilesOwn",
       {"a.txt", "b." + std::string(252, 'x')},
       OnlyExtension("txt"),
       {}},
      {"ExactlyTheLimit", {"a." + std::string(249, 'x')}, {}, {}},
      {"NoFile", {}, WithPrefix(std::string(300, 'p')), {}},
  };
}

INSTANTIATE_TEST_SUITE_P(RefuseTargets, RefuseTargetsTable, testing::ValuesIn(TargetsCases()),
                         RowName());

// A prefix holding a slash is reported as PrefixNotInAName in place of a length refusal. The ->
// assumes a refusal comes back.
TEST(RefuseTargets, TellsAPrefixNoNameCanHold) {
  EXPECT_EQ(RefuseTargets(TenFiles(), WithPrefix("a/"), 255, PathStyle::Posix)->reason,
            BatchRefusal::Reason::PrefixNotInAName);
}

}  // namespace
}  // namespace platform::fs
