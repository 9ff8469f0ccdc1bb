// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/fs_controls.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/ui/message_box.h"
#include "renumber_core/journal.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_dir.h"

namespace platform::ui {
namespace {

using Names = std::vector<std::string>;

// Builds the expected box text from path bytes, which the tests hold as std::string, so it can be
// compared with the QString the recorder keeps.
QString Shown(const std::string& bytes) { return QString::fromUtf8(bytes); }

// Each test starts with list_ already reading a temp directory that holds three visible files of
// mixed case and extension, one dot-file and one subdirectory.
class FileListBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    // The dot-file and the subdirectory exist only so the tests can show that neither is listed.
    for (const char* name : {"b.txt", "A.txt", "c.DAT", ".hidden"}) directory_.CreateFile(name);
    directory_.CreateDir("subdirectory");
    list_.SetDirectory(directory_.path());
  }

  // Declared before list_, so list_ is destroyed first and never outlives the directory it read.
  TempDir directory_;
  FileListBox list_;
};

TEST_F(FileListBoxTest, StartsInTheCurrentDirectoryWithEveryName) {
  // A fresh control, not the fixture's, shows the start state: the process's working directory and
  // the default mask.
  const FileListBox fresh;
  EXPECT_EQ(fresh.Directory(), std::filesystem::current_path().string());
  EXPECT_EQ(fresh.Mask(), renumber::Mask{}) << "every file";
}

TEST_F(FileListBoxTest, ListsTheFilesSortedWithoutHiddenOnesOrDirectories) {
  // Items, Count and the model's row count all agree on 3, because ".hidden" and "subdirectory"
  // are left out.
  EXPECT_EQ(list_.Items(), (Names{"A.txt", "b.txt", "c.DAT"}));
  EXPECT_EQ(list_.Count(), 3u);
  EXPECT_EQ(list_.model()->rowCount(), 3);
  EXPECT_EQ(list_.model()->index(0, 0).data().toString(), QStringLiteral("A.txt"));
}

// What the user sees is what gets numbered: the list in the order people read names.
TEST_F(FileListBoxTest, ShowsTheNamesInTheOrderPeopleReadThem) {
  TempDir photos;
  for (const char* name : {"scan10.png", "scan2.png",
                           "Z\xC3\xA8"
                           "bre.png",
                           "\xC3\xA9"
                           "cole.png",
                           "IMG_10.png", "IMG_0009.png", "abc.png"}) {
    photos.CreateFile(name);
  }
  list_.SetDirectory(photos.path());
  // Digits compare as numbers and case and accents are set aside: scan2 comes before scan10,
  // IMG_0009 before IMG_10 (9 < 10), the accented é name falls between abc and IMG, and the Z name
  // comes last although it starts with a capital.
  EXPECT_EQ(list_.Items(), (Names{"abc.png",
                                  "\xC3\xA9"
                                  "cole.png",
                                  "IMG_0009.png", "IMG_10.png", "scan2.png", "scan10.png",
                                  "Z\xC3\xA8"
                                  "bre.png"}));
}

TEST_F(FileListBoxTest, IsASnapshotUntilSomethingChanges) {
  // d.txt appears after the first read, so it shows up only if something reads the directory
  // again.
  directory_.CreateFile("d.txt");
  list_.SetMask({});
  list_.SetDirectory(directory_.path());
  // Setting the same mask or the same directory again is a no-op; only Update reads the disk.
  EXPECT_EQ(list_.Count(), 3u) << "the same mask and directory read nothing";
  list_.Update();
  EXPECT_EQ(list_.Items(), (Names{"A.txt", "b.txt", "c.DAT", "d.txt"}));
}

