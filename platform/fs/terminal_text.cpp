// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/terminal_text.h"

#include "platform/fs/name_bytes.h"

namespace platform::fs {
namespace {

// A C0 control is any code point below 0x20 (tab, newline and ESC among them); DEL is 0x7F on its
// own.
bool IsC0OrDel(char32_t cp) { return cp < 0x20 || cp == 0x7F; }
bool IsC1(char32_t cp) { return cp >= 0x80 && cp <= 0x9F; }
// A byte that is not part of valid UTF-8 comes back from NextCodePoint as a stray value;
// subtracting kStrayByteBase gives the byte back, and that byte counts as control when it lies in
// 0x80..0x9F.
bool IsRawC1(char32_t cp) { return IsStrayByte(cp) && IsC1(cp - kStrayByteBase); }
bool IsControl(char32_t cp) { return IsC0OrDel(cp) || IsC1(cp) || IsRawC1(cp); }

bool NeedsQuoting(std::string_view name) {
  // A name that itself begins with $' is quoted too, so the literal name $'a' prints as $'$\'a\''
  // and cannot be read as the quoted form of a.
  if (name.starts_with("$'")) return true;
  for (std::size_t pos = 0; pos < name.size();) {
    // NextCodePoint moves pos past one character, so the loop always advances and sees every byte
    // once.
    if (IsControl(NextCodePoint(name, pos))) return true;
  }
  return false;
}

// Three octal digits cover a whole byte: ESC (27) gives \033, and 0xC2 (194) gives \302.
void AppendOctal(std::string& out, unsigned char byte) {
  out.push_back('\\');
  out.push_back(static_cast<char>('0' + (byte >> 6)));
  out.push_back(static_cast<char>('0' + ((byte >> 3) & 7)));
  out.push_back(static_cast<char>('0' + (byte & 7)));
}

void AppendEscaped(std::string& out, std::string_view character) {
  if (character.size() == 1) {
    switch (character[0]) {
      case '\n':
        out += "\\n";
        return;
      case '\t':
        out += "\\t";
        return;
      case '\r':
        out += "\\r";
        return;
      case '\\':
        out += "\\\\";
        return;
      case '\'':
        out += "\\'";
        return;
      default:
        break;
    }
  }
  // A control character with no short escape, or any multi-byte control such as U+0085 (bytes C2
  // 85), goes out byte by byte in octal: \302\205.
  for (char byte : character) AppendOctal(out, static_cast<unsigned char>(byte));
}

}  // namespace

void AppendTerminalName(std::string& quoted, std::string_view name) {
  if (!NeedsQuoting(name)) {
    quoted.append(name);
    return;
  }
  quoted += "$'";
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(name, pos);
    const std::string_view character = name.substr(start, pos - start);
    // Backslash and quote are escaped only inside the $'...' form; a name with no control
    // character keeps them as they are.
    if (IsControl(cp) || cp == '\\' || cp == '\'') {
      AppendEscaped(quoted, character);
    } else {
      quoted.append(character);
    }
  }
  quoted.push_back('\'');
}

std::string TerminalName(std::string_view name) {
  std::string text;
  AppendTerminalName(text, name);
  return text;
}

}  // namespace platform::fs
