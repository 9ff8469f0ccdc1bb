#include "windows/design.h"

QFont DesignFont() {
  QFont font(QStringLiteral("Sans Serif"), 8);
  font.setStyleHint(QFont::SansSerif);
  font.setStretch(QFont::Condensed);
  return font;
}
