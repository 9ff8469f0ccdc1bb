// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/ui/form.h"
#include "platform/ui/timer.h"

class QLabel;

// True from the creation of the About window until the first click on "&?": while it holds,
// Timer1 still has its start-up interval.
extern bool FirstAboutPending;

// The About window: the banner shown alone at start-up and on request, and the application's main
// window, whose closing ends the program. Its two timers hand over to the main window.
class TForm3 final : public platform::ui::Form {
  Q_OBJECT

 public:
  TForm3();
  Q_DISABLE_COPY_MOVE(TForm3)

  void FormCreate();
  void FormActivate();
  void Timer1Timer();
  void Timer2Timer();

  QLabel* Image1;
  platform::ui::Timer Timer1;
  platform::ui::Timer Timer2;

 private:
  void CreateBanner();
  void SetUpTimers();
};

extern TForm3* Form3;
