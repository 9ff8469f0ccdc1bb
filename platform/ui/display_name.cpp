// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/display_name.h"

#include <string>

#include "renumber_core/name_text.h"

namespace platform::ui {

QString DisplayName(std::string_view bytes) {
  const std::string shown = renumber::ScreenText(bytes);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace platform::ui
