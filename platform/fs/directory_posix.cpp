// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/fs/directory.h"
#include "platform/fs/file_identity.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/rename_noreplace.h"
#include "renumber_core/journal.h"
#include "renumber_core/name_text.h"

namespace platform::fs {
namespace {

enum class LetterCase { Kept, FoldsAscii, FoldsEveryLetter };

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

// The same letter in its other case where the two map to each other (é and É, ф and Ф), by
// ICU's simple mapping, one character for one; the character itself otherwise (a digit, ß, or ı,
// whose upper case I maps back to i).
char32_t OtherLetterCase(char32_t cp) {
  if (renumber::IsStrayByte(cp)) return cp;
  const auto c = static_cast<UChar32>(cp);
  const UChar32 upper = u_toupper(c);
  if (upper != c) return u_tolower(upper) == c ? static_cast<char32_t>(upper) : cp;
  const UChar32 lower = u_tolower(c);
  return u_toupper(lower) == c ? static_cast<char32_t>(lower) : cp;
}

// Media fold ASCII letters and the others each their own way (FAT's long names and exFAT's table
// differ), so each kind of letter is asked on its own.
enum class Letters { Ascii, BeyondAscii };

// The name with every letter of that kind in its other case: the name itself when it has none.
std::string WithLetterCaseSwapped(std::string_view name, Letters letters) {
  std::string swapped;
  swapped.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t cp = renumber::NextCodePoint(name, pos);
    const bool ascii = cp < 0x80;
    renumber::AppendCodePoint(swapped,
                              ascii == (letters == Letters::Ascii) ? OtherLetterCase(cp) : cp);
  }
  return swapped;
}

// The name with every letter of that kind in its other case, where it has such a letter; empty
// otherwise. A name of ASCII bytes alone has no letter beyond ASCII, whatever its case.
std::string ProbeOf(std::string_view name, Letters letters) {
  if (letters == Letters::BeyondAscii &&
      std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) {
    return {};
  }
  std::string swapped = WithLetterCaseSwapped(name, letters);
  return swapped != name ? swapped : std::string();
}

// The probe of the first entry, in the directory's order, that has a letter of each kind: found
// while a listing reads every entry anyway, so that telling how the directory compares names
// needs no second reading of a large directory.
class LetterProbes {
 public:
  void Look(std::string_view name) {
    if (ascii_.empty()) ascii_ = ProbeOf(name, Letters::Ascii);
    if (beyond_ascii_.empty()) beyond_ascii_ = ProbeOf(name, Letters::BeyondAscii);
  }
  const std::string& Of(Letters letters) const {
    return letters == Letters::Ascii ? ascii_ : beyond_ascii_;
  }

 private:
  std::string ascii_, beyond_ascii_;
};

std::string ProbeFromDirectory(int directory_fd, Letters letters) {
  std::string probe;
  ForEachEntry(directory_fd, [&](const dirent& entry) {
    if (!IsSelfOrParent(entry.d_name)) probe = ProbeOf(entry.d_name, letters);
    return probe.empty();
  });
  return probe;
}

// An entry spelt in the other letter case answers either because it is another entry of that
// exact name, which a listing shows, or because the directory ignores letter case. Nothing when
// no entry has a letter of that kind. The probes of a listing are used where there is one.
std::optional<bool> ProbeIgnoresLetterCase(int directory_fd, Letters letters,
                                           const LetterProbes* listed) {
  const std::string probe =
      listed != nullptr ? listed->Of(letters) : ProbeFromDirectory(directory_fd, letters);
  if (probe.empty()) return std::nullopt;
  return Exists(directory_fd, probe.c_str()) && !HasExactEntry(directory_fd, probe);
}

// How the directory compares names, told from the names it holds: where it folds ASCII letters
// and is seen to keep the others apart, only ASCII is folded; where either kind folds, every
// letter is.
LetterCase ProbeLetterCase(int directory_fd, const LetterProbes* listed) {
  const std::optional<bool> ascii = ProbeIgnoresLetterCase(directory_fd, Letters::Ascii, listed);
  const std::optional<bool> beyond =
      ProbeIgnoresLetterCase(directory_fd, Letters::BeyondAscii, listed);
  if (ascii == true && beyond == false) return LetterCase::FoldsAscii;
  if (ascii == true || beyond == true) return LetterCase::FoldsEveryLetter;
  return LetterCase::Kept;
}

std::string AsciiFolded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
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

// The placeholder a rename goes over, held open from its making until after the rename: a
// program that opens its name meanwhile without O_EXCL (as most programs save a file) writes in
// it, and what it wrote is seen through the descriptor held.
class Placeholder {
 public:
  Placeholder(int directory_fd, const char* name)
      : fd_(openat(directory_fd, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)),
        error_(fd_ < 0 ? errno : 0) {
    if (fd_ >= 0 && fstat(fd_, &made_) != 0) error_ = errno;
  }
  ~Placeholder() {
    if (fd_ >= 0) close(fd_);
  }
  Placeholder(const Placeholder&) = delete;
  Placeholder& operator=(const Placeholder&) = delete;

