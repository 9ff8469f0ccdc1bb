// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "platform/ui/fs_controls.h"
#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"

namespace platform::ui {
namespace {

// One row: a directory, the room available and the text expected.
struct ShortenCase {
  const char* name;
  QString directory;
  int width;  // In characters.
  QString shown;
};

void PrintTo(const ShortenCase& row, std::ostream* out) { *out << row.name; }

class ShortenDirectoryTable : public testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenDirectoryTable, DropsLeadingNamesUntilItFits) {
  // Measuring in characters makes the widths countable by hand.
  const auto characters = [](const QString& text) { return static_cast<int>(text.size()); };
  EXPECT_EQ(ShortenDirectory(GetParam().directory, characters, GetParam().width), GetParam().shown);
}

// "/Alpha/Beta/Gamma" is 17 characters, so it fits at 17; at 16 "/.../Beta/Gamma" (15) fits; at 14
// "/.../Gamma" (10); at 9 the root goes too, giving ".../Gamma" (9); at 6 only "Gamma" (5)
// remains, and that last name is returned even when nothing fits. In the dotted case "C:\...\c.d"
// is 10 characters against 9, so it falls back to "...\c.d".
INSTANTIATE_TEST_SUITE_P(
    ShortenDirectory, ShortenDirectoryTable,
    testing::Values(
        ShortenCase{"PosixThatFits", "/Alpha/Beta/Gamma", 17, "/Alpha/Beta/Gamma"},
        ShortenCase{"PosixOneNameDropped", "/Alpha/Beta/Gamma", 16, "/.../Beta/Gamma"},
        ShortenCase{"PosixTwoNamesDropped", "/Alpha/Beta/Gamma", 14, "/.../Gamma"},
        ShortenCase{"PosixWithoutTheRoot", "/Alpha/Beta/Gamma", 9, ".../Gamma"},
        ShortenCase{"PosixLastNameAlone", "/Alpha/Beta/Gamma", 6, "Gamma"},
        ShortenCase{"PosixNothingFits", "/Alpha/Beta/Gamma", 2, "Gamma"},
        ShortenCase{"PosixRoot", "/", 0, "/"},
        ShortenCase{"DriveThatFits", "C:\\Alpha\\Beta\\Gamma", 19, "C:\\Alpha\\Beta\\Gamma"},
        ShortenCase{"DriveOneNameDropped", "C:\\Alpha\\Beta\\Gamma", 18, "C:\\...\\Beta\\Gamma"},
        ShortenCase{"DriveTwoNamesDropped", "C:\\Alpha\\Beta\\Gamma", 16, "C:\\...\\Gamma"},
        ShortenCase{"DriveRoot", "C:\\", 1, "C:\\"},
        ShortenCase{"DriveDotsAreNotSeparators", "C:\\a.b\\c.d", 9, "...\\c.d"},
        ShortenCase{"SingleLongNameLosesItsRoot", "/Averyveryverylongname", 10,
                    "Averyveryverylongname"},
        ShortenCase{"SingleNameThatFits", "/home", 5, "/home"},
        ShortenCase{"NonAsciiNames", "/données/été/hiver", 14, "/.../été/hiver"}),
    RowName());

TEST(ShortenDirectory, MeasuresWithTheFont) {
  // The width fits "/.../examples/numbered" in the real font, so only the fit and the shape are
  // checked, not the exact text.
  const QFontMetrics metrics(QWidget().font());
  const QString directory = QStringLiteral("/usr/share/doc/filorda/examples/numbered");
  const int width = metrics.horizontalAdvance(QStringLiteral("/.../examples/numbered"));
  const QString shown = ShortenDirectory(directory, metrics, width);
  EXPECT_LE(metrics.horizontalAdvance(shown), width);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/.../"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/numbered"))) << shown.toStdString();
}

}  // namespace
}  // namespace platform::ui
