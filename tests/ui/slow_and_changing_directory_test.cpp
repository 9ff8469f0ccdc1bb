// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The file-system controls on directories that are slow to read, that change on disk, or that
// cannot be read, and what a screen reader learns of the controls.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "platform/ui/accessibility.h"
#include "platform/ui/background_read.h"
#include "platform/ui/fs_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/spin_edit.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_dir.h"

namespace platform::ui {
namespace {

using Names = std::vector<std::string>;
using namespace std::chrono_literals;

// Every read goes on beside the test, as a slow one would, while this lives.
class SlowReads {
 public:
  SlowReads() { SetReadPatience(0ms); }
  ~SlowReads() { SetReadPatience(1min); }
  SlowReads(const SlowReads&) = delete;
  SlowReads& operator=(const SlowReads&) = delete;
};

bool WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

TEST(SlowDirectoryTest, TheFileListSaysItIsBeingReadAndHoldsNoNameMeanwhile) {
  TempDir directory;
  for (const char* name : {"a.txt", "b.txt"}) directory.CreateFile(name);
  FileListBox list;
  const SlowReads slow;
  list.SetDirectory(directory.path());
  ASSERT_TRUE(list.Reading());
  EXPECT_EQ(list.Count(), 0u) << "the names of the directory before are gone at once";
  EXPECT_EQ(list.accessibleDescription(), QString::fromUtf8(FileListBox::kReadingText));
  ASSERT_TRUE(WaitUntil([&] { return !list.Reading(); }));
  EXPECT_EQ(list.Items(), (Names{"a.txt", "b.txt"}));
  EXPECT_TRUE(list.accessibleDescription().isEmpty());
}

// The first directory is the larger one, so that its read ends after the second's: it must never
// replace the names of the directory now asked for.
TEST(SlowDirectoryTest, AChangeOfDirectoryDropsTheReadOnTheWay) {
  TempDir large;
  for (int i = 0; i < 3000; ++i) large.CreateFile("file" + std::to_string(i));
  TempDir small;
  small.CreateFile("only.txt");
  FileListBox list;
  DirectoryListBox dir_list;
  dir_list.SetFileList(&list);
  dir_list.SetDirectory(large.path());
  const SlowReads slow;
  dir_list.SetDirectory(small.PathOf("."));
  dir_list.SetDirectory(large.path());
  dir_list.SetDirectory(small.path());
  list.SetMask(renumber::Mask{".x"});
  list.SetMask(renumber::Mask{});
  ASSERT_TRUE(WaitUntil([&] { return !dir_list.Entering() && !list.Reading(); }));
  QTest::qWait(200);
  EXPECT_EQ(dir_list.Directory(), small.path());
  EXPECT_EQ(list.Directory(), small.path());
  EXPECT_EQ(list.Items(), Names{"only.txt"});
}

// Until the directory is read the list stays where it was, so that the list and the file list
// never show two different directories.
TEST(SlowDirectoryTest, TheDirectoryListChangesOnlyOnceTheNewDirectoryIsRead) {
  TempDir directory;
  const std::string inner = directory.CreateDir("inner");
  DirectoryListBox dir_list;
  dir_list.SetDirectory(directory.path());
  Names changes;
  dir_list.OnChange = [&] { changes.push_back(dir_list.Directory()); };
  const SlowReads slow;
  dir_list.SetDirectory(inner);
  EXPECT_TRUE(dir_list.Entering());
  EXPECT_EQ(dir_list.Directory(), directory.path());
  ASSERT_TRUE(WaitUntil([&] { return !dir_list.Entering(); }));
  EXPECT_EQ(changes, Names{inner});
  EXPECT_EQ(
      dir_list.currentIndex().row(),
      2 + static_cast<int>(std::count(directory.path().begin() + 1, directory.path().end(), '/')));
}

class ChangingDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_.CreateFile("a.txt");
    list_.SetDirectory(directory_.path());
    list_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list_));
  }

  // Waits for the gathering and its reading, then as long again, to see no second reading come.
  void WaitForReadings() { QTest::qWait(FileListBox::kChangeGatheringMs * 3); }

  TempDir directory_;
  FileListBox list_;
};

TEST_F(ChangingDirectoryTest, ABurstOfChangesIsReadOnce) {
  const int readings = list_.ReadingsDone();
  for (int i = 0; i < 30; ++i) directory_.CreateFile("new" + std::to_string(i) + ".txt");
  directory_.Remove("a.txt");
  ASSERT_TRUE(WaitUntil([&] { return list_.ReadingsDone() > readings; }));
  WaitForReadings();
  EXPECT_EQ(list_.ReadingsDone(), readings + 1);
  EXPECT_EQ(list_.Count(), 30u);
  EXPECT_EQ(list_.Items().front(), "new0.txt");
}

