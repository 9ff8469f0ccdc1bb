// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/path_rules.h"

#include <algorithm>
#include <filesystem>

namespace platform::fs {
namespace {

bool EndsWithSeparator(std::string_view path, PathStyle style) {
  if (path.empty()) return false;
  const char last = path.back();
  return last == '/' || (style == PathStyle::Windows && last == '\\');
}

bool IsWindowsForbidden(unsigned char c) {
  return c < 32 ||
         std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsWindowsDeviceName(std::string_view name) {
  // The part before the first dot names the device, spaces at its end left out.
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), AsciiUpper);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$") {
    return true;
  }
  if (!base.starts_with("COM") && !base.starts_with("LPT")) return false;
  // A port's number: 1 to 9, or the superscripts ¹ ² ³, which Windows takes for ports too.
  const std::string_view number = std::string_view(base).substr(3);
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\u00B9" ||
         number == "\u00B2" || number == "\u00B3";
}

char Separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

std::string JoinPath(std::string_view directory, std::string_view name, PathStyle style) {
  std::string path(directory);
  if (!path.empty() && !EndsWithSeparator(path, style)) path += Separator(style);
  path += name;
  return path;
}

std::string NormalDirectory(std::string_view directory, std::string_view base) {
  std::filesystem::path path(directory);
  if (path.is_relative()) path = std::filesystem::path(base) / path;
  std::string normal = path.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string ParentDirectory(std::string_view directory) {
  return std::filesystem::path(directory).parent_path().string();
}

std::vector<std::string> DirectoryAndAncestors(std::string_view directory) {
  std::vector<std::string> directories;
  std::filesystem::path ancestor;
  for (const std::filesystem::path& part : std::filesystem::path(directory)) {
    ancestor /= part;
    directories.push_back(ancestor.string());
  }
  return directories;
}

bool IsAtOrBelow(std::string_view directory, std::string_view place) {
  const std::filesystem::path inner(directory);
  const std::filesystem::path outer(place);
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

bool IsPlainEntryName(std::string_view name, PathStyle style) {
  if (name.empty() || name == "." || name == "..") return false;
  // One pass over the bytes, as a batch asks this of both names of every rename.
  if (style == PathStyle::Posix) {
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '\0' || c == '/'; });
  }
  if (name.find('\0') != std::string_view::npos) return false;
  // Windows would silently drop a trailing dot or space and so give the file another name.
  if (name.back() == '.' || name.back() == ' ' || IsWindowsDeviceName(name)) return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return IsWindowsForbidden(static_cast<unsigned char>(c)); });
}

}  // namespace platform::fs