  int error() const { return error_; }

  bool Empty() const {
    struct stat now {};
    return fstat(fd_, &now) == 0 && now.st_size == 0;
  }

  // Still empty, and still the file that answers to the name.
  bool UntouchedUnder(int directory_fd, const char* name) const {
    struct stat there {};
    return Empty() && fstatat(directory_fd, name, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           there.st_dev == made_.st_dev && there.st_ino == made_.st_ino;
  }

  // What another program wrote in it.
  std::string Contents() const {
    std::string text;
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t got = pread(fd_, buffer, sizeof buffer, at);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return text;
      text.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
  }

 private:
  int fd_;
  int error_;
  struct stat made_ {};
};

// Where neither the system's rename nor a hard link can refuse to replace (exFAT, FAT): the target
// is first created exclusively, so that no file that exists can be replaced, and the rename then
// goes over that placeholder of ours, unless another program has written in it meanwhile: the
// name is that program's file then (EEXIST), and ours keeps its old name.
int RenameOverPlaceholder(int directory_fd, const char* from, const char* to,
                          const Placeholder& placeholder) {
  if (placeholder.error() != 0) return placeholder.error();
  if (!placeholder.UntouchedUnder(directory_fd, to)) return EEXIST;
  if (renameat(directory_fd, from, directory_fd, to) == 0) return 0;
  const int error = errno;
  if (placeholder.UntouchedUnder(directory_fd, to)) unlinkat(directory_fd, to, 0);
  return error;
}

// A new file of `bytes` under a name no entry holds.
void WriteNewFile(int directory_fd, const char* name, std::string_view bytes) {
  const int fd =
      openat(directory_fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  fsync(fd);
  close(fd);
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

// A name FAT cannot hold: a character beyond ASCII, a control character, or one of those Windows
// refuses.
bool IsBeyondFatNames(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte >= 0x7f ||
           std::string_view("\"*:<>?\\|").find(c) != std::string_view::npos;
  });
}

bool IsFuse([[maybe_unused]] int directory_fd) {
#ifdef __linux__
  constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;
  struct statfs st {};
  return fstatfs(directory_fd, &st) == 0 && st.f_type == kFuseMagic;
#else
  return false;
#endif
}

// The renames that take several system calls, each noted in the journal before it begins, so that
// what a cut leaves of one is known to the next run.
class SteppedRenames {
 public:
  SteppedRenames(int directory_fd, JournalFile& journal) : fd_(directory_fd), journal_(journal) {}

  // A file under two names after a cut between link and unlink is finished only where the two
  // can be proven one file; elsewhere (sshfs) the renames go over a placeholder, whose cut leaves
  // an empty file known as ours. Without a journal no run finishes anything.
  bool LinksTellable() { return !journal_.Active() || journal_.LinksShowAsOneFile(); }

  int ByLink(const std::string& from, const std::string& to);
  int OverPlaceholder(const std::string& from, const std::string& to, bool may_give_back);

 private:
  // A record written before a step: 0 once durable.
  [[nodiscard]] int Note(const std::string& record) {
    return journal_.Active() ? journal_.AddRecordWithErrorCode(record) : 0;
  }
  int GiveNameBack(const std::string& from, const std::string& to, const std::string& their_bytes);

