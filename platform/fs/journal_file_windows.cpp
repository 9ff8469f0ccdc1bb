// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows form of the journal file, written against the Win32 API. Windows locks no directory:
// the batch's lock is a named object of the system's, and the journal's own file a second claim,
// which a batch holds open, sharing reading only, from the moment it writes or reads it to its
// removal, so that no other batch can open it meanwhile.
#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/fs/fs_error.h"
#include "platform/fs/journal_file.h"
#include "platform/fs/journal_file_system.h"
#include "platform/fs/windows_path.h"
#include "renumber_core/batch.h"
#include "renumber_core/journal.h"

namespace platform::fs {
namespace {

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

// ---- The batch's lock
//
// A named object of the system's lasts as long as a handle to it is open, so that a crash
// releases the lock with the process's handles. A batch puts up the batch's claim on the
// directory, and holds the directory when it is the one that made it; a dry run puts up the claim
// that dry runs share. Each then looks for the other kind's: as the system makes and finds names
// one at a time, of a batch and a dry run that start together at least one sees the other.

constexpr wchar_t kBatchClaim[] = L"filorda-batch-";
constexpr wchar_t kDryRunClaim[] = L"filorda-dry-run-";

// The global names are every session's, so that two users' batches in one directory see each
// other; a process that may not make a global name (in an app container) makes its session's.
constexpr const wchar_t* kNamespaces[] = {L"Global\\", L"Local\\"};

std::wstring Hex(const void* bytes, std::size_t size) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text;
  for (std::size_t i = size; i-- > 0;) {
    const auto byte = static_cast<const unsigned char*>(bytes)[i];
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// The directory as the system knows it, whatever path leads to it: its volume's serial number
// and its file number; nothing where the file system numbers no file. A file system that has no
// 128-bit numbers (FAT, on a memory card) still gives the 64-bit ones.
std::wstring DirectoryIdentity(HANDLE directory) {
  FILE_ID_INFO id{};
  if (!GetFileInformationByHandleEx(directory, FileIdInfo, &id, sizeof id)) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(directory, &info)) return {};
    id.VolumeSerialNumber = info.dwVolumeSerialNumber;
    const ULONGLONG index = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    std::memcpy(id.FileId.Identifier, &index, sizeof index);
  }
  const FILE_ID_128 none{};
  if (std::memcmp(&id.FileId, &none, sizeof none) == 0) return {};
  return Hex(&id.VolumeSerialNumber, sizeof id.VolumeSerialNumber) + L"-" +
         Hex(id.FileId.Identifier, sizeof id.FileId.Identifier);
}

struct Claim {
  HANDLE handle = nullptr;
  bool first = false;  // made by this call: no other held it
  const wchar_t* space = nullptr;
};

// Anyone may open a claim to see that it is there, and do nothing else with it.
Claim PutUp(const std::wstring& name) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1, &descriptor, nullptr)) {
    return {};
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  Claim claim;
  for (const wchar_t* space : kNamespaces) {
    SetLastError(ERROR_SUCCESS);
    const HANDLE handle = CreateEventExW(&attributes, (space + name).c_str(), 0, SYNCHRONIZE);
    if (handle != nullptr) {
      claim = {handle, GetLastError() != ERROR_ALREADY_EXISTS, space};
      break;
    }
    if (GetLastError() != ERROR_ACCESS_DENIED) break;
  }
  LocalFree(descriptor);
  return claim;
}

// Whatever is under the name is there, whether this user may open it or not.
bool IsPutUp(const wchar_t* space, const std::wstring& name) {
  const HANDLE handle = OpenEventW(SYNCHRONIZE, FALSE, (space + name).c_str());
  if (handle == nullptr) return GetLastError() != ERROR_FILE_NOT_FOUND;
  CloseHandle(handle);
  return true;
}

JournalFile::Lock ClaimDirectory(HANDLE directory, JournalFile::LockKind kind, HANDLE& held) {
  const std::wstring identity = DirectoryIdentity(directory);
  if (identity.empty()) return JournalFile::Lock::NotOffered;
  const bool batch = kind == JournalFile::LockKind::Batch;
  const Claim claim = PutUp((batch ? kBatchClaim : kDryRunClaim) + identity);
  if (claim.handle == nullptr) return JournalFile::Lock::NotOffered;
  if ((batch && !claim.first) ||
      IsPutUp(claim.space, (batch ? kDryRunClaim : kBatchClaim) + identity)) {
    CloseHandle(claim.handle);
    return JournalFile::Lock::Busy;
  }
  held = claim.handle;
  return JournalFile::Lock::Held;
}

}  // namespace

struct JournalFile::System::Native final : JournalFile::System {
  Native(HANDLE opened, std::string path) : System(std::move(path)), directory(opened) {}
  ~Native() override {
    Close();
    if (claim != nullptr) CloseHandle(claim);
  }

  Lock TakeLock(LockKind kind) override;
  std::optional<std::string> Read(const std::function<std::size_t()>& entries) override;
  std::optional<std::string> WritePlan(const renumber::PlanToWrite& plan) override;
  int Append(std::string_view record) override;
  std::optional<std::string> EndBatch() override;
  // A rename here never replaces by itself (MoveFileExW): no link step is taken, nor finished.
  bool LinksShowAsOneFile() override { return false; }

  int OpenForAdding();
  bool StillOurs() const;
  void Close() {
    if (journal != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(journal, INVALID_HANDLE_VALUE));
  }

