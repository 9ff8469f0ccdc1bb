// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <mutex>
#include <string>

#include "renumber_core/batch.h"

// The work log as a list view shows it: the lines stay bytes and are turned into display text only
// when drawn. Lines arrive in batches of any size, each batch one insertion.
class WorkLogModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  const renumber::WorkLog& Lines() const { return lines_; }
  void Append(renumber::WorkLog lines);
  void Clear();

  // The one call any thread may make: the line joins the log once this model's thread runs its
  // event loop again, after the lines posted before it.
  void Post(std::string line);
  // Appends at once what was posted and has not arrived yet.
  void TakePosted();

  int rowCount(const QModelIndex& parent = {}) const override;
  // The line as display text, also as its tooltip, for a line wider than the list.
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  renumber::WorkLog lines_;
  std::mutex posted_mutex_;
  renumber::WorkLog posted_;  // guarded by posted_mutex_
};

// Rows of the work log at the list box's design item height, or as high as the tallest line so far
// where a line needs more, each as wide as the widest line so far, so that the list scrolls
// sideways to the end of any line.
class WorkLogDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit WorkLogDelegate(QListView* view);

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;

 private:
  static constexpr int kItemHeight = 13;
  // The room the style leaves on each side of an item's text.
  static constexpr int kTextMargins = 8;

  void Measure(int first, int last);

  const QListView& view_;
  int widest_ = 0;
  int tallest_ = kItemHeight;
};
