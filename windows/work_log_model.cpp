// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/work_log_model.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/display_name.h"

void WorkLogModel::Append(renumber::WorkLog lines) {
  if (lines.empty()) return;
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(lines.size()) - 1);
  if (lines_.empty()) {
    lines_ = std::move(lines);
  } else {
    lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
  }
  endInsertRows();
}

void WorkLogModel::Clear() {
  beginResetModel();
  lines_.clear();
  endResetModel();
}

// However fast lines come, one hand-over at a time is on its way: it takes all that came before it.
void WorkLogModel::Post(std::string line) {
  bool hand_over_due = false;
  {
    const std::lock_guard lock(posted_mutex_);
    hand_over_due = posted_.empty();
    posted_.push_back(std::move(line));
  }
  if (hand_over_due)
    QMetaObject::invokeMethod(this, &WorkLogModel::TakePosted, Qt::QueuedConnection);
}

void WorkLogModel::TakePosted() {
  renumber::WorkLog arrived;
  {
    const std::lock_guard lock(posted_mutex_);
    arrived = std::exchange(posted_, {});
  }
  Append(std::move(arrived));
}

int WorkLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant WorkLogModel::data(const QModelIndex& index, int role) const {
  if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) ||
      !checkIndex(index, CheckIndexOption::IndexIsValid)) {
    return {};
  }
  return platform::ui::DisplayName(lines_[static_cast<std::size_t>(index.row())]);
}

WorkLogDelegate::WorkLogDelegate(QListView* view) : QStyledItemDelegate(view), view_(*view) {
  const QAbstractItemModel* model = view->model();
  connect(model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { Measure(first, last); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    widest_ = 0;
    tallest_ = kItemHeight;
  });
}

QSize WorkLogDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {widest_ + kTextMargins, tallest_};
}

// A line is laid out as the list draws it: a character the font lacks comes from a fallback font,
// whose glyphs may reach higher or lower than the font's own (an emoji in a name).
void WorkLogDelegate::Measure(int first, int last) {
  const QFont font = view_.font();
  for (int row = first; row <= last; ++row) {
    QTextLayout layout(view_.model()->index(row, 0).data().toString(), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    widest_ = std::max(widest_, static_cast<int>(std::ceil(line.naturalTextWidth())));
    tallest_ = std::max(tallest_, static_cast<int>(std::ceil(line.height())));
  }
}
