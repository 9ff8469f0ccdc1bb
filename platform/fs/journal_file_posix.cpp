// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/fs/file_identity.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/journal_file.h"
#include "platform/fs/journal_file_system.h"
#include "renumber_core/batch.h"
#include "renumber_core/journal.h"

namespace platform::fs {
namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the directory's entries durable; a file system that cannot sync a directory has nothing
// to offer there.
int SyncDirectory(int directory_fd) {
  if (fsync(directory_fd) == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return 0;
  return errno;
}

// fusefat opens a file it did not make in this mount for writing, then refuses every write to it.
bool RefusesWritesToReopenedFiles(int error) { return error == EPERM || error == EACCES; }

std::string ReasonOf(int error) { return ErrorText(ErrorFromSystemCode(error)); }

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return "l'utilisateur " + std::to_string(uid);
}

// Reads up to `limit` bytes; false with errno on a failed read.
bool ReadUpTo(int fd, std::size_t limit, std::string& text) {
  char buffer[65536];
  while (text.size() < limit) {
    const ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

struct JournalFile::System::Native final : JournalFile::System {
  Native(int directory, std::string path) : System(std::move(path)), directory_fd(directory) {}
  ~Native() override { Close(); }

  Lock TakeLock(LockKind kind) override;
  std::optional<std::string> Read(const std::function<std::size_t()>& entries) override;
  std::optional<std::string> WritePlan(const renumber::PlanToWrite& plan) override;
  // The one way records reach the file: appended and synced; where the file system cannot add
  // to a file it reopened, the journal is written whole into a fresh file that takes its place.
  int Append(std::string_view record) override;
  std::optional<std::string> EndBatch() override;
  bool LinksShowAsOneFile() override;

  int OpenForAdding();
  int RewriteWith(std::string_view record);
  bool StillOurs() const;
  // A file under `name` that only a cut of this program can have left: a regular file of ours
  // whose text begins with the journal's text, so that its going loses nothing the journal does
  // not hold.
  bool IsCopyOfJournal(const char* name) const;
  void Close() {
    if (journal >= 0) close(std::exchange(journal, -1));
  }

  const int directory_fd;
  int journal = -1;       // the journal being written
  bool reopened = false;  // `journal` is the one this run read, opened again to add to it
  bool rewrites = false;  // the file system refuses that: each record rewrites the journal
  std::string read_text;  // the text read, and what this run added to it
  bool locked = false;
  // The journal's identity when this run wrote or read it.
  dev_t device = 0;
  ino_t number = 0;
};

std::unique_ptr<JournalFile::System> JournalFile::System::Open(std::intptr_t directory,
                                                               std::string journal_path) {
  return std::make_unique<Native>(static_cast<int>(directory), std::move(journal_path));
}

// A lock on the directory itself: nothing is created for it, a dry run can take it on a medium it
// cannot write, and a crash releases it with the process's descriptors.
JournalFile::Lock JournalFile::System::Native::TakeLock(LockKind kind) {
  if (locked) return Lock::Held;
  const int operation = (kind == LockKind::Batch ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int result;
  do {
    result = flock(directory_fd, operation);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    locked = true;
    return Lock::Held;
  }
  return errno == EWOULDBLOCK ? Lock::Busy : Lock::NotOffered;
}

std::optional<std::string> JournalFile::System::Native::Read(
    const std::function<std::size_t()>& entries) {
  const auto refuse = [&](BatchRefused::Cause cause, std::string reason) {
    return BatchRefused(journal_path, cause, std::move(reason));
  };
  const auto not_regular = [&] {
    return refuse(BatchRefused::Cause::JournalNotRegular, "pas un fichier ordinaire");
  };
  struct stat st {};
  if (fstatat(directory_fd, kJournalName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw DirectoryError(journal_path, ErrorFromSystemCode(errno));
  }
  // Never opened unless regular: opening a pipe would wait for a writer, a device could act.
  if (!S_ISREG(st.st_mode)) throw not_regular();
  const int fd =
      openat(directory_fd, kJournalName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) throw not_regular();
    throw DirectoryError(journal_path, ErrorFromSystemCode(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  // What was opened may not be what was looked at: the file itself decides.
  if (fstat(fd, &st) != 0) throw DirectoryError(journal_path, ErrorFromSystemCode(errno));
  if (!S_ISREG(st.st_mode)) throw not_regular();
  if (st.st_uid != geteuid()) {
    throw refuse(BatchRefused::Cause::JournalNotOurs,
                 "n'appartient pas à " + UserName(geteuid()) + " mais à " + UserName(st.st_uid));
  }
  const std::string_view header = renumber::journal::Header();
  std::string text;
  if (!ReadUpTo(fd, header.size(), text))
    throw DirectoryError(journal_path, ErrorFromSystemCode(errno));
  if (!header.starts_with(text)) {
    throw refuse(BatchRefused::Cause::JournalDamaged,
                 "endommagé : ce n'est pas un journal de Filorda");
  }
  // The directory is counted only for a large file.
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > renumber::journal::LargestText(0) &&
      size > renumber::journal::LargestText(entries())) {
    throw refuse(BatchRefused::Cause::JournalDamaged,
                 "endommagé : plus grand que ne peut l'être un plan de ce répertoire");
  }
  // The file may grow meanwhile: no more than it said it held is read.
  if (!ReadUpTo(fd, size, text)) throw DirectoryError(journal_path, ErrorFromSystemCode(errno));
  device = st.st_dev;
  number = st.st_ino;
  active = true;
  read_text = text;
  // A rewrite cut before it took the journal's place, or the journal's second name left by a cut
  // while the medium was asked about hard links: the journal holds all that either does.
  for (const char* name : {kJournalRewriteName, kJournalLinkName}) {
    if (IsCopyOfJournal(name)) unlinkat(directory_fd, name, 0);
  }
  return text;
}

// Written, synced, and its entry in the directory synced, before the batch's first rename.
std::optional<std::string> JournalFile::System::Native::WritePlan(
    const renumber::PlanToWrite& plan) {
  if (TakeLock(LockKind::Batch) == Lock::Busy) {
    return ErrorText({ErrorKind::BatchRunning, 0});
  }
  const int fd = openat(directory_fd, kJournalName,
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return ReasonOf(errno);
  int error = 0;
  struct stat st {};
  const bool written = plan.WriteTo([fd](std::string_view piece) { return WriteAll(fd, piece); });
  if (!written || fsync(fd) != 0 || fstat(fd, &st) != 0) error = errno;
  if (error == 0) error = SyncDirectory(directory_fd);
  if (error != 0) {
    close(fd);
    unlinkat(directory_fd, kJournalName, 0);
    return ReasonOf(error);
  }
  Close();
  journal = fd;
  // A file of this run: written to as it is, whatever the journal read before needed.
  reopened = false;
  rewrites = false;
  read_text.clear();
  device = st.st_dev;
  number = st.st_ino;
  active = true;
  return std::nullopt;
}

bool JournalFile::System::Native::StillOurs() const {
  struct stat st {};
  return active && fstatat(directory_fd, kJournalName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         st.st_dev == device && st.st_ino == number;
}

// A batch that finishes another one adds to the journal it read, and to no file put in its place.
int JournalFile::System::Native::OpenForAdding() {
  if (journal >= 0) return 0;
  if (!active) return ENOENT;
  const int fd =
      openat(directory_fd, kJournalName, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_dev != device || st.st_ino != number) {
    close(fd);
    return ESTALE;
  }
  journal = fd;
  reopened = true;
  return 0;
}

int JournalFile::System::Native::Append(std::string_view record) {
  if (!rewrites) {
    if (const int error = OpenForAdding()) return error;
    if (WriteAll(journal, record)) {
      if (fdatasync(journal) != 0) return errno;
      if (reopened) read_text.append(record);
      return 0;
    }
    const int error = errno;
    if (!reopened || !RefusesWritesToReopenedFiles(error)) return error;
    rewrites = true;
    Close();
  }
  return RewriteWith(record);
}

// The journal's text and the record, whole in a fresh file, synced and closed, then renamed over
// the journal: the one rename that replaces, and only the journal this run read. A cut before the
// rename leaves the old journal, which lacks only the record whose step was not taken. The fresh
// file is not written again once renamed (fusefat would write its size where its entry was), so
// each record makes a fresh one.
int JournalFile::System::Native::RewriteWith(std::string_view record) {
  const int directory = directory_fd;
  const int fd = openat(directory, kJournalRewriteName,
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = 0;
  if (!WriteAll(fd, read_text) || !WriteAll(fd, record) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && !StillOurs()) error = ESTALE;
  if (error == 0 && renameat(directory, kJournalRewriteName, directory, kJournalName) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlinkat(directory, kJournalRewriteName, 0);
    return error;
  }
  struct stat st {};
  if (const int synced = SyncDirectory(directory)) return synced;
  if (fstatat(directory, kJournalName, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  read_text.append(record);
  device = st.st_dev;
  number = st.st_ino;
  return 0;
}

bool JournalFile::System::Native::IsCopyOfJournal(const char* name) const {
  const int directory = directory_fd;
  struct stat st {};
  if (read_text.empty() || fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      static_cast<std::size_t>(st.st_size) < read_text.size() ||
      static_cast<std::size_t>(st.st_size) > read_text.size() + (1 << 16)) {
    return false;
  }
  const int fd = openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  const bool read = ReadUpTo(fd, read_text.size(), text);
  close(fd);
  return read && text == read_text;
}

bool JournalFile::System::Native::LinksShowAsOneFile() {
  if (!StillOurs()) return false;
  const int directory = directory_fd;
  if (linkat(directory, kJournalName, directory, kJournalLinkName, 0) != 0) return false;
  const bool shown = AreOneFile(directory, kJournalName, kJournalLinkName);
  return unlinkat(directory, kJournalLinkName, 0) == 0 && shown;
}

// The renames are made durable before the journal goes: its going is what says the batch ended.
// A journal that stays is marked finished, so that the next run only removes it.
std::optional<std::string> JournalFile::System::Native::EndBatch() {
  if (!StillOurs()) {
    Close();
    active = false;
    return std::nullopt;
  }
  int error = SyncDirectory(directory_fd);
  if (error == 0 && unlinkat(directory_fd, kJournalName, 0) != 0) error = errno;
  if (error != 0) {
    // Where even the mark cannot go, the next run still finds every step taken, as long as
    // nothing else changed the directory meanwhile.
    static_cast<void>(Append(renumber::journal::FinishedRecord()));
    return ReasonOf(error);
  }
  Close();
  active = false;
  // Should the removal not last, the journal comes back with every step taken: it only goes.
  SyncDirectory(directory_fd);
  return std::nullopt;
}

}  // namespace platform::fs
