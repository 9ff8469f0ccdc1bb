// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/directory_model.h"

#include <QApplication>
#include <QStyle>

#include "platform/fs/path_rules.h"
#include "platform/ui/display_name.h"
#include "platform/ui/list_item_delegate.h"

namespace platform::ui {
namespace {

// Each level of depth adds this much to the kIndentRole value: a row at depth 3 gets 30.
constexpr int kIndentPerLevel = 10;

// The last name of a path, or the path itself at the root.
std::string LastName(const std::string& path) {
  // "/a/b" gives "b"; "/" (size 1) and a path without a slash are returned whole.
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || path.size() == 1) return path;
  return path.substr(slash + 1);
}

}  // namespace

void DirectoryModel::SetDirectory(const std::string& directory,
                                  const std::vector<std::string>& subdirectories) {
  // The whole row list is replaced, so views are told of a reset rather than of single row
  // changes.
  beginResetModel();
  rows_.clear();
  int depth = 0;
  for (const std::string& ancestor : fs::DirectoryAndAncestors(directory)) {
    rows_.push_back({ancestor, DisplayName(LastName(ancestor)), depth++});
  }
  // Depth starts at 0 and rises by one per row, so each ancestor row's depth equals its row index;
  // the directory is the last of these rows.
  current_row_ = static_cast<int>(rows_.size()) - 1;
  for (const std::string& name : subdirectories) {
    rows_.push_back({fs::JoinPath(directory, name), DisplayName(name), current_row_ + 1});
  }
  endResetModel();
}

int DirectoryModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DirectoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.label;
    case Qt::DecorationRole:
      // The ancestors and the directory itself show an open folder; subdirectories show a closed
      // one.
      return QApplication::style()->standardIcon(
          index.row() <= current_row_ ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
    case kIndentRole:
      return row.depth * kIndentPerLevel;
    default:
      return {};
  }
}

}  // namespace platform::ui
