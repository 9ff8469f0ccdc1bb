#include "windows/ABout.h"

#include <QVBoxLayout>

#include "windows/captions.h"
#include "windows/design.h"
#include "windows/main_window.h"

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

// The banner is one pixel wider than the window; the label fills the window and shows its left
// part, as a picture aligned to the client area does.
void TForm3::CreateBanner() {
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(RenderPicture(QStringLiteral(":/filorda/banner.svg"), {330, 140}));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Image1);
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

void TForm3::Timer1Timer() {
  Form1->Show();
  Timer1.SetEnabled(false);
  Hide();
}

void TForm3::Timer2Timer() { Form1->Show(); }
