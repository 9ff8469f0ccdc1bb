// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string_view>

namespace platform::ui {

// How the screen shows a file name, a path or a log line holding names: the bytes decoded as the
// system names files, with every character that would break a row, hide itself or reorder the
// text made visible, so that one name always stays one readable row:
// - C0 controls and DEL as their Unicode control pictures (ESC as "␛", LF as "␊", DEL as "␡");
// - C1 controls, the line and paragraph separators and the bidirectional embeddings, overrides
//   and isolates as their code point in hexadecimal between angle brackets, as less and vim show
//   them ("<85>", "<2028>", "<202E>");
// - bytes that are not valid UTF-8 as the replacement character "�".
// The bytes themselves stay what they are: this is for the eyes only.
QString DisplayName(std::string_view bytes);

}  // namespace platform::ui
