// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/wide_names.h"

namespace platform::fs {
namespace {

// UTF-16 lead (high) surrogates are D800..DBFF, and trail (low) surrogates are DC00..DFFF.
constexpr bool IsLead(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsTrail(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Encodes any value up to 0x10FFFF, surrogates included, so a lone D800 becomes the three bytes ED
// A0 80, which is its WTF-8 spelling.
void AppendUtf8(std::string& out, char32_t cp) {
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
}

// The code point at `pos`, surrogates allowed, or nothing for bytes that are not WTF-8.
std::optional<char32_t> NextWtf8(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
  // 11110xxx gives 4; any other lead, a continuation byte among them, is refused.
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || pos + length > s.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[pos + k]);
    if ((c >> 6) != 0x2) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong spellings are refused, so each code point has one spelling: C0 80 decodes to 0, which
  // is below the two-byte minimum 0x80.
  constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF) return std::nullopt;
  pos += length;
  return cp;
}

}  // namespace

std::string NameBytesFromWide(std::u16string_view wide) {
  std::string bytes;
  // Each UTF-16 unit yields at least one byte, so the reservation is a lower bound.
  bytes.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = wide[i];
    // Only a lead directly followed by a trail joins into one code point; any other surrogate
    // passes through alone.
    if (IsLead(cp) && i + 1 < wide.size() && IsTrail(wide[i + 1])) {
      // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is four UTF-8
      // bytes.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00);
    }
    AppendUtf8(bytes, cp);
  }
  return bytes;
}

std::optional<std::u16string> WideFromNameBytes(std::string_view bytes) {
  std::u16string wide;
  // No input byte yields more than one unit (four bytes make two), so this reservation is an upper
  // bound.
  wide.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::optional<char32_t> cp = NextWtf8(bytes, pos);
    if (!cp) return std::nullopt;
    if (*cp >= 0x10000) {
      // Splits back into a pair: 0x1F600 gives D83D followed by DE00.
      wide.push_back(static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF)));
      continue;
    }
    // A pair in two halves has its own four-byte spelling: this one would make two names one.
    // (A four-byte character ends in a trail surrogate, so a lead before is a lone one.)
    if (IsTrail(*cp) && !wide.empty() && IsLead(wide.back())) return std::nullopt;
    wide.push_back(static_cast<char16_t>(*cp));
  }
  return wide;
}

}  // namespace platform::fs
