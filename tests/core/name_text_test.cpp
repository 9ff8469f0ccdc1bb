// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/name_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/table_rows.h"
#include "tests/support/temp_dir.h"

namespace renumber {
namespace {

// Every name through the one rule: how a terminal gets it, and how the screen shows it.
struct NameRow {
  const char* name;
  std::string bytes;
  std::string written;  // TerminalName
  std::string shown;    // ScreenText
};

// Four tables read each row. TerminalName must give written, ScreenText must give shown,
// ReadTerminalName must turn written back into bytes, and rows whose written form starts with "$'"
// also go through bash. A name holding " ==> " is quoted even with no control in it, while "a -> b
// =>c.txt" stays plain.
const NameRow kNames[] = {
    {"Plain", "DATA1.txt", "DATA1.txt", "DATA1.txt"},
    {"PrintableUtf8", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "été"},
    {"PrintableNotUtf8", "\xE9t\xE9", "\xE9t\xE9", "\uFFFDt\uFFFD"},
    {"AC1ByteInsideAUtf8CharacterIsNoControl", "\xE2\x80\x9B", "\xE2\x80\x9B", "\xE2\x80\x9B"},
    {"QuoteAndBackslashAlone", "it's a\\b", "it's a\\b", "it's a\\b"},
    {"LooksLikeTheQuotedFormInside", "k$'x'.txt", "k$'x'.txt", "k$'x'.txt"},
    {"EscapeSequence", "\x1B]0;x\x07", "$'\\033]0;x\\007'", "␛]0;x␇"},
    {"Newline", "a\nb", "$'a\\nb'", "a␊b"},
    {"CarriageReturn", "a\rb", "$'a\\rb'", "a␍b"},
    {"Tab", "a\tb", "$'a\\tb'", "a␉b"},
    {"Del", "a\x7F", "$'a\\177'", "a␡"},
    {"C1AsUtf8", "a\xC2\x85", "$'a\\302\\205'", "a<85>"},
    {"C1AsARawByte", "a\x85", "$'a\\205'", "a\uFFFD"},
    {"QuoteAndBackslashBesideAControl", "'\\\n", "$'\\'\\\\\\n'", "'\\␊"},
    {"StartsLikeTheQuotedForm", "$'x'", "$'$\\'x\\''", "$'x'"},
    {"RightToLeftOverride",
     "invoice\xE2\x80\xAE"
     "fdp.exe",
     "$'invoice\\342\\200\\256fdp.exe'", "invoice<202E>fdp.exe"},
    {"LeftToRightEmbeddingAndPop",
     "\xE2\x80\xAA"
     "a\xE2\x80\xAC",
     "$'\\342\\200\\252a\\342\\200\\254'", "<202A>a<202C>"},
    {"RightToLeftIsolate",
     "a\xE2\x81\xA7"
     "b\xE2\x81\xA9",
     "$'a\\342\\201\\247b\\342\\201\\251'", "a<2067>b<2069>"},
    {"RightToLeftMark",
     "a\xE2\x80\x8F"
     "b",
     "$'a\\342\\200\\217b'", "a<200F>b"},
    {"ArabicLetterMark",
     "a\xD8\x9C"
     "b",
     "$'a\\330\\234b'", "a<61C>b"},
    {"LineSeparator",
     "a\xE2\x80\xA8"
     "b",
     "$'a\\342\\200\\250b'", "a<2028>b"},
    {"ParagraphSeparator",
     "a\xE2\x80\xA9"
     "b",
     "$'a\\342\\200\\251b'", "a<2029>b"},
    {"AForgedLogLine", "a ==> b.txt", "$'a ==> b.txt'", "a ==> b.txt"},
    {"AForgedLogLineBeyondAscii",
     "\xC3\xA9t\xC3\xA9 ==> b.txt",
     "$'\xC3\xA9t\xC3\xA9 ==> b.txt'",
     "\xC3\xA9t\xC3\xA9 ==> b.txt"},
    {"AnArrowOfAnotherShape", "a -> b =>c.txt", "a -> b =>c.txt", "a -> b =>c.txt"},
    {"AForgedFailure",
     "DATA1.txt : \xC3\xA9"
     "chec (x)",
     "$'DATA1.txt : \xC3\xA9"
     "chec (x)'",
     "DATA1.txt : échec (x)"},
    {"NotUtf8BesideAControl", "\xFF\n", "$'\xFF\\n'", "\uFFFD␊"},
    {"AControlPictureIsText", "a\xE2\x90\x9B", "a\xE2\x90\x9B", "a␛"},
    {"EmojiJoinedByAZeroWidthJoiner", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
     "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "👩‍💻"},
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }

class TerminalNameTable : public testing::TestWithParam<NameRow> {};

TEST_P(TerminalNameTable, WritesOnlyNamesTheRuleForbidsQuoted) {
  EXPECT_EQ(TerminalName(GetParam().bytes), GetParam().written);
}

// Two different names never read the same.
TEST_P(TerminalNameTable, ReadsUnlikeEveryOtherName) {
  // Only rows with different bytes are compared, so any two rows whose written forms collide fail
  // the check, and the message carries the other row's name.
  for (const NameRow& other : kNames) {
    if (other.bytes != GetParam().bytes) {
      EXPECT_NE(TerminalName(GetParam().bytes), TerminalName(other.bytes)) << other.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TerminalName, TerminalNameTable, testing::ValuesIn(kNames), RowName());

class ScreenTextTable : public testing::TestWithParam<NameRow> {};

TEST_P(ScreenTextTable, MakesWhatTheRuleForbidsVisible) {
  EXPECT_EQ(ScreenText(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(ScreenText, ScreenTextTable, testing::ValuesIn(kNames), RowName());

// True when `text` holds a character of the rule as itself.
bool HoldsACharacterTheRuleForbids(std::string_view text) {
  // NextCodePoint moves pos forward itself, so the loop has no step of its own. Each byte is
  // consumed once, as the NextCodePoint table below checks.
  for (std::size_t pos = 0; pos < text.size();) {
    if (MustNotShowRaw(NextCodePoint(text, pos))) return true;
  }
  return false;
}

// Whatever a name holds, what the terminal gets holds no character of the rule, raw.
TEST(TerminalName, NoCharacterTheRuleForbidsReachesTheTerminal) {
  // Each code point from 1 up to 0x2FFFF is tried once, placed after "a" so that it never starts
  // the name. Surrogates are skipped because UTF-8 has no encoding for them.
  for (char32_t cp = 1; cp < 0x30000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string name = "a";
    AppendCodePoint(name, cp);
    const std::string written = TerminalName(name);
    EXPECT_FALSE(HoldsACharacterTheRuleForbids(written)) << std::hex << std::uint32_t{cp};
    // The quoted form must appear exactly when the added code point is one the rule forbids. For
    // 0x1B the result starts with "$'", for a plain letter it does not.
    EXPECT_EQ(written.starts_with("$'"), MustNotShowRaw(cp)) << std::hex << std::uint32_t{cp};
  }
}

class ReadTerminalNameTable : public testing::TestWithParam<NameRow> {};

TEST_P(ReadTerminalNameTable, GivesBackTheBytesOfEveryNameWritten) {
  // The arrow after the written name checks that reading stops where the name ends and reports in
  // length how many bytes it used. A plain name with spaces, such as "a -> b =>c.txt", must still
  // end where " ==> " begins, leaving that rest of the line untouched.
  const std::string line = TerminalName(GetParam().bytes) + " ==> DATA1.txt";
  const std::optional<ReadName> read = ReadTerminalName(line, " ==> ");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, GetParam().bytes);
  EXPECT_EQ(line.substr(read->length), " ==> DATA1.txt");
}

INSTANTIATE_TEST_SUITE_P(ReadTerminalName, ReadTerminalNameTable, testing::ValuesIn(kNames),
                         RowName());

struct BrokenFormRow {
  const char* name;
  std::string text;
};

void PrintTo(const BrokenFormRow& row, std::ostream* out) { *out << row.name; }

class BrokenFormTable : public testing::TestWithParam<BrokenFormRow> {};

TEST_P(BrokenFormTable, IsRefused) { EXPECT_FALSE(ReadTerminalName(GetParam().text)); }

// Each row breaks the quoted form in one way: a quote never closed, a hex escape TerminalName does
// not write, octal with fewer than three digits, octal above 255 (0777 is 511), or a backslash at
// the very end.
INSTANTIATE_TEST_SUITE_P(ReadTerminalName, BrokenFormTable,
                         testing::Values(BrokenFormRow{"NeverClosed", "$'abc"},
                                         BrokenFormRow{"AnEscapeNeverWritten", "$'a\\x41'"},
                                         BrokenFormRow{"OctalCutShort", "$'a\\03'"},
                                         BrokenFormRow{"OctalPastAByte", "$'\\777'"},
                                         BrokenFormRow{"ABackslashAtTheEnd", "$'a\\"}),
                         RowName());

// The rows whose written form is the quoted one, for the shell to read.
std::vector<NameRow> QuotedNames() {
  // Only quoted rows are run through bash; a plain row such as "it's a\\b" placed bare in the
  // script would be split or read as shell syntax, not as bytes.
  std::vector<NameRow> quoted;
  std::copy_if(std::begin(kNames), std::end(kNames), std::back_inserter(quoted),
               [](const NameRow& row) { return row.written.starts_with("$'"); });
  return quoted;
}

class QuotedNameTable : public testing::TestWithParam<NameRow> {};

// The shell turns each written name back into the name's bytes, in any locale.
TEST_P(QuotedNameTable, BashReadsTheWrittenFormBackToTheBytes) {
  // Where bash cannot be found, `command -v` returns nonzero and the test is skipped instead of
  // failed.
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash here";
  TempDir dir;
  {
    // The stream is a temporary, so the script is closed before bash runs. LC_ALL=C keeps the
    // result from depending on the locale the tests run under, and printf '%s' writes the
    // argument's bytes without adding a newline.
    std::ofstream(dir.PathOf("name.sh"), std::ios::binary)
        << "export LC_ALL=C\nprintf '%s' " + GetParam().written + "\n";
  }
  ASSERT_EQ(std::system(("bash " + dir.PathOf("name.sh") + " >" + dir.PathOf("out")).c_str()), 0);
  std::ifstream out(dir.PathOf("out"), std::ios::binary);
  // The output is read whole and in binary mode, so names with newlines or bytes above 0x7F
  // compare byte for byte.
  const std::string read((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(TerminalName, QuotedNameTable, testing::ValuesIn(QuotedNames()),
                         RowName());

struct CodePointsRow {
  const char* name;
  std::string bytes;
};

void PrintTo(const CodePointsRow& row, std::ostream* out) { *out << row.name; }

class NextCodePointTable : public testing::TestWithParam<CodePointsRow> {};

TEST_P(NextCodePointTable, ReadsEveryByteOnceAndAppendCodePointGivesItBack) {
  const std::string& bytes = GetParam().bytes;
  std::string again;
  // Each step decodes one code point and encodes it again. Getting the same bytes back shows that
  // malformed input is carried through and written back unchanged, never dropped or merged. That
  // input covers a lone 0xFF, a cut sequence, an encoded surrogate, an overlong form and a value
  // past 0x10FFFF.
  for (std::size_t pos = 0; pos < bytes.size();) AppendCodePoint(again, NextCodePoint(bytes, pos));
  EXPECT_EQ(again, bytes);
}

INSTANTIATE_TEST_SUITE_P(NextCodePoint, NextCodePointTable,
                         testing::Values(CodePointsRow{"TwoByteCharacter", "a\xC3\xA9"},
                                         CodePointsRow{"BytesThatStartNoCharacter", "\xFF\xFE"},
                                         CodePointsRow{"CharacterCutShort", "\xE2\x80"},
                                         CodePointsRow{"SurrogateWrittenInUtf8", "\xED\xA0\x80"},
                                         CodePointsRow{"OverlongSlash", "\xC0\xAF"},
                                         CodePointsRow{"PastTheLastCodePoint", "\xF4\x90\x80\x80"},
                                         CodePointsRow{"FourByteCharacter", "\xF0\x9F\x92\xBB"}),
                         RowName());

}  // namespace
}  // namespace renumber
