// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/fs/directory.h"
#include "renumber_core/batch.h"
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
  EXPECT_EQ(Form2->Label2->text(), ShownPath());
}

TEST_F(WorkWindowTest, NamesThatAreNotAsciiAreShownDecoded) {
  files_.CreateFile("café.txt");
  Form1->FileListBox1->Update();
  StartBatch();
  EXPECT_EQ(Form2->Log()[2], "caf\xC3\xA9.txt ==> DATA3.txt");
  EXPECT_EQ(ShownLog()[2], QStringLiteral("café.txt ==> DATA3.txt"));
}

// A name that is not valid UTF-8 reaches the rename as the bytes the system gave.
TEST_F(WorkWindowTest, NamesThatAreNotUtf8AreRenamedByTheirBytes) {
  const std::string odd = "\xFF\xFEodd.txt";
  files_.CreateFile(odd);
  Form1->FileListBox1->Update();
  ASSERT_EQ(Form1->FileListBox1->Items().back(), odd);
  StartBatch();
  EXPECT_EQ(Form2->Log()[3], odd + " ==> DATA4.txt");
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT", "DATA4.txt"}));
  EXPECT_FALSE(ShownLog()[3].isEmpty());
}

// A forged name cannot pass for a line of its own, nor send anything to the screen raw.
TEST_F(WorkWindowTest, NamesWithControlCharactersAreOneLogRowEachWithTheirControlsVisible) {
  for (const char* name : {"c\nfake ==> line.txt", "d\x1B[2J.txt"}) files_.CreateFile(name);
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
  EXPECT_EQ(Form1->Nom_rep->text(), ShownPath());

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
  files_.CreateDir("gone");
  files_.CreateFile("gone/a.txt");
  Form1->DirectoryListBox1->SetDirectory(files_.PathOf("gone"));
  ASSERT_EQ(Form1->FileListBox1->Count(), 1u);
  ASSERT_EQ(std::filesystem::remove_all(files_.PathOf("gone")), 2u);

  StartBatch();

  ASSERT_FALSE(boxes_.Boxes().empty());
  EXPECT_EQ(boxes_.Boxes().front().title, QStringLiteral("Erreur"));
  EXPECT_TRUE(boxes_.Boxes().front().text.contains(ShownPath("gone")))
      << boxes_.Boxes().front().text.toStdString();
  EXPECT_TRUE(Form2->Log().empty());
  EXPECT_TRUE(Form2->BitBtn1->isEnabled());
  EXPECT_TRUE(Form2->BitBtn2->isEnabled());
  EXPECT_FALSE(Form2->Icone_a->Animate());
  EXPECT_EQ(FilesOnDisk(), (Names{"a.txt", "b.gif", "x.DAT"}));
}

renumber::BatchCounts AppendLater(const Names& names, const renumber::RenumberSettings&,
                                  platform::fs::Directory&,
                                  const std::function<void(std::string)>& append_line) {
  for (const std::string& name : names) append_line(name + " ==> later");
  return {};
}

// A batch that writes a first line, then waits on its thread until released, as a batch on a slow
// medium would; then runs `rest`.
class HeldBatch {
 public:
  explicit HeldBatch(WorkBatch rest = AppendLater) : rest_(std::move(rest)) {}

  WorkBatch Batch() {
    return [this](const Names& names, const renumber::RenumberSettings& settings,
                  platform::fs::Directory& directory,
                  const std::function<void(std::string)>& append_line) {
      append_line("first line");
      {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return release_; });
      }
      return rest_(names, settings, directory, append_line);
    };
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  WorkBatch rest_;
};

// What the window is like while the batch runs, seen from the window's own event loop.
struct DuringBatch {
  bool seen = false;
  bool first_line_shown = false;
  bool icon_played = false;
  bool buttons_disabled = false;
  bool main_window_hidden = false;
  bool about_timer_kept_it_hidden = false;
  bool close_waited = false;
};

// Runs `look` from the window's event loop once the batch has written its first line and the icon
// has moved on, then lets the batch end. Gives up after ten seconds.
void WatchTheBatch(HeldBatch& batch, const std::function<void()>& look) {
  auto* watch = new QTimer(Form2);
  const QDeadlineTimer give_up(10000);
  QObject::connect(watch, &QTimer::timeout, [&batch, look, watch, give_up] {
    const bool ready = !Form2->Log().empty() && Form2->Icone_a->CurrentFrame() != 0;
    if (!ready && !give_up.hasExpired()) return;
    watch->stop();
    watch->deleteLater();
    if (ready) look();
    batch.Release();
  });
  watch->start(5);
}

