#pragma once

#include <QAbstractListModel>

#include "renumber_core/batch.h"

// The work log as a list view shows it: the lines stay bytes and are decoded only when drawn, so
// that a log of any length is handed over in one go.
class WorkLogModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  const renumber::WorkLog& Lines() const { return lines_; }
  void SetLines(renumber::WorkLog lines);
  void Clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  renumber::WorkLog lines_;
};
