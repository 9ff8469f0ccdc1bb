// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "renumber_core/batch.h"
#include "renumber_core/naming.h"
#include "windows/work_log_model.h"

class QLabel;
class QListView;
class QPushButton;

namespace platform::fs {
class Directory;
}  // namespace platform::fs

namespace platform::ui {
class AniIcon;
}  // namespace platform::ui

// The batch as the work window runs it, on a thread of its own: the files of the list renamed in
// the directory, each line of the work log handed to `append_line`, from that thread, as it comes.
using WorkBatch = std::function<renumber::BatchCounts(
    const std::vector<std::string>& names, const renumber::RenumberSettings& settings,
    platform::fs::Directory& directory, const std::function<void(std::string line)>& append_line)>;

// The work window: runs the batch each time the rename button shows it and lists what the batch
// did, then lets the user go back for another run or end the program.
class TForm2 final : public platform::ui::Form {
  Q_OBJECT

 public:
  TForm2();
  Q_DISABLE_COPY_MOVE(TForm2)

  // The lines the work log shows.
  const renumber::WorkLog& Log() const { return log_->Lines(); }
  // True from the start of the batch until its last line has reached the log.
  bool BatchRunning() const { return batch_running_; }
  // Runs `batch` instead of the renumbering, so that tests can hold the batch at any step.
  void ReplaceBatch(WorkBatch batch) { batch_ = std::move(batch); }

  // Shows the window, which finishes the batch a run cut short left in `directory` as it runs any
  // batch, before the main window lists that directory. Nothing while the window is up, or for a
  // directory whose left batch was refused already: the box said why, once.
  void ResumeUnfinishedBatch(const std::string& directory);

  void FormActivate();
  void BitBtn1Click();
  void BitBtn2Click();

  QLabel* Label1;
  QLabel* Label2;
  QListView* Controle;
  platform::ui::AniIcon* Icone_a;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void CreateLog();
  void ConnectHandlers();
  void SetTabOrder();
  void LinkDirectoryLabel();
  void EmptyLog();
  // A batch as the window runs it: the lines of its log handed to `append_line` as they come.
  using Job = std::function<renumber::BatchCounts(
      const std::function<void(std::string line)>& append_line)>;

  void RunBatch();
  Job RenumberJob(platform::fs::Directory& directory) const;
  Job UnfinishedBatchJob(platform::fs::Directory& directory);
  renumber::BatchCounts RunOffThisThread(const Job& job);
  void SetButtonsEnabled(bool enabled);
  void CloseRequested();

  WorkLogModel* log_;
  WorkBatch batch_;
  // Set by each showing, so that the batch runs once for it, however often the focus comes back.
  bool batch_due_ = false;
  bool batch_running_ = false;
  bool close_requested_ = false;
  // Set while the window is up for a batch left, not for the rename button.
  std::optional<std::string> unfinished_batch_directory_;
  std::set<std::string> refused_unfinished_batches_;
  // A batch left stops between two renames when the user wants out; the next start finishes it.
  std::atomic<bool> stop_requested_ = false;
};

extern TForm2* Form2;
