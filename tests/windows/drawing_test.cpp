// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows draw stays inside the controls of the design, at the scale the screen asks for:
// these tests run at the scale of one and again at twice the scale (QT_SCALE_FACTOR=2).

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/support/table_rows.h"
#include "tests/windows/program_fixture.h"
#include "windows/main_window.h"
#include "windows/travail.h"

namespace {

class DrawingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindowAsAtStartUp();
  }
};

QStyleOptionButton ButtonOption(const QRadioButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.state |= button.isChecked() ? QStyle::State_On : QStyle::State_Off;
  return option;
}

// The device pixel rows, of an image drawn at the button's scale with a margin above and below it,
// that anything was drawn into.
std::pair<int, int> InkedRows(const QImage& image) {
  int first = image.height(), last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      first = std::min(first, y);
      last = std::max(last, y);
    }
  }
  return {first, last};
}

TEST_F(DrawingTest, RunsAtTheScaleAsked) {
  EXPECT_EQ(Form1->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
}

struct RadioCase {
  const char* name;
  std::function<platform::ui::RadioButton*()> find;
};

void PrintTo(const RadioCase& row, std::ostream* out) { *out << row.name; }

class RadioDrawingTest : public DrawingTest, public testing::WithParamInterface<RadioCase> {};

// The circle is drawn whole inside the button's 13 pixels, and the caption where the style puts it
// beside a circle of its own size.
TEST_P(RadioDrawingTest, TheRadioCirclesLieInsideTheirButtons) {
  platform::ui::RadioButton* button = GetParam().find();
  ASSERT_EQ(button->height(), 13);
  const QStyleOptionButton option = ButtonOption(*button);
  const QRect indicator =
      button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
  EXPECT_TRUE(button->rect().contains(indicator)) << indicator.y() << "+" << indicator.height();

  constexpr int kMargin = 10;
  const qreal scale = button->devicePixelRatioF();
  QImage drawn(QSize(button->width(), button->height() + 2 * kMargin) * scale,
               QImage::Format_ARGB32_Premultiplied);
  drawn.setDevicePixelRatio(scale);
  drawn.fill(Qt::transparent);
  {
    QPainter painter(&drawn);
    painter.translate(0, kMargin);
    button->style()->drawControl(QStyle::CE_RadioButton, &option, &painter, button);
  }
  const auto [first, last] = InkedRows(drawn);
  EXPECT_GE(first, std::lround(kMargin * scale));
  EXPECT_LT(last, std::lround((kMargin + button->height()) * scale));

  QRadioButton plain(button->text());
  plain.setFont(button->font());
  plain.setGeometry(button->geometry());
  const QStyleOptionButton plain_option = ButtonOption(plain);
  EXPECT_EQ(
      button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).left(),
      plain.style()->subElementRect(QStyle::SE_RadioButtonContents, &plain_option, &plain).left());
}

INSTANTIATE_TEST_SUITE_P(
    Drawing, RadioDrawingTest,
    testing::Values(RadioCase{"EveryExtension", [] { return Form1->Tous_extension; }},
                    RadioCase{"OnlyOneExtension", [] { return Form1->Filtre; }}),
    RowName());

// The height a line needs: the highest ascent and the deepest descent of the fonts that draw it.
int NeededHeight(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  qreal ascent = 0, descent = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    ascent = std::max(ascent, run.rawFont().ascent());
    descent = std::max(descent, run.rawFont().descent());
  }
  return static_cast<int>(std::ceil(ascent + descent));
}

QModelIndex LogLine(const QString& starting) {
  const QAbstractItemModel& log = *Form2->Controle->model();
  const QModelIndexList found =
      log.match(log.index(0, 0), Qt::DisplayRole, starting, 1, Qt::MatchStartsWith);
  if (found.isEmpty()) {
    ADD_FAILURE() << "no line " << starting.toStdString();
    return {};
  }
  return found.front();
}

int RowHeight(const QModelIndex& line) { return Form2->Controle->visualRect(line).height(); }

// A name with an emoji that the design font lacks is drawn in a fallback font that reaches lower:
// the log's rows grow to hold it, and are back at the design's 13 pixels for the next run's log.
TEST_F(DrawingTest, ALogRowHoldsANameWithAnEmoji) {
  const QString camera = QStringLiteral("\U0001F4F7 vacances.jpg");
  const QFont& font = Form2->Controle->font();
  if (NeededHeight(camera, font) <= NeededHeight(QStringLiteral("vacances.jpg"), font)) {
    GTEST_SKIP() << "no fallback font here draws the emoji taller than the design font "
                    "(Debian: fonts-symbola)";
  }
  files_.CreateFile(camera.toStdString());
  Form1->FileListBox1->Update();
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(Form2->isVisible());

  const QModelIndex line = LogLine(camera);
  EXPECT_GE(RowHeight(line), NeededHeight(line.data().toString(), font));
  EXPECT_EQ(RowHeight(LogLine(QStringLiteral("a.txt"))), RowHeight(line));

  QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(Form1->isVisible());
  files_.CreateFile("plain.txt");
  Form1->FileListBox1->Update();
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(Form2->isVisible());
  EXPECT_EQ(RowHeight(LogLine(QStringLiteral("plain.txt"))), 13);
}

}  // namespace
