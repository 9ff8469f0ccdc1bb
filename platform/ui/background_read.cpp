// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/background_read.h"

#include <QMetaObject>
#include <QPointer>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::ui {
namespace {

// Long enough for a local directory of thousands of files, short enough not to be felt.
std::chrono::milliseconds read_patience{100};

}  // namespace

void SetReadPatience(std::chrono::milliseconds patience) { read_patience = patience; }

// What the reading threads and the receiver share: a thread may outlive the receiver (a program
// ending during a slow read) and then only finds nobody to hand its result to.
struct BackgroundRead::Shared {
  std::mutex mutex;
  std::condition_variable done;
  QObject* receiver;  // null once the BackgroundRead is gone
  unsigned long generation = 0;
  // The result of the current read while Start still waits for it.
  std::optional<Finish> waited_for;
  bool waiting = false;
};

BackgroundRead::BackgroundRead(QObject* receiver) : shared_(std::make_shared<Shared>()) {
  shared_->receiver = receiver;
}

BackgroundRead::~BackgroundRead() {
  const std::lock_guard lock(shared_->mutex);
  shared_->receiver = nullptr;
}

void BackgroundRead::Start(std::function<Finish()> read) {
  std::unique_lock lock(shared_->mutex);
  const unsigned long generation = ++shared_->generation;
  shared_->waiting = true;
  shared_->waited_for.reset();
  running_ = true;
  std::thread([shared = shared_, generation, read = std::move(read), this] {
    Finish finish = read();
    const std::lock_guard thread_lock(shared->mutex);
    if (shared->receiver == nullptr || shared->generation != generation) return;
    if (shared->waiting) {
      shared->waited_for = std::move(finish);
      shared->done.notify_all();
      return;
    }
    // The receiver is alive while the lock is held, and a queued call dies with its receiver.
    QMetaObject::invokeMethod(
        shared->receiver,
        [this, generation, finish = std::move(finish)] { FinishIfCurrent(generation, finish); },
        Qt::QueuedConnection);
  }).detach();
  if (read_patience > std::chrono::milliseconds::zero()) {
    shared_->done.wait_for(lock, read_patience, [&] { return shared_->waited_for.has_value(); });
  }
  shared_->waiting = false;
  std::optional<Finish> finish = std::exchange(shared_->waited_for, std::nullopt);
  lock.unlock();
  if (finish) {
    running_ = false;
    (*finish)();
  }
}

void BackgroundRead::Drop() {
  const std::lock_guard lock(shared_->mutex);
  ++shared_->generation;
  running_ = false;
}

void BackgroundRead::FinishIfCurrent(unsigned long generation, const Finish& finish) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->generation != generation) return;
  }
  running_ = false;
  finish();
}

}  // namespace platform::ui
