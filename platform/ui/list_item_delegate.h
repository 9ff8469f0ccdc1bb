// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListView>
#include <QStyledItemDelegate>

namespace platform::ui {

// How far an item of a file-system list is drawn from the left edge, in pixels: the model's role.
inline constexpr int kIndentRole = Qt::UserRole;

// Items of one fixed height, each indented as its model says.
class ListItemDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetItemHeight(int height) { item_height_ = height; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  static constexpr int kDefaultItemHeight = 16;

  static int Indent(const QModelIndex& index) { return index.data(kIndentRole).toInt(); }

  int item_height_ = kDefaultItemHeight;
};

// A list of names to pick one from, drawn by a ListItemDelegate: not editable, uniform rows.
void SetUpListView(QListView& view);
// The height of every row of a list set up so.
void ApplyItemHeight(QListView& view, int height);

}  // namespace platform::ui
