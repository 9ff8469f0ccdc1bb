// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/radio_button.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace platform::ui {
namespace {

// The application's style, but for an indicator no larger than the button is high; the room the
// indicator gives up goes to the space before the caption, which thus keeps its place.
class FittingIndicatorStyle final : public QProxyStyle {
 public:
  FittingIndicatorStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      // Both sides: the style draws its circle across the indicator's width.
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return FittedIndicator(option, widget);
      case PM_RadioButtonLabelSpacing:
        return QProxyStyle::pixelMetric(metric, option, widget) + StyleIndicator(option, widget) -
               FittedIndicator(option, widget);
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  // The indicator's side as the style has it.
  int StyleIndicator(const QStyleOption* option, const QWidget* widget) const {
    return QProxyStyle::pixelMetric(PM_ExclusiveIndicatorHeight, option, widget);
  }

  // The style's side, or the button's height where that is less: as the option gives it, or else
  // the button itself.
  int FittedIndicator(const QStyleOption* option, const QWidget* widget) const {
    const int style_size = StyleIndicator(option, widget);
    int room = style_size;
    if (option != nullptr && option->rect.isValid()) {
      room = option->rect.height();
    } else if (widget != nullptr) {
      room = widget->height();
    }
    return std::clamp(room, 1, style_size);
  }
};

// One style for all radio buttons, as long as the application lives; a widget never owns its
// style.
QStyle* SharedFittingIndicatorStyle() {
  static QPointer<FittingIndicatorStyle> style;
  if (style == nullptr) {
    style = new FittingIndicatorStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent) {
  setStyle(SharedFittingIndicatorStyle());
}

}  // namespace platform::ui
