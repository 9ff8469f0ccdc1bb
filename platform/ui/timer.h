// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTimer>
#include <functional>

namespace platform::ui {

// A repeating timer driven by the event loop. Like the form library's timer it is enabled from
// creation with an interval of 1000 ms. A due event waits while a handler runs, and never twice:
// a busy loop catches up with one event, not a burst.
class Timer final {
 public:
  Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  // Setting the interval it has does nothing; a new interval restarts a running timer's count.
  void SetInterval(int milliseconds);

  bool Enabled() const { return enabled_; }
  // Enabling starts a full interval from now, unless the timer already runs; disabling stops it.
  void SetEnabled(bool enabled);

  std::function<void()> OnTimer;

  // What the event loop does when the interval has passed: the next interval counts from now, then
  // OnTimer runs, if the timer is enabled. Tests call it to fire the timer without waiting.
  void Elapse();

  // Milliseconds until the next event; -1 while the timer does not run.
  int RemainingTime() const { return timer_.remainingTime(); }

 private:
  void Restart();

  int interval_ = 1000;
  bool enabled_ = true;
  QTimer timer_;
};

}  // namespace platform::ui
