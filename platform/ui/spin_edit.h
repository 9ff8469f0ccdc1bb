// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace platform::ui {

// An integer edit with up and down buttons. The text is the user's until the focus leaves: typing
// is filtered but not clamped, pasting is not filtered at all, and Value() reads whatever integer
// the text holds.
class SpinEdit final : public QWidget {
  Q_OBJECT
  // The name a screen reader reads, for the spin edit and for the edit inside it alike.
  Q_PROPERTY(QString accessibleName READ accessibleName WRITE SetAccessibleName)

 public:
  explicit SpinEdit(QWidget* parent = nullptr);

  // Unless the maximum exceeds the minimum (they start equal) there are no bounds at all.
  int MinValue() const { return min_value_; }
  int MaxValue() const { return max_value_; }
  void SetMinValue(int value);
  void SetMaxValue(int value);

  // The integer in the text; the minimum when the text is not an integer.
  int Value() const;
  // Writes the value, brought within the bounds, into the text.
  void SetValue(int value);
  QString Text() const;
  void SetAccessibleName(const QString& name);

  // Runs once for every actual change of the text, typed, pasted or stepped.
  std::function<void()> OnChange;

  // The edit inside, for typing into it and for focus chains.
  QLineEdit* Editor() const { return editor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FilterKey(const QKeyEvent& key);
  void Step(int delta);
  void ClampIntoBounds();
  int Bounded(int value) const;

  QLineEdit* editor_;
  QToolButton* up_button_;
  QToolButton* down_button_;
  int min_value_ = 0;
  int max_value_ = 0;
};

}  // namespace platform::ui