  const int fd_;
  JournalFile& journal_;
};

int SteppedRenames::ByLink(const std::string& from, const std::string& to) {
  if (const int error = Note(renumber::journal::LinkNoteRecord(from, to))) return error;
  const int error = RenameByLink(fd_, from.c_str(), to.c_str());
  // The name was another file's: the two names are not one file, and the next run must know.
  if (error == EEXIST) {
    if (const int unnoted = Note(renumber::journal::LinkNoteRecord("", ""))) return unnoted;
  }
  return error;
}

// A cut between the placeholder and the rename leaves an empty file under the new name; the note
// tells the next run that it is ours, so no placeholder is made before the note is durable.
// `may_give_back`: whether a placeholder another program wrote in during the rename gets its
// name back (not again while giving one back).
int SteppedRenames::OverPlaceholder(const std::string& from, const std::string& to,
                                    bool may_give_back) {
  if (const int error = Note(renumber::journal::DirectoryNoteRecord(from, to))) return error;
  const Placeholder placeholder(fd_, to.c_str());
  int error = RenameOverPlaceholder(fd_, from.c_str(), to.c_str(), placeholder);
  if (error == 0 && may_give_back && !placeholder.Empty()) {
    error = GiveNameBack(from, to, placeholder.Contents());
  }
  // The name was another file's: nothing of ours is left there, and the next run must know.
  if (error == EEXIST) {
    if (const int unnoted = Note(renumber::journal::DirectoryNoteRecord("", ""))) return unnoted;
  }
  return error;
}

// Another program wrote in the placeholder while our file went over it: its bytes take the name
// again in a file of their own, and ours goes back to its old name, so that the step fails as for
// a name another program took (EEXIST). Should ours not get back, it stays under the new name,
// and the rename is done.
int SteppedRenames::GiveNameBack(const std::string& from, const std::string& to,
                                 const std::string& their_bytes) {
  if (OverPlaceholder(to, from, false) != 0) return 0;
  // Noted as a rename from the new name, the step back must be cleared before their file is
  // there: our file, were it empty, would pass for a placeholder left under the old name.
  if (const int unnoted = Note(renumber::journal::DirectoryNoteRecord("", ""))) return unnoted;
  WriteNewFile(fd_, to.c_str(), their_bytes);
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
  std::optional<LetterCase> letter_case;
  std::optional<LetterProbes> listed_probes;  // from the last listing, until letter case is known
  RenameMethod rename_method = RenameMethod::NoReplaceFlag;
  std::optional<bool> takes_new_files;  // asked only after a name was refused access

  LetterCase LetterCaseHere() {
    if (!letter_case) {
      letter_case = ProbeLetterCase(fd, listed_probes ? &*listed_probes : nullptr);
      listed_probes.reset();
    }
    return *letter_case;
  }
  bool RefusedForItsName(int error, const std::string& to);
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
  LetterProbes probes;
  const bool probing = !system_->letter_case;
  const int error = ForEachEntry(system_->fd, [&](const dirent& entry) {
    const std::string_view name(entry.d_name);
    if (IsSelfOrParent(name)) return true;
    if (probing) probes.Look(name);
    const bool listed =
        !IsHiddenName(name) && MatchesMask(name, mask) && IsListedType(system_->fd, entry);
    (listed ? listing.files : listing.other_entries).emplace_back(name);
    return true;
  });
  if (error != 0) throw DirectoryError(path_, ErrorFromSystemCode(error));
  if (probing) system_->listed_probes = std::move(probes);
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

bool Directory::IgnoresLetterCase() { return system_->LetterCaseHere() != LetterCase::Kept; }

std::string Directory::CaseFolded(std::string_view name) const {
  if (system_->LetterCaseHere() == LetterCase::FoldsAscii) return AsciiFolded(name);
  return platform::fs::CaseFolded(name);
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

// The first way the directory's file system offers is kept for the renames after. Without the
// system's rename that refuses to replace, a rename takes several steps, each noted in the journal
// before it begins, so that the next run can finish what a cut left of it.
int Directory::RenameWithoutReplacing(const std::string& from, const std::string& to) {
  using Method = System::RenameMethod;
  SteppedRenames stepped(system_->fd, journal_);
  if (system_->rename_method == Method::NoReplaceFlag) {
    const int error = RenameNoReplaceAt(system_->fd, from.c_str(), to.c_str());
    if (error != EINVAL && error != ENOSYS) return error;
    system_->rename_method = stepped.LinksTellable() ? Method::HardLink : Method::Placeholder;
  }
  if (system_->rename_method == Method::HardLink) {
    const int error = stepped.ByLink(from, to);
    if (!LinksRefused(error)) return error;
    system_->rename_method = Method::Placeholder;
  }
  return stepped.OverPlaceholder(from, to, true);
}

// fusefat answers EPERM for a name FAT cannot hold (a colon, a question mark, any letter beyond
// ASCII), as a directory that refuses writing would. On a FUSE file system, such a name in a
// directory that takes a plain new name was refused for itself.
bool Directory::System::RefusedForItsName(int error, const std::string& to) {
  if ((error != EPERM && error != EACCES) || !IsBeyondFatNames(to) || !IsFuse(fd)) return false;
  if (!takes_new_files) takes_new_files = ProbeNewFile(fd) == 0;
  return *takes_new_files;
}

std::optional<SystemError> Directory::Rename(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to)) {
    return SystemError{ErrorKind::InvalidName, EINVAL};
  }
  int error = RenameWithoutReplacing(from, to);
  // Some file systems answer a name they cannot hold (a colon on a memory card) as not found.
  if (error == ENOENT && Exists(system_->fd, from.c_str())) error = EINVAL;
  if (system_->RefusedForItsName(error, to)) error = EINVAL;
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

// What a cut left of the last rename noted: an empty placeholder under the new name while the
// file is still under its old one, or the file under both names, the old one to go.
std::optional<std::string> Directory::LeftoverOf(const renumber::journal::Plan& plan) const {
  if (!plan.last_directory_note) return std::nullopt;
  const auto& [way, from, to] = *plan.last_directory_note;
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to)) return std::nullopt;
  if (way == renumber::journal::DirectoryNote::Way::Link) {
    if (!AreOneFile(system_->fd, from.c_str(), to.c_str())) return std::nullopt;
    return from;
  }
  if (!Exists(system_->fd, from.c_str()) || !IsEmptyFile(system_->fd, to.c_str()))
    return std::nullopt;
  return to;
}

// Asked again at the last moment: never the only name of a file, never a file with content.
void Directory::DropLeftover(const renumber::journal::Plan& plan) {
  if (const std::optional<std::string> leftover = LeftoverOf(plan)) {
    unlinkat(system_->fd, leftover->c_str(), 0);
  }
}

}  // namespace platform::fs
