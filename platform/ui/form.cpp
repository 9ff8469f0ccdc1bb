// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "platform/ui/application.h"

namespace platform::ui {

// The form registers itself with the Application, so one must already exist; the window flags are
// set here because they take effect at the next showing.
Form::Form(const QString& caption) {
  setWindowTitle(caption);
  ApplyWindowFlags();
  Application::Instance().Register(this);
}

// Current, unlike Instance, can give null, so a form that outlives the application forgets
// nothing.
Form::~Form() {
  if (Application* application = Application::Current()) application->Forget(this);
}

void Form::Show() {
  // Only the first showing centres, so a form the user has moved comes back where it was.
  if (!shown_before_) {
    CentreOnScreen();
    shown_before_ = true;
  }
  // Taken before show(), which would make isVisible true.
  const bool newly_visible = !isVisible();
  Application& application = Application::Instance();
  show();
  // While another program has the focus, the form is shown but neither unminimised nor raised.
  if (!application.FocusInOtherProgram()) {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
  }
  application.ShownByProgram(this, newly_visible);
}

void Form::Hide() {
  hide();
  Application::Instance().HiddenByProgram(this);
}

void Form::Close() {
  Application& application = Application::Instance();
  // The main form ends the event loop and stays as it is; any other form only hides.
  if (application.MainForm() == this) {
    application.EndLoop();
  } else {
    Hide();
  }
}

void Form::SetBorderStyle(BorderStyle style) {
  border_style_ = style;
  ApplyWindowFlags();
}

void Form::SetStayOnTop(bool stay_on_top) {
  stay_on_top_ = stay_on_top;
  ApplyWindowFlags();
}

void Form::SetClientSize(int width, int height) { setFixedSize(width, height); }

bool Form::event(QEvent* event) {
  // The application hears of every activation, including a click by the user, and the event still
  // goes on to QWidget.
  if (event->type() == QEvent::WindowActivate) Application::Instance().ActivatedBySystem(this);
  return QWidget::event(event);
}

// The program decides what closing means; the system's own close would only hide the window.
void Form::closeEvent(QCloseEvent* event) {
  event->ignore();
  RequestClose();
}

void Form::RequestClose() {
  if (OnCloseRequest) {
    OnCloseRequest();
  } else {
    Close();
  }
}

void Form::keyPressEvent(QKeyEvent* event) {
  // Null when the focused widget is not a push button.
  auto* button = qobject_cast<QPushButton*>(focusWidget());
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad modifier is masked out, so keypad Enter counts, while Shift+Enter or Ctrl+Enter
  // goes on to QWidget.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button != nullptr &&
      button->isEnabled()) {
    button->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Window flags take effect when the window is next shown: forms set them before their first
// showing.
void Form::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window;
  if (border_style_ == BorderStyle::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    // Customised with a title and nothing else: no system menu, hence no caption buttons.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  }
  if (stay_on_top_) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
}

void Form::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, the form keeps its position.
  if (screen == nullptr) return;
  // The form is centred in the available geometry. For example, a 400×300 form on an area of
  // 1920×1040 at (0,0) gets its top-left corner at (760,370).
  move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry())
           .topLeft());
}

}  // namespace platform::ui
