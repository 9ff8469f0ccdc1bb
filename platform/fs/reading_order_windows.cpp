// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows' form of the reading order and of letter case: the order the Explorer shows (digits by
// their value) and the letter case the file system ignores, both from the system itself.
#include <windows.h>

#include <algorithm>

#include "platform/fs/listing_rules.h"
#include "platform/fs/reading_order.h"
#include "renumber_core/name_text.h"

namespace platform::fs {
namespace {

// The name as UTF-16 for the system to compare; a stray byte becomes the lone surrogate that
// stands for it, which sorts after every letter.
std::wstring SortText(std::string_view name) {
  std::wstring text;
  text.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t cp = renumber::NextCodePoint(name, pos);
    if (cp < 0x10000) {
      text.push_back(static_cast<wchar_t>(cp));
    } else {
      text.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
      text.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  return text;
}

constexpr DWORD kReadingOrder = SORT_DIGITSASNUMBERS | NORM_IGNORECASE | SORT_STRINGSORT;

int CompareForReading(const std::wstring& a, const std::wstring& b) {
  return CompareStringEx(LOCALE_NAME_INVARIANT, kReadingOrder, a.data(), static_cast<int>(a.size()),
                         b.data(), static_cast<int>(b.size()), nullptr, nullptr, 0);
}

}  // namespace

// The system's upper case, as NTFS compares names: one UTF-16 unit for one.
char32_t FoldedLetterCase(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - ('a' - 'A') : cp;
  if (renumber::IsStrayByte(cp) || cp >= 0x10000) return cp;
  const wchar_t unit = static_cast<wchar_t>(cp);
  wchar_t upper = unit;
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &unit, 1, &upper, 1, nullptr, nullptr,
                    0) != 1) {
    return cp;
  }
  return upper;
}

// Ties, names equal but for letter case, go by their bytes, so that the order is total.
void SortForListing(std::vector<std::string>& names) {
  struct Keyed {
    std::wstring text;
    std::string name;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) keyed.push_back({SortText(name), std::move(name)});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const int order = CompareForReading(a.text, b.text);
    if (order == CSTR_LESS_THAN || order == CSTR_GREATER_THAN) return order == CSTR_LESS_THAN;
    return a.name < b.name;
  });
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].name);
}

}  // namespace platform::fs
