#include "platform/ui/application.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/ui/form.h"

namespace platform::ui {

namespace {

// Enough for every step of one handler; older requests that never got their report are dropped.
constexpr std::size_t kMaxAwaitedActivations = 8;

std::vector<std::string> ArgumentsAfterProgramName(int argc, char** argv) {
  if (argc <= 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

Application* Application::instance_ = nullptr;

Application::Application(int& argc, char** argv)
    : user_arguments_(ArgumentsAfterProgramName(argc, argv)) {
  if (instance_ != nullptr) qFatal("platform::ui::Application created twice");
  if (QCoreApplication::instance() == nullptr) {
    own_qt_application_ = std::make_unique<QApplication>(argc, argv);
  }
  // Only closing the main form ends the program, whatever the forms' visibility.
  QApplication::setQuitOnLastWindowClosed(false);
  instance_ = this;
}

Application::~Application() {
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
  std::erase(awaited_activations_, form);
  if (active_form_ == form) active_form_ = nullptr;
  if (main_form_ == form) main_form_ = nullptr;
}

void Application::ShownByProgram(Form* form) {
  BringToFront(form);
  RequestActivation(form);
  Enter(form);
}

void Application::HiddenByProgram(Form* form) {
  if (active_form_ != form) return;
  active_form_ = nullptr;
  Form* next = TopmostVisibleForm();
  if (next == nullptr) return;
  RequestActivation(next);
  Enter(next);
}

void Application::ActivatedBySystem(Form* form) {
  if (!form->isVisible()) return;
  if (!awaited_activations_.empty()) {
    const auto awaited = std::find(awaited_activations_.begin(), awaited_activations_.end(), form);
    if (awaited == awaited_activations_.end()) return;
    awaited_activations_.erase(awaited_activations_.begin(), awaited + 1);
    if (!awaited_activations_.empty()) return;
  }
  BringToFront(form);
  Enter(form);
}

void Application::RequestActivation(Form* form) {
  // The system reports nothing for a window that has, or is about to have, the focus already.
  const QWidget* expected =
      awaited_activations_.empty() ? QApplication::activeWindow() : awaited_activations_.back();
  if (expected == form) return;
  form->activateWindow();
  awaited_activations_.push_back(form);
  if (awaited_activations_.size() > kMaxAwaitedActivations) awaited_activations_.pop_front();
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

Form* Application::TopmostVisibleForm() const {
  const auto visible = std::find_if(stacking_order_.begin(), stacking_order_.end(),
                                    [](const Form* form) { return form->isVisible(); });
  return visible == stacking_order_.end() ? nullptr : *visible;
}

}  // namespace platform::ui