TEST_F(FileListBoxTest, ADifferentMaskReadsAgain) {
  directory_.CreateFile("e.dat");
  // The mask matches extensions whatever their letter case, so both c.DAT and e.dat are listed.
  list_.SetMask({".Dat"});
  EXPECT_EQ(list_.Items(), (Names{"c.DAT", "e.dat"}));
  // f.dat is created after the read, so it is counted only if the next SetMask reads again.
  directory_.CreateFile("f.dat");
  list_.SetMask({".dat"});
  EXPECT_EQ(list_.Count(), 3u) << "masks compare exactly: another letter case is another mask";
}

TEST_F(FileListBoxTest, ANewDirectoryIsRead) {
  TempDir other;
  other.CreateFile("z.txt");
  list_.SetDirectory(other.path());
  EXPECT_EQ(list_.Items(), (Names{"z.txt"}));
}

TEST_F(FileListBoxTest, KeepsNamesAsBytesAndShowsThemDecoded) {
  TempDir other;
  // Invalid as UTF-8, so the name cannot pass through a UTF-8 QString and back unchanged.
  const std::string latin1 = "caf\xe9.txt";  // Not UTF-8.
  other.CreateFile(latin1);
  other.CreateFile("été.txt");
  list_.SetDirectory(other.path());
  // Items returns the exact bytes from the disk, including the invalid UTF-8 name.
  ASSERT_EQ(list_.Items(), (Names{latin1, "été.txt"}));
  // The shown text is decoded with QFile::decodeName, Qt's file-name decoding, rather than as
  // UTF-8.
  EXPECT_EQ(list_.model()->index(0, 0).data().toString(),
            QFile::decodeName(QByteArray::fromStdString(latin1)));
  EXPECT_EQ(list_.model()->index(1, 0).data().toString(), QStringLiteral("été.txt"));
}

// Anyone who can write in a directory chooses its names: each stays one row, its controls seen.
TEST_F(FileListBoxTest, NamesWithControlCharactersStayOneRowEachWithTheirControlsVisible) {
  TempDir other;
  const Names names = {"a\x1B]0;PWNED\x07.txt", "b\nfake ==> line.txt", "c\rd\te.txt"};
  for (const std::string& name : names) other.CreateFile(name);
  list_.SetDirectory(other.path());
  ASSERT_EQ(list_.Items(), names);
  ASSERT_EQ(list_.model()->rowCount(), 3);
  // Each control character is shown as a visible symbol, so no name can break its row or write
  // control sequences into the view.
  const QStringList shown = {QStringLiteral("a␛]0;PWNED␇.txt"),
                             QStringLiteral("b␊fake ==> line.txt"), QStringLiteral("c␍d␉e.txt")};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(list_.model()->index(row, 0).data().toString(), shown[row]);
    // Every row is as tall as the first, so the newline and the carriage return do not turn a name
    // into two lines.
    EXPECT_EQ(list_.sizeHintForRow(row), list_.sizeHintForRow(0));
  }
}

TEST_F(FileListBoxTest, AVanishedDirectoryListsNothingAndSaysWhy) {
  // The recorder is made before SetDirectory, so the box raised by the read is captured and
  // answered.
  MessageBoxRecorder boxes;
  list_.SetDirectory(directory_.PathOf("gone"));
  EXPECT_EQ(list_.Count(), 0u);
  EXPECT_EQ(boxes.Texts(),
            QStringList{Shown(directory_.PathOf("gone") + " : Fichier introuvable")});
}

