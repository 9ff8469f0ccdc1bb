// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/accessibility.h"

#include <QAccessibleWidget>

#include "platform/ui/drive_combo_box.h"
#include "platform/ui/form.h"
#include "platform/ui/spin_edit.h"

namespace platform::ui {
namespace {

// A spin edit holds its value as a number, within its bounds.
class AccessibleSpinEdit final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  // Gives the widget the spin box role, so screen readers announce it as a spin button.
  explicit AccessibleSpinEdit(SpinEdit* spin_edit)
      : QAccessibleWidget(spin_edit, QAccessible::SpinBox) {}

  // Clients that ask for the value interface get this object; every other interface comes from
  // QAccessibleWidget.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QVariant currentValue() const override { return SpinEditor()->Value(); }
  // A value that is not a number reaches SetValue as 0, since QVariant::toInt gives 0 when it
  // fails.
  void setCurrentValue(const QVariant& value) override { SpinEditor()->SetValue(value.toInt()); }
  QVariant maximumValue() const override { return SpinEditor()->MaxValue(); }
  QVariant minimumValue() const override { return SpinEditor()->MinValue(); }
  // The value moves in whole steps, one at a time.
  QVariant minimumStepSize() const override { return 1; }

 private:
  // widget() is the SpinEdit given to the constructor, which is why the cast holds.
  SpinEdit* SpinEditor() const { return static_cast<SpinEdit*>(widget()); }
};

// A drive list is named after what it holds; the drive chosen is its value, which Qt's own combo
// box would give as its name instead.
class AccessibleDriveList final : public QAccessibleWidget {
 public:
  explicit AccessibleDriveList(QComboBox* combo_box)
      : QAccessibleWidget(combo_box, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
  }

  QString text(QAccessible::Text kind) const override {
    // Only the Value text is the chosen drive; the name and the other texts come from the widget
    // as usual.
    if (kind == QAccessible::Value) return static_cast<QComboBox*>(widget())->currentText();
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override {
    // Show menu comes first, ahead of the actions the base class lists.
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == showMenuAction()) {
      // Opens the drop-down list, just as a mouse click on the box does.
      static_cast<QComboBox*>(widget())->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }
};

// Qt calls this with a class name and the object; a name that matches none gives nullptr, which
// leaves the object to Qt's own interfaces.
QAccessibleInterface* ProgramControl(const QString& class_name, QObject* object) {
  if (class_name == QLatin1StringView(Form::staticMetaObject.className())) {
    // A form is a plain QWidget to Qt, which would otherwise be a filler; the Window role lets
    // screen readers announce it as a window.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  if (class_name == QLatin1StringView(DriveComboBox::staticMetaObject.className())) {
    return new AccessibleDriveList(static_cast<QComboBox*>(object));
  }
  if (class_name == QLatin1StringView(SpinEdit::staticMetaObject.className())) {
    return new AccessibleSpinEdit(static_cast<SpinEdit*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static bool installed = false;
  // std::exchange returns the old value, so only the first call gets past this line and installs
  // the factory.
  if (std::exchange(installed, true)) return;
  QAccessible::installFactory(ProgramControl);
}

}  // namespace platform::ui
