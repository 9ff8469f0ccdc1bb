// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The system's rules for letters behind listing_rules.h, one source per system: ICU's on Linux
// and macOS, Windows' own on Windows, where the file system and the Explorer decide.
namespace platform::fs {

// A character as NextCodePoint reads it, its letter case folded; a stray byte stays itself.
char32_t FoldedLetterCase(char32_t cp);

}  // namespace platform::fs