// Another batch (filorda-cli, say) holds the directory: nothing is renamed, and the box says why
// and what to do.
TEST_F(WorkWindowTest, ADirectoryAnotherBatchHoldsIsRefusedInABox) {
  platform::fs::Directory other(files_.path());
  other.LockFor(platform::fs::JournalFile::LockKind::Batch);

  StartBatch();

  EXPECT_EQ(boxes_.Texts(),
            QStringList{ShownPath() +
                        QStringLiteral(" : Un autre lot est en cours dans ce répertoire\nRien n'a "
                                       "été renommé. Attendez la fin de l'autre lot, puis "
                                       "recommencez.")});
  EXPECT_TRUE(Form2->Log().empty());
  EXPECT_TRUE(Form2->BitBtn1->isEnabled());
  EXPECT_EQ(FilesOnDisk(), (Names{"a.txt", "b.gif", "x.DAT"}));
}

// The batch ran, but its journal stays: the user is told, not only the log.
TEST_F(WorkWindowTest, AJournalThatCouldNotBeRemovedIsToldInABox) {
  Form2->ReplaceBatch([](const std::vector<std::string>&, const renumber::RenumberSettings&,
                         platform::fs::Directory&, const std::function<void(std::string)>&) {
    renumber::BatchCounts counts;
    counts.journal_not_removed = "Erreur E/S 5";
    return counts;
  });
  StartBatch();
  EXPECT_EQ(boxes_.Texts(),
            QStringList{ShownPath(".filorda-journal") +
                        QStringLiteral(" : le journal n'a pas pu être supprimé (Erreur E/S 5)\nLe "
                                       "lot est terminé. La prochaine exécution dans ce "
                                       "répertoire supprimera ce journal sans rien refaire.")});
  EXPECT_TRUE(Form2->BitBtn1->isEnabled());
}

TEST_F(WorkWindowTest, TheWindowLivesWhileTheBatchRunsAndEndsAsBefore) {
  HeldBatch batch;
  Form2->ReplaceBatch(batch.Batch());
  DuringBatch during;
  WatchTheBatch(batch, [&] {
    during.seen = Form2->BatchRunning();
    during.first_line_shown = ShownLog() == QStringList{"first line"};
    during.icon_played = Form2->Icone_a->Animate();
    during.buttons_disabled = !Form2->BitBtn1->isEnabled() && !Form2->BitBtn2->isEnabled();
    during.main_window_hidden = !Form1->isVisible();
    Form3->Timer1.Elapse();
    Form3->Timer2.Elapse();
    during.about_timer_kept_it_hidden = !Form1->isVisible() && Form2->isVisible();
  });

  StartBatch();

  EXPECT_TRUE(during.seen) << "the batch ended before the window's loop ran";
  EXPECT_TRUE(during.first_line_shown);
  EXPECT_TRUE(during.icon_played);
  EXPECT_TRUE(during.buttons_disabled);
  EXPECT_TRUE(during.main_window_hidden);
  EXPECT_TRUE(during.about_timer_kept_it_hidden);
  EXPECT_FALSE(Form2->BatchRunning());
  EXPECT_EQ(ShownLog(),
            (QStringList{"first line", "a.txt ==> later", "b.gif ==> later", "x.DAT ==> later"}));
  EXPECT_TRUE(Form2->BitBtn1->isEnabled());
  EXPECT_TRUE(Form2->BitBtn2->isEnabled());
  EXPECT_FALSE(Form2->Icone_a->Animate());
  EXPECT_EQ(Form2->Icone_a->CurrentFrame(), 0);
}

// The window manager's close (Alt+F4, wmctrl -c) while the batch runs: the batch ends first, every
// file renamed, then the program stops as "&Quitter" stops it.
TEST_F(WorkWindowTest, ACloseRequestDuringTheBatchWaitsForItsEndThenQuits) {
  EXPECT_EXIT(
      {
        HeldBatch batch([](const Names& names, const renumber::RenumberSettings& settings,
                           platform::fs::Directory& directory,
                           const std::function<void(std::string)>& append_line) {
          renumber::WorkLog lines;
          renumber::WorkLogLines writer(lines);
          const renumber::BatchCounts counts =
              renumber::RenumberFiles(names, settings, {directory, directory, writer});
          for (std::string& line : lines) append_line(std::move(line));
          return counts;
        });
        Form2->ReplaceBatch(batch.Batch());
        WatchTheBatch(batch, [] {
          Form2->close();
          if (!Form2->isVisible()) std::_Exit(3);
        });
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        std::_Exit(4);  // the close request was lost
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
}

TEST_F(WorkWindowTest, ACloseRequestAfterTheBatchIsQuitter) {
  StartBatch();
  EXPECT_EXIT(Form2->close(), testing::ExitedWithCode(0), "");
}

// "&?" then the rename within five seconds: when the About window's time is up, the main window
// does not come back over the work window, and the batch does not run again.
TEST_F(WorkWindowTest, TheAboutWindowsTimersLeaveTheWorkWindowUp) {
  QTest::mouseClick(Form1->Info, Qt::LeftButton);
  ASSERT_TRUE(Form3->isVisible());
  StartBatch();
  const renumber::WorkLog log = Form2->Log();
  Form3->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));

  Form3->Timer1.Elapse();

  EXPECT_FALSE(Form3->isVisible());
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_TRUE(Form2->isVisible());
  EXPECT_EQ(Form2->Log(), log);
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
}

