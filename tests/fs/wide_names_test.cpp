// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/wide_names.h"

#include <gtest/gtest.h>

#include "tests/support/table_rows.h"

namespace platform::fs {
namespace {

// One UTF-16 name and its byte spelling. Both conversions must agree on the pair.
struct WideCase {
  const char* name;
  std::u16string wide;
  std::string bytes;
};

void PrintTo(const WideCase& row, std::ostream* out) { *out << row.name; }

class WideNameTable : public testing::TestWithParam<WideCase> {};

TEST_P(WideNameTable, EveryUtf16NameComesBackUnchanged) {
  EXPECT_EQ(NameBytesFromWide(GetParam().wide), GetParam().bytes);
  EXPECT_EQ(WideFromNameBytes(GetParam().bytes), GetParam().wide);
}

// A lone surrogate, whether lead or trail, in any position, becomes three bytes of its own, and a
// valid pair becomes four. That way every UTF-16 sequence, even an ill-formed one, survives the
// round trip.
const WideCase kWideCases[] = {
    {"Ascii", u"DATA1.txt", "DATA1.txt"},
    {"Accents", u"\u00E9t\u00E9.txt", "\xC3\xA9t\xC3\xA9.txt"},
    {"Cyrillic", u"\u0444\u043E\u0442\u043E", "\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE"},
    {"APairOneCharacterInFourBytes", u"\U0001F600.png", "\xF0\x9F\x98\x80.png"},
    {"ALoneLeadSurrogate", std::u16string{u'a', char16_t(0xD800), u'b'},
     "a\xED\xA0\x80"
     "b"},
    {"ALoneTrailSurrogate", std::u16string{char16_t(0xDC00), u'.'}, "\xED\xB0\x80."},
    {"ATrailBeforeALeadIsTwoLoneHalves", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
     "\xED\xB0\x80\xED\xA0\x80"},
    {"ALeadAtTheEnd", std::u16string{u'x', char16_t(0xDBFF)}, "x\xED\xAF\xBF"},
    {"Empty", u"", ""},
};

INSTANTIATE_TEST_SUITE_P(WideNames, WideNameTable, testing::ValuesIn(kWideCases), RowName());

struct NoWideCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const NoWideCase& row, std::ostream* out) { *out << row.name; }

class NoWideNameTable : public testing::TestWithParam<NoWideCase> {};

TEST_P(NoWideNameTable, BytesNoWindowsNameCanHaveAreRefused) {
  // Bytes that are not UTF-8, are cut short, are overlong, lie past the last code point or spell a
  // pair as two halves all give nullopt, so each wide name has exactly one byte spelling.
  EXPECT_EQ(WideFromNameBytes(GetParam().bytes), std::nullopt);
}

const NoWideCase kNoWideCases[] = {
    {"ALatin1Byte", "caf\xE9"},
    {"AStrayContinuationByte", "a\x80"},
    {"ACharacterCutShort", "\xC3"},
    {"AnOverlongSlash", "\xC0\xAF"},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80"},
    // Its four-byte spelling is the one that names this character.
    {"APairWrittenAsTwoHalves", "\xED\xA0\xBD\xED\xB8\x80"},
};

INSTANTIATE_TEST_SUITE_P(WideNames, NoWideNameTable, testing::ValuesIn(kNoWideCases), RowName());

}  // namespace
}  // namespace platform::fs
