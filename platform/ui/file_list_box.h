// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListView>
#include <string>
#include <vector>

#include "renumber_core/naming.h"

namespace platform::ui {

class NameListModel;

// The files of one directory under a mask, as a snapshot: read when created, when the directory
// changes, when the mask changes its text, and on Update. Names stay the bytes the system gave;
// only the screen shows them decoded.
class FileListBox final : public QListView {
  Q_OBJECT

 public:
  // Starts in the start directory with the mask of every file.
  explicit FileListBox(QWidget* parent = nullptr);
  ~FileListBox() override;

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  const renumber::Mask& Mask() const { return mask_; }
  // Reads again only when the mask differs from the current one, its ending byte for byte.
  void SetMask(const renumber::Mask& mask);
  void Update();
  // Lists nothing, until the next reading.
  void Clear();

  const std::vector<std::string>& Items() const;
  std::size_t Count() const { return Items().size(); }

  void SetItemHeight(int height);

 private:
  void Read();

  std::string directory_;
  renumber::Mask mask_;
  NameListModel* model_;
};

}  // namespace platform::ui
