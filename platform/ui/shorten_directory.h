// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

class QFontMetrics;

namespace platform::ui {

// The directory in a text no wider than `width`, leading directory names replaced by "...":
// /.../Beta/Gamma, C:\...\Beta\Gamma. When even the last name with "..." does not fit, the last
// name alone. `text_width` measures a text.
QString ShortenDirectory(const QString& directory,
                         const std::function<int(const QString&)>& text_width, int width);
QString ShortenDirectory(const QString& directory, const QFontMetrics& metrics, int width);

}  // namespace platform::ui
