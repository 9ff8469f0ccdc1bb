// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/spin_edit.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "platform/ui/sound.h"

namespace platform::ui {

namespace {

// A held spin button repeats after this delay, then at this interval.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;
constexpr int kButtonWidth = 15;

QToolButton* MakeSpinButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(kRepeatDelayMs);
  button->setAutoRepeatInterval(kRepeatIntervalMs);
  // Clicking a spin button leaves the focus, and so the unclamped text, where it was.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedWidth(kButtonWidth);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  return button;
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Digits, signs and the decimal separator; control characters other than Enter; keys that type
// nothing (arrows, Home, ...) and shortcuts (Ctrl+V pastes).
bool IsAcceptedKey(const QKeyEvent& key) {
  if (IsEnterKey(key.key())) return false;
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
  const QString text = key.text();
  if (text.isEmpty()) return true;
  const QChar typed = text.front();
  return typed.isDigit() || typed == u'+' || typed == u'-' || text == QLocale().decimalPoint() ||
         typed.unicode() < 0x20;
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent),
      editor_(new QLineEdit(QStringLiteral("0"), this)),
      up_button_(MakeSpinButton(Qt::UpArrow, this)),
      down_button_(MakeSpinButton(Qt::DownArrow, this)) {
  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  buttons->addWidget(up_button_);
  buttons->addWidget(down_button_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(editor_);
  layout->addLayout(buttons);

  setFocusProxy(editor_);
  editor_->installEventFilter(this);
  // The arrows say what they do to a screen reader, which cannot see them.
  up_button_->setAccessibleName(QStringLiteral("+1"));
  down_button_->setAccessibleName(QStringLiteral("-1"));
  connect(editor_, &QLineEdit::textChanged, this, [this] {
    QAccessibleValueChangeEvent value_changed(this, Value());
    QAccessible::updateAccessibility(&value_changed);
    if (OnChange) OnChange();
  });
  connect(up_button_, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down_button_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinEdit::SetAccessibleName(const QString& name) {
  setAccessibleName(name);
  editor_->setAccessibleName(name);
}

void SpinEdit::SetMinValue(int value) { min_value_ = value; }

void SpinEdit::SetMaxValue(int value) { max_value_ = value; }

int SpinEdit::Value() const {
  bool is_integer = false;
  const int value = editor_->text().toInt(&is_integer);
  return is_integer ? value : min_value_;
}

void SpinEdit::SetValue(int value) { editor_->setText(QString::number(Bounded(value))); }

QString SpinEdit::Text() const { return editor_->text(); }

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    if (event->type() == QEvent::KeyPress) return FilterKey(static_cast<QKeyEvent&>(*event));
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent&>(*event).reason();
      // Only a move to another control clamps, not the window losing the focus.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        ClampIntoBounds();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// True when the key is consumed here.
bool SpinEdit::FilterKey(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Up:
      Step(+1);
      return true;
    case Qt::Key_Down:
      Step(-1);
      return true;
    default:
      break;
  }
  if (IsAcceptedKey(key)) return false;
  Beep();
  return true;
}

// Saturated, so that stepping past the integer range stops at its end.
void SpinEdit::Step(int delta) {
  const long long stepped = static_cast<long long>(Value()) + delta;
  SetValue(static_cast<int>(std::clamp<long long>(stepped, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max())));
}

void SpinEdit::ClampIntoBounds() {
  if (Bounded(Value()) != Value()) SetValue(Value());
}

int SpinEdit::Bounded(int value) const {
  if (max_value_ <= min_value_) return value;
  return std::clamp(value, min_value_, max_value_);
}

}  // namespace platform::ui
