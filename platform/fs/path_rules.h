#pragma once

#include <string>
#include <string_view>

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

// True when `name` names an entry of one directory and nothing else: not empty, not "." or "..",
// no separator, no NUL, and on Windows none of the characters Windows refuses in a name.
bool IsPlainEntryName(std::string_view name, PathStyle style = kNativePathStyle);

}  // namespace platform::fs
