// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/path_rules.h"
#include "renumber_core/naming.h"

// Whether the names a batch would give can be names in its directory. The plan is known before
// the first rename, so a batch that would meet a name the directory cannot hold is refused as a
// whole before anything moves, in the program as in filorda-cli, instead of failing half-way.
namespace platform::fs {

// Why a batch may not begin, and what the user has to change.
struct BatchRefusal {
  enum class Reason {
    ExtensionNotInAName,  // the extension typed can never be part of a file name
    PrefixNotInAName,     // the prefix typed can never be part of a file name
    NameTooLong,          // a new name is longer than the directory holds
  };
  Reason reason;
  std::string text;       // the extension, the prefix, or the longest new name
  std::size_t limit = 0;  // for NameTooLong: the longest name the directory holds, in bytes
};

// Settings whose every new name would fail, whatever the directory lists: a prefix or an
// extension holding a separator or NUL, or on Windows a character Windows refuses in a name or
// an extension that would end the name in a dot or a space.
std::optional<BatchRefusal> RefuseSettings(const renumber::RenumberSettings& settings,
                                           PathStyle style = kNativePathStyle);

// The batch of these listed files, when its settings are refused or one of their new names
// cannot be a name in a directory whose names hold `max_name_length` bytes at most: the longest new
// name is told, counted in bytes (the number of characters does not count: 125 × "é" is 250 bytes),
// the file's own extension included.
std::optional<BatchRefusal> RefuseTargets(const std::vector<std::string>& names,
                                          const renumber::RenumberSettings& settings,
                                          std::size_t max_name_length,
                                          PathStyle style = kNativePathStyle);

// The first of the longest new names, when it is longer than `max_name_length`: RefuseTargets for
// a caller that has the new names already and has checked the settings.
std::optional<BatchRefusal> RefuseLongTargets(const std::vector<std::string>& targets,
                                              std::size_t max_name_length);

}  // namespace platform::fs
