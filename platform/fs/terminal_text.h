// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// How a file name is written to a terminal or a log that people read. Anyone who can put a file in
// a directory chooses its name, and a name may hold any byte but "/" and NUL.
namespace platform::fs {

// A name of printable text only, UTF-8 or not, as it is. A name holding a control character (C0,
// DEL, or C1 whether as UTF-8 or as a raw byte) in the shell's $'...' form, each control byte
// escaped (\n, \t, \r, or \ooo in octal, \033 for ESC), "\" and "'" escaped too; so is a name
// that starts with "$'", so that two different names never read the same, and the shell turns
// the $'...' form back into the name's bytes.
void AppendTerminalName(std::string& text, std::string_view name);
std::string TerminalName(std::string_view name);

}  // namespace platform::fs
