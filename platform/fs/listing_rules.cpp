// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/listing_rules.h"

#include "platform/fs/name_bytes.h"
#include "platform/fs/reading_order.h"

namespace platform::fs {
namespace {

std::u32string FoldedCodePoints(std::string_view s) {
  std::u32string folded;
  folded.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();)
    folded.push_back(FoldedLetterCase(NextCodePoint(s, pos)));
  return folded;
}

// "*" any run, "?" exactly one character; the usual greedy match with one backtrack point.
bool GlobMatch(std::u32string_view name, std::u32string_view pattern) {
  std::size_t n = 0, p = 0, star = std::u32string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (star != std::u32string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool IsHiddenName(std::string_view name) { return name.starts_with('.'); }

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  const std::u32string folded_name = FoldedCodePoints(name);
  const std::u32string folded_pattern = FoldedCodePoints(pattern);
  const std::u32string_view p(folded_pattern);
  const bool has_extension = folded_name.find(U'.') != std::u32string::npos;
  // As on Windows: "name." asks for a name without extension, and "name.*" accepts one without.
  if (p.ends_with(U'.')) return !has_extension && GlobMatch(folded_name, p.substr(0, p.size() - 1));
  if (p.ends_with(U".*") && !has_extension && GlobMatch(folded_name, p.substr(0, p.size() - 2))) {
    return true;
  }
  return GlobMatch(folded_name, p);
}

std::vector<std::string_view> SplitMask(std::string_view mask) {
  std::vector<std::string_view> patterns;
  for (std::size_t start = 0;;) {
    const std::size_t end = mask.find(';', start);
    patterns.push_back(mask.substr(start, end - start));
    if (end == std::string_view::npos) return patterns;
    start = end + 1;
  }
}

std::string CaseFolded(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();)
    AppendCodePoint(folded, FoldedLetterCase(NextCodePoint(name, pos)));
  return folded;
}

}  // namespace platform::fs
