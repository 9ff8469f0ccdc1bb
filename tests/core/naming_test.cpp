// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/naming.h"

#include <gtest/gtest.h>

namespace renumber {
namespace {

TEST(PadNumber, PadsToZeroCountPlusOneDigitsAndNeverCuts) {
  const long long numbers[] = {1, 9, 10, 99, 100, 1000, 12345};
  const struct {
    int zero_count;
    const char* expected[7];
  } rows[] = {
      {0, {"1", "9", "10", "99", "100", "1000", "12345"}},
      {1, {"01", "09", "10", "99", "100", "1000", "12345"}},
      {2, {"001", "009", "010", "099", "100", "1000", "12345"}},
      {3, {"0001", "0009", "0010", "0099", "0100", "1000", "12345"}},
      // Typed but not yet clamped by the spin edit: pads nothing.
      {5, {"1", "9", "10", "99", "100", "1000", "12345"}},
      {-1, {"1", "9", "10", "99", "100", "1000", "12345"}},
  };
  for (const auto& row : rows) {
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(PadNumber(numbers[k], row.zero_count), row.expected[k])
          << "zeros " << row.zero_count << ", n " << numbers[k];
    }
  }
}

TEST(FileExtension, IsTheTextFromTheLastDotUnlessAColonOrBackslashComesFirst) {
  const struct {
    const char* name;
    const char* extension;
  } rows[] = {
      {"report.final.txt", ".txt"},
      {"README", ""},
      {".profile", ".profile"},
      {"archive.tar.gz", ".gz"},
      {"notes.", "."},
      {"a.b:c", ""},
      {"dir.d\\file", ""},
      {"x.DAT", ".DAT"},
      {"", ""},
      {"caf\xC3\xA9.jp\xC3\xA9", ".jp\xC3\xA9"},
  };
  for (const auto& row : rows) EXPECT_EQ(FileExtension(row.name), row.extension) << row.name;
}

TEST(TargetName, FollowsTheMode) {
  const RenumberSettings all;  // DATA, 0 zeros, every extension
  RenumberSettings only_dat;
  only_dat.Mode = NumberingMode::OnlyExtension;
  RenumberSettings empty_prefix;
  empty_prefix.Prefix = "";
  RenumberSettings dotted = only_dat;
  dotted.Extension = ".txt";
  RenumberSettings no_extension = only_dat;
  no_extension.Extension = "";
  RenumberSettings three_zeros;
  three_zeros.ZeroCount = 3;
  const struct {
    const char* label;
    const RenumberSettings& settings;
    const char* name;
    long long n;
    const char* target;
  } rows[] = {
      {"keeps own extension", all, "photo.jpeg", 4, "DATA4.jpeg"},
      {"no extension stays none", all, "README", 1, "DATA1"},
      {"only last extension counts", all, "a.tar.gz", 2, "DATA2.gz"},
      {"chosen extension replaces", only_dat, "x.DAT", 1, "DATA1.Dat"},
      {"chosen extension ignores own", only_dat, "README", 7, "DATA7.Dat"},
      {"empty prefix", empty_prefix, "a.txt", 1, "1.txt"},
      {"dot typed with extension", dotted, "a.txt", 1, "DATA1..txt"},
      {"empty chosen extension", no_extension, "a.txt", 1, "DATA1."},
      {"large number unpadded", three_zeros, "a.Dat", 1000, "DATA1000.Dat"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TargetName(row.settings, row.name, row.n), row.target) << row.label;
  }
}

TEST(ExampleNames, ShowTheFirstThreeNumbers) {
  RenumberSettings padded;
  padded.ZeroCount = 2;
  RenumberSettings txt;
  txt.Mode = NumberingMode::OnlyExtension;
  txt.ZeroCount = 2;
  txt.Extension = "txt";
  RenumberSettings bare;
  bare.Prefix = "";
  const struct {
    const char* label;
    RenumberSettings settings;
    std::array<std::string, 3> names;
  } rows[] = {
      {"defaults", RenumberSettings{}, {"DATA1.Dat", "DATA2.Gif", "DATA3.Jpg"}},
      {"two zeros", padded, {"DATA001.Dat", "DATA002.Gif", "DATA003.Jpg"}},
      {"only txt", txt, {"DATA001.txt", "DATA002.txt", "DATA003.txt"}},
      {"empty prefix", bare, {"1.Dat", "2.Gif", "3.Jpg"}},
  };
  for (const auto& row : rows) EXPECT_EQ(ExampleNames(row.settings), row.names) << row.label;
}

TEST(FileMask, SelectsEverythingOrTheNamesEndingInTheExtensionAsTyped) {
  EXPECT_EQ(FileMask(RenumberSettings{}), Mask{});
  const struct {
    const char* extension;
    const char* ending;
  } rows[] = {
      {"Dat", ".Dat"},   {"", "."},
      {".txt", "..txt"}, {"a;b", ".a;b"},  // one ending: ";" separates nothing
      {"*", ".*"},       {"j?g", ".j?g"},
  };
  for (const auto& row : rows) {
    RenumberSettings only;
    only.Mode = NumberingMode::OnlyExtension;
    only.Extension = row.extension;
    EXPECT_EQ(FileMask(only), Mask{row.ending}) << row.extension;
    // Every name the batch gives is one the mask lists again.
    EXPECT_TRUE(TargetName(only, "x", 1).ends_with(row.ending)) << row.extension;
  }
}

TEST(TargetNames, GivesFileIOfTheListNumberI) {
  RenumberSettings settings;
  settings.ZeroCount = 1;
  EXPECT_EQ(TargetNames({"b.gif", "a.txt", "notes"}, settings),
            (std::vector<std::string>{"DATA01.gif", "DATA02.txt", "DATA03"}));
  EXPECT_TRUE(TargetNames({}, settings).empty());
}

}  // namespace
}  // namespace renumber
