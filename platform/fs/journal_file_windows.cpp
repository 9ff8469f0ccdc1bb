// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows form of the journal file, written against the Win32 API. Windows locks no directory;
// the journal's own file is the batch's claim: a batch holds it open, sharing reading only, from
// the moment it writes or reads it to its removal, so that no other batch can open it meanwhile.
#include <aclapi.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/fs/fs_error.h"
#include "platform/fs/journal_file.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/windows_path.h"
#include "renumber_core/batch.h"
#include "renumber_core/journal.h"

namespace platform::fs {
namespace {

HANDLE Handle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }
std::intptr_t Held(HANDLE file) { return reinterpret_cast<std::intptr_t>(file); }

std::string ReasonOf(DWORD code) { return ErrorText(ErrorFromSystemCode(static_cast<int>(code))); }

// The journal as the system names it whole.
std::wstring SystemPath(const std::string& journal) { return FullPathOf(journal).value_or(L""); }

bool WriteAll(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
    if (!WriteFile(file, text.data(), chunk, &written, nullptr)) return false;
    text.remove_prefix(written);
  }
  return true;
}

// Makes the directory's entries durable, where the system lets a directory be flushed: it needs
// a handle that may write, which a read-only share or a user without that right does not give.
// NTFS logs its entries anyway; the journal's own file is always flushed.
void SyncDirectoryEntries(const std::wstring& journal_path) {
  const std::wstring root = journal_path.substr(0, journal_path.rfind(L'\\') + 1);
  const HANDLE directory = CreateFileW(root.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory == INVALID_HANDLE_VALUE) return;
  FlushFileBuffers(directory);
  CloseHandle(directory);
}

// The user this process runs as, and the owner of `file`; empty where the system cannot tell.
std::vector<BYTE> ProcessUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  const bool got = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  CloseHandle(token);
  if (!got) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  return {static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid)};
}

std::vector<BYTE> OwnerOf(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  std::vector<BYTE> sid;
  if (owner != nullptr && IsValidSid(owner)) {
    sid.assign(static_cast<BYTE*>(owner), static_cast<BYTE*>(owner) + GetLengthSid(owner));
  }
  LocalFree(descriptor);
  return sid;
}

std::string AccountName(const std::vector<BYTE>& sid) {
  if (sid.empty()) return "un utilisateur inconnu";
  wchar_t name[256];
  wchar_t domain[256];
  DWORD name_size = 256;
  DWORD domain_size = 256;
  SID_NAME_USE use;
  if (!LookupAccountSidW(nullptr, const_cast<BYTE*>(sid.data()), name, &name_size, domain,
                         &domain_size, &use)) {
    return "un utilisateur inconnu";
  }
  const int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(std::max(length, 1)) - 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace

JournalFile::JournalFile(std::intptr_t directory, const std::string& path)
    : directory_(directory), path_(JoinPath(path, kJournalName)) {}

JournalFile::~JournalFile() { Close(); }

JournalFile::JournalFile(JournalFile&& other) noexcept
    : directory_(other.directory_),
      path_(std::move(other.path_)),
      file_(std::exchange(other.file_, -1)),
      active_(std::exchange(other.active_, false)),
      locked_(std::exchange(other.locked_, false)) {}

JournalFile& JournalFile::operator=(JournalFile&& other) noexcept {
  if (this != &other) {
    Close();
    directory_ = other.directory_;
    path_ = std::move(other.path_);
    file_ = std::exchange(other.file_, -1);
    active_ = std::exchange(other.active_, false);
    locked_ = std::exchange(other.locked_, false);
  }
  return *this;
}

void JournalFile::Close() {
  if (file_ != -1) CloseHandle(Handle(std::exchange(file_, -1)));
}

// A batch's claim is its journal's file, held from the moment it is written or read: `locked_`
// says that the journal read is to be held for the batch. Previews claim nothing.
JournalFile::Lock JournalFile::TakeLock(LockKind kind) {
  if (kind == LockKind::Preview) return Lock::NotOffered;
  locked_ = true;
  return Lock::Held;
}

namespace {

// The rest of `file` from where it stands, up to `size` bytes in all.
[[noreturn]] void ThrowLastError(const std::string& journal) {
  throw DirectoryError(journal, ErrorFromSystemCode(static_cast<int>(GetLastError())));
}

std::string ReadRest(HANDLE file, std::string text, std::size_t size, const std::string& journal) {
  char buffer[65536];
  while (text.size() < size) {
    DWORD got = 0;
    const auto want = static_cast<DWORD>(std::min(sizeof buffer, size - text.size()));
    if (!ReadFile(file, buffer, want, &got, nullptr)) ThrowLastError(journal);
    if (got == 0) break;
    text.append(buffer, got);
  }
  return text;
}

std::size_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (static_cast<std::size_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

}  // namespace

std::optional<std::string> JournalFile::Read(const std::function<std::size_t()>& entries) {
  BY_HANDLE_FILE_INFORMATION info{};
  // The journal this batch holds is read through its own handle: nothing else can open it.
  if (file_ != -1) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(Handle(file_), start, nullptr, FILE_BEGIN) ||
        !GetFileInformationByHandle(Handle(file_), &info)) {
      ThrowLastError(path_);
    }
    return ReadRest(Handle(file_), {}, SizeOf(info), path_);
  }
  const std::wstring path = SystemPath(path_);
  // Never followed if it is a link; shared for reading only, so a live batch's journal is busy.
  const DWORD access = GENERIC_READ | (locked_ ? FILE_APPEND_DATA | DELETE : 0);
  HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (error == ERROR_SHARING_VIOLATION) {
      throw BatchRefused(path_, BatchRefused::Cause::BatchRunning,
                         ErrorText({ErrorKind::BatchRunning, 0}));
    }
    throw DirectoryError(path_, ErrorFromSystemCode(static_cast<int>(error)));
  }
  std::unique_ptr<void, decltype(&CloseHandle)> closer(file, CloseHandle);
  const bool regular =
      GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  if (!regular) {
    throw BatchRefused(path_, BatchRefused::Cause::JournalNotRegular, "pas un fichier ordinaire");
  }
  const std::vector<BYTE> user = ProcessUser();
  const std::vector<BYTE> owner = OwnerOf(file);
  if (!user.empty() && !owner.empty() && user != owner) {
    throw BatchRefused(path_, BatchRefused::Cause::JournalNotOurs,
                       "n'appartient pas à " + AccountName(user) + " mais à " + AccountName(owner));
  }
  const std::string_view header = renumber::journal::Header();
  std::string text = ReadRest(file, {}, header.size(), path_);
  if (!header.starts_with(text)) {
    throw BatchRefused(path_, BatchRefused::Cause::JournalDamaged,
                       "endommagé : ce n'est pas un journal de Filorda");
  }
  const std::size_t size = SizeOf(info);
  if (size > renumber::journal::LargestText(0) &&
      size > renumber::journal::LargestText(entries())) {
    throw BatchRefused(path_, BatchRefused::Cause::JournalDamaged,
                       "endommagé : plus grand que ne peut l'être un plan de ce répertoire");
  }
  text = ReadRest(file, std::move(text), size, path_);
  if (locked_) file_ = Held(closer.release());
  active_ = true;
  return text;
}

