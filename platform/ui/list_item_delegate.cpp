// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/list_item_delegate.h"

namespace platform::ui {

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const QSize natural = QStyledItemDelegate::sizeHint(option, index);
  return {natural.width() + Indent(index), item_height_};
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem indented = option;
  indented.rect.setLeft(option.rect.left() + Indent(index));
  QStyledItemDelegate::paint(painter, indented, index);
}

void SetUpListView(QListView& view) {
  view.setItemDelegate(new ListItemDelegate(&view));
  view.setUniformItemSizes(true);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
}

void ApplyItemHeight(QListView& view, int height) {
  static_cast<ListItemDelegate*>(view.itemDelegate())->SetItemHeight(height);
  // The view measures uniform items once; make it measure again, keeping the current row, which
  // a reset forgets.
  const QModelIndex current = view.currentIndex();
  view.reset();
  view.setCurrentIndex(current);
}

}  // namespace platform::ui