// A batch that a run cut short left: the list renames nothing itself and shows nothing of the
// directory, but hands it to the window, which finishes the batch first.
TEST_F(FileListBoxTest, ABatchLeftUnfinishedIsHandedOnAndNothingIsListed) {
  // The journal plans three renames; writing it as .filorda-journal in the directory leaves a
  // batch that looks cut short.
  const std::string plan = renumber::journal::PlanText(false, {"A.txt", "b.txt", "c.DAT"},
                                                       {"DATA1.txt", "DATA2.txt", "DATA3.DAT"}, {});
  std::ofstream(directory_.PathOf(".filorda-journal")) << plan;
  // The snapshot proves at the end that the list renamed and deleted nothing on disk.
  const auto before = directory_.Snapshot();
  Names handed;
  MessageBoxRecorder boxes;
  // The read happens before any handler is set; the list stays empty and keeps the directory, so
  // setting the handler afterwards delivers it at once.
  list_.Update();
  EXPECT_EQ(list_.Count(), 0u);
  list_.SetUnfinishedBatchHandler(
      [&](const std::string& directory) { handed.push_back(directory); });
  EXPECT_EQ(handed, Names{directory_.path()}) << "a handler set after the reading gets it too";
  // Each Update that finds the journal hands the directory over again.
  list_.Update();
  EXPECT_EQ(handed, (Names{directory_.path(), directory_.path()}));
  // An unfinished batch raises no error box; only the handler hears of it.
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(directory_.Snapshot(), before);

  std::filesystem::remove(directory_.PathOf(".filorda-journal"));
  // With the journal gone the list reads normally, and the handler is not called again, so the
  // count stays at 2.
  list_.Update();
  EXPECT_EQ(list_.Items(), (Names{"A.txt", "b.txt", "c.DAT"}));
  EXPECT_EQ(handed.size(), 2u);
}

TEST_F(FileListBoxTest, ItemsHaveTheHeightSet) {
  // The row size hint equals the height set, and a second call replaces the first.
  list_.SetItemHeight(16);
  EXPECT_EQ(list_.sizeHintForRow(0), 16);
  list_.SetItemHeight(20);
  EXPECT_EQ(list_.sizeHintForRow(0), 20);
}

// Wires a directory list to a file list and a label over a tree of three visible subdirectories
// (gamma holding deeper), a hidden one and a file.
class DirectoryListBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"beta", "Alpha", ".hidden", "gamma/deeper"}) {
      directory_.CreateDir(name);
    }
    directory_.CreateFile("file.txt");
    // A fixed width, since the label's text is shortened to the list's width.
    dir_list_.resize(281, 105);
    dir_list_.SetFileList(&file_list_);
    dir_list_.SetDirLabel(&label_);
    dir_list_.SetDirectory(directory_.path());
    // OnChange is set after the first SetDirectory, so changes_ records only what the tests
    // themselves do.
    dir_list_.OnChange = [this] { changes_.push_back(dir_list_.Directory()); };
  }

  // The entries under the ancestors and the directory itself.
  QStringList Subdirectories() const {
    QStringList names;
    const QAbstractItemModel& model = *dir_list_.model();
    // The model lists the root, then each ancestor, then the directory as the current row, so the
    // rows after the current one are its subdirectories.
    for (int row = dir_list_.currentIndex().row() + 1; row < model.rowCount(); ++row) {
      names << model.index(row, 0).data().toString();
    }
    return names;
  }

  // Returns the first row whose text matches exactly, or an invalid index when none does.
  QModelIndex RowNamed(const QString& name) const {
    const QModelIndexList found = dir_list_.model()->match(
        dir_list_.model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.front();
  }

  TempDir directory_;
  FileListBox file_list_;
  DirectoryListBox dir_list_;
  QLabel label_;
  Names changes_;
};

TEST_F(DirectoryListBoxTest, StartsInTheCurrentDirectory) {
  const DirectoryListBox fresh;
  EXPECT_EQ(fresh.Directory(), std::filesystem::current_path().string());
}

TEST_F(DirectoryListBoxTest, ShowsTheAncestorsThenTheSubdirectoriesSortedWithoutHiddenOnes) {
  EXPECT_EQ(dir_list_.model()->index(0, 0).data().toString(), QStringLiteral("/"));
  // The directory's own row shows only its last name, decoded as file names are.
  EXPECT_EQ(dir_list_.currentIndex().data().toString(),
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(directory_.path()))).fileName());
  // gamma is listed but not gamma/deeper: only direct children are shown.
  EXPECT_EQ(Subdirectories(), (QStringList{"Alpha", "beta", "gamma"}));
}

