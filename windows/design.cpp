#include "windows/design.h"

#include <QPainter>
#include <QSvgRenderer>

QFont DesignFont() {
  QFont font(QStringLiteral("Sans Serif"), 8);
  font.setStyleHint(QFont::SansSerif);
  font.setStretch(QFont::Condensed);
  return font;
}

QPixmap RenderPicture(const QString& resource, QSize size) {
  QSvgRenderer renderer(resource);
  if (!renderer.isValid()) return {};
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  renderer.render(&painter);
  return picture;
}
