// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace platform::ui {

// Reads a directory beside the window's thread, so that a slow medium (a network share, a disk
// waking up) never freezes the windows. Start runs `read` on a thread of its own; what it returns
// runs back on the receiver's thread, unless a later Start, Drop or the end of this object has
// dropped that read meanwhile. A read that is done within the patience finishes inside Start, so
// that a quick directory never shows a half-way state.
class BackgroundRead final {
 public:
  // The part of a read that shows its result, run on the receiver's thread.
  using Finish = std::function<void()>;

  explicit BackgroundRead(QObject* receiver);
  ~BackgroundRead();
  BackgroundRead(const BackgroundRead&) = delete;
  BackgroundRead& operator=(const BackgroundRead&) = delete;

  // `read` must not throw: it catches its own errors and returns the Finish that reports them.
  void Start(std::function<Finish()> read);
  // The running read, if any, will show nothing.
  void Drop();
  // True from Start until its Finish has run, or until it was dropped.
  bool Running() const { return running_; }

 private:
  struct Shared;
  void FinishIfCurrent(unsigned long generation, const Finish& finish);

  std::shared_ptr<Shared> shared_;
  bool running_ = false;
};

// How long Start waits for a read before it lets it go on beside the window: a short time by
// default; tests that want every read done before the next step make it long.
void SetReadPatience(std::chrono::milliseconds patience);

}  // namespace platform::ui
