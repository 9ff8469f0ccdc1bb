#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::ui {

// The program's error box: modal, titled "Erreur", the stop icon and a single "OK" that Enter,
// Escape and a click all answer.
std::unique_ptr<QMessageBox> CreateErrorBox(QWidget* parent, const QString& text);

// Shows the error box over `parent` and returns once the user has answered it.
void ShowErrorBox(QWidget* parent, const QString& text);

// Where errors of the file-system controls reach the user: the error box over the active window;
// the program then goes on. While boxes are held, the text waits instead (once, however often it
// comes).
void ShowDefaultErrorBox(const QString& text);

// While one exists, the default error box waits: the boxes held are shown, in order, once the
// event loop runs after the last holder has gone. A box's own loop runs the program's timers, whose
// handlers must not meet a window that is still being built.
class DefaultErrorBoxesHeld final {
 public:
  DefaultErrorBoxesHeld();
  ~DefaultErrorBoxesHeld();
  DefaultErrorBoxesHeld(const DefaultErrorBoxesHeld&) = delete;
  DefaultErrorBoxesHeld& operator=(const DefaultErrorBoxesHeld&) = delete;
};

// While one exists, every box the program shows is recorded and answered with its only button
// instead of waiting for a user, so that a test never hangs on a box.
class MessageBoxRecorder final {
 public:
  struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
  };

  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  const std::vector<Box>& Boxes() const { return boxes_; }
  // The texts of the boxes seen, in order.
  QStringList Texts() const;

 private:
  friend void ShowErrorBox(QWidget* parent, const QString& text);
  void Record(const QMessageBox& box);

  std::vector<Box> boxes_;
  MessageBoxRecorder* outer_;
};

}  // namespace platform::ui
