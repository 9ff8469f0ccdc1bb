// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A batch that a run cut short left in the directory: the work window finishes it as it runs any
// batch, before the main window lists the directory.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "renumber_core/journal.h"
#include "tests/windows/program_fixture.h"
#include "windows/main_window.h"
#include "windows/travail.h"

namespace {

using Names = std::vector<std::string>;

class UnfinishedBatchTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindowAsAtStartUp();
  }

  // What a run killed after its first rename leaves.
  void LeaveBatchCutShort() {
    std::filesystem::rename(files_.PathOf("a.txt"), files_.PathOf("DATA1.txt"));
    std::ofstream(files_.PathOf(".filorda-journal")) << renumber::journal::PlanText(
        false, {"a.txt", "b.gif", "x.DAT"}, {"DATA1.txt", "DATA2.gif", "DATA3.DAT"}, {});
  }

  // The main window reads the directory, as at start or after "&Recommencer".
  static void ReadDirectoryAgain() {
    Form1->DirectoryListBox1->Update();
    QCoreApplication::processEvents();
  }

  static QStringList ShownLog() {
    QStringList lines;
    const QAbstractItemModel& model = *Form2->Controle->model();
    for (int row = 0; row < model.rowCount(); ++row) lines << model.index(row, 0).data().toString();
    return lines;
  }
};

TEST_F(UnfinishedBatchTest, TheWorkWindowFinishesItWithItsLogThenTheListShowsTheNamesItGave) {
  LeaveBatchCutShort();
  ReadDirectoryAgain();
  ASSERT_TRUE(QTest::qWaitFor([] { return Form2->isVisible() && Form2->BitBtn1->isEnabled(); }));
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
  EXPECT_FALSE(std::filesystem::exists(files_.PathOf(".filorda-journal")));
  const QStringList log = ShownLog();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.front().startsWith(QStringLiteral("Lot interrompu")))
      << log.front().toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("b.gif ==> DATA2.gif"))) << log.join(u'|').toStdString();
  EXPECT_TRUE(log.back().endsWith(QStringLiteral("effectuée(s)."))) << log.back().toStdString();
  EXPECT_TRUE(boxes_.Boxes().empty());

  QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
}

// A journal that is not this program's: the box says so, nothing is renamed, and the directory
// stays listed as empty instead of bringing the work window back on every reading.
TEST_F(UnfinishedBatchTest, ARefusedJournalIsShownInABoxOnceAndRenamesNothing) {
  std::ofstream(files_.PathOf(".filorda-journal")) << "someone else's notes";
  const auto before = files_.Snapshot();
  ReadDirectoryAgain();
  ASSERT_TRUE(QTest::qWaitFor([] { return Form2->isVisible() && Form2->BitBtn1->isEnabled(); }));
  ASSERT_EQ(boxes_.Texts().size(), 1);
  EXPECT_EQ(boxes_.Texts().front(),
            ShownPath(".filorda-journal") +
                QStringLiteral(" : journal refusé, endommagé : ce n'est pas un journal de Filorda\n"
                               "Rien n'a été renommé, et le journal est resté en place. Pour le "
                               "mettre de côté, déplacez-le hors du répertoire : le lot qu'il "
                               "décrit reste alors tel qu'il est."));
  QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_EQ(Form1->FileListBox1->Count(), 0u);
  EXPECT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(files_.Snapshot(), before);

  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(boxes_.Texts().back(), QStringLiteral("Désolé, il n'y a pas de fichiers"));
  EXPECT_FALSE(Form2->isVisible());
}

}  // namespace
