// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>

#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"

namespace platform::ui {
namespace {

// CreateBox returns an owned box that is not yet shown; the Error kind sets the title, the
// critical icon and a single OK button.
TEST(ErrorBox, LooksAsTheProgramsErrorBox) {
  const std::unique_ptr<QMessageBox> box =
      CreateBox(nullptr, platform::ui::BoxKind::Error, QStringLiteral("Désolé"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Erreur"));
  EXPECT_EQ(box->text(), QStringLiteral("Désolé"));
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
}

// One way of dismissing a box; name labels the case through PrintTo and RowName.
struct AnswerCase {
  const char* name;
  std::function<void(QMessageBox&)> answer;
};

void PrintTo(const AnswerCase& row, std::ostream* out) { *out << row.name; }

class ErrorBoxAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(ErrorBoxAnswers, CloseItWithItsOnlyButton) {
  const std::unique_ptr<QMessageBox> box =
      CreateBox(nullptr, platform::ui::BoxKind::Error, QStringLiteral("x"));
  // Shown and exposed first, so the key or click actually reaches the box.
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  GetParam().answer(*box);
  // Each way, Escape included, hides the box and counts as a click on its only button.
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->clickedButton(), box->buttons().front());
}

INSTANTIATE_TEST_SUITE_P(
    ErrorBox, ErrorBoxAnswers,
    testing::Values(
        AnswerCase{"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        AnswerCase{"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        AnswerCase{
            "Click",
            [](QMessageBox& box) { QTest::mouseClick(box.buttons().front(), Qt::LeftButton); }}),
    RowName());

// Boxes shown with or without a parent are both recorded in order, each with its title, icon and
// button texts.
TEST(MessageBoxRecorder, RecordsAndAnswersEveryBoxInOrder) {
  MessageBoxRecorder boxes;
  ShowBox(nullptr, platform::ui::BoxKind::Error,
          QStringLiteral("Désolé, il n'y a pas de fichiers"));
  ShowDefaultBox(platform::ui::BoxKind::Error, QStringLiteral("Fichier introuvable"));
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Désolé, il n'y a pas de fichiers"),
                                        QStringLiteral("Fichier introuvable")}));
  for (const MessageBoxRecorder::Box& box : boxes.Boxes()) {
    SCOPED_TRACE(box.text.toStdString());
    EXPECT_EQ(box.title, QStringLiteral("Erreur"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
  }
}

// While the inner recorder lives it takes every box; once it is destroyed the outer one records
// again and never saw "inner".
TEST(MessageBoxRecorder, AnInnerRecorderHandsBackToTheOuterOne) {
  MessageBoxRecorder outer;
  {
    MessageBoxRecorder inner;
    ShowBox(nullptr, platform::ui::BoxKind::Error, QStringLiteral("inner"));
    EXPECT_EQ(inner.Texts(), QStringList{QStringLiteral("inner")});
  }
  ShowBox(nullptr, platform::ui::BoxKind::Error, QStringLiteral("outer"));
  EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("outer")});
}

}  // namespace
}  // namespace platform::ui