  const HANDLE directory;
  HANDLE journal = INVALID_HANDLE_VALUE;  // the journal written or read, held for the batch
  bool locked = false;
  HANDLE claim = nullptr;  // the batch's lock: a named object of the system's, held open
};

std::unique_ptr<JournalFile::System> JournalFile::System::Open(std::intptr_t directory,
                                                               std::string journal_path) {
  return std::make_unique<Native>(reinterpret_cast<HANDLE>(directory), std::move(journal_path));
}

// `locked` says that the journal read is to be held for the batch, as its second claim: so it is
// where the file system offers no lock too.
JournalFile::Lock JournalFile::System::Native::TakeLock(LockKind kind) {
  Lock lock = Lock::Held;
  if (claim == nullptr) {
    lock = ClaimDirectory(directory, kind, claim);
  }
  if (lock != Lock::Busy && kind == LockKind::Batch) locked = true;
  return lock;
}

namespace {

[[noreturn]] void ThrowLastError(const std::string& journal) {
  throw DirectoryError(journal, ErrorFromSystemCode(static_cast<int>(GetLastError())));
}

// The rest of `file` from where it stands, up to `size` bytes in all.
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

std::optional<std::string> JournalFile::System::Native::Read(
    const std::function<std::size_t()>& entries) {
  BY_HANDLE_FILE_INFORMATION info{};
  // The journal this batch holds is read through its own handle: nothing else can open it.
  if (journal != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(journal, start, nullptr, FILE_BEGIN) ||
        !GetFileInformationByHandle(journal, &info)) {
      ThrowLastError(journal_path);
    }
    return ReadRest(journal, {}, SizeOf(info), journal_path);
  }
  const std::wstring path = SystemPath(journal_path);
  // Never followed if it is a link; shared for reading only, so a live batch's journal is busy.
  const DWORD access = GENERIC_READ | (locked ? FILE_APPEND_DATA | DELETE : 0);
  HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (error == ERROR_SHARING_VIOLATION) {
      throw BatchRefused(journal_path, BatchRefused::Cause::BatchRunning,
                         ErrorText({ErrorKind::BatchRunning, 0}));
    }
    throw DirectoryError(journal_path, ErrorFromSystemCode(static_cast<int>(error)));
  }
  std::unique_ptr<void, decltype(&CloseHandle)> closer(file, CloseHandle);
  const bool regular =
      GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  if (!regular) {
    throw BatchRefused(journal_path, BatchRefused::Cause::JournalNotRegular,
                       "pas un fichier ordinaire");
  }
  const std::vector<BYTE> user = ProcessUser();
  const std::vector<BYTE> owner = OwnerOf(file);
  if (!user.empty() && !owner.empty() && user != owner) {
    throw BatchRefused(journal_path, BatchRefused::Cause::JournalNotOurs,
                       "n'appartient pas à " + AccountName(user) + " mais à " + AccountName(owner));
  }
  const std::string_view header = renumber::journal::Header();
  std::string text = ReadRest(file, {}, header.size(), journal_path);
  if (!header.starts_with(text)) {
    throw BatchRefused(journal_path, BatchRefused::Cause::JournalDamaged,
                       "endommagé : ce n'est pas un journal de Filorda");
  }
  const std::size_t size = SizeOf(info);
  if (size > renumber::journal::LargestText(0) &&
      size > renumber::journal::LargestText(entries())) {
    throw BatchRefused(journal_path, BatchRefused::Cause::JournalDamaged,
                       "endommagé : plus grand que ne peut l'être un plan de ce répertoire");
  }
  text = ReadRest(file, std::move(text), size, journal_path);
  if (locked) journal = closer.release();
  active = true;
  return text;
}

// Hidden by its attribute, as a leading dot hides nothing on Windows; shared for reading only
// until it goes.
std::optional<std::string> JournalFile::System::Native::WritePlan(
    const renumber::PlanToWrite& plan) {
  if (TakeLock(LockKind::Batch) == Lock::Busy) {
    return ErrorText({ErrorKind::BatchRunning, 0});
  }
  const std::wstring path = SystemPath(journal_path);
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
  journal = file;
  active = true;
  return std::nullopt;
}

// No other batch can open, move or remove the file while this one holds it.
bool JournalFile::System::Native::StillOurs() const {
  return active && journal != INVALID_HANDLE_VALUE;
}

int JournalFile::System::Native::OpenForAdding() {
  if (journal != INVALID_HANDLE_VALUE) return 0;
  return active ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
}

int JournalFile::System::Native::Append(std::string_view record) {
  if (const int error = OpenForAdding()) return error;
  // Records go at the end, whatever was read or written last.
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(journal, end, nullptr, FILE_END) || !WriteAll(journal, record) ||
      !FlushFileBuffers(journal)) {
    return static_cast<int>(GetLastError());
  }
  return 0;
}

// The file this batch holds is the one removed, through its own handle: never another put in its
// place.
std::optional<std::string> JournalFile::System::Native::EndBatch() {
  if (!StillOurs()) {
    Close();
    active = false;
    return std::nullopt;
  }
  const std::wstring path = SystemPath(journal_path);
  SyncDirectoryEntries(path);
  FILE_DISPOSITION_INFO gone{TRUE};
  if (!SetFileInformationByHandle(journal, FileDispositionInfo, &gone, sizeof gone)) {
    const std::string reason = ReasonOf(GetLastError());
    // Where even the mark cannot go, the next run still finds every step taken.
    static_cast<void>(Append(renumber::journal::FinishedRecord()));
    return reason;
  }
  Close();
  active = false;
  SyncDirectoryEntries(path);
  return std::nullopt;
}

}  // namespace platform::fs
