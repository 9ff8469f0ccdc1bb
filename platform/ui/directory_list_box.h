// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListView>
#include <QPointer>
#include <functional>
#include <string>

#include "platform/ui/file_list_box.h"

class QLabel;

namespace platform::ui {

class DirectoryModel;

// The current directory as a full path ("/" at the root, "/a/b" below it) with its ancestors and
// its subdirectories, as a classic directory tree. Double-click or Enter on an entry enters it; a
// single click only selects. After every change the linked file list reads the new directory, the
// linked label shows it shortened to this list's width, then OnChange runs. A directory that cannot
// be entered shows the system's reason in the default error box and changes nothing.
class DirectoryListBox final : public QListView {
  Q_OBJECT

 public:
  // Starts in the start directory, or in its nearest ancestor that can be listed, after the error
  // box that says why.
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
  void SetItemHeight(int height);

  std::function<void()> OnChange;

 signals:
  // For the drive list, which follows the directory.
  void DirectoryChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Read(const std::string& directory);
  bool Enter(const std::string& directory);
  void EnterNearest(const std::string& directory);
  void EnterRow(const QModelIndex& index);
  void RunChangeSteps();
  void WriteDirLabel();

  std::string directory_;
  DirectoryModel* model_;
  QPointer<FileListBox> file_list_;
  QPointer<QLabel> dir_label_;  // in another window
};

}  // namespace platform::ui
