// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/ui/display_name.h"

namespace platform::ui {

namespace {

// The innermost live recorder; each recorder keeps the one it replaced.
MessageBoxRecorder* recorder = nullptr;
// The number of live DefaultErrorBoxesHeld; boxes wait while it is above zero.
int holders = 0;
// Boxes waiting to be shown, in order of arrival, each kind and text pair at most once.
std::vector<std::pair<BoxKind, QString>> held_boxes;
// Boxes now up through ShowDefaultBox, including outer ones whose loops are still running.
std::vector<std::pair<BoxKind, QString>> open_boxes;

void ShowHeldBoxes() {
  // A box shown here may come back to this point through its own loop: take the boxes first.
  const auto boxes = std::exchange(held_boxes, {});
  // A holder created before this runs makes ShowDefaultBox hold these boxes again.
  for (const auto& [kind, text] : boxes) ShowDefaultBox(kind, text);
}

}  // namespace

// The box starts with no buttons, so the single OK added below is both its default and its escape
// button.
std::unique_ptr<QMessageBox> CreateBox(QWidget* parent, BoxKind kind, const QString& text) {
  const bool error = kind == BoxKind::Error;
  auto box = std::make_unique<QMessageBox>(
      error ? QMessageBox::Critical : QMessageBox::Information,
      error ? QStringLiteral("Erreur") : QStringLiteral("Information"), text, QMessageBox::NoButton,
      parent);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  return box;
}

// The parent may go while the box's own loop runs, and take the box with it.
void ShowBox(QWidget* parent, BoxKind kind, const QString& text) {
  // Released into a QPointer, which becomes null if the parent deletes the box during exec.
  const QPointer<QMessageBox> box = CreateBox(parent, kind, text).release();
  // A recorder takes the box's contents instead of a user's answer, so exec never runs and no loop
  // blocks.
  if (recorder != nullptr) {
    recorder->Record(*box);
  } else {
    box->exec();
  }
  // Deleting a null pointer does nothing when the parent has already taken the box away.
  delete box.data();
}

void ShowDefaultBox(BoxKind kind, const QString& text) {
  if (holders > 0) {
    const std::pair<BoxKind, QString> box{kind, text};
    if (std::find(held_boxes.begin(), held_boxes.end(), box) == held_boxes.end()) {
      held_boxes.push_back(box);
    }
    return;
  }
  // Two controls that meet the same unreadable directory at once say so once.
  const std::pair<BoxKind, QString> box{kind, text};
  // The same kind and text already up in an outer loop is dropped.
  if (std::find(open_boxes.begin(), open_boxes.end(), box) != open_boxes.end()) return;
  open_boxes.push_back(box);
  ShowBox(QApplication::activeWindow(), kind, text);
  // The entry pushed above is removed once the box is answered.
  open_boxes.erase(std::find(open_boxes.begin(), open_boxes.end(), box));
}

void ShowDirectoryError(const fs::DirectoryError& error) {
  ShowDefaultBox(BoxKind::Error, DisplayName(error.what()));
}

void ShowDirectoryError(const fs::DirectoryError& error, const std::string& shown_instead) {
  ShowDefaultBox(BoxKind::Error, DisplayName(error.what()) +
                                     QStringLiteral("\nRépertoire affiché : ") +
                                     DisplayName(shown_instead));
}

DefaultErrorBoxesHeld::DefaultErrorBoxesHeld() { ++holders; }

DefaultErrorBoxesHeld::~DefaultErrorBoxesHeld() {
  // A zero-delay timer shows the held boxes once the event loop runs, rather than inside this
  // destructor.
  if (--holders == 0 && !held_boxes.empty()) QTimer::singleShot(0, ShowHeldBoxes);
}

// Recorders nest: each restores the outer one when it goes, so they must be destroyed in reverse
// order of creation.
MessageBoxRecorder::MessageBoxRecorder() : outer_(recorder) { recorder = this; }

MessageBoxRecorder::~MessageBoxRecorder() { recorder = outer_; }

QStringList MessageBoxRecorder::Texts() const {
  QStringList texts;
  for (const Box& box : boxes_) texts << box.text;
  return texts;
}

void MessageBoxRecorder::Record(const QMessageBox& box) {
  QStringList buttons;
  for (const QAbstractButton* button : box.buttons()) buttons << button->text();
  boxes_.push_back({box.windowTitle(), box.text(), box.icon(), buttons});
}

}  // namespace platform::ui
