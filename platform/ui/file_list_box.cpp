// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/file_list_box.h"

#include <QFile>
#include <QPainter>
#include <algorithm>

#include "platform/fs/directory.h"
#include "platform/ui/list_item_delegate.h"
#include "platform/ui/message_box.h"
#include "platform/ui/name_list_model.h"
#include "platform/ui/start_directory.h"

namespace platform::ui {
namespace {

bool HoldsJournal(const fs::Listing& listing) {
  return std::find(listing.other_entries.begin(), listing.other_entries.end(), fs::kJournalName) !=
         listing.other_entries.end();
}

}  // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent), directory_(FindStartPlace().directory), model_(new NameListModel(this)) {
  SetUpListView(*this);
  setModel(model_);
  gathering_.setSingleShot(true);
  gathering_.setInterval(kChangeGatheringMs);
  connect(&gathering_, &QTimer::timeout, this, [this] { Read(true); });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileListBox::ChangedOnDisk);
  Read(false);
}

FileListBox::~FileListBox() = default;

void FileListBox::SetDirectory(const std::string& directory) {
  if (directory == directory_) return;
  directory_ = directory;
  Read(false);
}

void FileListBox::SetMask(const renumber::Mask& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  Read(false);
}

void FileListBox::Update() { Read(true); }

void FileListBox::Clear() { model_->SetNames({}); }

const std::vector<std::string>& FileListBox::Items() const { return model_->Names(); }

void FileListBox::SetItemHeight(int height) { ApplyItemHeight(*this, height); }

// Names of another directory or mask are gone at once; the directory's own names stay while it is
// read again, so that a change on disk does not blank the list.
void FileListBox::Read(bool keep_names) {
  gathering_.stop();
  changed_while_hidden_ = false;
  if (!keep_names) Clear();
  Watch();
  read_.Start([this, directory = directory_, mask = mask_]() -> BackgroundRead::Finish {
    try {
      fs::Listing listing = fs::Directory(directory).List(mask);
      if (HoldsJournal(listing)) return [this, directory] { FoundUnfinishedBatch(directory); };
      return [this, names = std::move(listing.files)]() mutable { Show(std::move(names)); };
    } catch (const fs::DirectoryError& error) {
      // A directory that cannot be read lists nothing, so that nothing stale can be renamed.
      return [this, error] {
        Show({});
        ShowDirectoryError(error);
      };
    }
  });
  ShowReadingState();
}

void FileListBox::SetUnfinishedBatchHandler(UnfinishedBatchHandler handler) {
  unfinished_batch_handler_ = std::move(handler);
  if (unfinished_batch_handler_ && unfinished_batch_found_)
    unfinished_batch_handler_(*unfinished_batch_found_);
}

void FileListBox::Show(std::vector<std::string> names) {
  unfinished_batch_found_.reset();
  model_->SetNames(std::move(names));
  ++readings_done_;
  ShowReadingState();
}

// A batch that a run cut short left is finished before the directory is listed, so that the list
// shows the names it gave.
void FileListBox::FoundUnfinishedBatch(const std::string& directory) {
  Show({});
  unfinished_batch_found_ = directory;
  if (unfinished_batch_handler_) unfinished_batch_handler_(directory);
}

void FileListBox::ShowReadingState() {
  if (Reading()) {
    viewport()->setCursor(Qt::BusyCursor);
    setAccessibleDescription(QString::fromUtf8(kReadingText));
  } else {
    viewport()->unsetCursor();
    setAccessibleDescription({});
  }
  viewport()->update();
}

void FileListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (!Reading() || model_->rowCount({}) > 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect().adjusted(4, 2, -4, -2),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QString::fromUtf8(kReadingText));
}

// The watcher follows one directory: the one listed.
void FileListBox::Watch() {
  const QString path = QFile::decodeName(QByteArray::fromStdString(directory_));
  if (watcher_.directories() == QStringList{path}) return;
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  watcher_.addPath(path);
}

// The first change of a burst starts the gathering; the ones after it fall into the same reading.
void FileListBox::ChangedOnDisk() {
  if (!isVisible()) {
    changed_while_hidden_ = true;
  } else if (!gathering_.isActive()) {
    gathering_.start();
  }
}

void FileListBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  if (std::exchange(changed_while_hidden_, false)) gathering_.start();
}

}  // namespace platform::ui
