#pragma once

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

// The face every window is laid out for: the system's sans-serif at 8 points, condensed so that
// the captions fit the fixed control sizes of the layout.
QFont DesignFont();

// A picture of the program's resources drawn at `size`; a null pixmap when the picture is missing,
// so that its button simply shows no glyph.
QPixmap RenderPicture(const QString& resource, QSize size);

// Names a control (the captions find it by that name) and puts it at its place in client pixels.
template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}
