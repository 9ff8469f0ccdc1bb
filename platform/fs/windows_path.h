// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Windows only: paths as the system is given them.
#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

std::wstring AsWide(std::u16string_view text);

// The directory as the system names it whole, with the prefix that turns the system's own
// rewriting of paths off; nothing when the path cannot be a Windows path.
std::optional<std::wstring> FullPathOf(const std::string& path);

}  // namespace platform::fs
