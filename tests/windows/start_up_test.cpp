// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/windows/program_fixture.h"
#include "windows/ABout.h"
#include "windows/captions.h"
#include "windows/main_window.h"
#include "windows/travail.h"

namespace {

using StartUpTest = ProgramTest;

TEST_F(StartUpTest, CreatesTheAboutWindowFirstAndEveryWindowHidden) {
  // Form3 is the main form because it was created first; no window is visible until the event loop
  // shows it.
  EXPECT_EQ(App().MainForm(), Form3);
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_TRUE(FirstAboutPending);
  EXPECT_EQ(Form3->Timer1.Interval(), 1000);
  EXPECT_TRUE(Form3->Timer1.Enabled());
  EXPECT_EQ(Form3->Timer2.Interval(), 500);
  EXPECT_TRUE(Form3->Timer2.Enabled());
  EXPECT_EQ(Form3->size(), QSize(329, 140));
  EXPECT_EQ(Form3->Image1->geometry(), Form3->rect());
  EXPECT_EQ(Form3->Image1->pixmap().size(), QSize(330, 140));
  // The directory list wrote the start directory into the work window's label as soon as that
  // window existed.
  EXPECT_TRUE(label2_at_creation_.endsWith(QDir::current().dirName()))
      << label2_at_creation_.toStdString();
}

TEST_F(StartUpTest, TimersHandOverToTheMainWindowAfterOneSecond) {
  // Elapse fires a timer at once, so each step of the hand-over is checked without waiting for
  // real time.
  Form3->Show();  // What the event loop does first.
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_FALSE(Form1->isVisible());

  Form3->Timer2.Elapse();  // 500 ms
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(Form3->isVisible());
  // The main window's activation refreshed the preview.
  EXPECT_EQ(Form1->Exemple1->text(), QStringLiteral("DATA1.Dat"));

  Form3->Timer1.Elapse();  // 1000 ms
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_FALSE(Form3->Timer1.Enabled());
  EXPECT_TRUE(Form3->Timer2.Enabled());
  EXPECT_EQ(App().ActiveForm(), Form1);

  Form3->Timer2.Elapse();  // every 500 ms after
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form3->isVisible());
}

TEST_F(StartUpTest, InfoDuringTheFirstSecondKeepsTheAboutWindowForFiveSeconds) {
  Form3->Show();
  Form3->Timer2.Elapse();
  QTest::mouseClick(Form1->Info, Qt::LeftButton);
  // Info during the first second stops Timer2, clears the pending first showing, and gives Timer1
  // five seconds instead of one.
  EXPECT_FALSE(Form3->Timer2.Enabled());
  EXPECT_FALSE(FirstAboutPending);
  EXPECT_EQ(Form3->Timer1.Interval(), 5000);
  EXPECT_TRUE(Form3->Timer1.Enabled());
  EXPECT_TRUE(Form3->isVisible());

  Form3->Timer1.Elapse();
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form3->Timer1.Enabled());
}

TEST_F(StartUpTest, InfoAgainShowsTheAboutWindowForFiveSecondsOnceMore) {
  ShowMainWindowAsAtStartUp();
  // Two clicks in a row show that each showing ends cleanly and leaves the state for the next one
  // the same.
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE(click);
    QTest::mouseClick(Form1->Info, Qt::LeftButton);
    EXPECT_FALSE(FirstAboutPending);
    EXPECT_EQ(Form3->Timer1.Interval(), 5000);
    EXPECT_TRUE(Form3->isVisible());
    Form3->Timer1.Elapse();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());
  }
}

TEST_F(StartUpTest, InfoWhileTheAboutWindowIsShownDoesNotLengthenItsTime) {
  ShowMainWindowAsAtStartUp();
  QTest::mouseClick(Form1->Info, Qt::LeftButton);
  const int interval = Form3->Timer1.Interval();
  // Waits until more than 50 ms have passed, so a restarted timer would show a larger remaining
  // time than the one read next.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form3->Timer1.RemainingTime() < interval - 50; }));
  const int remaining = Form3->Timer1.RemainingTime();

  QTest::mouseClick(Form1->Info, Qt::LeftButton);

  EXPECT_LE(Form3->Timer1.RemainingTime(), remaining);
  EXPECT_TRUE(Form3->isVisible());
}

