// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string_view>

namespace platform::ui {

// How the screen shows a file name, a path or a log line holding names: the bytes as
// renumber::ScreenText shows them (its one rule of what a name must not show raw, made visible),
// so that one name always stays one readable row. The bytes themselves stay what they are: this
// is for the eyes only.
QString DisplayName(std::string_view bytes);

}  // namespace platform::ui
