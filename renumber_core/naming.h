// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>

namespace renumber {

enum class NumberingMode { AllExtensions, OnlyExtension };

// The four settings as the user sees them in the main window. Texts are file-name bytes: nothing is
// trimmed, case-changed or checked here.
struct RenumberSettings {
  std::string Prefix = "DATA";
  int ZeroCount = 0;
  NumberingMode Mode = NumberingMode::AllExtensions;
  std::string Extension = "Dat";
};

// n in decimal, padded to ZeroCount + 1 digits when ZeroCount is 1 to 3; never cut.
std::string PadNumber(long long n, int zero_count);

// The extension of a name, dot included, or "" when the name has none.
std::string FileExtension(const std::string& name);

// The name that file `name` receives when it is given number n.
std::string TargetName(const RenumberSettings& settings, const std::string& name, long long n);

// The three preview names, for the numbers 1, 2 and 3.
std::array<std::string, 3> ExampleNames(const RenumberSettings& settings);

// The mask that selects the files a batch with these settings renumbers.
std::string FileMask(const RenumberSettings& settings);

}  // namespace renumber