TEST_F(DirectoryListBoxTest, HoldsAFullPathWithoutATrailingSeparator) {
  // Trailing separators and ".." parts are removed, while the root keeps its one separator.
  dir_list_.SetDirectory(directory_.path() + "/gamma/");
  EXPECT_EQ(dir_list_.Directory(), directory_.PathOf("gamma"));
  dir_list_.SetDirectory(directory_.PathOf("gamma/deeper/../.."));
  EXPECT_EQ(dir_list_.Directory(), directory_.path());
  dir_list_.SetDirectory("/");
  EXPECT_EQ(dir_list_.Directory(), "/");
}

// At OnChange the file list has read the new directory and the label shows it.
TEST_F(DirectoryListBoxTest, AChangePointsTheFileListThenTheLabelThenRunsOnChange) {
  const std::string alpha = directory_.PathOf("Alpha");
  std::ofstream(alpha + "/in-alpha.txt") << "x";
  bool steps_done_before = false;
  // The check runs inside OnChange, so it sees the state at the moment of the call, not after
  // SetDirectory returns.
  dir_list_.OnChange = [&] {
    steps_done_before = file_list_.Directory() == alpha &&
                        file_list_.Items() == Names{"in-alpha.txt"} &&
                        label_.text() == QFile::decodeName(QByteArray::fromStdString(alpha));
  };
  dir_list_.SetDirectory(alpha);
  EXPECT_TRUE(steps_done_before);
}

TEST_F(DirectoryListBoxTest, TheLabelIsShortenedToTheListsWidth) {
  // CreateDir makes every level and returns the full path.
  const std::string deep = directory_.CreateDir("a-rather-long-name/another-long-name/and-more");
  dir_list_.resize(120, 105);
  dir_list_.SetDirectory(deep);
  EXPECT_TRUE(label_.text().startsWith(QStringLiteral("/.../"))) << label_.text().toStdString();
  EXPECT_TRUE(label_.text().endsWith(QStringLiteral("/and-more")));
  // The width is measured with the label's own font against the list's 120 pixels.
  EXPECT_LE(label_.fontMetrics().horizontalAdvance(label_.text()), 120);
}

TEST_F(DirectoryListBoxTest, SetDirLabelWritesAtOnce) {
  // The label starts with other text, so the test shows SetDirLabel writes the path without
  // waiting for a change of directory.
  QLabel later(QStringLiteral("Label2"));
  dir_list_.SetDirLabel(&later);
  EXPECT_EQ(later.text(), QFile::decodeName(QByteArray::fromStdString(directory_.path())));
}

TEST_F(DirectoryListBoxTest, TheSameDirectoryIsNoChange) {
  // With the trailing separator removed this is the current directory, so OnChange is not called.
  dir_list_.SetDirectory(directory_.path() + "/");
  EXPECT_TRUE(changes_.empty());
}

TEST_F(DirectoryListBoxTest, DoubleClickOrEnterEntersAndASingleClickOnlySelects) {
  // The list must be shown and exposed before row rectangles and mouse events mean anything.
  dir_list_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir_list_));
  const QPoint beta = dir_list_.visualRect(RowNamed("beta")).center();
  // A single click only moves the current row; the double-click that follows enters beta and runs
  // OnChange once with its full path.
  QTest::mouseClick(dir_list_.viewport(), Qt::LeftButton, {}, beta);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(dir_list_.currentIndex().data().toString(), QStringLiteral("beta"));
  QTest::mouseDClick(dir_list_.viewport(), Qt::LeftButton, {}, beta);
  EXPECT_EQ(changes_, Names{directory_.PathOf("beta")});

  // Return on row 0 enters the root.
  dir_list_.setCurrentIndex(dir_list_.model()->index(0, 0));
  QTest::keyClick(&dir_list_, Qt::Key_Return);
  EXPECT_EQ(dir_list_.Directory(), "/");
}