// Runs the program's event loop with `during` fired from inside it; gives up after ten seconds.
bool LoopEnds(platform::ui::Application& application, const std::function<void()>& during) {
  // Stays true unless the ten-second timer fires first. Both timers are queued before Run, so they
  // fire from inside the loop.
  bool ended_by_itself = true;
  QTimer::singleShot(0, during);
  QTimer::singleShot(10000, [&] {
    ended_by_itself = false;
    application.EndLoop();
  });
  EXPECT_EQ(application.Run(), 0);
  return ended_by_itself;
}

TEST_F(StartUpTest, ExitButtonAfterTheRealFirstSecondEndsTheLoop) {
  QTimer watch;
  bool handed_over = false;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // The timer polls every 10 ms until the main window is shown and the About window hidden, then
    // presses exit just once in that state.
    if (!Form1->isVisible() || Form3->isVisible()) return;
    handed_over = true;
    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
  });
  EXPECT_TRUE(LoopEnds(App(), [&] { watch.start(10); }));
  EXPECT_TRUE(handed_over);
}

TEST_F(StartUpTest, ExitButtonWhileTheAboutWindowIsShownEndsTheLoop) {
  EXPECT_TRUE(LoopEnds(App(), [] {
    // Timer1 hands over to the main window, Info shows the About window again, and exit is pressed
    // while it is still visible.
    Form3->Timer1.Elapse();
    QTest::mouseClick(Form1->Info, Qt::LeftButton);
    ASSERT_TRUE(Form3->isVisible());
    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
  }));
}

}  // namespace

namespace {

// `filorda /E DIRECTORY`: the switch still holds, and the program starts in the directory.
class StartInDirectoryTest : public ProgramTest {
 protected:
  std::vector<std::string> Arguments() const override {
    // The directory follows the /E switch as encoded bytes, as a user's command line passes it.
    return {"/E", QFile::encodeName(directory_.path()).toStdString()};
  }
  QTemporaryDir directory_;
};

TEST_F(StartInDirectoryTest, StartsInTheDirectoryGivenAfterTheSwitch) {
  EXPECT_EQ(start_directory_, QFile::encodeName(directory_.path()).toStdString());
  EXPECT_EQ(label2_at_creation_, directory_.path());
  // The /E switch is still read when a directory comes after it, and no box is shown.
  EXPECT_TRUE(StartInEnglish);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// A directory that is not there (deleted, or mistyped): the program starts in its nearest
// existing parent and says why, once the windows exist, never while they are being built.
class StartInMissingDirectoryTest : public ProgramTest {
 protected:
  std::vector<std::string> Arguments() const override { return {Missing()}; }
  // Two levels below an existing temporary directory, so the nearest existing parent is that
  // directory.
  std::string Missing() const {
    return QFile::encodeName(directory_.filePath(QStringLiteral("gone/deeper"))).toStdString();
  }
  QTemporaryDir directory_;
};

TEST_F(StartInMissingDirectoryTest, StartsInTheNearestExistingParentAndSaysWhy) {
  EXPECT_EQ(start_directory_, QFile::encodeName(directory_.path()).toStdString());
  EXPECT_EQ(boxes_at_creation_, 0u) << "a box while the windows are built runs their timers";
  // The box comes only after queued events are processed, which shows it was posted to the queue
  // rather than shown during construction.
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Texts().join(u'|').toStdString();
  EXPECT_EQ(boxes_.Boxes().front().text,
            QString::fromUtf8(Missing()) +
                QStringLiteral(" : Fichier introuvable\nRépertoire affiché : ") +
                QString::fromUtf8(start_directory_));
  EXPECT_EQ(boxes_.Boxes().front().title, QStringLiteral("Erreur"));
}

}  // namespace
