// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/directory_list_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <optional>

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
    : QListView(parent), directory_(StartDirectory()), model_(new DirectoryModel(this)) {
  SetUpListView(*this);
  setModel(model_);
  connect(this, &QListView::doubleClicked, this, &DirectoryListBox::EnterRow);
  EnterNearest(directory_);
}

DirectoryListBox::~DirectoryListBox() = default;

void DirectoryListBox::SetDirectory(const std::string& directory) {
  const std::string normal = fs::NormalDirectory(directory, directory_);
  if (normal == directory_) return;
  if (Enter(normal)) RunChangeSteps();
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

void DirectoryListBox::Update() {
  if (Enter(directory_)) {
    RunChangeSteps();
  } else if (file_list_ != nullptr) {
    file_list_->Clear();
  }
}

void DirectoryListBox::SetItemHeight(int height) { ApplyItemHeight(*this, height); }

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && currentIndex().isValid()) {
    EnterRow(currentIndex());
  } else {
    QListView::keyPressEvent(event);
  }
}

// Reads `directory` and shows it; throws DirectoryError, changing nothing, when it cannot be read.
void DirectoryListBox::Read(const std::string& directory) {
  const std::vector<std::string> subdirectories = fs::Directory(directory).Subdirectories();
  directory_ = directory;
  model_->SetDirectory(directory_, subdirectories);
  setCurrentIndex(model_->index(model_->CurrentRow()));
}

// False, after the error box, when the directory cannot be read.
bool DirectoryListBox::Enter(const std::string& directory) {
  try {
    Read(directory);
    return true;
  } catch (const fs::DirectoryError& error) {
    ShowDirectoryError(error);
    return false;
  }
}

// A start directory that cannot be listed, or that was deleted, leaves the user nowhere: the list
// starts in its nearest ancestor that can be, and says why.
void DirectoryListBox::EnterNearest(const std::string& directory) {
  std::optional<fs::DirectoryError> first_error;
  for (std::string place = directory;; place = fs::ParentDirectory(place)) {
    try {
      Read(place);
      break;
    } catch (const fs::DirectoryError& error) {
      if (!first_error) first_error = error;
    }
    if (place == fs::ParentDirectory(place)) break;
  }
  if (first_error) ShowDirectoryError(*first_error);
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
