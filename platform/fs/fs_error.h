// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace platform::fs {

enum class ErrorKind {
  NotFound,
  NotADirectory,
  InvalidName,
  TooManyOpenFiles,
  AccessDenied,
  AlreadyExists,
  DiskFull,
  UnknownJournal,  // a journal of a batch that this program did not write
  BatchRunning,    // another batch holds the directory
  Other
};

// A failure reported by the operating system: its kind, and the system's own code for it.
struct SystemError {
  ErrorKind kind = ErrorKind::Other;
  int code = 0;
};

// The system's error for an errno value (POSIX) or a GetLastError value (Windows).
SystemError ErrorFromSystemCode(int code);

// The message a user reads for the error ("Fichier introuvable", "Erreur E/S 42", ...).
std::string ErrorText(const SystemError& error);

// A directory that cannot be opened or read: names the directory and the system's reason.
class DirectoryError : public std::runtime_error {
 public:
  DirectoryError(std::string directory, SystemError error);
  const std::string& directory() const { return directory_; }
  const SystemError& error() const { return error_; }

 protected:
  DirectoryError(std::string directory, SystemError error, const std::string& message);

 private:
  std::string directory_;
  SystemError error_;
};

// A batch that is not begun, for a reason only the user can mend; nothing was renamed. `what()`
// names the journal (or the directory) and the reason, as a box shows it; `directory()` is the
// journal's path for a refused journal.
class BatchRefused : public DirectoryError {
 public:
  enum class Cause {
    JournalNotRegular,  // a link, a directory, a pipe or a device where the journal should be
    JournalNotOurs,     // owned by another user than the one who runs the program
    JournalDamaged,     // not a plan this program could have made, for this directory
    BatchRunning,       // another batch holds the directory now
  };
  BatchRefused(std::string path, Cause cause, std::string reason);
  Cause cause() const { return cause_; }
  // "pas un fichier ordinaire", "n'appartient pas à …", "endommagé : …", or the running batch.
  const std::string& reason() const { return reason_; }
  // What the user can do about it, as a sentence for a box.
  std::string Advice() const;

 private:
  Cause cause_;
  std::string reason_;
};

// What a box says, after the journal's path, of a batch that ended but whose journal could not be
// removed for `reason`.
std::string JournalNotRemovedText(const std::string& reason);

}  // namespace platform::fs
