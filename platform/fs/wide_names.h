// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows names are UTF-16, and a name may hold a surrogate without its partner, which UTF-8
// cannot carry. Such names travel through the program as WTF-8: UTF-8 in which a lone surrogate
// is written as the three bytes its code point would take. Every UTF-16 name has exactly one
// such spelling and comes back from it unchanged, so a name is kept exact from the listing to the
// rename; the conversion happens only where the system is called.
namespace platform::fs {

std::string NameBytesFromWide(std::u16string_view wide);

// The UTF-16 name that `bytes` spell; nothing when they are not WTF-8 (invalid UTF-8, or a
// surrogate pair written as two halves), which no Windows name can be.
std::optional<std::u16string> WideFromNameBytes(std::string_view bytes);

}  // namespace platform::fs
