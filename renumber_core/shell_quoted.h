// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace renumber {

// The bytes a name written in the shell's $'...' form stands for, as bash reads that form: \n \t
// \r \a \b \e \E \f \v \\ \' \" \?, \ooo in octal, \xHH, \uHHHH and \UHHHHHHHH (as UTF-8), \cX;
// any other backslash stays as it is. Empty when `text` is not exactly one such form, or when it
// stands for a NUL, which no name can hold.
std::optional<std::string> ReadShellQuoted(std::string_view text);

}  // namespace renumber