TEST_F(DirectoryListBoxTest, AVanishedDirectoryShowsTheErrorAndKeepsThePreviousOne) {
  // Making and then removing the directory gives a path that is surely missing.
  const std::string gone = directory_.CreateDir("gone");
  std::filesystem::remove(gone);
  MessageBoxRecorder boxes;
  dir_list_.SetDirectory(gone);
  EXPECT_EQ(boxes.Texts(), QStringList{Shown(gone + " : Fichier introuvable")});
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().front().title, QStringLiteral("Erreur"));
  // Both the directory list and its file list stay on the directory they had, and OnChange is not
  // called.
  EXPECT_EQ(dir_list_.Directory(), directory_.path());
  EXPECT_EQ(file_list_.Directory(), directory_.path());
  EXPECT_TRUE(changes_.empty());
}

// The box names the directory as the lists do: its control characters visible, on one line.
TEST_F(DirectoryListBoxTest, TheErrorBoxShowsTheDirectorysControlCharactersVisibly) {
  MessageBoxRecorder boxes;
  // The path holds an escape sequence and a newline, which the box shows as visible symbols on one
  // line.
  dir_list_.SetDirectory(directory_.PathOf("gone\x1B[2J\nnext"));
  EXPECT_EQ(boxes.Texts(), QStringList{Shown(directory_.path()) +
                                       QStringLiteral("/gone␛[2J␊next : Fichier introuvable")});
}

TEST_F(DirectoryListBoxTest, AFileIsNoDirectoryToEnter) {
  MessageBoxRecorder boxes;
  // A regular file is refused with one box and leaves the directory as it was.
  dir_list_.SetDirectory(directory_.PathOf("file.txt"));
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(dir_list_.Directory(), directory_.path());
}

TEST_F(DirectoryListBoxTest, UpdateReadsAgainAndRunsTheChangeSteps) {
  directory_.CreateDir("delta");
  directory_.CreateFile("new.txt");
  // Unlike setting the same directory, Update reads both lists again and runs OnChange even though
  // the directory is unchanged.
  dir_list_.Update();
  EXPECT_EQ(Subdirectories(), (QStringList{"Alpha", "beta", "delta", "gamma"}));
  EXPECT_EQ(file_list_.Items(), (Names{"file.txt", "new.txt"}));
  EXPECT_EQ(changes_, Names{directory_.path()});
}

TEST_F(DirectoryListBoxTest, UpdateOfAVanishedDirectorySaysWhy) {
  const std::string gamma = directory_.PathOf("gamma");
  std::ofstream(gamma + "/in-gamma.txt") << "x";
  dir_list_.SetDirectory(gamma);
  ASSERT_EQ(file_list_.Items(), Names{"in-gamma.txt"});
  changes_.clear();
  // gamma is removed while it is shown.
  std::filesystem::remove_all(gamma);
  MessageBoxRecorder boxes;
  dir_list_.Update();
  EXPECT_EQ(boxes.Texts(), QStringList{Shown(gamma + " : Fichier introuvable")});
  // Unlike a failed SetDirectory, Update keeps the vanished directory as current and empties the
  // file list instead of going back.
  EXPECT_EQ(dir_list_.Directory(), gamma);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(file_list_.Count(), 0u) << "the names of a directory gone are gone too";
}

