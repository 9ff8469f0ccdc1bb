// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/wide_names.h"

#include <gtest/gtest.h>

namespace platform::fs {
namespace {

TEST(WideNames, EveryUtf16NameComesBackUnchanged) {
  const struct {
    const char* why;
    std::u16string wide;
    std::string bytes;
  } rows[] = {
      {"ASCII", u"DATA1.txt", "DATA1.txt"},
      {"accents", u"\u00E9t\u00E9.txt", "\xC3\xA9t\xC3\xA9.txt"},
      {"Cyrillic", u"\u0444\u043E\u0442\u043E", "\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE"},
      {"a pair: one character in four bytes", u"\U0001F600.png", "\xF0\x9F\x98\x80.png"},
      {"a lone lead surrogate", std::u16string{u'a', char16_t(0xD800), u'b'},
       "a\xED\xA0\x80"
       "b"},
      {"a lone trail surrogate", std::u16string{char16_t(0xDC00), u'.'}, "\xED\xB0\x80."},
      {"a trail before a lead is two lone halves",
       std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},
      {"a lead at the end", std::u16string{u'x', char16_t(0xDBFF)}, "x\xED\xAF\xBF"},
      {"empty", u"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(NameBytesFromWide(row.wide), row.bytes) << row.why;
    EXPECT_EQ(WideFromNameBytes(row.bytes), row.wide) << row.why;
  }
}

TEST(WideNames, BytesNoWindowsNameCanHaveAreRefused) {
  const struct {
    const char* why;
    std::string bytes;
  } rows[] = {
      {"a Latin-1 byte", "caf\xE9"},
      {"a stray continuation byte", "a\x80"},
      {"a character cut short", "\xC3"},
      {"an overlong slash", "\xC0\xAF"},
      {"past the last code point", "\xF4\x90\x80\x80"},
      // Its four-byte spelling is the one that names this character.
      {"a pair written as two halves", "\xED\xA0\xBD\xED\xB8\x80"},
  };
  for (const auto& row : rows) EXPECT_EQ(WideFromNameBytes(row.bytes), std::nullopt) << row.why;
}

}  // namespace
}  // namespace platform::fs
