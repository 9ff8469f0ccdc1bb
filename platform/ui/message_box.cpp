#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace platform::ui {

namespace {

MessageBoxRecorder* recorder = nullptr;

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

void ShowDefaultErrorBox(const QString& text) { ShowErrorBox(QApplication::activeWindow(), text); }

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
