#include "platform/fs/listing_rules.h"

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <numeric>

namespace platform::fs {
namespace {

// A byte that is not part of valid UTF-8 stands for itself, as a code point that valid UTF-8 can
// never give (a lone surrogate), so that such names still compare and match consistently.
constexpr char32_t kStrayByteBase = 0xDC00;

// Decodes one character at `pos` and moves past it.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  if (length == 1 || length == 0 || pos + length > s.size()) {
    ++pos;
    return length == 1 ? lead : kStrayByteBase + lead;
  }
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
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kStrayByteBase + lead;
  }
  pos += length;
  return cp;
}

char32_t Fold(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + ('a' - 'A') : cp;
  return QChar::toCaseFolded(cp);
}

std::u32string FoldedCodePoints(std::string_view s) {
  std::u32string folded;
  folded.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) folded.push_back(Fold(NextCodePoint(s, pos)));
  return folded;
}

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

// The name with every letter folded, encoded so that comparing bytes compares code points.
std::string SortKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    const auto byte = static_cast<unsigned char>(name[pos]);
    if (byte < 0x80) {
      key.push_back(static_cast<char>(Fold(byte)));
      ++pos;
    } else {
      AppendUtf8(key, Fold(NextCodePoint(name, pos)));
    }
  }
  return key;
}

// "*" any run, "?" exactly one character; the usual greedy match with one backtrack point.
bool GlobMatch(std::u32string_view name, std::u32string_view pattern) {
  std::size_t n = 0, p = 0, star = std::u32string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = n;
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

void SortForListing(std::vector<std::string>& names) {
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const std::string& name : names) keys.push_back(SortKey(name));
  std::vector<std::uint32_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int by_key = keys[a].compare(keys[b]);
    return by_key != 0 ? by_key < 0 : names[a] < names[b];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (std::uint32_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

}  // namespace platform::fs
