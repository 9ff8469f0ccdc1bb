// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/drive_combo_box.h"

#include "platform/fs/drives.h"
#include "platform/fs/path_rules.h"
#include "platform/ui/display_name.h"

namespace platform::ui {

DriveComboBox::DriveComboBox(QWidget* parent) : DriveComboBox(fs::ListDrives(), parent) {}

DriveComboBox::DriveComboBox(const std::vector<std::string>& drives, QWidget* parent)
    : QComboBox(parent), drives_(drives) {
  for (const std::string& drive : drives_) addItem(DisplayName(drive));
  connect(this, &QComboBox::activated, this, &DriveComboBox::Choose);
}

void DriveComboBox::SetDirList(DirectoryListBox* dir_list) {
  disconnect(following_);
  dir_list_ = dir_list;
  following_ =
      connect(dir_list_, &DirectoryListBox::DirectoryChanged, this, &DriveComboBox::FollowDirList);
  FollowDirList();
}

void DriveComboBox::Choose(int index) {
  if (dir_list_ == nullptr || index < 0) return;
  dir_list_->SetDirectory(drives_[static_cast<std::size_t>(index)]);
  // Back on the directory list's drive when that one could not be entered.
  FollowDirList();
}

// Selects the deepest place that holds the directory list's directory.
void DriveComboBox::FollowDirList() {
  if (dir_list_ == nullptr) return;
  const std::string& directory = dir_list_->Directory();
  int best = -1;
  std::size_t best_length = 0;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    if (fs::IsAtOrBelow(directory, drives_[i]) && drives_[i].size() >= best_length) {
      best = static_cast<int>(i);
      best_length = drives_[i].size();
    }
  }
  setCurrentIndex(best);
}

}  // namespace platform::ui
