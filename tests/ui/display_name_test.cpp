// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/display_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"

namespace platform::ui {
namespace {

// `bytes` is a name as stored on disk; `shown` is the one-row text the display must give for it.
struct NameCase {
  const char* name;
  std::string bytes;
  QString shown;
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class DisplayNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, ShowsTheNameOnOneRowWithItsControlsVisible) {
  EXPECT_EQ(DisplayName(GetParam().bytes), GetParam().shown);
}

// Each row pairs raw bytes with the expected text: invisible controls become visible pictures or a
// bracketed code, and bytes that are not UTF-8 become U+FFFD. The last row checks that a control
// picture already in the name is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    DisplayName, DisplayNameTest,
    testing::Values(
        NameCase{"Plain", "a.txt", QStringLiteral("a.txt")},
        NameCase{"Utf8", "\xC3\xA9t\xC3\xA9.txt", QStringLiteral("été.txt")},
        NameCase{"EscapeSequence", "a\x1B]0;PWNED\x07.txt", QStringLiteral("a␛]0;PWNED␇.txt")},
        NameCase{"CarriageReturn", "a\rb.txt", QStringLiteral("a␍b.txt")},
        NameCase{"LineFeed", "b\nfake ==> line.txt", QStringLiteral("b␊fake ==> line.txt")},
        NameCase{"Tab", "a\tb.txt", QStringLiteral("a␉b.txt")},
        NameCase{"Delete", "a\x7F.txt", QStringLiteral("a␡.txt")},
        NameCase{"C1AsUtf8", "a\xC2\x85z\xC2\x9B.txt", QStringLiteral("a<85>z<9B>.txt")},
        NameCase{"RawByteNotUtf8", "caf\xE9.txt", QStringLiteral("caf\uFFFD.txt")},
        NameCase{"RawC1Byte", "a\x9B.txt", QStringLiteral("a\uFFFD.txt")},
        NameCase{"LineSeparator", "a\xE2\x80\xA8z.txt", QStringLiteral("a<2028>z.txt")},
        NameCase{"RightToLeftOverride", "a\xE2\x80\xAEtxt.exe", QStringLiteral("a<202E>txt.exe")},
        NameCase{"RightToLeftIsolate", "a\xE2\x81\xA7txt.exe", QStringLiteral("a<2067>txt.exe")},
        NameCase{"RightToLeftMark",
                 "a\xE2\x80\x8F"
                 "b.txt",
                 QStringLiteral("a<200F>b.txt")},
        NameCase{"ControlPictureItself", "a\xE2\x90\x9B.txt", QStringLiteral("a␛.txt")}),
    RowName());

// Characters that text layout obeys instead of drawing: a row would end there, or show its text in
// another order.
bool LayoutObeys(QChar c) {
  // The direction classes are explicit embeddings, overrides and isolates and the marks that end
  // them; everything else counts when it is a control character or a line or paragraph separator.
  switch (c.direction()) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
      return true;
    default:
      return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
             c.category() == QChar::Separator_Paragraph;
  }
}

// True when no character of the text is one that layout would obey.
bool DrawnAsItself(const QString& shown) {
  return std::none_of(shown.begin(), shown.end(), LayoutObeys);
}

// Whatever one byte or one character is, none that layout would obey reaches the screen.
TEST(DisplayName, NoByteOrControlCharacterReachesTheScreenRaw) {
  // Every single byte from 1 to 255 is passed alone, including those that are not UTF-8 on their
  // own.
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_TRUE(DrawnAsItself(DisplayName(std::string(1, static_cast<char>(byte))))) << byte;
  }
  // Every character below the surrogate range that layout obeys is encoded as UTF-8 and passed
  // alone; a lone surrogate has no UTF-8 form.
  for (char16_t code = 1; code < 0xD800; ++code) {
    if (!LayoutObeys(QChar(code))) continue;
    EXPECT_TRUE(DrawnAsItself(DisplayName(QString(QChar(code)).toUtf8().toStdString())))
        << int{code};
  }
}

}  // namespace
}  // namespace platform::ui
