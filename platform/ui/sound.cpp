// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/sound.h"

#include <QApplication>

namespace platform::ui {

namespace {

BeepCounter* counter = nullptr;

}  // namespace

void Beep() {
  if (counter != nullptr) {
    ++counter->count_;
  } else {
    QApplication::beep();
  }
}

BeepCounter::BeepCounter() : outer_(counter) { counter = this; }

BeepCounter::~BeepCounter() { counter = outer_; }

}  // namespace platform::ui
