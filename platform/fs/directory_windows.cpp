// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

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

SystemError LastError() { return ErrorFromSystemCode(static_cast<int>(GetLastError())); }

std::string ReasonOfLastError() { return ErrorText(LastError()); }

// Visits the entries that `pattern` finds; false when the search failed for another reason than
// finding nothing.
template <class Visit>
bool ForEachFound(const std::string& directory, std::string_view pattern, Visit visit) {
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(Wide(JoinPath(directory, pattern)).c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    visit(found);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

bool WriteAll(HANDLE file, std::string_view text) {
  DWORD written = 0;
  return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

Directory::Directory(const std::string& path) : path_(path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw DirectoryError(path, LastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw DirectoryError(path, ErrorFromSystemCode(ERROR_DIRECTORY));
  }
}

Directory::~Directory() {
  if (journal_fd_ >= 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(journal_fd_)));
}
Directory::Directory(Directory&& other) noexcept = default;
Directory& Directory::operator=(Directory&& other) noexcept = default;

// One search of every entry, the mask applied here: the system's own search would take the
// mask's ending for a pattern, and match the short 8.3 names too.
Listing Directory::List(const renumber::Mask& mask) const {
  Listing listing;
  const bool searched = ForEachFound(path_, "*", [&](const WIN32_FIND_DATAW& found) {
    std::string name = Utf8(found.cFileName);
    const bool listed = !(found.dwFileAttributes & kNotListed) && MatchesMask(name, mask);
    (listed ? listing.files : listing.other_entries).push_back(std::move(name));
  });
  if (!searched) throw DirectoryError(path_, LastError());
  SortForListing(listing.files);
  return listing;
}

std::vector<std::string> Directory::Subdirectories() const {
  std::vector<std::string> names;
  const bool searched = ForEachFound(path_, "*", [&](const WIN32_FIND_DATAW& found) {
    const std::string name = Utf8(found.cFileName);
    const bool hidden = found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !hidden && name != "." &&
        name != "..") {
      names.push_back(name);
    }
  });
  if (!searched) throw DirectoryError(path_, LastError());
  SortForListing(names);
  return names;
}

std::string WorkingDirectory() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring directory(length, L'\0');
  GetCurrentDirectoryW(length, directory.data());
  return Utf8(directory.c_str());
}

bool Directory::HasEntry(const std::string& name) {
  return IsPlainEntryName(name) &&
         GetFileAttributesW(Wide(JoinPath(path_, name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// NTFS and FAT as Windows mounts them take names without regard to letter case.
bool Directory::IgnoresLetterCase() { return true; }

std::size_t Directory::MaxNameLength() const { return MAX_PATH - 1; }

// Windows tells a directory that cannot be written only when something is written to it.
std::optional<SystemError> Directory::WriteProblem() const { return std::nullopt; }

std::optional<SystemError> Directory::Rename(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to)) {
    return ErrorFromSystemCode(ERROR_INVALID_NAME);
  }
  // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target.
  if (MoveFileExW(Wide(JoinPath(path_, from)).c_str(), Wide(JoinPath(path_, to)).c_str(), 0)) {
    return std::nullopt;
  }
  return LastError();
}

std::optional<std::string> Directory::ReadJournal() const {
  const std::string path = JoinPath(path_, kJournalName);
  const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::nullopt;
    throw DirectoryError(path, LastError());
  }
  std::string text;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

// Renames on Windows are whole: nothing of a rename cut short is left under its new name.
std::optional<std::string> Directory::LeftoverOf(std::string_view) const { return std::nullopt; }

void Directory::DropLeftover(std::string_view) {}

// Hidden by its attribute, as a leading dot hides nothing on Windows.
std::optional<std::string> Directory::Keep(const std::function<std::string()>& plan) {
  const HANDLE file = CreateFileW(Wide(JoinPath(path_, kJournalName)).c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ReasonOfLastError();
  if (!WriteAll(file, plan()) || !FlushFileBuffers(file)) {
    const std::string reason = ReasonOfLastError();
    CloseHandle(file);
    DeleteFileW(Wide(JoinPath(path_, kJournalName)).c_str());
    return reason;
  }
  journal_fd_ = static_cast<int>(reinterpret_cast<intptr_t>(file));
  return std::nullopt;
}

bool Directory::OpenJournal() {
  if (journal_fd_ < 0) {
    const HANDLE file = CreateFileW(Wide(JoinPath(path_, kJournalName)).c_str(), FILE_APPEND_DATA,
                                    0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    journal_fd_ = static_cast<int>(reinterpret_cast<intptr_t>(file));
  }
  return true;
}

std::optional<std::string> Directory::Add(std::string_view record) {
  if (!OpenJournal()) return ReasonOfLastError();
  const HANDLE file = reinterpret_cast<HANDLE>(static_cast<intptr_t>(journal_fd_));
  if (!WriteAll(file, record) || !FlushFileBuffers(file)) return ReasonOfLastError();
  return std::nullopt;
}

void Directory::Discard() {
  if (journal_fd_ >= 0) {
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(std::exchange(journal_fd_, -1))));
  }
  DeleteFileW(Wide(JoinPath(path_, kJournalName)).c_str());
}

}  // namespace platform::fs
