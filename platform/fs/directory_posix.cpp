// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/fs/directory.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/rename_noreplace.h"
#include "renumber_core/journal.h"

namespace platform::fs {
namespace {

bool IsSelfOrParent(std::string_view name) { return name == "." || name == ".."; }

// A link counts as what it leads to; a link that leads nowhere is still an entry the user can
// rename.
bool LeadsToNonDirectory(int directory_fd, const char* name) {
  struct stat st {};
  return fstatat(directory_fd, name, &st, 0) != 0 || !S_ISDIR(st.st_mode);
}

bool IsDirectoryEntry(int directory_fd, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return fstatat(directory_fd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Regular files and links to anything but a directory: no directories, pipes, sockets or devices.
bool IsListedType(int directory_fd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return true;
    case DT_LNK:
      return LeadsToNonDirectory(directory_fd, entry.d_name);
    case DT_UNKNOWN:
      break;
    default:
      return false;
  }
  struct stat st {};
  if (fstatat(directory_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(st.st_mode)) return LeadsToNonDirectory(directory_fd, entry.d_name);
  return S_ISREG(st.st_mode);
}

// Visits the entries until `visit` returns false; returns 0 or the errno value of a failed read.
template <class Visit>
int ForEachEntry(int directory_fd, Visit visit) {
  const int fd = openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    if (!visit(*entry)) break;
  }
  closedir(dir);
  return error;
}

// As many entries as the directory can hold by its size in bytes, where its file system gives one
// that grows with its entries (tmpfs, ext4, XFS, btrfs give a dozen bytes or more to each), within
// a bound. A listing reserved so is not moved at every doubling of a large directory, and what it
// does not use costs nothing, as nothing touches it.
std::size_t EntriesAtMost(int directory_fd) {
  constexpr std::size_t kBytesPerEntry = 12;
  constexpr std::size_t kMostReserved = std::size_t{1} << 22;
  struct stat st {};
  if (fstat(directory_fd, &st) != 0 || st.st_size <= 0) return 0;
  return std::min(static_cast<std::size_t>(st.st_size) / kBytesPerEntry, kMostReserved);
}

bool Exists(int directory_fd, const char* name) {
  struct stat st {};
  return fstatat(directory_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool HasExactEntry(int directory_fd, std::string_view name) {
  bool found = false;
  ForEachEntry(directory_fd, [&](const dirent& entry) {
    found = name == entry.d_name;
    return !found;
  });
  return found;
}

bool HasAsciiLetter(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string WithAsciiCaseSwapped(std::string_view name) {
  std::string swapped(name);
  for (char& c : swapped) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return swapped;
}

// An entry spelt in the other letter case answers either because it is another entry of that
// exact name, which a listing shows, or because the directory ignores letter case.
bool ProbeIgnoresLetterCase(int directory_fd) {
  std::string probe;
  ForEachEntry(directory_fd, [&](const dirent& entry) {
    if (!IsSelfOrParent(entry.d_name) && HasAsciiLetter(entry.d_name)) probe = entry.d_name;
    return probe.empty();
  });
  if (probe.empty()) return false;
  const std::string swapped = WithAsciiCaseSwapped(probe);
  return Exists(directory_fd, swapped.c_str()) && !HasExactEntry(directory_fd, swapped);
}

// Where renameat2 cannot refuse to replace: a hard link cannot replace either. Should the old name
// not go, the link goes again, so that the file is never left under two names.
int RenameByLink(int directory_fd, const char* from, const char* to) {
  if (linkat(directory_fd, from, directory_fd, to, 0) != 0) return errno;
  if (unlinkat(directory_fd, from, 0) == 0) return 0;
  const int error = errno;
  unlinkat(directory_fd, to, 0);
  return error;
}

bool LinksRefused(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Where neither the system's rename nor a hard link can refuse to replace (exFAT through FUSE):
// the target is first created exclusively, so that no file that exists can be replaced, and the
// rename then goes over that placeholder of ours.
int RenameOverPlaceholder(int directory_fd, const char* from, const char* to) {
  const int placeholder =
      openat(directory_fd, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (placeholder < 0) return errno;
  close(placeholder);
  if (renameat(directory_fd, from, directory_fd, to) == 0) return 0;
  const int error = errno;
  unlinkat(directory_fd, to, 0);
  return error;
}

bool IsEmptyFile(int directory_fd, const char* name) {
  struct stat st {};
  return fstatat(directory_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         st.st_size == 0;
}

// Whether the file system can make a file that never has a name: nothing in the directory changes.
// Empty where it cannot tell (no such file on this system or this file system).
std::optional<int> ProbeNamelessFile([[maybe_unused]] int directory_fd) {
#ifdef O_TMPFILE
  const int fd = openat(directory_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
#endif
  return std::nullopt;
}

// 0 when a new file can be made in the directory, or the errno value that making one gives.
int ProbeNewFile(int directory_fd) {
  if (const std::optional<int> nameless = ProbeNamelessFile(directory_fd)) return *nameless;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string probe =
        ".filorda-probe-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = openat(directory_fd, probe.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      unlinkat(directory_fd, probe.c_str(), 0);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

struct Directory::System {
  enum class RenameMethod { NoReplaceFlag, HardLink, Placeholder };

  explicit System(int directory_fd) : fd(directory_fd) {}
  // The batch's lock goes with the directory's descriptor.
  ~System() { close(fd); }
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  const int fd;  // the directory opened, which everything works relative to
  std::optional<bool> ignores_letter_case;
  RenameMethod rename_method = RenameMethod::NoReplaceFlag;
};

namespace {

int OpenDirectory(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw DirectoryError(path, ErrorFromSystemCode(errno));
  return fd;
}

}  // namespace

Directory::Directory(const std::string& path)
    : path_(path),
      system_(std::make_unique<System>(OpenDirectory(path))),
      journal_(system_->fd, path_) {}

Directory::~Directory() = default;
Directory::Directory(Directory&& other) noexcept = default;
Directory& Directory::operator=(Directory&& other) noexcept = default;

Listing Directory::List(const renumber::Mask& mask) const {
  Listing listing;
  listing.files.reserve(EntriesAtMost(system_->fd));
  const int error = ForEachEntry(system_->fd, [&](const dirent& entry) {
    const std::string_view name(entry.d_name);
    if (IsSelfOrParent(name)) return true;
    const bool listed =
        !IsHiddenName(name) && MatchesMask(name, mask) && IsListedType(system_->fd, entry);
    (listed ? listing.files : listing.other_entries).emplace_back(name);
    return true;
  });
  if (error != 0) throw DirectoryError(path_, ErrorFromSystemCode(error));
  SortForListing(listing.files);
  return listing;
}

std::vector<std::string> Directory::Subdirectories() const {
  std::vector<std::string> names;
  const int error = ForEachEntry(system_->fd, [&](const dirent& entry) {
    const std::string_view name(entry.d_name);
    if (!IsHiddenName(name) && IsDirectoryEntry(system_->fd, entry)) names.emplace_back(name);
    return true;
  });
  if (error != 0) throw DirectoryError(path_, ErrorFromSystemCode(error));
  SortForListing(names);
  return names;
}

std::string WorkingDirectory() {
  if (char* current = getcwd(nullptr, 0)) {
    std::string directory(current);
    std::free(current);
    return directory;
  }
  const char* shell_directory = std::getenv("PWD");
  if (shell_directory != nullptr && shell_directory[0] == '/') return shell_directory;
  return "/";
}

bool Directory::HasEntry(const std::string& name) {
  return IsPlainEntryName(name) && Exists(system_->fd, name.c_str());
}

bool Directory::IgnoresLetterCase() {
  if (!system_->ignores_letter_case)
    system_->ignores_letter_case = ProbeIgnoresLetterCase(system_->fd);
  return *system_->ignores_letter_case;
}

std::size_t Directory::MaxNameLength() const {
  const long length = fpathconf(system_->fd, _PC_NAME_MAX);
  return length > 0 ? static_cast<std::size_t>(length) : std::string::npos;
}

// The access rights alone do not tell: /proc and /sys let root write by their bits and take no
// new file. A file that is never a name in the directory tells, where the file system can make
// one; elsewhere an empty hidden file made exclusively, as the journal is, and taken away at once.
std::optional<SystemError> Directory::WriteProblem() const {
  if (faccessat(system_->fd, ".", W_OK, AT_EACCESS) != 0) return ErrorFromSystemCode(errno);
  const int error = ProbeNewFile(system_->fd);
  if (error == 0) return std::nullopt;
  return ErrorFromSystemCode(error);
}

// The first way the directory's file system offers is kept for the renames after.
int Directory::RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (system_->rename_method == System::RenameMethod::NoReplaceFlag) {
    const int error = RenameNoReplaceAt(system_->fd, from.c_str(), to.c_str());
    if (error != EINVAL && error != ENOSYS) return error;
    system_->rename_method = System::RenameMethod::HardLink;
  }
  if (system_->rename_method == System::RenameMethod::HardLink) {
    const int error = RenameByLink(system_->fd, from.c_str(), to.c_str());
    if (!LinksRefused(error)) return error;
    system_->rename_method = System::RenameMethod::Placeholder;
  }
  // A cut between the placeholder and the rename leaves an empty file under the new name; the
  // note tells the next run that it is ours, so no placeholder is made before the note is durable.
  if (!journal_.Active()) return RenameOverPlaceholder(system_->fd, from.c_str(), to.c_str());
  if (const int error = journal_.AddRecord(renumber::journal::DirectoryNoteRecord(from, to))) {
    return error;
  }
  const int error = RenameOverPlaceholder(system_->fd, from.c_str(), to.c_str());
  // The name was another file's: nothing of ours is left there, and the next run must know.
  if (error == EEXIST) {
    if (const int unnoted = journal_.AddRecord(renumber::journal::DirectoryNoteRecord("", ""))) {
      return unnoted;
    }
  }
  return error;
}

std::optional<SystemError> Directory::Rename(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to)) {
    return SystemError{ErrorKind::InvalidName, EINVAL};
  }
  int error = RenameWithoutReplacing(from, to);
  // Some file systems answer a name they cannot hold (a colon on a memory card) as not found.
  if (error == ENOENT && Exists(system_->fd, from.c_str())) error = EINVAL;
  if (error == 0) return std::nullopt;
  return ErrorFromSystemCode(error);
}

std::size_t Directory::EntryCount() const {
  std::size_t count = 0;
  ForEachEntry(system_->fd, [&](const dirent&) {
    ++count;
    return true;
  });
  return count;
}

std::optional<std::string> Directory::LeftoverOf(const renumber::journal::Plan& plan) const {
  if (!plan.last_directory_note) return std::nullopt;
  const auto& [from, to] = *plan.last_directory_note;
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to)) return std::nullopt;
  if (!Exists(system_->fd, from.c_str()) || !IsEmptyFile(system_->fd, to.c_str()))
    return std::nullopt;
  return to;
}

void Directory::DropLeftover(const std::string& leftover) {
  if (IsPlainEntryName(leftover)) unlinkat(system_->fd, leftover.c_str(), 0);
}

}  // namespace platform::fs
