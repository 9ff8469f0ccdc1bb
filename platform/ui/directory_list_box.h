// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListView>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/background_read.h"
#include "platform/ui/file_list_box.h"

class QLabel;

namespace platform::ui {

class DirectoryModel;

// The current directory as a full path ("/" at the root, "/a/b" below it) with its ancestors and
// its subdirectories, as a classic directory tree. Double-click or Enter on an entry enters it; a
// single click only selects. After every change the linked file list reads the new directory, the
// linked label shows it shortened to this list's width, then OnChange runs. A directory that cannot
// be entered shows the system's reason in the default error box and changes nothing. A slow
// directory is read beside the window's thread: the change comes once it is read, and a later
// change drops it.
class DirectoryListBox final : public QListView {
  Q_OBJECT

 public:
  // Starts in the start directory, even one that cannot be read (then without subdirectories,
  // after the error box that says why); for one that is not there, in its nearest existing
  // ancestor, after the error box that says so and names the directory shown instead.
  explicit DirectoryListBox(QWidget* parent = nullptr);
  ~DirectoryListBox() override;

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  void SetFileList(FileListBox* file_list);
  // Writes the current directory into the label at once, and after every change.
  void SetDirLabel(QLabel* label);
  // Reads the directory and the linked file list again, then runs the change steps. When the
  // directory can no longer be read, the file list is emptied and the directory kept.
  void Update();
  // True from a change asked for until it is done or refused.
  bool Entering() const { return read_.Running(); }
  void SetItemHeight(int height);

  std::function<void()> OnChange;

 signals:
  // For the drive list, which follows the directory.
  void DirectoryChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class After { Nothing, ChangeSteps };

  void ShowDirectory(const std::string& directory, const std::vector<std::string>& subdirectories);
  void Enter(const std::string& directory, After after);
  void EnterStart();
  void EnterRow(const QModelIndex& index);
  void RunChangeSteps();
  void WriteDirLabel();

  std::string directory_;
  std::string entering_;  // while its subdirectories are read
  DirectoryModel* model_;
  QPointer<FileListBox> file_list_;
  QPointer<QLabel> dir_label_;  // in another window
  BackgroundRead read_{this};
};

}  // namespace platform::ui
