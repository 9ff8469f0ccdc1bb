// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/target_rules.h"

#include <algorithm>

namespace platform::fs {
std::optional<BatchRefusal> RefuseSettings(const renumber::RenumberSettings& settings,
                                           PathStyle style) {
  using Reason = BatchRefusal::Reason;
  // A new name is the prefix, digits, and an extension that either is the file's own, part of a
  // name already, or the one typed after a dot.
  if (settings.Mode == renumber::NumberingMode::OnlyExtension &&
      !IsPlainEntryName("x." + settings.Extension, style)) {
    return BatchRefusal{Reason::ExtensionNotInAName, settings.Extension};
  }
  // With a number of two digits, which no device name of Windows ends in: a prefix that makes
  // devices of some numbers only (COM) gives names to the others, and refuses those lines alone.
  if (!IsPlainEntryName(settings.Prefix + "10", style)) {
    return BatchRefusal{Reason::PrefixNotInAName, settings.Prefix};
  }
  return std::nullopt;
}

std::optional<BatchRefusal> RefuseTargets(const std::vector<std::string>& names,
                                          const renumber::RenumberSettings& settings,
                                          std::size_t max_name_length, PathStyle style) {
  if (auto refusal = RefuseSettings(settings, style)) return refusal;
  return RefuseLongTargets(renumber::TargetNames(names, settings), max_name_length);
}

std::optional<BatchRefusal> RefuseLongTargets(const std::vector<std::string>& targets,
                                              std::size_t max_name_length) {
  const auto longest = std::max_element(
      targets.begin(), targets.end(),
      [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  if (longest != targets.end() && longest->size() > max_name_length) {
    return BatchRefusal{BatchRefusal::Reason::NameTooLong, *longest, max_name_length};
  }
  return std::nullopt;
}

}  // namespace platform::fs
