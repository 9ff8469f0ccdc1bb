#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace platform::ui {

namespace {

MessageBoxRecorder* recorder = nullptr;
int holders = 0;
QStringList held_texts;

void ShowHeldBoxes() {
  // A box shown here may come back to this point through its own loop: take the texts first.
  const QStringList texts = std::exchange(held_texts, {});
  for (const QString& text : texts) ShowDefaultErrorBox(text);
}

}  // namespace

std::unique_ptr<QMessageBox> CreateErrorBox(QWidget* parent, const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Erreur"), text,
                                           QMessageBox::NoButton, parent);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  return box;
}

void ShowErrorBox(QWidget* parent, const QString& text) {
  const std::unique_ptr<QMessageBox> box = CreateErrorBox(parent, text);
  if (recorder != nullptr) {
    recorder->Record(*box);
  } else {
    box->exec();
  }
}

void ShowDefaultErrorBox(const QString& text) {
  if (holders > 0) {
    if (!held_texts.contains(text)) held_texts << text;
    return;
  }
  ShowErrorBox(QApplication::activeWindow(), text);
}

DefaultErrorBoxesHeld::DefaultErrorBoxesHeld() { ++holders; }

DefaultErrorBoxesHeld::~DefaultErrorBoxesHeld() {
  if (--holders == 0 && !held_texts.isEmpty()) QTimer::singleShot(0, ShowHeldBoxes);
}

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
