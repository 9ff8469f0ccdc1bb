#include "platform/fs/path_rules.h"

#include <algorithm>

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

}  // namespace

char Separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

std::string JoinPath(std::string_view directory, std::string_view name, PathStyle style) {
  std::string path(directory);
  if (!path.empty() && !EndsWithSeparator(path, style)) path += Separator(style);
  path += name;
  return path;
}

bool IsPlainEntryName(std::string_view name, PathStyle style) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (style == PathStyle::Posix) return name.find('/') == std::string_view::npos;
  // Windows would silently drop a trailing dot or space and so give the file another name.
  if (name.back() == '.' || name.back() == ' ') return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return IsWindowsForbidden(static_cast<unsigned char>(c)); });
}

}  // namespace platform::fs
