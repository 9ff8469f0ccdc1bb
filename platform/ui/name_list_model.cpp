// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/name_list_model.h"

#include "platform/ui/display_name.h"

namespace platform::ui {

// beginResetModel before the swap and endResetModel after it make attached views drop every row
// and ask rowCount and data again, so no view reads an old row index into the new vector.
void NameListModel::SetNames(std::vector<std::string> names) {
  beginResetModel();
  names_ = std::move(names);
  endResetModel();
}

int NameListModel::rowCount(const QModelIndex& parent) const {
  // A flat list has rows only under the invisible root; any valid parent gets 0, so views never
  // nest rows.
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // Only the display role is answered, and a name's bytes become text through DisplayName only
  // when a view asks for that row.
  return DisplayName(names_[static_cast<std::size_t>(index.row())]);
}

}  // namespace platform::ui