// Started from a shell whose directory was deleted meanwhile (mkdir x; cd x; rmdir ../x): nothing
// can be listed there, and the system no longer names it.
TEST(StartDirectoryTest, ADeletedCurrentDirectoryStartsInItsNearestParentAndSaysWhy) {
  TempDir directory;
  const std::string gone = directory.CreateDir("gone");
  const std::filesystem::path back = std::filesystem::current_path();
  const QByteArray shell_directory = qgetenv("PWD");
  // Puts back both the working directory and PWD, even when an assertion fails.
  const auto restore = qScopeGuard([&] {
    std::filesystem::current_path(back);
    qputenv("PWD", shell_directory);
  });
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  // PWD is set to the deleted path, and the expected message names that path.
  qputenv("PWD", QByteArray::fromStdString(gone));

  MessageBoxRecorder boxes;
  // Made after the working directory is gone: it opens the nearest existing parent, and one box
  // names both the lost path and the directory shown.
  const DirectoryListBox list;

  EXPECT_EQ(list.Directory(), directory.path());
  EXPECT_EQ(boxes.Texts(),
            QStringList{
                Shown(gone + " : Fichier introuvable\nRépertoire affiché : " + directory.path())});
}

TEST(StartDirectoryTest, TheStartDirectoryGivenIsWhereNewControlsStart) {
  TempDir directory;
  directory.CreateFile("a.txt");
  // Clears the start directory even on failure, so later tests start in the working directory.
  const auto restore = qScopeGuard([] { SetStartDirectory(""); });
  SetStartDirectory(directory.path());
  const DirectoryListBox dir_list;
  const FileListBox file_list;
  EXPECT_EQ(dir_list.Directory(), directory.path());
  // The file list also starts in the given directory and reads it.
  EXPECT_EQ(file_list.Items(), Names{"a.txt"});
  SetStartDirectory("");
  // An empty start directory means the working directory again.
  EXPECT_EQ(DirectoryListBox().Directory(), std::filesystem::current_path().string());
}

class DriveComboBoxTest : public DirectoryListBoxTest {
 protected:
  void SetUp() override {
    DirectoryListBoxTest::SetUp();
    // other_drive_ holds a second temp directory's path, offered as a third drive.
    other_drive_ = other_.path();
  }

  TempDir other_;
  std::string other_drive_;
};

TEST_F(DriveComboBoxTest, ShowsTheDriveOfTheDirectoryAndMovesTheListToTheChosenOne) {
  // The directory lies under both "/" and directory_; index 1 is chosen, so the drive nearer the
  // directory wins.
  DriveComboBox drives(Names{"/", directory_.path(), other_drive_}, nullptr);
  dir_list_.SetDirectory(directory_.PathOf("gamma/deeper"));
  drives.SetDirList(&dir_list_);
  EXPECT_EQ(drives.currentIndex(), 1);
  // Emitting activated acts as the user's choice: the list moves to that drive and the combo
  // follows.
  emit drives.activated(2);
  EXPECT_EQ(dir_list_.Directory(), other_drive_);
  EXPECT_EQ(drives.currentIndex(), 2);
  dir_list_.SetDirectory(directory_.PathOf("beta"));
  EXPECT_EQ(drives.currentIndex(), 1) << "the drive list follows the directory list";
}

TEST_F(DriveComboBoxTest, ADriveThatCannotBeEnteredKeepsTheDirectory) {
  const std::string gone = other_.CreateDir("gone");
  // The drive exists when the combo is wired and is removed before it is chosen.
  DriveComboBox drives(Names{"/", gone}, nullptr);
  drives.SetDirList(&dir_list_);
  std::filesystem::remove(gone);
  MessageBoxRecorder boxes;
  emit drives.activated(1);
  EXPECT_EQ(boxes.Texts(), QStringList{Shown(gone + " : Fichier introuvable")});
  EXPECT_EQ(dir_list_.Directory(), directory_.path());
  // The combo returns to the drive of the directory still shown, "/".
  EXPECT_EQ(drives.currentIndex(), 0);
}

TEST_F(DriveComboBoxTest, ListsTheSystemsDrives) {
  // Without arguments the combo reads the system's drives; here the first is the root.
  const DriveComboBox drives;
  ASSERT_GE(drives.count(), 1);
  EXPECT_EQ(drives.itemText(0), QStringLiteral("/"));
}

}  // namespace
}  // namespace platform::ui
