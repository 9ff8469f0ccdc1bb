// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/travail.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <atomic>
#include <exception>
#include <thread>

#include "platform/fs/directory.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/unfinished_batch.h"
#include "platform/ui/ani_icon.h"
#include "platform/ui/application.h"
#include "platform/ui/display_name.h"
#include "platform/ui/fs_controls.h"
#include "platform/ui/message_box.h"
#include "renumber_core/batch.h"
#include "windows/captions.h"
#include "windows/design.h"
#include "windows/main_window.h"

TForm2* Form2 = nullptr;

namespace {

// Hands each line of the work log on, from the batch's thread, as soon as the batch decides it.
class LineForwarder final : public renumber::WorkLogWriter {
 public:
  explicit LineForwarder(const std::function<void(std::string line)>& append_line)
      : append_line_(append_line) {}
  void File(const renumber::FileLine& line) override { append_line_(renumber::LineText(line)); }
  void Text(std::string_view line) override { append_line_(std::string(line)); }

 private:
  const std::function<void(std::string line)>& append_line_;
};

// The one call from the window into the core's batch.
renumber::BatchCounts RenumberInDirectory(
    const std::vector<std::string>& names, const renumber::RenumberSettings& settings,
    platform::fs::Directory& directory, const std::function<void(std::string line)>& append_line) {
  LineForwarder log(append_line);
  return renumber::RenumberFiles(names, settings, {directory, directory, log});
}

// The one call from the window into resuming an unfinished batch.
renumber::BatchCounts ResumeUnfinishedBatchIn(
    platform::fs::Directory& directory, const std::function<void(std::string line)>& append_line,
    const std::atomic<bool>& stop) {
  LineForwarder log(append_line);
  return platform::fs::ResumeUnfinishedBatch(directory, log, &stop)
      .value_or(renumber::BatchCounts{});
}

}  // namespace

TForm2::TForm2()
    : Form(QStringLiteral("Travail")), log_(new WorkLogModel(this)), batch_(RenumberInDirectory) {
  SetBorderStyle(BorderStyle::SingleFixed);
  SetClientSize(380, 141);
  setFont(DesignFont());
  CreateControls();
  WriteCaptions(*this, CaptionWindow::Work, CaptionLanguage::French);
  ConnectHandlers();
  SetTabOrder();
  OnCreate = [this] { LinkDirectoryLabel(); };
  OnActivate = [this] { FormActivate(); };
  OnCloseRequest = [this] { CloseRequested(); };
}

void TForm2::CreateControls() {
  Label1 = Place(new QLabel(this), "Label1", 16, 8, 55, 13);
  // The directory list writes a text as wide as itself at most, and never resizes the label.
  Label2 = Place(new QLabel(QStringLiteral("Label2"), this), "Label2", 80, 8, 281, 13);
  CreateLog();
  Icone_a = Place(new platform::ui::AniIcon(this, QStringLiteral(":/filorda/animation/work.anim")),
                  "Icone_a", 11, 56, 33, 33);
  BitBtn1 = Place(new QPushButton(this), "BitBtn1", 56, 112, 129, 25);
  BitBtn2 = Place(new QPushButton(this), "BitBtn2", 224, 112, 137, 25);
}

void TForm2::CreateLog() {
  Controle = Place(new QListView(this), "Controle", 56, 32, 305, 73);
  Controle->setModel(log_);
  Controle->setItemDelegate(new WorkLogDelegate(Controle));
  Controle->setUniformItemSizes(true);
  Controle->setTextElideMode(Qt::ElideNone);
  Controle->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  Controle->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TForm2::ConnectHandlers() {
  connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
}

void TForm2::SetTabOrder() {
  setTabOrder(BitBtn1, BitBtn2);
  setTabOrder(BitBtn2, Controle);
}

// The main window's directory list names this label as its own; it can only find it once this
// window exists, and writes the directory into it at once.
void TForm2::LinkDirectoryLabel() {
  if (Form1 != nullptr) Form1->DirectoryListBox1->SetDirLabel(Label2);
}

void TForm2::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) batch_due_ = true;
  Form::showEvent(event);
}

void TForm2::ResumeUnfinishedBatch(const std::string& directory) {
  if (isVisible() || refused_unfinished_batches_.contains(directory)) return;
  unfinished_batch_directory_ = directory;
  Form1->Hide();
  Show();
}

