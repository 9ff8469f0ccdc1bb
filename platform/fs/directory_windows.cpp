// Windows form of the directory, written against the Win32 API. Names travel as UTF-8 bytes; the
// system speaks UTF-16, so they are converted at this boundary and nowhere else.
#include <windows.h>

#include <utility>

#include "platform/fs/directory.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"

namespace platform::fs {
namespace {

std::wstring Wide(const std::string& utf8) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

constexpr DWORD kNotListed =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::optional<SystemError> LastError() {
  return ErrorFromSystemCode(static_cast<int>(GetLastError()));
}

}  // namespace

SystemError ErrorFromSystemCode(int code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {ErrorKind::NotFound, code};
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
      return {ErrorKind::InvalidName, code};
    case ERROR_TOO_MANY_OPEN_FILES:
      return {ErrorKind::TooManyOpenFiles, code};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
      return {ErrorKind::AccessDenied, code};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return {ErrorKind::AlreadyExists, code};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {ErrorKind::DiskFull, code};
    default:
      return {ErrorKind::Other, code};
  }
}

Directory::Directory(const std::string& path) : path_(path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw DirectoryError(path, *LastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw DirectoryError(path, ErrorFromSystemCode(ERROR_PATH_NOT_FOUND));
  }
}

Directory::~Directory() = default;
Directory::Directory(Directory&& other) noexcept = default;
Directory& Directory::operator=(Directory&& other) noexcept = default;

std::vector<std::string> Directory::List(std::string_view mask) const {
  std::vector<std::string> names;
  // Each pattern is its own search, as the system's file list does it.
  for (std::string_view pattern : SplitMask(mask)) {
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(Wide(JoinPath(path_, pattern)).c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;
      throw DirectoryError(path_, *LastError());
    }
    do {
      if (!(found.dwFileAttributes & kNotListed)) names.push_back(Utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  SortForListing(names);
  return names;
}

bool Directory::Contains(const std::string& name) const {
  return IsPlainEntryName(name) &&
         GetFileAttributesW(Wide(JoinPath(path_, name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::size_t Directory::MaxNameLength() const { return MAX_PATH - 1; }

std::optional<SystemError> Directory::Rename(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to)) {
    return ErrorFromSystemCode(ERROR_INVALID_NAME);
  }
  // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target; a change of letter
  // case only is the same file, which NTFS renames in place.
  if (MoveFileExW(Wide(JoinPath(path_, from)).c_str(), Wide(JoinPath(path_, to)).c_str(), 0)) {
    return std::nullopt;
  }
  return LastError();
}

}  // namespace platform::fs
