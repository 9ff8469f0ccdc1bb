// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/name_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/temp_dir.h"

namespace renumber {
namespace {

// Every name through the one rule: how a terminal gets it, and how the screen shows it.
struct NameRow {
  const char* label;
  std::string name;
  std::string written;  // TerminalName
  std::string shown;    // ScreenText
};

const NameRow kNames[] = {
    {"plain", "DATA1.txt", "DATA1.txt", "DATA1.txt"},
    {"printable UTF-8", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "été"},
    {"printable, not UTF-8", "\xE9t\xE9", "\xE9t\xE9", "\uFFFDt\uFFFD"},
    {"a C1 byte inside a UTF-8 character is no control", "\xE2\x80\x9B", "\xE2\x80\x9B",
     "\xE2\x80\x9B"},
    {"quote and backslash alone", "it's a\\b", "it's a\\b", "it's a\\b"},
    {"looks like the quoted form inside", "k$'x'.txt", "k$'x'.txt", "k$'x'.txt"},
    {"escape sequence", "\x1B]0;x\x07", "$'\\033]0;x\\007'", "␛]0;x␇"},
    {"newline", "a\nb", "$'a\\nb'", "a␊b"},
    {"carriage return", "a\rb", "$'a\\rb'", "a␍b"},
    {"tab", "a\tb", "$'a\\tb'", "a␉b"},
    {"DEL", "a\x7F", "$'a\\177'", "a␡"},
    {"C1 as UTF-8", "a\xC2\x85", "$'a\\302\\205'", "a<85>"},
    {"C1 as a raw byte", "a\x85", "$'a\\205'", "a\uFFFD"},
    {"quote and backslash beside a control", "'\\\n", "$'\\'\\\\\\n'", "'\\␊"},
    {"starts like the quoted form", "$'x'", "$'$\\'x\\''", "$'x'"},
    {"right-to-left override",
     "invoice\xE2\x80\xAE"
     "fdp.exe",
     "$'invoice\\342\\200\\256fdp.exe'", "invoice<202E>fdp.exe"},
    {"left-to-right embedding and pop",
     "\xE2\x80\xAA"
     "a\xE2\x80\xAC",
     "$'\\342\\200\\252a\\342\\200\\254'", "<202A>a<202C>"},
    {"right-to-left isolate",
     "a\xE2\x81\xA7"
     "b\xE2\x81\xA9",
     "$'a\\342\\201\\247b\\342\\201\\251'", "a<2067>b<2069>"},
    {"right-to-left mark",
     "a\xE2\x80\x8F"
     "b",
     "$'a\\342\\200\\217b'", "a<200F>b"},
    {"Arabic letter mark",
     "a\xD8\x9C"
     "b",
     "$'a\\330\\234b'", "a<61C>b"},
    {"line separator",
     "a\xE2\x80\xA8"
     "b",
     "$'a\\342\\200\\250b'", "a<2028>b"},
    {"paragraph separator",
     "a\xE2\x80\xA9"
     "b",
     "$'a\\342\\200\\251b'", "a<2029>b"},
    {"a forged log line", "a ==> b.txt", "$'a ==> b.txt'", "a ==> b.txt"},
    {"a forged failure",
     "DATA1.txt : \xC3\xA9"
     "chec (x)",
     "$'DATA1.txt : \xC3\xA9"
     "chec (x)'",
     "DATA1.txt : échec (x)"},
    {"not UTF-8 beside a control", "\xFF\n", "$'\xFF\\n'", "\uFFFD␊"},
    {"a control picture is text", "a\xE2\x90\x9B", "a\xE2\x90\x9B", "a␛"},
    {"emoji joined by a zero-width joiner", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
     "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "👩‍💻"},
};

TEST(TerminalName, WritesOnlyNamesTheRuleForbidsQuoted) {
  for (const auto& row : kNames) EXPECT_EQ(TerminalName(row.name), row.written) << row.label;
  // Two different names never read the same.
  for (const auto& a : kNames) {
    for (const auto& b : kNames) {
      if (a.name != b.name) {
        EXPECT_NE(TerminalName(a.name), TerminalName(b.name)) << a.label;
      }
    }
  }
}

TEST(ScreenText, MakesWhatTheRuleForbidsVisible) {
  for (const auto& row : kNames) EXPECT_EQ(ScreenText(row.name), row.shown) << row.label;
}

// Whatever a name holds, what the terminal gets holds no character of the rule, raw.
TEST(TerminalName, NoCharacterTheRuleForbidsReachesTheTerminal) {
  for (char32_t cp = 1; cp < 0x30000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string name = "a";
    AppendCodePoint(name, cp);
    const std::string written = TerminalName(name);
    for (std::size_t pos = 0; pos < written.size();) {
      ASSERT_FALSE(MustNotShowRaw(NextCodePoint(written, pos))) << std::hex << std::uint32_t{cp};
    }
    EXPECT_EQ(written.starts_with("$'"), MustNotShowRaw(cp)) << std::hex << std::uint32_t{cp};
  }
}

TEST(ReadTerminalName, GivesBackTheBytesOfEveryNameWritten) {
  for (const auto& row : kNames) {
    const std::string line = TerminalName(row.name) + " ==> DATA1.txt";
    const std::optional<ReadName> read = ReadTerminalName(line, " ==> ");
    ASSERT_TRUE(read) << row.label;
    EXPECT_EQ(read->name, row.name) << row.label;
    EXPECT_EQ(line.substr(read->length), " ==> DATA1.txt") << row.label;
  }
  const struct {
    const char* label;
    std::string text;
  } broken[] = {
      {"never closed", "$'abc"},           {"an escape never written", "$'a\\x41'"},
      {"octal cut short", "$'a\\03'"},     {"octal past a byte", "$'\\777'"},
      {"a backslash at the end", "$'a\\"},
  };
  for (const auto& row : broken) EXPECT_FALSE(ReadTerminalName(row.text)) << row.label;
}

// The shell turns each written name back into the name's bytes, in any locale.
TEST(TerminalName, BashReadsTheWrittenFormBackToTheBytes) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash here";
  TempDir dir;
  std::string script = "export LC_ALL=C\n";
  std::vector<const NameRow*> quoted;
  for (const auto& row : kNames) {
    if (!row.written.starts_with("$'")) continue;
    quoted.push_back(&row);
    script += "printf '%s\\0' " + row.written + "\n";
  }
  { std::ofstream(dir.PathOf("names.sh"), std::ios::binary) << script; }
  ASSERT_EQ(std::system(("bash " + dir.PathOf("names.sh") + " >" + dir.PathOf("out")).c_str()), 0);
  std::ifstream out(dir.PathOf("out"), std::ios::binary);
  const std::string read((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  for (const NameRow* row : quoted) {
    const std::size_t end = read.find('\0', start);
    ASSERT_NE(end, std::string::npos) << row->label;
    EXPECT_EQ(read.substr(start, end - start), row->name) << row->label;
    start = end + 1;
  }
}

TEST(NextCodePoint, ReadsEveryByteOnceAndAppendCodePointGivesItBack) {
  const std::string names[] = {"a\xC3\xA9", "\xFF\xFE",         "\xE2\x80",        "\xED\xA0\x80",
                               "\xC0\xAF",  "\xF4\x90\x80\x80", "\xF0\x9F\x92\xBB"};
  for (const std::string& name : names) {
    std::string again;
    for (std::size_t pos = 0; pos < name.size();) AppendCodePoint(again, NextCodePoint(name, pos));
    EXPECT_EQ(again, name);
  }
}

}  // namespace
}  // namespace renumber
