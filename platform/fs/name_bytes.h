// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// File names are bytes, most often UTF-8. These read them one character at a time without losing
// a byte: a byte that is not part of valid UTF-8 stands for itself, as a code point that valid
// UTF-8 can never give (a lone surrogate, as Python's surrogateescape does).
namespace platform::fs {

inline constexpr char32_t kStrayByteBase = 0xDC00;

constexpr bool IsStrayByte(char32_t cp) {
  return cp >= kStrayByteBase + 0x80 && cp <= kStrayByteBase + 0xFF;
}

// Decodes the character at `pos` and moves past it.
char32_t NextCodePoint(std::string_view name, std::size_t& pos);

// Appends a code point as NextCodePoint read it: a stray byte as that byte again.
void AppendCodePoint(std::string& out, char32_t cp);

}  // namespace platform::fs
