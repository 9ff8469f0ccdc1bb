// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/shell_quoted.h"

#include <cctype>
#include <cstdint>

namespace renumber {
namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Reads up to `most` digits of `base` from `pos`; how many were read goes to `count`.
std::uint32_t ReadNumber(std::string_view text, std::size_t& pos, int base, int most, int& count) {
  std::uint32_t value = 0;
  // Stops after `most` digits, at the end of the text, or at the first non-digit, and leaves `pos`
  // on that character; a `count` of 0 means no digit was there.
  for (count = 0; count < most && pos < text.size(); ++count, ++pos) {
    const int digit = DigitValue(text[pos], base);
    if (digit < 0) break;
    // At most 8 hex digits are read, so the value fits 32 bits: \UFFFFFFFF gives 0xFFFFFFFF, which
    // AppendUtf8 then refuses.
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  return value;
}

bool AppendUtf8(std::string& out, std::uint32_t cp) {
  // Values above the last Unicode code point, and surrogate halves, have no UTF-8 form, so the
  // caller's read fails.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return true;
}

// A '\0' result means the letter has no one-letter escape; no letter here maps to NUL, so that
// value is free to mark the miss.
char SimpleEscape(char c) {
  switch (c) {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'e':
    case 'E':
      return '\x1b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    case '\\':
    case '\'':
    case '"':
    case '?':
      return c;
    default:
      return '\0';
  }
}

// One escape after its backslash, from `pos`; false when it cannot stand in a name.
bool ReadEscape(std::string_view text, std::size_t& pos, std::string& out) {
  const char c = text[pos++];
  if (const char simple = SimpleEscape(c); simple != '\0') {
    out.push_back(simple);
    return true;
  }
  int count = 0;
  if (DigitValue(c, 8) >= 0) {
    --pos;
    // Steps back so the first digit is read too. Up to three octal digits are wrapped to one byte:
    // \101 gives 'A', while \400 wraps to 0 and fails.
    const std::uint32_t value = ReadNumber(text, pos, 8, 3, count) & 0xFF;
    out.push_back(static_cast<char>(value));
    return value != 0;
  }
  if (c == 'x' || c == 'u' || c == 'U') {
    const int most = c == 'x' ? 2 : c == 'u' ? 4 : 8;
    const std::uint32_t value = ReadNumber(text, pos, 16, most, count);
    // With no hex digit after it, as in \xg, the backslash and letter stay as written.
    if (count == 0) {
      out.push_back('\\');
      out.push_back(c);
      return true;
    }
    if (value == 0) return false;
    if (c == 'x') {
      // At most two hex digits, so this is one raw byte, not a code point.
      out.push_back(static_cast<char>(value));
      return true;
    }
    return AppendUtf8(out, value);
  }
  // A \c just before the closing quote falls through and stays a literal backslash and c.
  if (c == 'c' && pos < text.size() && text[pos] != '\'') {
    const char control = text[pos++];
    // The letter's case is folded and its low five bits are kept: \cA and \ca both give 0x01, \c@
    // gives 0, which fails, and \c? gives DEL.
    const int value =
        control == '?' ? 0x7F : std::toupper(static_cast<unsigned char>(control)) & 0x1F;
    out.push_back(static_cast<char>(value));
    return value != 0;
  }
  out.push_back('\\');
  out.push_back(c);
  return true;
}

}  // namespace

std::optional<std::string> ReadShellQuoted(std::string_view text) {
  if (!text.starts_with("$'")) return std::nullopt;
  std::string name;
  for (std::size_t pos = 2; pos < text.size();) {
    const char c = text[pos++];
    if (c == '\'') {
      // The closing quote must end the text: $'a'b is refused.
      if (pos != text.size()) return std::nullopt;
      return name;
    }
    if (c == '\0') return std::nullopt;
    if (c != '\\') {
      name.push_back(c);
    } else if (pos == text.size() || !ReadEscape(text, pos, name)) {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no closing quote
}

}  // namespace renumber
