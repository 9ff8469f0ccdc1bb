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

 private:
  std::string directory_;
  SystemError error_;
};

}  // namespace platform::fs
