// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/naming.h"

#include <algorithm>
#include <charconv>

namespace renumber {
namespace {

// n in decimal, and the zeros PadNumber puts before it.
struct Padded {
  char digits[24];
  std::size_t length;
  std::size_t zeros;
};

Padded PaddedNumber(long long n, int zero_count) {
  Padded padded{};
  padded.length = static_cast<std::size_t>(
      std::to_chars(padded.digits, padded.digits + sizeof padded.digits, n).ptr - padded.digits);
  const bool pads = zero_count >= 1 && zero_count <= kMostZeros;
  if (pads && padded.length <= static_cast<std::size_t>(zero_count)) {
    padded.zeros = static_cast<std::size_t>(zero_count) + 1 - padded.length;
  }
  return padded;
}

// From the last dot, unless a colon or a backslash comes after it: what follows one of those is
// no extension on the systems where they part a name.
std::string_view ExtensionOf(std::string_view name) {
  for (std::size_t pos = name.size(); pos-- > 0;) {
    if (name[pos] == '.') return name.substr(pos);
    if (name[pos] == ':' || name[pos] == '\\') break;
  }
  return {};
}

// Made at its size in one piece, as a batch makes one per file: the name starts as zeros, so the
// padding is there already.
std::string Numbered(const RenumberSettings& s, long long n, std::string_view dot,
                     std::string_view extension) {
  const Padded number = PaddedNumber(n, s.ZeroCount);
  std::string name(s.Prefix.size() + number.zeros + number.length + dot.size() + extension.size(),
                   '0');
  char* at = std::copy(s.Prefix.begin(), s.Prefix.end(), name.data()) + number.zeros;
  at = std::copy(number.digits, number.digits + number.length, at);
  std::copy(extension.begin(), extension.end(), std::copy(dot.begin(), dot.end(), at));
  return name;
}

std::string WithOwnExtension(const RenumberSettings& s, long long n, std::string_view extension) {
  return Numbered(s, n, {}, extension);
}

std::string WithChosenExtension(const RenumberSettings& s, long long n) {
  return Numbered(s, n, ".", s.Extension);
}

}  // namespace

std::string PadNumber(long long n, int zero_count) {
  const Padded padded = PaddedNumber(n, zero_count);
  std::string digits(padded.zeros, '0');
  digits.append(padded.digits, padded.length);
  return digits;
}

std::string FileExtension(const std::string& name) { return std::string(ExtensionOf(name)); }

std::string TargetName(const RenumberSettings& settings, const std::string& name, long long n) {
  if (settings.Mode == NumberingMode::OnlyExtension) return WithChosenExtension(settings, n);
  return WithOwnExtension(settings, n, ExtensionOf(name));
}

std::vector<std::string> TargetNames(const std::vector<std::string>& names,
                                     const RenumberSettings& settings) {
  std::vector<std::string> targets;
  targets.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    targets.push_back(TargetName(settings, names[i], static_cast<long long>(i) + 1));
  }
  return targets;
}

std::array<std::string, 3> ExampleNames(const RenumberSettings& settings) {
  if (settings.Mode == NumberingMode::OnlyExtension) {
    return {WithChosenExtension(settings, 1), WithChosenExtension(settings, 2),
            WithChosenExtension(settings, 3)};
  }
  return {WithOwnExtension(settings, 1, ".Dat"), WithOwnExtension(settings, 2, ".Gif"),
          WithOwnExtension(settings, 3, ".Jpg")};
}

Mask FileMask(const RenumberSettings& settings) {
  if (settings.Mode == NumberingMode::OnlyExtension) return {"." + settings.Extension};
  return {};
}

}  // namespace renumber
