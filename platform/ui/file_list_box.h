// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFileSystemWatcher>
#include <QListView>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/background_read.h"
#include "renumber_core/naming.h"

namespace platform::ui {

class NameListModel;

// The files of one directory under a mask: read when created, when the directory changes, when
// the mask changes its text, on Update, and, while the list is shown, when the directory changes on
// disk (a burst of changes is gathered into one reading). Names stay the bytes the system gave;
// only the screen shows them decoded. A slow directory is read beside the window's thread; until
// the reading is done the list says so and counts as not read.
class FileListBox final : public QListView {
  Q_OBJECT

 public:
  // Starts in the start directory with the mask of every file.
  explicit FileListBox(QWidget* parent = nullptr);
  ~FileListBox() override;

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  const renumber::Mask& Mask() const { return mask_; }
  // Reads again only when the mask differs from the current one, its ending byte for byte.
  void SetMask(const renumber::Mask& mask);
  void Update();
  // Lists nothing, until the next reading.
  void Clear();

  // The names of the last reading done: while a reading runs they may no longer be the
  // directory's, and a batch must not start from them.
  bool Reading() const { return read_.Running(); }
  const std::vector<std::string>& Items() const;
  std::size_t Count() const { return Items().size(); }
  // How many readings were done since the list was made, for the gathering of changes.
  int ReadingsDone() const { return readings_done_; }

  // A batch that a run cut short left in the directory: the list shows nothing of the directory
  // and hands it to the handler, once per reading that finds it, so that the window can finish the
  // batch first; a handler set after such a reading gets it at once. Without a handler the list
  // only shows nothing.
  using UnfinishedBatchHandler = std::function<void(const std::string& directory)>;
  void SetUnfinishedBatchHandler(UnfinishedBatchHandler handler);

  void SetItemHeight(int height);

  // How long changes on disk are gathered before the one reading they cause.
  static constexpr int kChangeGatheringMs = 250;
  // What the list shows, and tells a screen reader, while it is being read.
  static constexpr char kReadingText[] = "Lecture du répertoire…";

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Read(bool keep_names);
  void Show(std::vector<std::string> names);
  void FoundUnfinishedBatch(const std::string& directory);
  void ShowReadingState();
  void Watch();
  void ChangedOnDisk();

  std::string directory_;
  renumber::Mask mask_;
  NameListModel* model_;
  QFileSystemWatcher watcher_;
  QTimer gathering_;
  // A change on disk seen while the list was hidden: read once it shows again.
  bool changed_while_hidden_ = false;
  int readings_done_ = 0;
  UnfinishedBatchHandler unfinished_batch_handler_;
  // The directory of the last reading, when it found an unfinished batch.
  std::optional<std::string> unfinished_batch_found_;
  BackgroundRead read_{this};
};

}  // namespace platform::ui
