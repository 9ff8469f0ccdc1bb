// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// ICU's form of the reading order and of letter case, the same on every machine.
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/fs/listing_rules.h"
#include "platform/fs/reading_order.h"
#include "renumber_core/name_text.h"

namespace platform::fs {
namespace {

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// The root collation, which no environment changes, with digits compared by value and letter
// case left out (accents still count, after the base letters).
Collator ReadingOrder() {
  UErrorCode status = U_ZERO_ERROR;
  Collator collator(ucol_open("", &status));
  ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
  if (U_FAILURE(status))
    throw std::runtime_error("no collator: " + std::string(u_errorName(status)));
  return collator;
}

// The sort keys of many names, one after the other in one buffer, and the order they give.
class SortKeys {
 public:
  SortKeys(const UCollator& collator, const std::vector<std::string>& names) {
    keys_.reserve(names.size());
    bytes_.reserve(names.size() * 32);
    std::u16string text;
    for (const std::string& name : names) {
      ToUtf16(name, text);
      Append(collator, text);
    }
  }

  // The places of the names in the reading order; ties by the names' bytes, so that names that
  // read the same keep one order. The keys themselves are sorted, not their places, so that a
  // comparison reads the two keys and nothing else, and by merging, which compares less often.
  std::vector<std::uint32_t> Order(const std::vector<std::string>& names) {
    std::stable_sort(keys_.begin(), keys_.end(), [&](const Key& a, const Key& b) {
      const int by_key = Compare(a, b);
      return by_key != 0 ? by_key < 0 : names[a.name] < names[b.name];
    });
    std::vector<std::uint32_t> order(keys_.size());
    std::transform(keys_.begin(), keys_.end(), order.begin(),
                   [](const Key& key) { return key.name; });
    return order;
  }

 private:
  struct Key {
    std::uint32_t offset;  // in bytes_
    std::uint32_t length;
    std::uint32_t name;  // the name's place in the list
  };

  int Compare(const Key& x, const Key& y) const {
    const int by_bytes = std::memcmp(bytes_.data() + x.offset, bytes_.data() + y.offset,
                                     std::min(x.length, y.length));
    return by_bytes != 0 ? by_bytes : static_cast<int>(x.length) - static_cast<int>(y.length);
  }

  static void ToUtf16(std::string_view name, std::u16string& text) {
    text.resize(2 * name.size());
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < name.size();) {
      // Most names are ASCII, a byte for a unit: decoding is for the others.
      if (const auto byte = static_cast<unsigned char>(name[pos]); byte < 0x80) {
        text[length++] = static_cast<char16_t>(byte);
        ++pos;
        continue;
      }
      const char32_t cp = renumber::NextCodePoint(name, pos);
      if (cp < 0x10000) {
        text[length++] = static_cast<char16_t>(cp);
      } else {
        text[length++] = static_cast<char16_t>(U16_LEAD(cp));
        text[length++] = static_cast<char16_t>(U16_TRAIL(cp));
      }
    }
    text.resize(length);
  }

  void Append(const UCollator& collator, const std::u16string& text) {
    const auto offset = static_cast<std::uint32_t>(bytes_.size());
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::uint8_t key[256];
    int32_t needed = ucol_getSortKey(&collator, units, length, key, sizeof key);
    if (needed <= static_cast<int32_t>(sizeof key)) {
      bytes_.insert(bytes_.end(), key, key + needed);
    } else {
      bytes_.resize(offset + static_cast<std::size_t>(needed));
      ucol_getSortKey(&collator, units, length, bytes_.data() + offset, needed);
    }
    const auto name = static_cast<std::uint32_t>(keys_.size());
    keys_.push_back({offset, static_cast<std::uint32_t>(bytes_.size()) - offset, name});
  }

  std::vector<std::uint8_t> bytes_;
  std::vector<Key> keys_;
};

// Puts element order[i] at place i, by following the cycles of the permutation.
void Permute(std::vector<std::string>& names, std::vector<std::uint32_t>& order) {
  for (std::uint32_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    std::string held = std::move(names[start]);
    std::uint32_t place = start;
    while (order[place] != start) {
      const std::uint32_t from = order[place];
      names[place] = std::move(names[from]);
      order[place] = place;
      place = from;
    }
    names[place] = std::move(held);
    order[place] = place;
  }
}

}  // namespace

char32_t FoldedLetterCase(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + ('a' - 'A') : cp;
  if (renumber::IsStrayByte(cp)) return cp;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

void SortForListing(std::vector<std::string>& names) {
  const Collator collator = ReadingOrder();
  std::vector<std::uint32_t> order = SortKeys(*collator, names).Order(names);
  Permute(names, order);
}

}  // namespace platform::fs
