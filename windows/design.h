// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What every window is laid out with: its font and the placing of its controls.
#include <QFont>
#include <QString>
#include <QWidget>

// The face every window is laid out for: the system's sans-serif at 8 points, condensed so that
// the captions fit the fixed control sizes of the layout.
QFont DesignFont();

// Names a control (the captions find it by that name) and puts it at its place in client pixels.
template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}
