// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows form of the directory, written against the Win32 API. Names travel as their WTF-8
// bytes (wide_names.h); the system speaks UTF-16, so they are converted at this boundary and
// nowhere else. Paths are given to the system whole and with the \\?\ prefix: no length limit,
// and no name is taken for something else than the entry it spells.
#include <windows.h>

#include <memory>
#include <utility>

#include "platform/fs/directory.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/wide_names.h"
#include "platform/fs/windows_path.h"

namespace platform::fs {
namespace {

std::string NameBytes(const wchar_t* wide) {
  return NameBytesFromWide(std::u16string_view(reinterpret_cast<const char16_t*>(wide)));
}

SystemError LastError() { return ErrorFromSystemCode(static_cast<int>(GetLastError())); }
SystemError ErrorOf(DWORD code) { return ErrorFromSystemCode(static_cast<int>(code)); }

constexpr DWORD kHiddenAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsSelfOrParent(const wchar_t* name) {
  return std::wstring_view(name) == L"." || std::wstring_view(name) == L"..";
}

// Hidden by its attribute, or by a leading dot as elsewhere.
bool IsHidden(const WIN32_FIND_DATAW& found, std::string_view name) {
  return (found.dwFileAttributes & kHiddenAttributes) || IsHiddenName(name);
}

// Visits every entry; 0, or the system's error when the directory could not be read.
template <class Visit>
DWORD ForEachEntry(const std::wstring& root, Visit visit) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW((root + L"*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return GetLastError();
  do {
    if (!IsSelfOrParent(found.cFileName)) visit(found, NameBytes(found.cFileName));
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

// The entry's own spelling, as the directory holds it.
std::optional<std::wstring> StoredSpelling(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return found.cFileName;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// mingw-w64's headers give the class another number when _WIN32_WINNT is Windows 10's; the flag
// is not in them.
constexpr auto kFileCaseSensitiveInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(23);
constexpr ULONG kCaseSensitiveDirectory = 0x1;  // FILE_CS_FLAG_CASE_SENSITIVE_DIR

// A directory of NTFS can be made to tell letter case apart (for Linux programs under WSL), where
// the system can say so (Windows 10 1803 on). Elsewhere, wine included, which says nothing, the
// file systems Windows mounts take names without regard to letter case, as its own upper case
// gives it (reading_order_windows.cpp).
bool TakesNamesWithoutLetterCase(HANDLE directory) {
  FILE_CASE_SENSITIVE_INFO info{};
  if (!GetFileInformationByHandleEx(directory, kFileCaseSensitiveInfo, &info, sizeof info)) {
    return true;
  }
  return !(info.Flags & kCaseSensitiveDirectory);
}

}  // namespace

struct Directory::System {
  System(std::wstring directory_root, HANDLE opened)
      : root(std::move(directory_root)),
        directory(opened),
        ignores_letter_case(TakesNamesWithoutLetterCase(opened)) {}
  ~System() { CloseHandle(directory); }
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  static std::unique_ptr<System> Open(const std::string& path) {
    const std::optional<std::wstring> full = FullPathOf(path);
    if (!full) throw DirectoryError(path, ErrorOf(ERROR_INVALID_NAME));
    const HANDLE directory = CreateFileW(full->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (directory == INVALID_HANDLE_VALUE) throw DirectoryError(path, LastError());
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(directory, &information) ||
        !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      CloseHandle(directory);
      throw DirectoryError(path, ErrorOf(ERROR_DIRECTORY));
    }
    return std::make_unique<System>(full->ends_with(L'\\') ? *full : *full + L'\\', directory);
  }

  // The path of an entry; nothing for a name no Windows entry can have.
  std::optional<std::wstring> EntryPath(std::string_view name) const {
    if (!IsPlainEntryName(name)) return std::nullopt;
    const std::optional<std::u16string> wide = WideFromNameBytes(name);
    if (!wide) return std::nullopt;
    return root + AsWide(*wide);
  }

  const std::wstring root;
  // Held open without sharing deletion, so that the directory cannot be moved or removed under
  // the batch and its path always names the directory opened.
  const HANDLE directory;
  const bool ignores_letter_case;
};

Directory::Directory(const std::string& path)
    : path_(path),
      system_(System::Open(path)),
      journal_(reinterpret_cast<std::intptr_t>(system_->directory), path_) {}

Directory::~Directory() = default;
Directory::Directory(Directory&& other) noexcept = default;
Directory& Directory::operator=(Directory&& other) noexcept = default;

// One reading of the directory, the mask applied here: the system's own search would take the
// mask's ending for a pattern, and match the short 8.3 names too.
Listing Directory::List(const renumber::Mask& mask) const {
  Listing listing;
  const DWORD error =
      ForEachEntry(system_->root, [&](const WIN32_FIND_DATAW& found, std::string&& name) {
        const bool listed = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                            !IsHidden(found, name) && MatchesMask(name, mask);
        (listed ? listing.files : listing.other_entries).push_back(std::move(name));
      });
  if (error != 0) throw DirectoryError(path_, ErrorOf(error));
  SortForListing(listing.files);
  return listing;
}

std::vector<std::string> Directory::Subdirectories() const {
  std::vector<std::string> names;
  const DWORD error =
      ForEachEntry(system_->root, [&](const WIN32_FIND_DATAW& found, std::string&& name) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsHidden(found, name)) {
          names.push_back(std::move(name));
        }
      });
  if (error != 0) throw DirectoryError(path_, ErrorOf(error));
  SortForListing(names);
  return names;
}

std::string WorkingDirectory() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring directory(length, L'\0');
  directory.resize(GetCurrentDirectoryW(length, directory.data()));
  return NameBytes(directory.c_str());
}

bool Directory::HasEntry(const std::string& name) {
  const std::optional<std::wstring> path = system_->EntryPath(name);
  return path && Exists(*path);
}

bool Directory::IgnoresLetterCase() { return system_->ignores_letter_case; }

std::string Directory::CaseFolded(std::string_view name) const {
  return platform::fs::CaseFolded(name);
}

std::size_t Directory::MaxNameLength() const {
  DWORD longest = 0;
  if (!GetVolumeInformationByHandleW(system_->directory, nullptr, 0, nullptr, &longest, nullptr,
                                     nullptr, 0) ||
      longest == 0) {
    return 255;
  }
  return longest;
}

std::optional<SystemError> Directory::WriteProblem() const {
  DWORD flags = 0;
  if (GetVolumeInformationByHandleW(system_->directory, nullptr, 0, nullptr, nullptr, &flags,
                                    nullptr, 0) &&
      (flags & FILE_READ_ONLY_VOLUME)) {
    return ErrorOf(ERROR_WRITE_PROTECT);
  }
  // Otherwise Windows tells a directory that cannot be written only when something is written.
  return std::nullopt;
}

// A move without MOVEFILE_REPLACE_EXISTING fails on an existing target, also one spelt in another
// letter case. A change of letter case alone would answer success and change nothing on some
// systems, so it goes through a free temporary name, and the name the directory then holds is
// checked.
int Directory::RenameWithoutReplacing(const std::string& from, const std::string& to) {
  const std::optional<std::wstring> source = system_->EntryPath(from);
  const std::optional<std::wstring> target = system_->EntryPath(to);
  if (!source || !target) return ERROR_INVALID_NAME;
  if (CaseFolded(from) != CaseFolded(to)) {
    return MoveFileExW(source->c_str(), target->c_str(), 0) ? 0 : static_cast<int>(GetLastError());
  }
  std::wstring aside;
  for (int n = 1;; ++n) {
    aside = system_->root + L"~" + std::to_wstring(n) + L"~" + target->substr(system_->root.size());
    if (!Exists(aside)) break;
  }
  if (!MoveFileExW(source->c_str(), aside.c_str(), 0)) return static_cast<int>(GetLastError());
  if (!MoveFileExW(aside.c_str(), target->c_str(), 0)) {
    const DWORD error = GetLastError();
    MoveFileExW(aside.c_str(), source->c_str(), 0);
    return static_cast<int>(error);
  }
  const std::optional<std::wstring> stored = StoredSpelling(*target);
  if (stored && system_->root + *stored != *target) return ERROR_INVALID_NAME;
  return 0;
}

std::optional<SystemError> Directory::Rename(const std::string& from, const std::string& to) {
  const int error = RenameWithoutReplacing(from, to);
  if (error == 0) return std::nullopt;
  return ErrorFromSystemCode(error);
}

std::size_t Directory::EntryCount() const {
  std::size_t count = 0;
  ForEachEntry(system_->root, [&](const WIN32_FIND_DATAW&, std::string&&) { ++count; });
  return count;
}

// Renames on Windows are whole: nothing of a rename cut short is left under its new name.
std::optional<std::string> Directory::LeftoverOf(const renumber::journal::Plan&) const {
  return std::nullopt;
}

void Directory::DropLeftover(const renumber::journal::Plan&) {}

}  // namespace platform::fs
