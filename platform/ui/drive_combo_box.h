// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QComboBox>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/ui/directory_list_box.h"

namespace platform::ui {

// The places a user starts browsing from on this system (the root, the home directory, mounted
// volumes); choosing one moves the linked directory list to its top.
class DriveComboBox final : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveComboBox(QWidget* parent = nullptr);
  // With the given places instead of the system's.
  DriveComboBox(const std::vector<std::string>& drives, QWidget* parent);

  void SetDirList(DirectoryListBox* dir_list);
  const std::vector<std::string>& Drives() const { return drives_; }

 private:
  void Choose(int index);
  void FollowDirList();

  std::vector<std::string> drives_;
  QPointer<DirectoryListBox> dir_list_;
  QMetaObject::Connection following_;
};

}  // namespace platform::ui
