// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

namespace platform::ui {

// The ancestors of a directory, the directory itself, then its subdirectories, each one level
// deeper than its parent, as a classic directory tree draws them.
class DirectoryModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void SetDirectory(const std::string& directory, const std::vector<std::string>& subdirectories);

  const std::string& PathAt(int row) const { return rows_[static_cast<std::size_t>(row)].path; }
  // The row of the directory itself, below its ancestors and above its subdirectories.
  int CurrentRow() const { return current_row_; }

  int rowCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    std::string path;
    QString label;
    int depth;
  };

  std::vector<Row> rows_;
  int current_row_ = -1;
};

}  // namespace platform::ui
