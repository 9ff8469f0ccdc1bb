// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/file_list_box.h"

#include <optional>

#include "platform/fs/directory.h"
#include "platform/fs/left_batch.h"
#include "platform/ui/display_name.h"
#include "platform/ui/list_item_delegate.h"
#include "platform/ui/message_box.h"
#include "platform/ui/name_list_model.h"
#include "platform/ui/start_directory.h"

namespace platform::ui {
namespace {

// The lines of a batch finished on the way, which only its summary reaches the user from.
class SummaryOnly final : public renumber::WorkLogWriter {
 public:
  void File(const renumber::FileLine&) override {}
  void Text(std::string_view) override {}
};

void FinishLeftBatch(fs::Directory& directory) {
  SummaryOnly log;
  const std::optional<renumber::BatchCounts> counts = fs::FinishLeftBatch(directory, log);
  if (!counts) return;
  std::string summary = renumber::DoneSummary(counts->done);
  if (counts->failed > 0) summary += " " + renumber::FailedSummary(counts->failed);
  ShowDefaultBox(BoxKind::Notice, DisplayName(directory.path()) +
                                      QStringLiteral(" : un lot interrompu a été terminé. ") +
                                      QString::fromStdString(summary));
}

}  // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent), directory_(StartDirectory()), model_(new NameListModel(this)) {
  SetUpListView(*this);
  setModel(model_);
  Read();
}

FileListBox::~FileListBox() = default;

void FileListBox::SetDirectory(const std::string& directory) {
  if (directory == directory_) return;
  directory_ = directory;
  Read();
}

void FileListBox::SetMask(const renumber::Mask& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  Read();
}

void FileListBox::Update() { Read(); }

void FileListBox::Clear() { model_->SetNames({}); }

const std::vector<std::string>& FileListBox::Items() const { return model_->Names(); }

void FileListBox::SetItemHeight(int height) { ApplyItemHeight(*this, height); }

// A batch that a run cut short left in the directory is finished before the directory is listed,
// so that the list shows the names it gave; a box says so. A directory that cannot be read lists
// nothing, so that nothing stale can be renamed.
void FileListBox::Read() {
  try {
    fs::Directory directory(directory_);
    FinishLeftBatch(directory);
    model_->SetNames(directory.List(mask_).files);
  } catch (const fs::DirectoryError& error) {
    Clear();
    ShowDirectoryError(error);
  }
}

}  // namespace platform::ui
