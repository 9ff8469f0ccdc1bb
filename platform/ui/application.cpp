// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/application.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/ui/accessibility.h"
#include "platform/ui/form.h"

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define FILORDA_XCB 1
#endif

namespace platform::ui {

namespace {

std::vector<std::string> ArgumentsAfterProgramName(int argc, char** argv) {
  if (argc <= 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

// Before the timers and forms, which are Qt objects.
std::unique_ptr<QApplication> QtApplicationUnlessMade(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

// Another program may destroy a window outright, without the close request a window manager sends
// (xdotool windowclose, a crashed compositor): the form is then gone from the screen for good, and
// is treated as closed, so that the program never lives on without a window.
class Application::DestroyedWindowFilter final : public QAbstractNativeEventFilter {
 public:
  explicit DestroyedWindowFilter(Application& application) : application_(application) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#ifdef FILORDA_XCB
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (Form* form = application_.FormOfNativeWindow(destroyed->window)) {
      // Not from inside the system's event handling: the form's handlers may run a batch.
      QTimer::singleShot(0, form, [form] { form->RequestClose(); });
    }
#else
    (void)type;
    (void)message;
#endif
    return false;
  }

 private:
  Application& application_;
};

Application* Application::instance_ = nullptr;

Application::Application(int& argc, char** argv)
    : user_arguments_(ArgumentsAfterProgramName(argc, argv)),
      own_qt_application_(QtApplicationUnlessMade(argc, argv)) {
  if (instance_ != nullptr) qFatal("platform::ui::Application created twice");
  // Only closing the main form ends the program, whatever the forms' visibility.
  QApplication::setQuitOnLastWindowClosed(false);
  system_activation_request_.setSingleShot(true);
  system_activation_request_.setInterval(0);
  QObject::connect(&system_activation_request_, &QTimer::timeout,
                   [this] { RequestSystemActivation(); });
  showings_expiry_.setSingleShot(true);
  showings_expiry_.setInterval(0);
  QObject::connect(&showings_expiry_, &QTimer::timeout, [this] { showings_to_report_.clear(); });
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &system_activation_request_,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) had_focus_ = true;
                   });
  InstallAccessibleRoles();
  destroyed_window_filter_ = std::make_unique<DestroyedWindowFilter>(*this);
  QCoreApplication::instance()->installNativeEventFilter(destroyed_window_filter_.get());
  instance_ = this;
}

Application::~Application() {
  QCoreApplication::instance()->removeNativeEventFilter(destroyed_window_filter_.get());
  while (!owned_forms_.empty()) owned_forms_.pop_back();
  instance_ = nullptr;
}

Application& Application::Instance() {
  if (instance_ == nullptr) qFatal("platform::ui::Application used before it was created");
  return *instance_;
}

void Application::SetTitle(const QString& title) {
  title_ = title;
  // The display name would be appended to every window title; the application name is what task
  // bars group and label the program's windows by.
  QCoreApplication::setApplicationName(title);
}

int Application::Run() {
  if (main_form_ != nullptr) main_form_->Show();
  if (!loop_ended_) QApplication::exec();
  return 0;
}

bool Application::FocusInOtherProgram() const {
  return had_focus_ && QGuiApplication::applicationState() != Qt::ApplicationActive;
}

void Application::EndLoop() {
  loop_ended_ = true;
  QCoreApplication::exit(0);
}

void Application::Terminate(int exit_code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

void Application::Adopt(std::unique_ptr<Form> form) {
  if (main_form_ == nullptr) main_form_ = form.get();
  owned_forms_.push_back(std::move(form));
}

void Application::Register(Form* form) { stacking_order_.push_back(form); }

void Application::Forget(Form* form) {
  std::erase(stacking_order_, form);
  std::erase(showings_to_report_, form);
  if (awaited_activation_ == form) awaited_activation_ = nullptr;
  if (active_form_ == form) active_form_ = nullptr;
  if (main_form_ == form) main_form_ = nullptr;
}

void Application::ShownByProgram(Form* form, bool newly_visible) {
  if (newly_visible) showings_to_report_.push_back(form);
  BringToFront(form);
  system_activation_request_.start();
  Enter(form);
}

void Application::HiddenByProgram(Form* form) {
  if (active_form_ != form) return;
  active_form_ = nullptr;
  system_activation_request_.start();
  if (Form* next = TopmostVisibleForm()) Enter(next);
}

void Application::ActivatedBySystem(Form* form) {
  if (!form->isVisible()) return;
  const bool echo_of_showing = std::erase(showings_to_report_, form) > 0;
  // The request about to be made settles whatever the system reports before it.
  if (system_activation_request_.isActive()) return;
  if (form == awaited_activation_) {
    awaited_activation_ = nullptr;
    showings_expiry_.start();
  } else if (awaited_activation_ != nullptr || echo_of_showing) {
    // The system is behind the program: give the focus back to the form the program made active.
    if (active_form_ != nullptr && form != active_form_) {
      active_form_->activateWindow();
      awaited_activation_ = active_form_;
    }
  } else {
    // The user's choice: a click on the form, the window manager's form switcher.
    BringToFront(form);
    Enter(form);
  }
}

void Application::RequestSystemActivation() {
  awaited_activation_ = nullptr;
  if (active_form_ == nullptr || QApplication::activeWindow() == active_form_ ||
      FocusInOtherProgram()) {
    return;
  }
  active_form_->activateWindow();
  awaited_activation_ = active_form_;
}

void Application::BringToFront(Form* form) {
  std::erase(stacking_order_, form);
  stacking_order_.insert(stacking_order_.begin(), form);
}

void Application::Enter(Form* form) {
  if (active_form_ == form) return;
  active_form_ = form;
  if (form->OnActivate) form->OnActivate();
}

// Only the window a form has now: one it replaced is no news.
Form* Application::FormOfNativeWindow(quintptr window) const {
  for (Form* form : stacking_order_) {
    if (form->internalWinId() != 0 && form->internalWinId() == window) return form;
  }
  return nullptr;
}

Form* Application::TopmostVisibleForm() const {
  const auto visible = std::find_if(stacking_order_.begin(), stacking_order_.end(),
                                    [](const Form* form) { return form->isVisible(); });
  return visible == stacking_order_.end() ? nullptr : *visible;
}

}  // namespace platform::ui
