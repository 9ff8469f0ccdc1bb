// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace platform::ui {

QPixmap RenderPicture(const QString& file, QSize size, qreal pixel_ratio) {
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) return {};
  // The pixmap holds device pixels: 16×16 at ratio 2 gives 32×32, and the ratio set next makes Qt
  // lay it out as 16×16 again.
  QPixmap picture(size * pixel_ratio);
  picture.setDevicePixelRatio(pixel_ratio);
  // A new pixmap's content is undefined, so it is cleared before the picture is drawn over it.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return picture;
}

}  // namespace platform::ui
