#include "windows/work_log_model.h"

#include "platform/ui/display_name.h"

void WorkLogModel::SetLines(renumber::WorkLog lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void WorkLogModel::Clear() { SetLines({}); }

int WorkLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant WorkLogModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  return platform::ui::DisplayName(lines_[static_cast<std::size_t>(index.row())]);
}
