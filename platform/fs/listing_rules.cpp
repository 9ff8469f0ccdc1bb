// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/listing_rules.h"

#include "platform/fs/reading_order.h"
#include "renumber_core/name_text.h"

namespace platform::fs {

bool IsHiddenName(std::string_view name) { return name.starts_with('.'); }

bool MatchesMask(std::string_view name, const renumber::Mask& mask) {
  // A mask without an ending selects every name; otherwise both sides are folded alike, so
  // "Scan.JPG" matches the ending ".jpg".
  return !mask.ending || CaseFolded(name).ends_with(CaseFolded(*mask.ending));
}

std::string CaseFolded(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  // NextCodePoint advances pos past each character or stray byte, so the loop needs no increment
  // of its own.
  for (std::size_t pos = 0; pos < name.size();) {
    renumber::AppendCodePoint(folded, FoldedLetterCase(renumber::NextCodePoint(name, pos)));
  }
  return folded;
}

}  // namespace platform::fs
