// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/directory_list_box.h"

#include <QKeyEvent>
#include <QLabel>

#include "platform/fs/directory.h"
#include "platform/fs/path_rules.h"
#include "platform/ui/directory_model.h"
#include "platform/ui/display_name.h"
#include "platform/ui/list_item_delegate.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shorten_directory.h"
#include "platform/ui/start_directory.h"

namespace platform::ui {

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListView(parent), model_(new DirectoryModel(this)) {
  SetUpListView(*this);
  setModel(model_);
  connect(this, &QListView::doubleClicked, this, &DirectoryListBox::EnterRow);
  EnterStart();
}

DirectoryListBox::~DirectoryListBox() = default;

void DirectoryListBox::SetDirectory(const std::string& directory) {
  const std::string normal = fs::NormalDirectory(directory, directory_);
  if (Entering() && normal == entering_) return;
  if (normal == directory_) {
    // Back where the list is: a change on the way is no longer wanted.
    read_.Drop();
    unsetCursor();
    return;
  }
  Enter(normal, After::ChangeSteps);
}

void DirectoryListBox::SetFileList(FileListBox* file_list) {
  file_list_ = file_list;
  if (file_list_ != nullptr) file_list_->SetDirectory(directory_);
}

void DirectoryListBox::SetDirLabel(QLabel* label) {
  dir_label_ = label;
  if (dir_label_ != nullptr) dir_label_->setTextFormat(Qt::PlainText);
  WriteDirLabel();
}

void DirectoryListBox::Update() { Enter(directory_, After::ChangeSteps); }

void DirectoryListBox::SetItemHeight(int height) { ApplyItemHeight(*this, height); }

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && currentIndex().isValid()) {
    EnterRow(currentIndex());
  } else {
    QListView::keyPressEvent(event);
  }
}

// The directory's row is the current one, so that a screen reader and the arrow keys start there.
void DirectoryListBox::ShowDirectory(const std::string& directory,
                                     const std::vector<std::string>& subdirectories) {
  directory_ = directory;
  model_->SetDirectory(directory_, subdirectories);
  setCurrentIndex(model_->index(model_->CurrentRow()));
}

// The directory becomes the list's once its subdirectories are read. One that cannot be read
// changes nothing, after the box that says why; when it was the list's own directory, the file
// list is emptied too, as its names can no longer be trusted.
void DirectoryListBox::Enter(const std::string& directory, After after) {
  entering_ = directory;
  setCursor(Qt::BusyCursor);
  read_.Start([this, directory, after]() -> BackgroundRead::Finish {
    try {
      std::vector<std::string> subdirectories = fs::Directory(directory).Subdirectories();
      return [this, directory, after, subdirectories = std::move(subdirectories)] {
        unsetCursor();
        ShowDirectory(directory, subdirectories);
        if (after == After::ChangeSteps) RunChangeSteps();
      };
    } catch (const fs::DirectoryError& error) {
      return [this, directory, error] {
        unsetCursor();
        if (directory == directory_ && file_list_ != nullptr) file_list_->Clear();
        ShowDirectoryError(error);
      };
    }
  });
}

// The start directory's row shows at once; its subdirectories follow once read.
void DirectoryListBox::EnterStart() {
  const StartPlace start = FindStartPlace();
  ShowDirectory(start.directory, {});
  if (start.gone) ShowDirectoryError(*start.gone, start.directory);
  Enter(start.directory, After::Nothing);
}

void DirectoryListBox::EnterRow(const QModelIndex& index) {
  if (index.isValid()) SetDirectory(model_->PathAt(index.row()));
}

void DirectoryListBox::RunChangeSteps() {
  if (file_list_ != nullptr) {
    if (file_list_->Directory() == directory_) {
      file_list_->Update();
    } else {
      file_list_->SetDirectory(directory_);
    }
  }
  WriteDirLabel();
  emit DirectoryChanged();
  if (OnChange) OnChange();
}

void DirectoryListBox::WriteDirLabel() {
  if (dir_label_ == nullptr) return;
  dir_label_->setText(
      ShortenDirectory(DisplayName(directory_), dir_label_->fontMetrics(), width()));
}

}  // namespace platform::ui
