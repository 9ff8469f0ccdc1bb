// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform::ui {

// The system's warning sound, for input a control refuses.
void Beep();

// While one exists, beeps are counted instead of sounded, so that tests can see them.
class BeepCounter final {
 public:
  BeepCounter();
  ~BeepCounter();
  BeepCounter(const BeepCounter&) = delete;
  BeepCounter& operator=(const BeepCounter&) = delete;

  int Count() const { return count_; }

 private:
  friend void Beep();

  int count_ = 0;
  BeepCounter* outer_;
};

}  // namespace platform::ui