TEST_F(ChangingDirectoryTest, AHiddenListReadsTheChangesOnceShownAgain) {
  list_.hide();
  const int readings = list_.ReadingsDone();
  directory_.CreateFile("b.txt");
  WaitForReadings();
  EXPECT_EQ(list_.ReadingsDone(), readings) << "nobody looks at a hidden list";
  list_.show();
  ASSERT_TRUE(WaitUntil([&] { return list_.ReadingsDone() > readings; }));
  EXPECT_EQ(list_.Items(), (Names{"a.txt", "b.txt"}));
}

TEST_F(ChangingDirectoryTest, TheListFollowsTheDirectoryItNowShows) {
  TempDir other;
  list_.SetDirectory(other.path());
  const int readings = list_.ReadingsDone();
  directory_.CreateFile("b.txt");
  WaitForReadings();
  EXPECT_EQ(list_.ReadingsDone(), readings);
  other.CreateFile("c.txt");
  ASSERT_TRUE(WaitUntil([&] { return list_.Count() == 1; }));
  EXPECT_EQ(list_.Items(), Names{"c.txt"});
}

// The directory's row is the current one from the first showing: Enter on it stays there, and a
// screen reader reads its name, not the root's.
TEST(DirectoryListStartTest, TheCurrentRowIsTheDirectoryFromTheStart) {
  TempDir directory;
  directory.CreateDir("inner");
  const auto restore = qScopeGuard([] { SetStartDirectory(""); });
  SetStartDirectory(directory.path());
  DirectoryListBox dir_list;
  dir_list.SetItemHeight(16);
  dir_list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir_list));
  dir_list.setFocus();
  EXPECT_EQ(dir_list.currentIndex().data().toString(),
            QString::fromStdString(std::filesystem::path(directory.path()).filename().string()));
  QTest::keyClick(&dir_list, Qt::Key_Down);
  EXPECT_EQ(dir_list.currentIndex().data().toString(), QStringLiteral("inner"));
}

// Root may read everything: the user who cannot is made in a child process.
void RunAsUnprivilegedUser() {
  if (setgid(65534) != 0 || setuid(65534) != 0) {
    std::fprintf(stderr, "cannot become an unprivileged user\n");
    std::_Exit(2);
  }
}

// An unreadable start directory stays the one shown, with nothing listed: no other directory is
// ever shown, or renumbered, in its place without a word.
TEST(DirectoryListStartTest, AnUnreadableStartDirectoryStaysCurrentWithNothingListed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take on another user";
  TempDir directory;
  chmod(directory.path().c_str(), 0755);
  directory.CreateFile("report.odt");
  const std::string locked = directory.CreateDir("locked");
  chmod(locked.c_str(), 0311);
  const auto restore = qScopeGuard([] { SetStartDirectory(""); });
  SetStartDirectory(locked);
  EXPECT_EXIT(
      {
        RunAsUnprivilegedUser();
        MessageBoxRecorder boxes;
        DirectoryListBox dir_list;
        FileListBox file_list;
        dir_list.SetFileList(&file_list);
        // Both controls meet the error; the program shows it once, as they are made together.
        const QStringList said = boxes.Texts();
        const bool stays =
            dir_list.Directory() == locked && file_list.Directory() == locked &&
            file_list.Count() == 0 && !said.isEmpty() &&
            said.count(QString::fromStdString(locked + " : Accès au fichier refusé")) ==
                said.size();
        if (!stays) std::fprintf(stderr, "shown: %s\n", dir_list.Directory().c_str());
        std::_Exit(stays ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(AccessibleSpinEditTest, IsASpinButtonWithItsNameInsideAndItsValue) {
  InstallAccessibleRoles();
  QWidget window;
  QLabel label(QStringLiteral("Nombre de zéro visible :"), &window);
  SpinEdit spin(&window);
  spin.setProperty("accessibleName", label.text());
  spin.SetMinValue(0);
  spin.SetMaxValue(3);
  spin.SetValue(2);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&spin);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::SpinBox);
  EXPECT_EQ(accessible->text(QAccessible::Name), label.text());
  QAccessibleValueInterface* value = accessible->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 2);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 3);
  value->setCurrentValue(9);
  EXPECT_EQ(spin.Text(), QStringLiteral("3"));
  QStringList children;
  for (int i = 0; i < accessible->childCount(); ++i) {
    children << accessible->child(i)->text(QAccessible::Name);
  }
  EXPECT_EQ(children, (QStringList{label.text(), "+1", "-1"}));
}

}  // namespace
}  // namespace platform::ui
