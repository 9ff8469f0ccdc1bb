// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/naming.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>

#include "tests/support/table_rows.h"

namespace renumber {
namespace {

// Each helper starts from default settings and changes one field. WithZeros also takes settings,
// so it can stack on another helper, as in WithZeros(2, OnlyExtension("txt")).
RenumberSettings WithPrefix(std::string prefix) {
  RenumberSettings settings;
  settings.Prefix = std::move(prefix);
  return settings;
}

RenumberSettings OnlyExtension(std::string extension) {
  RenumberSettings settings;
  settings.Mode = NumberingMode::OnlyExtension;
  settings.Extension = std::move(extension);
  return settings;
}

RenumberSettings WithZeros(int zero_count, RenumberSettings settings = {}) {
  settings.ZeroCount = zero_count;
  return settings;
}

// The numbers sit on each side of every width change, so each row shows where padding stops: with
// two zeros, 9 becomes "009" but 100 stays "100".
constexpr long long kNumbers[] = {1, 9, 10, 99, 100, 1000, 12345};

struct PadCase {
  const char* name;
  int zero_count;
  std::array<const char*, std::size(kNumbers)> padded;  // each of kNumbers, in order
};

void PrintTo(const PadCase& row, std::ostream* out) { *out << row.name; }

class PadNumberTable : public testing::TestWithParam<PadCase> {};

TEST_P(PadNumberTable, PadsToZeroCountPlusOneDigitsAndNeverCuts) {
  for (std::size_t k = 0; k < std::size(kNumbers); ++k) {
    EXPECT_EQ(PadNumber(kNumbers[k], GetParam().zero_count), GetParam().padded[k])
        << "n " << kNumbers[k];
  }
}

// The width is zero_count + 1 digits and longer numbers are never cut. So 12345 is the same in
// every row, and with three zeros 1000 already fills the width and stays "1000".
const PadCase kPadCases[] = {
    {"NoZero", 0, {"1", "9", "10", "99", "100", "1000", "12345"}},
    {"OneZero", 1, {"01", "09", "10", "99", "100", "1000", "12345"}},
    {"TwoZeros", 2, {"001", "009", "010", "099", "100", "1000", "12345"}},
    {"ThreeZeros", 3, {"0001", "0009", "0010", "0099", "0100", "1000", "12345"}},
    // Typed but not yet clamped by the spin edit: pads nothing.
    {"FiveTypedPadsNothing", 5, {"1", "9", "10", "99", "100", "1000", "12345"}},
    {"MinusOneTypedPadsNothing", -1, {"1", "9", "10", "99", "100", "1000", "12345"}},
};

INSTANTIATE_TEST_SUITE_P(PadNumber, PadNumberTable, testing::ValuesIn(kPadCases), RowName());

struct ExtensionCase {
  const char* name;
  const char* file;
  const char* extension;
};

void PrintTo(const ExtensionCase& row, std::ostream* out) { *out << row.name; }

class FileExtensionTable : public testing::TestWithParam<ExtensionCase> {};

TEST_P(FileExtensionTable, IsTheTextFromTheLastDotUnlessAColonOrBackslashComesFirst) {
  EXPECT_EQ(FileExtension(GetParam().file), GetParam().extension);
}

// The extension starts at the last dot and keeps it, so "notes." gives "." and ".profile" is all
// extension. A colon or backslash after that dot leaves no extension, while letter case and bytes
// past ASCII are kept.
const ExtensionCase kExtensionCases[] = {
    {"DotInTheStem", "report.final.txt", ".txt"},
    {"NoDot", "README", ""},
    {"LeadingDot", ".profile", ".profile"},
    {"DoubleExtension", "archive.tar.gz", ".gz"},
    {"TrailingDot", "notes.", "."},
    {"ColonAfterTheDot", "a.b:c", ""},
    {"BackslashAfterTheDot", "dir.d\\file", ""},
    {"LetterCaseKept", "x.DAT", ".DAT"},
    {"EmptyName", "", ""},
    {"NonAsciiExtension", "caf\xC3\xA9.jp\xC3\xA9", ".jp\xC3\xA9"},
};

INSTANTIATE_TEST_SUITE_P(FileExtension, FileExtensionTable, testing::ValuesIn(kExtensionCases),
                         RowName());

struct TargetCase {
  const char* name;
  RenumberSettings settings;
  const char* file;
  long long n;
  const char* target;
};

void PrintTo(const TargetCase& row, std::ostream* out) { *out << row.name; }

class TargetNameTable : public testing::TestWithParam<TargetCase> {};

// The chosen extension always gets a dot of its own in front. So ".txt" typed gives "DATA1..txt",
// "" gives "DATA1.", and in OnlyExtension mode a file with no extension still gets the chosen one.
TEST_P(TargetNameTable, FollowsTheMode) {
  EXPECT_EQ(TargetName(GetParam().settings, GetParam().file, GetParam().n), GetParam().target);
}

// The defaults: DATA, 0 zeros, every extension.
const TargetCase kTargetCases[] = {
    {"KeepsOwnExtension", {}, "photo.jpeg", 4, "DATA4.jpeg"},
    {"NoExtensionStaysNone", {}, "README", 1, "DATA1"},
    {"OnlyLastExtensionCounts", {}, "a.tar.gz", 2, "DATA2.gz"},
    {"ChosenExtensionReplaces", OnlyExtension("Dat"), "x.DAT", 1, "DATA1.Dat"},
    {"ChosenExtensionIgnoresOwn", OnlyExtension("Dat"), "README", 7, "DATA7.Dat"},
    {"EmptyPrefix", WithPrefix(""), "a.txt", 1, "1.txt"},
    {"DotTypedWithExtension", OnlyExtension(".txt"), "a.txt", 1, "DATA1..txt"},
    {"EmptyChosenExtension", OnlyExtension(""), "a.txt", 1, "DATA1."},
    {"LargeNumberUnpadded", WithZeros(3), "a.Dat", 1000, "DATA1000.Dat"},
};

INSTANTIATE_TEST_SUITE_P(TargetName, TargetNameTable, testing::ValuesIn(kTargetCases), RowName());

struct ExampleCase {
  const char* name;
  RenumberSettings settings;
  std::array<std::string, 3> examples;
};

void PrintTo(const ExampleCase& row, std::ostream* out) { *out << row.name; }

class ExampleNamesTable : public testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleNamesTable, ShowTheFirstThreeNumbers) {
  EXPECT_EQ(ExampleNames(GetParam().settings), GetParam().examples);
}

// The three examples number 1 to 3 in order. When every extension is numbered each takes its own
// sample extension; in OnlyExtension mode all three take the chosen one, and zeros pad each number
// the same way.
const ExampleCase kExampleCases[] = {
    {"Defaults", {}, {"DATA1.Dat", "DATA2.Gif", "DATA3.Jpg"}},
    {"TwoZeros", WithZeros(2), {"DATA001.Dat", "DATA002.Gif", "DATA003.Jpg"}},
    {"OnlyTxt", WithZeros(2, OnlyExtension("txt")), {"DATA001.txt", "DATA002.txt", "DATA003.txt"}},
    {"EmptyPrefix", WithPrefix(""), {"1.Dat", "2.Gif", "3.Jpg"}},
};

INSTANTIATE_TEST_SUITE_P(ExampleNames, ExampleNamesTable, testing::ValuesIn(kExampleCases),
                         RowName());

TEST(FileMask, SelectsEverythingWhenEveryExtensionIsNumbered) {
  // Default settings number every extension, so the mask must equal an empty Mask.
  EXPECT_EQ(FileMask(RenumberSettings{}), Mask{});
}

struct MaskCase {
  const char* name;
  const char* extension;
  const char* ending;
};

void PrintTo(const MaskCase& row, std::ostream* out) { *out << row.name; }

class FileMaskTable : public testing::TestWithParam<MaskCase> {};

TEST_P(FileMaskTable, SelectsTheNamesEndingInTheExtensionAsTyped) {
  // The ending is "." plus the extension exactly as typed, with no split at ';' and no wildcard
  // meaning. TargetName on any file must end in that same text, so the mask selects every name the
  // batch gives.
  const RenumberSettings only = OnlyExtension(GetParam().extension);
  EXPECT_EQ(FileMask(only), Mask{GetParam().ending});
  // Every name the batch gives is one the mask lists again.
  EXPECT_TRUE(TargetName(only, "x", 1).ends_with(GetParam().ending));
}

const MaskCase kMaskCases[] = {
    {"Plain", "Dat", ".Dat"},        {"Empty", "", "."},
    {"DotTyped", ".txt", "..txt"},   {"SemicolonSeparatesNothing", "a;b", ".a;b"},  // one ending
    {"StarIsNoWildcard", "*", ".*"}, {"QuestionMarkIsNoWildcard", "j?g", ".j?g"},
};

INSTANTIATE_TEST_SUITE_P(FileMask, FileMaskTable, testing::ValuesIn(kMaskCases), RowName());

TEST(TargetNames, GivesFileIOfTheListNumberI) {
  RenumberSettings settings;
  settings.ZeroCount = 1;
  // Numbers follow list order, not name order: "b.gif" comes first and gets 01. A name with no
  // extension gets none, and an empty list gives no targets.
  EXPECT_EQ(TargetNames({"b.gif", "a.txt", "notes"}, settings),
            (std::vector<std::string>{"DATA01.gif", "DATA02.txt", "DATA03"}));
  EXPECT_TRUE(TargetNames({}, settings).empty());
}

}  // namespace
}  // namespace renumber
