// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace renumber {

enum class NumberingMode { AllExtensions, OnlyExtension };

// How many zeros a user may choose to see: the number then has ZeroCount + 1 digits at least.
inline constexpr int kFewestZeros = 0;
inline constexpr int kMostZeros = 3;

// The four settings as the user sees them in the main window. Texts are file-name bytes: nothing is
// trimmed, case-changed or checked here.
struct RenumberSettings {
  std::string Prefix = "DATA";
  int ZeroCount = 0;
  NumberingMode Mode = NumberingMode::AllExtensions;
  std::string Extension = "Dat";
};

// n in decimal, padded to ZeroCount + 1 digits when ZeroCount is 1 to kMostZeros; never cut. A
// count outside that range (typed, not yet bounded) pads nothing.
std::string PadNumber(long long n, int zero_count);

// The extension of a name, dot included, or "" when the name has none.
std::string FileExtension(const std::string& name);

// The name that file `name` receives when it is given number n.
std::string TargetName(const RenumberSettings& settings, const std::string& name, long long n);

// The names the files of a list receive: file i (from 1) is given number i.
std::vector<std::string> TargetNames(const std::vector<std::string>& names,
                                     const RenumberSettings& settings);

// The three preview names, for the numbers 1, 2 and 3.
std::array<std::string, 3> ExampleNames(const RenumberSettings& settings);

// Which files a file list shows and a batch renumbers: every file, or the files whose names end
// in `ending` in any letter case. The ending is text, never a pattern: "*", "?" and ";" in it are
// characters like any other, so that the files listed are exactly those that bear, or will bear,
// the extension typed.
struct Mask {
  std::optional<std::string> ending;  // none: every file
  friend bool operator==(const Mask&, const Mask&) = default;
};

// The mask that selects the files a batch with these settings renumbers: every file, or the
// names ending in "." and the extension as typed.
Mask FileMask(const RenumberSettings& settings);

}  // namespace renumber