// Hidden by its attribute, as a leading dot hides nothing on Windows; shared for reading only
// until it goes.
std::optional<std::string> JournalFile::Keep(const renumber::PlanToKeep& plan) {
  const std::wstring path = SystemPath(path_);
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Another batch wrote its journal since this one looked.
    if (error == ERROR_FILE_EXISTS || error == ERROR_SHARING_VIOLATION) {
      return ErrorText({ErrorKind::BatchRunning, 0});
    }
    return ReasonOf(error);
  }
  const bool written =
      plan.WriteTo([file](std::string_view piece) { return WriteAll(file, piece); });
  if (!written || !FlushFileBuffers(file)) {
    const DWORD error = GetLastError();
    FILE_DISPOSITION_INFO gone{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone);
    CloseHandle(file);
    return ReasonOf(error);
  }
  SyncDirectoryEntries(path);
  Close();
  file_ = Held(file);
  active_ = true;
  return std::nullopt;
}

// No other batch can open, move or remove the file while this one holds it.
bool JournalFile::StillOurs() const { return active_ && file_ != -1; }

int JournalFile::OpenForAdding() {
  if (file_ != -1) return 0;
  return active_ ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
}

int JournalFile::Append(std::string_view record) {
  if (const int error = OpenForAdding()) return error;
  // Records go at the end, whatever was read or written last.
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(Handle(file_), end, nullptr, FILE_END) ||
      !WriteAll(Handle(file_), record) || !FlushFileBuffers(Handle(file_))) {
    return static_cast<int>(GetLastError());
  }
  return 0;
}

int JournalFile::AddRecord(std::string_view record) { return Append(record); }

std::optional<std::string> JournalFile::Add(std::string_view record) {
  if (const int error = Append(record)) return ReasonOf(static_cast<DWORD>(error));
  return std::nullopt;
}

// The file this batch holds is the one removed, through its own handle: never another put in its
// place.
std::optional<std::string> JournalFile::Discard() {
  if (!StillOurs()) {
    Close();
    active_ = false;
    return std::nullopt;
  }
  const std::wstring path = SystemPath(path_);
  SyncDirectoryEntries(path);
  FILE_DISPOSITION_INFO gone{TRUE};
  if (!SetFileInformationByHandle(Handle(file_), FileDispositionInfo, &gone, sizeof gone)) {
    const std::string reason = ReasonOf(GetLastError());
    // Where even the mark cannot go, the next run still finds every step taken.
    static_cast<void>(Append(renumber::journal::FinishedRecord()));
    return reason;
  }
  Close();
  active_ = false;
  SyncDirectoryEntries(path);
  return std::nullopt;
}

}  // namespace platform::fs
