// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

class QApplication;

namespace platform::ui {

class Form;

// The program's one application object: it owns the forms and the event loop, and keeps the
// program's own notion of which form is active. The windowing system reports activation late and
// asynchronously, so the forms' OnActivate runs from here, exactly once each time the focus enters
// a form from another form of the program.
class Application final {
 public:
  // Saves the arguments as the user typed them before Qt takes its own out of argv (-platform and
  // the like). Tests that made their QApplication first keep it; otherwise this one owns its own.
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Instance();

  // argv[1..] as typed, before Qt removed anything.
  const std::vector<std::string>& UserArguments() const { return user_arguments_; }

  // The name under which the desktop shows the program as a whole (task bar, window grouping);
  // each form keeps its own caption.
  void SetTitle(const QString& title);
  const QString& Title() const { return title_; }

  // Constructs the form hidden and stores it in `reference` before its OnCreate runs, so that
  // OnCreate can already reach it through the reference. The first form created is the main form.
  // The application owns its forms and destroys them, latest first, when it goes. Errors met while
  // the form is built are shown once the event loop runs.
  template <class F>
  void CreateForm(F*& reference) {
    const DefaultErrorBoxesHeld held;
    auto form = std::make_unique<F>();
    reference = form.get();
    Adopt(std::move(form));
    if (reference->OnCreate) reference->OnCreate();
  }

  // True while the keyboard focus is in another program, after it had been in this one: the user
  // went elsewhere, and the program's showings must not take the focus back.
  bool FocusInOtherProgram() const;

  Form* MainForm() const { return main_form_; }
  Form* ActiveForm() const { return active_form_; }

  // Shows the main form and runs the event loop until EndLoop; returns 0.
  int Run();
  // What closing the main form does: the loop ends once the running handler returns.
  void EndLoop();
  // Stops the program at once, without going back to the event loop.
  [[noreturn]] void Terminate(int exit_code);

 private:
  friend class Form;

  void Adopt(std::unique_ptr<Form> form);

  // Called by the forms.
  static Application* Current() { return instance_; }
  void Register(Form* form);
  void Forget(Form* form);
  void ShownByProgram(Form* form, bool newly_visible);
  void HiddenByProgram(Form* form);
  void ActivatedBySystem(Form* form);

  class DestroyedWindowFilter;
  Form* FormOfNativeWindow(quintptr window) const;

  void RequestSystemActivation();
  void BringToFront(Form* form);
  void Enter(Form* form);
  Form* TopmostVisibleForm() const;

  static Application* instance_;

  std::vector<std::string> user_arguments_;
  std::unique_ptr<QApplication> own_qt_application_;
  std::unique_ptr<DestroyedWindowFilter> destroyed_window_filter_;
  QString title_;
  std::vector<std::unique_ptr<Form>> owned_forms_;
  std::vector<Form*> stacking_order_;  // Topmost first.
  Form* main_form_ = nullptr;
  Form* active_form_ = nullptr;
  // The program's steps (shows and hides) change the active form at once; the windowing system is
  // asked once, when the loop runs again, to give the focus to the form active by then, so that it
  // follows the program's last step and not the order in which it maps windows.
  QTimer system_activation_request_;
  // The form the system was asked to activate and has not reported yet. Until it does, its reports
  // of other forms are echoes of earlier steps (or its own choice after a hide), not the user's.
  Form* awaited_activation_ = nullptr;
  // Forms the program made visible whose showing the system may still report as an activation.
  // Once the awaited report is in, what the system had queued with it is delivered, then these
  // expectations end: some systems never report a showing.
  std::vector<Form*> showings_to_report_;
  QTimer showings_expiry_;
  bool loop_ended_ = false;
  bool had_focus_ = false;
};

}  // namespace platform::ui
