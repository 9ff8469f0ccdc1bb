// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/naming.h"

namespace renumber {

std::string PadNumber(long long n, int zero_count) {
  std::string digits = std::to_string(n);
  const bool pads = zero_count >= 1 && zero_count <= kMostZeros;
  if (pads && digits.size() <= static_cast<std::size_t>(zero_count)) {
    digits.insert(0, static_cast<std::size_t>(zero_count) + 1 - digits.size(), '0');
  }
  return digits;
}

std::string FileExtension(const std::string& name) {
  const std::size_t pos = name.find_last_of(".:\\");
  if (pos == std::string::npos || name[pos] != '.') return {};
  return name.substr(pos);
}

namespace {

std::string WithOwnExtension(const RenumberSettings& s, long long n, const std::string& extension) {
  return s.Prefix + PadNumber(n, s.ZeroCount) + extension;
}

std::string WithChosenExtension(const RenumberSettings& s, long long n) {
  return s.Prefix + PadNumber(n, s.ZeroCount) + "." + s.Extension;
}

}  // namespace

std::string TargetName(const RenumberSettings& settings, const std::string& name, long long n) {
  if (settings.Mode == NumberingMode::OnlyExtension) return WithChosenExtension(settings, n);
  return WithOwnExtension(settings, n, FileExtension(name));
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
