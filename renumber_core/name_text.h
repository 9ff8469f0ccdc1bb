// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A file name's bytes as characters, and how a name is shown to people: on a terminal or in a log
// (the shell's $'...' form) and on the screen (visible pictures). Anyone who can put a file in a
// directory chooses its name, and a name may hold any byte but "/" and NUL; the bytes themselves
// are never changed, only how they are shown.
namespace renumber {

// ---- Reading bytes as characters

// File names are bytes, most often UTF-8. A byte that is not part of valid UTF-8 stands for
// itself, as a code point that valid UTF-8 can never give (a lone surrogate, as Python's
// surrogateescape does), so that no byte is lost.
inline constexpr char32_t kStrayByteBase = 0xDC00;

constexpr bool IsStrayByte(char32_t cp) {
  return cp >= kStrayByteBase + 0x80 && cp <= kStrayByteBase + 0xFF;
}

// Decodes the character at `pos` and moves past it.
char32_t NextCodePoint(std::string_view name, std::size_t& pos);

// Appends a code point as NextCodePoint read it: a stray byte as that byte again.
void AppendCodePoint(std::string& out, char32_t cp);

// ---- The rule

// True for a character (as NextCodePoint reads it) that a name must never show as itself, on a
// terminal or on the screen, because it would act instead of being read:
// - C0 controls, DEL and C1 controls, which terminals obey (ESC starts a command, LF and CR
//   start a line), and a stray byte 0x80 to 0x9F, which an 8-bit terminal takes for C1;
// - the line and paragraph separators U+2028 and U+2029, which break a line in many terminals and
//   in text layout;
// - the bidirectional controls (the embeddings, overrides and isolates U+202A to U+202E and
//   U+2066 to U+2069, and the marks U+200E, U+200F and U+061C), which reorder the text around
//   them: "invoice<U+202E>fdp.exe" reads as "invoiceexe.pdf".
bool MustNotShowRaw(char32_t cp);

// ---- On a terminal, in a log

// How a name is written to a terminal or a log that people read, so that one name is one piece of
// one line, two different names never read the same, and the shell turns what is written back
// into the name's bytes (bash reads the $'...' form in any locale).
//
// A name is written as it is, UTF-8 or not, unless it holds a character of MustNotShowRaw, starts
// with "$'", or holds " ==> " or " : échec (" (the separators of a log line). Such a name is
// written in the quoted form: "$'", then each character of the name, then "'", where
//   LF, TAB, CR              are written  \n  \t  \r
//   a backslash, a quote     are written  \\  \'
//   every other byte of a character of MustNotShowRaw (each byte of its UTF-8, or the stray
//                            byte itself) is written as \ooo: exactly three octal digits
//   every other character    stands for itself, its bytes unchanged.
// So a name written as it is never holds " ==> " nor " : échec (", and never starts with "$'".
void AppendTerminalName(std::string& text, std::string_view name);
std::string TerminalName(std::string_view name);

// A name read back from where AppendTerminalName wrote it, at the start of `text`.
struct ReadName {
  std::string name;    // its bytes
  std::size_t length;  // how much of `text` it took
};

// Reads the quoted form when `text` starts with "$'" (and gives nothing when that form is not
// complete or holds an escape AppendTerminalName never writes); otherwise the name as it is, up to
// the first `end` in `text` (" ==> " after an old name, say), or to the end of `text`.
std::optional<ReadName> ReadTerminalName(std::string_view text, std::string_view end = {});

// ---- On the screen

// How the screen shows a name, a path or a log line holding names, as UTF-8: every character of
// MustNotShowRaw made visible, so that one name always stays one readable row:
// - C0 controls and DEL as their Unicode control pictures (ESC as "␛", LF as "␊", DEL as "␡");
// - C1 controls, the line and paragraph separators and the bidirectional controls as their code
//   point in hexadecimal between angle brackets, as less and vim show them ("<85>", "<2028>",
//   "<202E>");
// - bytes that are not valid UTF-8 as the replacement character "�".
std::string ScreenText(std::string_view bytes);

}  // namespace renumber