// A line longer than the list can be read to its end: the list scrolls sideways, and the line's
// tooltip shows it whole.
TEST_F(WorkWindowTest, ALongLineCanBeReadToItsEnd) {
  const QString long_name = QString(60, u'n') + QStringLiteral(".txt");
  files_.CreateFile(long_name.toStdString());
  Form1->FileListBox1->Update();
  StartBatch();
  const QModelIndexList found = Form2->Controle->model()->match(
      Form2->Controle->model()->index(0, 0), Qt::DisplayRole, long_name, 1, Qt::MatchStartsWith);
  ASSERT_EQ(found.size(), 1);
  const QModelIndex line = found.front();
  const QString shown = line.data().toString();
  EXPECT_EQ(line.data(Qt::ToolTipRole).toString(), shown);
  const QScrollBar* sideways = Form2->Controle->horizontalScrollBar();
  const int width = Form2->Controle->fontMetrics().horizontalAdvance(shown);
  // The list lays its rows out when the event loop runs next.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return sideways->maximum() + Form2->Controle->viewport()->width() >= width;
  })) << sideways->maximum()
      << " + " << Form2->Controle->viewport()->width() << " < " << width;
  EXPECT_EQ(Form2->Controle->textElideMode(), Qt::ElideNone);
}

// A run scrolled to its end, then another: the new log starts at its top left.
TEST_F(WorkWindowTest, EachRunsLogStartsAtItsTop) {
  for (int file = 0; file < 30; ++file)
    files_.CreateFile("long-name-number-" + std::to_string(file) + ".txt");
  Form1->FileListBox1->Update();
  StartBatch();
  Form2->Controle->scrollToBottom();
  Form2->Controle->horizontalScrollBar()->setValue(
      Form2->Controle->horizontalScrollBar()->maximum());
  ASSERT_GT(Form2->Controle->verticalScrollBar()->value(), 0);
  QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);

  StartBatch();

  EXPECT_EQ(Form2->Controle->verticalScrollBar()->value(), 0);
  EXPECT_EQ(Form2->Controle->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(Form2->Controle->indexAt({1, 1}).row(), 0);
}

TEST(WorkLogModelTest, TakesManyLinesInOneInsertionAndShowsThemAsDisplayText) {
  WorkLogModel model;
  QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
  renumber::WorkLog lines(100000, "x ==> DATA1");
  lines.back() = "\xC3\xA9t\xC3\xA9\n";

  model.Append(std::move(lines));
  model.Append({"one more"});

  EXPECT_EQ(inserts.count(), 2);
  ASSERT_EQ(model.rowCount(), 100001);
  EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("x ==> DATA1"));
  EXPECT_EQ(model.index(99999, 0).data().toString(), QStringLiteral("été␊"));
  EXPECT_EQ(model.index(99999, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("été␊"));
  EXPECT_EQ(model.index(100000, 0).data().toString(), QStringLiteral("one more"));
  EXPECT_FALSE(model.index(100001, 0).data().isValid());

  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
}

// Lines posted from other threads arrive in their order, in few insertions, once the model's
// thread runs its loop; nothing posted is lost.
TEST(WorkLogModelTest, LinesPostedFromAnotherThreadArriveInOrder) {
  WorkLogModel model;
  QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
  std::thread poster([&] {
    for (int line = 0; line < 1000; ++line) model.Post(std::to_string(line));
  });
  poster.join();
  EXPECT_EQ(model.rowCount(), 0) << "nothing arrives before the loop runs";
  QCoreApplication::processEvents();
  ASSERT_EQ(model.rowCount(), 1000);
  for (int line = 0; line < 1000; ++line) EXPECT_EQ(model.Lines()[line], std::to_string(line));
  EXPECT_EQ(inserts.count(), 1);
}

}  // namespace
