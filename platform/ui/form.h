// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace platform::ui {

// A top-level window of the program. Forms exist only while an Application does.
class Form : public QWidget {
  Q_OBJECT

 public:
  enum class BorderStyle {
    SingleFixed,  // A title bar with the caption, not resizable, and no caption buttons at all.
    None,         // No frame.
  };

  explicit Form(const QString& caption);
  ~Form() override;

  std::function<void()> OnCreate;
  // Runs each time the keyboard focus enters this form from another form of the program (or from
  // none): inside Show, Hide of the active form, or when the user clicks the form.
  std::function<void()> OnActivate;
  // What a close request from outside the program does (the window manager's close button,
  // Alt+F4, a task bar's menu); Close when not set.
  std::function<void()> OnCloseRequest;

  // Visible, in front of the program's other forms, and active. Centred on the screen the first
  // time; later showings keep the position. While another program has the keyboard focus, the
  // form only becomes visible: it neither takes the focus nor covers that program's windows.
  void Show();
  // Invisible; when it was active, the topmost visible form of the program becomes active.
  void Hide();
  // The main form ends the event loop (and stays as it is); any other form hides.
  void Close();
  // What a close request from outside the program does: OnCloseRequest, or Close.
  void RequestClose();

  void SetBorderStyle(BorderStyle style);
  void SetStayOnTop(bool stay_on_top);
  // The client area, fixed: the user cannot resize a form.
  void SetClientSize(int width, int height);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Enter presses the focused button, as Space does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyWindowFlags();
  void CentreOnScreen();

  BorderStyle border_style_ = BorderStyle::SingleFixed;
  bool stay_on_top_ = false;
  bool shown_before_ = false;
};

}  // namespace platform::ui
