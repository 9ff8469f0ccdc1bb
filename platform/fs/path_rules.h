// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Naming rules of the operating systems, as pure functions so that every system's rules can be
// tested on any one of them.
namespace platform::fs {

enum class PathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

char Separator(PathStyle style);

// `name` inside `directory`, with one separator between them also when the directory is a root
// that already ends with one (C:\ or /).
std::string JoinPath(std::string_view directory, std::string_view name,
                     PathStyle style = kNativePathStyle);

// `directory` made absolute (a relative one starts from `base`), without "." or ".." and without a
// trailing separator below the root: "/a/b/../c/" from "/x" gives "/a/c", "d" gives "/x/d".
std::string NormalDirectory(std::string_view directory, std::string_view base);

// The directory above `directory`; the root is its own parent.
std::string ParentDirectory(std::string_view directory);

// The root, then every directory down to `directory` itself: "/a/b" gives "/", "/a", "/a/b".
std::vector<std::string> DirectoryAndAncestors(std::string_view directory);

// True when `directory` is `place` or lies below it.
bool IsAtOrBelow(std::string_view directory, std::string_view place);

// True when Windows takes `name` for a device whatever its extension and letter case (CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9, the ports numbered ¹ ² ³, and the console's CONIN$ and
// CONOUT$): opening "COM1.txt" there opens a serial port.
bool IsWindowsDeviceName(std::string_view name);

// True when `name` names an entry of one directory and nothing else: not empty, not "." or "..",
// no separator, no NUL, and on Windows none of the characters Windows refuses in a name and no
// device.
bool IsPlainEntryName(std::string_view name, PathStyle style = kNativePathStyle);

}  // namespace platform::fs
