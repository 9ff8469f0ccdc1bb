// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform::ui {

// An SVG picture drawn at `size` device-independent pixels, sharp at the screen's `pixel_ratio`;
// a null pixmap when the picture cannot be read.
QPixmap RenderPicture(const QString& file, QSize size, qreal pixel_ratio);

}  // namespace platform::ui
