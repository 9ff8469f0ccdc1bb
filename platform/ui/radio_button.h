// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRadioButton>

namespace platform::ui {

// A radio button whose round indicator fits the height it is placed at. A style draws its
// indicator at a size of its own, which may exceed a low button's height: the bottom of the circle
// is then cut, plainly so on a screen of higher density. Here the indicator is made as small as
// the button is high where it must be, at any scale, and the caption stays where the style puts it.
class RadioButton final : public QRadioButton {
  Q_OBJECT

 public:
  explicit RadioButton(QWidget* parent = nullptr);
};

}  // namespace platform::ui
