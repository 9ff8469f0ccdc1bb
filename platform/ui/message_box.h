// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/fs_error.h"

namespace platform::ui {

// The program's boxes: modal, a single "OK" that Enter, Escape and a click all answer. The error
// box is titled "Erreur" with the stop icon; the notice box, for news that is no error, is titled
// "Information" with the information icon.
enum class BoxKind { Error, Notice };

std::unique_ptr<QMessageBox> CreateBox(QWidget* parent, BoxKind kind, const QString& text);

// Shows the box over `parent` and returns once the user has answered it.
void ShowBox(QWidget* parent, BoxKind kind, const QString& text);

// Where the file-system controls' errors and news reach the user: the box over the active window;
// the program then goes on. While boxes are held, the box waits instead (once, however often it
// comes); while the same box is up, it is not shown a second time.
void ShowDefaultBox(BoxKind kind, const QString& text);

// A directory that cannot be read, as every error box of the program reads: "<path> : <reason>".
void ShowDirectoryError(const fs::DirectoryError& error);
// The same for a directory that is not there, with the directory shown in its place.
void ShowDirectoryError(const fs::DirectoryError& error, const std::string& shown_instead);

// While one exists, the default boxes wait: the boxes held are shown, in order, once the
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
  friend void ShowBox(QWidget* parent, BoxKind kind, const QString& text);
  void Record(const QMessageBox& box);

  std::vector<Box> boxes_;
  MessageBoxRecorder* outer_;
};

}  // namespace platform::ui