void TForm2::FormActivate() {
  if (!std::exchange(batch_due_, false)) return;
  EmptyLog();
  Icone_a->SetAnimate(true);
  SetButtonsEnabled(false);
  repaint();
  RunBatch();
  unfinished_batch_directory_.reset();
  Icone_a->SetAnimate(false);
  SetButtonsEnabled(true);
  if (close_requested_) BitBtn2Click();
}

// Each run's log starts at its top left, whatever the last run's was scrolled to.
void TForm2::EmptyLog() {
  log_->Clear();
  Controle->scrollToTop();
  Controle->horizontalScrollBar()->setValue(0);
}

// A directory that can no longer be opened is reported like any error of the file-system controls;
// so is a batch left that cannot be finished (a journal not this program's, a damaged one, a
// directory another batch is working in), which is then left alone for the rest of the run.
void TForm2::RunBatch() {
  const std::string where =
      unfinished_batch_directory_.value_or(Form1->DirectoryListBox1->Directory());
  try {
    platform::fs::Directory directory(where);
    const renumber::BatchCounts counts = RunOffThisThread(
        unfinished_batch_directory_ ? UnfinishedBatchJob(directory) : RenumberJob(directory));
    if (counts.journal_not_removed) {
      const std::string journal =
          platform::fs::JoinPath(directory.path(), platform::fs::kJournalName);
      platform::ui::ShowDefaultBox(platform::ui::BoxKind::Error,
                                   platform::ui::DisplayName(journal) + QStringLiteral(" : ") +
                                       QString::fromStdString(platform::fs::JournalNotRemovedText(
                                           *counts.journal_not_removed)));
    }
  } catch (const platform::fs::BatchRefused& refused) {
    if (unfinished_batch_directory_) refused_unfinished_batches_.insert(where);
    platform::ui::ShowDefaultBox(platform::ui::BoxKind::Error,
                                 platform::ui::DisplayName(refused.what()) + u'\n' +
                                     QString::fromStdString(refused.Advice()));
  } catch (const platform::fs::DirectoryError& error) {
    if (unfinished_batch_directory_) refused_unfinished_batches_.insert(where);
    platform::ui::ShowDefaultBox(platform::ui::BoxKind::Error,
                                 platform::ui::DisplayName(error.what()));
  }
}

// Nothing the batch reads can change meanwhile: its inputs are copies, and the main window stays
// hidden.
TForm2::Job TForm2::RenumberJob(platform::fs::Directory& directory) const {
  directory.LockFor(platform::fs::JournalFile::LockKind::Batch);
  return [this, &directory, names = Form1->FileListBox1->Items(),
          settings = Form1->Settings()](const std::function<void(std::string line)>& append_line) {
    return batch_(names, settings, directory, append_line);
  };
}

TForm2::Job TForm2::UnfinishedBatchJob(platform::fs::Directory& directory) {
  stop_requested_ = false;
  return [this, &directory](const std::function<void(std::string line)>& append_line) {
    return ResumeUnfinishedBatchIn(directory, append_line, stop_requested_);
  };
}

// The window stays alive while the batch runs: it repaints, the icon plays, the log fills, and a
// request to close waits for the end. The wait handles events until the batch is done, even when
// the program's loop was told to end meanwhile.
renumber::BatchCounts TForm2::RunOffThisThread(const Job& job) {
  std::atomic<bool> done = false;
  std::exception_ptr failure;
  renumber::BatchCounts counts;
  batch_running_ = true;
  std::thread worker([&] {
    try {
      counts = job([this](std::string line) { log_->Post(std::move(line)); });
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    // Wakes the wait below, should it be waiting for an event.
    QMetaObject::invokeMethod(log_, &WorkLogModel::TakePosted, Qt::QueuedConnection);
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  worker.join();
  log_->TakePosted();
  batch_running_ = false;
  if (failure) std::rethrow_exception(failure);
  return counts;
}

void TForm2::SetButtonsEnabled(bool enabled) {
  BitBtn1->setEnabled(enabled);
  BitBtn2->setEnabled(enabled);
}

// The window manager's close (Alt+F4, its close button) is "&Quitter", once the batch is done; a
// batch left stops at its next file, and the next start finishes it.
void TForm2::CloseRequested() {
  if (batch_running_) {
    close_requested_ = true;
    stop_requested_ = true;
  } else {
    BitBtn2Click();
  }
}

void TForm2::BitBtn1Click() {
  Form1->Show();
  Hide();
  Form1->repaint();
  Form1->DirectoryListBox1->Update();
}

void TForm2::BitBtn2Click() {
  Form1->Close();
  platform::ui::Application::Instance().Terminate(0);
}
