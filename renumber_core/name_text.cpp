// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/name_text.h"

#include <algorithm>
#include <array>

namespace renumber {
namespace {

// A name beginning with these two bytes is always quoted, so that it cannot be read back as the
// quoted form.
constexpr std::string_view kQuoteOpen = "$'";
constexpr std::string_view kArrow = " ==> ";
// The texts a log line puts after a name. A name holding either one is quoted, so an unquoted name
// can be cut at the first separator.
constexpr std::array<std::string_view, 2> kLineSeparators = {kArrow, " : échec ("};

bool IsC0OrDel(char32_t cp) { return cp < 0x20 || cp == 0x7F; }
bool IsC1(char32_t cp) { return cp >= 0x80 && cp <= 0x9F; }
// Unicode's line and paragraph separators end a line in text that honours them, as a newline
// would.
bool IsLineOrParagraphSeparator(char32_t cp) { return cp == 0x2028 || cp == 0x2029; }

// Unicode's Bidi_Control characters.
bool IsBidiControl(char32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

bool HoldsLineSeparator(std::string_view name) {
  return std::any_of(
      kLineSeparators.begin(), kLineSeparators.end(),
      [&](std::string_view separator) { return name.find(separator) != std::string_view::npos; });
}

// Printable ASCII holds no character of the rule, and of the separators only the arrow, as the
// other has a letter beyond ASCII: most names are told so in one pass over their bytes, without
// decoding a character, and looked through for the arrow only when they hold its '>'.
bool NeedsQuoting(std::string_view name) {
  if (name.starts_with(kQuoteOpen)) return true;
  bool printable_ascii = true;
  bool holds_arrow_head = false;
  for (const char c : name) {
    printable_ascii = printable_ascii && c >= 0x20 && c < 0x7F;
    holds_arrow_head = holds_arrow_head || c == '>';
  }
  // For example, "a ==> b" is all printable, holds '>' and holds the arrow, so it is quoted; "a>b"
  // is not.
  if (printable_ascii) return holds_arrow_head && name.find(kArrow) != std::string_view::npos;
  if (HoldsLineSeparator(name)) return true;
  // Decoded character by character, with a stray byte counting as a character of its own. A lone
  // C1 byte such as 0x85 therefore also forces quoting.
  for (std::size_t pos = 0; pos < name.size();) {
    if (MustNotShowRaw(NextCodePoint(name, pos))) return true;
  }
  return false;
}

void AppendOctal(std::string& out, unsigned char byte) {
  out.push_back('\\');
  // Three octal digits, highest first: the byte 0xE9 gives "\351".
  out.push_back(static_cast<char>('0' + (byte >> 6)));
  out.push_back(static_cast<char>('0' + ((byte >> 3) & 7)));
  out.push_back(static_cast<char>('0' + (byte & 7)));
}

// The escapes of the quoted form that stand for one character of their own.
constexpr std::array<std::pair<char, char>, 5> kNamedEscapes = {
    {{'\n', 'n'}, {'\t', 't'}, {'\r', 'r'}, {'\\', '\\'}, {'\'', '\''}}};

void AppendEscaped(std::string& out, std::string_view character) {
  // Only a one-byte character can take a named escape. Any other character becomes one octal
  // escape per byte: U+200E, bytes E2 80 8E, gives "\342\200\216".
  if (character.size() == 1) {
    for (const auto& [byte, letter] : kNamedEscapes) {
      if (character[0] != byte) continue;
      out.push_back('\\');
      out.push_back(letter);
      return;
    }
  }
  for (char byte : character) AppendOctal(out, static_cast<unsigned char>(byte));
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// One escape after its backslash, at `pos`, which it moves past; false for one never written.
bool ReadEscape(std::string_view text, std::size_t& pos, std::string& name) {
  // A backslash at the very end of the text is unreadable.
  if (pos >= text.size()) return false;
  for (const auto& [byte, letter] : kNamedEscapes) {
    if (text[pos] != letter) continue;
    name.push_back(byte);
    ++pos;
    return true;
  }
  // Otherwise exactly three octal digits must follow, as AppendOctal writes them. "\777" passes
  // this check but is larger than a byte and refused below.
  if (pos + 3 > text.size() ||
      !std::all_of(text.begin() + static_cast<long>(pos), text.begin() + static_cast<long>(pos) + 3,
                   IsOctalDigit)) {
    return false;
  }
  const int value = (text[pos] - '0') * 64 + (text[pos + 1] - '0') * 8 + (text[pos + 2] - '0');
  if (value > 0xFF) return false;
  name.push_back(static_cast<char>(value));
  pos += 3;
  return true;
}

std::optional<ReadName> ReadQuoted(std::string_view text) {
  ReadName read{{}, 0};
  // Reading starts after "$'". Bytes other than a backslash or a quote are taken as they stand, so
  // the name ends at the first quote that is not escaped.
  for (std::size_t pos = kQuoteOpen.size(); pos < text.size();) {
    const char c = text[pos++];
    if (c == '\'') {
      // The length covers "$'" and the closing quote. "$'a\nb'", written with a backslash-n
      // escape, gives the name a, newline, b and length 7.
      read.length = pos;
      return read;
    }
    if (c != '\\') {
      read.name.push_back(c);
    } else if (!ReadEscape(text, pos, read.name)) {
      return std::nullopt;
    }
  }
  // Reaching the end of the text with no closing quote: refused.
  return std::nullopt;
}

constexpr char32_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL, then the rest of C0
constexpr char32_t kDeletePicture = 0x2421;
constexpr char32_t kReplacementCharacter = 0xFFFD;

void AppendHexInBrackets(std::string& out, char32_t cp) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // At least two digits: 0x85 gives "<85>", and 0x200E gives "<200E>".
  for (char32_t rest = cp; rest != 0 || hex.size() < 2; rest >>= 4) {
    hex.insert(hex.begin(), kDigits[rest & 0xF]);
  }
  out.append("<").append(hex).append(">");
}

void AppendVisible(std::string& shown, char32_t cp) {
  // A stray byte shows as U+FFFD. C0 characters become Unicode control pictures, so 0x0A shows as
  // U+240A, and DEL shows as U+2421.
  if (IsStrayByte(cp)) {
    AppendCodePoint(shown, kReplacementCharacter);
  } else if (cp < 0x20) {
    AppendCodePoint(shown, kControlPictures + cp);
  } else if (cp == 0x7F) {
    AppendCodePoint(shown, kDeletePicture);
  } else if (MustNotShowRaw(cp)) {
    AppendHexInBrackets(shown, cp);
  } else {
    AppendCodePoint(shown, cp);
  }
}

}  // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  // Requires pos < s.size().
  const auto lead = static_cast<unsigned char>(s[pos]);
  // The length comes from the lead byte's high bits: 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx. A
  // continuation byte or 0xF8 and above gives 0.
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  // A byte that starts no character, or a sequence running past the end, is one stray byte. Only
  // that byte is consumed, so decoding resumes at the byte after it.
  if (length == 1 || length == 0 || pos + length > s.size()) {
    ++pos;
    return length == 1 ? lead : kStrayByteBase + lead;
  }
  // 0x7F >> length keeps the lead byte's value bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t cp = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[pos + k]);
    if ((c >> 6) != 0x2) {
      ++pos;
      return kStrayByteBase + lead;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, values above U+10FFFF and surrogates are refused the same way. For example, C0
  // 80 decodes to 0, below 0x80, so it yields the stray byte C0, and 80 is taken on the next call.
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kStrayByteBase + lead;
  }
  pos += length;
  return cp;
}

void AppendCodePoint(std::string& out, char32_t cp) {
  if (IsStrayByte(cp)) {
    // A stray byte goes back out as the one byte it stands for.
    out.push_back(static_cast<char>(cp - kStrayByteBase));
  } else if (cp < 0x80) {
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
}

bool MustNotShowRaw(char32_t cp) {
  // A stray byte is kept from view only when its byte value lies between 0x80 and 0x9F.
  if (IsStrayByte(cp)) return IsC1(cp - kStrayByteBase);
  return IsC0OrDel(cp) || IsC1(cp) || IsLineOrParagraphSeparator(cp) || IsBidiControl(cp);
}

void AppendTerminalName(std::string& text, std::string_view name) {
  if (!NeedsQuoting(name)) {
    text.append(name);
    return;
  }
  text += kQuoteOpen;
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(name, pos);
    const std::string_view character = name.substr(start, pos - start);
    // Each character is escaped whole, by its bytes. Backslash and quote are escaped too, so
    // ReadQuoted gives back the same bytes.
    if (MustNotShowRaw(cp) || cp == '\\' || cp == '\'') {
      AppendEscaped(text, character);
    } else {
      text.append(character);
    }
  }
  text.push_back('\'');
}

std::string TerminalName(std::string_view name) {
  std::string text;
  AppendTerminalName(text, name);
  return text;
}

std::optional<ReadName> ReadTerminalName(std::string_view text, std::string_view end) {
  if (text.starts_with(kQuoteOpen)) return ReadQuoted(text);
  // An unquoted name runs to the first `end`, or to the end of the text when `end` is empty or
  // absent. Its length is what the caller moves past.
  const std::size_t length = end.empty() ? text.size() : std::min(text.find(end), text.size());
  return ReadName{std::string(text.substr(0, length)), length};
}

std::string ScreenText(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  // Unlike AppendTerminalName, this text cannot be read back, since every stray byte becomes the
  // same U+FFFD.
  for (std::size_t pos = 0; pos < bytes.size();) AppendVisible(shown, NextCodePoint(bytes, pos));
  return shown;
}

}  // namespace renumber
