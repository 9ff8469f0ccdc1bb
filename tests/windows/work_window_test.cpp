#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>

#include "tests/windows/program_fixture.h"
#include "windows/ABout.h"
#include "windows/main_window.h"
#include "windows/travail.h"
#include "windows/work_log_model.h"

namespace {

using Names = std::vector<std::string>;

class WorkWindowTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindowAsAtStartUp();
  }

  static void StartBatch() {
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(Form2->isVisible());
  }
};

QStringList ShownLog() {
  QStringList lines;
  const QAbstractItemModel& model = *Form2->Controle->model();
  for (int row = 0; row < model.rowCount(); ++row) lines << model.index(row, 0).data().toString();
  return lines;
}

TEST_F(WorkWindowTest, ShowsTheLogOfTheRunWithItsButtonsEnabled) {
  StartBatch();
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
  EXPECT_EQ(ShownLog(), (QStringList{"a.txt ==> DATA1.txt", "b.gif ==> DATA2.gif",
                                     "x.DAT ==> DATA3.DAT", "", "3 oprération(s) effectuée(s)."}));
  EXPECT_TRUE(Form2->BitBtn1->isEnabled());
  EXPECT_TRUE(Form2->BitBtn2->isEnabled());
  EXPECT_FALSE(Form2->Icone_a->Animate());
  EXPECT_EQ(Form2->Label2->text(), files_.path());
}

TEST_F(WorkWindowTest, NamesThatAreNotAsciiAreShownDecoded) {
  MakeFile(QStringLiteral("café.txt"));
  Form1->FileListBox1->Update();
  StartBatch();
  EXPECT_EQ(Form2->Log()[2], "caf\xC3\xA9.txt ==> DATA3.txt");
  EXPECT_EQ(ShownLog()[2], QStringLiteral("café.txt ==> DATA3.txt"));
}

// A name that is not valid UTF-8 reaches the rename as the bytes the system gave.
TEST_F(WorkWindowTest, NamesThatAreNotUtf8AreRenamedByTheirBytes) {
  const std::string odd = "\xFF\xFEodd.txt";
  std::FILE* file = std::fopen((FilesDirectory() + "/" + odd).c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  Form1->FileListBox1->Update();
  ASSERT_EQ(Form1->FileListBox1->Items().back(), odd);
  StartBatch();
  EXPECT_EQ(Form2->Log()[3], odd + " ==> DATA4.txt");
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT", "DATA4.txt"}));
  EXPECT_FALSE(ShownLog()[3].isEmpty());
}

// A forged name cannot pass for a line of its own, nor send anything to the screen raw.
TEST_F(WorkWindowTest, NamesWithControlCharactersAreOneLogRowEachWithTheirControlsVisible) {
  for (const char* name : {"c\nfake ==> line.txt", "d\x1B[2J.txt"}) {
    std::FILE* file = std::fopen((FilesDirectory() + "/" + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  Form1->FileListBox1->Update();
  ASSERT_EQ(Form1->FileListBox1->Count(), 5u);
  StartBatch();
  EXPECT_EQ(Form2->Log()[2], "c\nfake ==> line.txt ==> DATA3.txt");
  EXPECT_EQ(ShownLog(), (QStringList{"a.txt ==> DATA1.txt", "b.gif ==> DATA2.gif",
                                     QStringLiteral("c␊fake ==> line.txt ==> DATA3.txt"),
                                     QStringLiteral("d␛[2J.txt ==> DATA4.txt"),
                                     "x.DAT ==> DATA5.DAT", "", "5 oprération(s) effectuée(s)."}));
}

TEST_F(WorkWindowTest, RestartShowsTheNewNamesAndTheNextRunLogsOnlyItself) {
  StartBatch();
  QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
  EXPECT_EQ(Form1->Nom_rep->text(), files_.path());

  StartBatch();
  EXPECT_EQ(ShownLog(),
            (QStringList{"DATA1.txt ==> Nom déjà existant", "DATA2.gif ==> Nom déjà existant",
                         "DATA3.DAT ==> Nom déjà existant", "", "0 oprération(s) effectuée(s)."}));
}

TEST_F(WorkWindowTest, RestartAcceleratorGoesBackToTheMainWindow) {
  StartBatch();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
  QTest::keyClick(Form2, Qt::Key_R, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return Form1->isVisible(); }));
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
}

TEST_F(WorkWindowTest, DirectoryGoneBeforeTheRunIsReportedAndTheProgramGoesOn) {
  ASSERT_TRUE(QDir(files_.path()).mkdir(QStringLiteral("gone")));
  MakeFile(QStringLiteral("gone/a.txt"));
  Form1->DirectoryListBox1->SetDirectory(FilesDirectory() + "/gone");
  ASSERT_EQ(Form1->FileListBox1->Count(), 1u);
  ASSERT_TRUE(QDir(files_.filePath(QStringLiteral("gone"))).removeRecursively());

  StartBatch();

  ASSERT_FALSE(boxes_.Boxes().empty());
  EXPECT_EQ(boxes_.Boxes().front().title, QStringLiteral("Erreur"));
  EXPECT_TRUE(boxes_.Boxes().front().text.contains(files_.filePath(QStringLiteral("gone"))))
      << boxes_.Boxes().front().text.toStdString();
  EXPECT_TRUE(Form2->Log().empty());
  EXPECT_TRUE(Form2->BitBtn1->isEnabled());
  EXPECT_TRUE(Form2->BitBtn2->isEnabled());
  EXPECT_FALSE(Form2->Icone_a->Animate());
  EXPECT_EQ(FilesOnDisk(), (Names{"a.txt", "b.gif", "x.DAT"}));
}

TEST(WorkLogModelTest, TakesAWholeLogInOneResetAndShowsItsLinesDecoded) {
  WorkLogModel model;
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
  renumber::WorkLog lines(100000, "x ==> DATA1");
  lines.back() = "\xC3\xA9t\xC3\xA9";

  model.SetLines(std::move(lines));

  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  ASSERT_EQ(model.rowCount(), 100000);
  EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("x ==> DATA1"));
  EXPECT_EQ(model.index(99999, 0).data().toString(), QStringLiteral("été"));
  EXPECT_FALSE(model.index(100000, 0).data().isValid());

  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
