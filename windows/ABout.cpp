// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/ABout.h"

#include <QLabel>

#include "platform/ui/picture.h"
#include "windows/captions.h"
#include "windows/design.h"
#include "windows/main_window.h"
#include "windows/travail.h"

bool FirstAboutPending = false;
TForm3* Form3 = nullptr;

TForm3::TForm3() : Form(QStringLiteral("About")) {
  SetBorderStyle(BorderStyle::None);
  SetStayOnTop(true);
  SetClientSize(329, 140);
  CreateBanner();
  SetUpTimers();
  OnCreate = [this] { FormCreate(); };
  OnActivate = [this] { FormActivate(); };
}

// The banner is one pixel wider than the fixed client area it fills; the window shows its left
// part.
void TForm3::CreateBanner() {
  Image1 = Place(new QLabel(this), "Image1", 0, 0, 329, 140);
  Image1->setPixmap(platform::ui::RenderPicture(QStringLiteral(":/filorda/banner.svg"), {330, 140},
                                                devicePixelRatioF()));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Both timers run from their creation, so the start-up timeline counts from here.
void TForm3::SetUpTimers() {
  Timer1.SetInterval(1000);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.SetInterval(500);
  Timer2.OnTimer = [this] { Timer2Timer(); };
}

void TForm3::FormCreate() { FirstAboutPending = true; }

void TForm3::FormActivate() {
  if (StartInEnglish) ApplyEnglishCaptions();
}

namespace {

// The main window comes back only while the work window is not up: a batch runs there, or its log
// waits to be read, and the main window's list would be stale.
void ShowMainWindowUnlessWorking() {
  if (!Form2->isVisible()) Form1->Show();
}

}  // namespace

void TForm3::Timer1Timer() {
  ShowMainWindowUnlessWorking();
  Timer1.SetEnabled(false);
  Hide();
}

void TForm3::Timer2Timer() { ShowMainWindowUnlessWorking(); }
