// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/name_bytes.h"

namespace platform::fs {

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  // The lead byte gives the length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three, 11110xxx four;
  // anything else, such as a continuation byte, gives 0.
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  // A bad lead or a sequence cut off by the name's end consumes one byte, so the next bytes are
  // read afresh.
  if (length == 1 || length == 0 || pos + length > s.size()) {
    ++pos;
    return length == 1 ? lead : kStrayByteBase + lead;
  }
  // 0x7F >> length masks the lead's payload: length 2 gives 0x1F.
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
  // Overlong forms (C0 80 decodes to 0), values past U+10FFFF and surrogates are refused, so no
  // valid sequence yields a stray byte's value.
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kStrayByteBase + lead;
  }
  pos += length;
  return cp;
}

void AppendCodePoint(std::string& out, char32_t cp) {
  // Checked first: stray values sit in the surrogate range and would otherwise be written as three
  // bytes.
  if (IsStrayByte(cp)) {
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

}  // namespace platform::fs
