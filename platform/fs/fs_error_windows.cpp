// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <windows.h>

#include "platform/fs/fs_error.h"

namespace platform::fs {

// ERROR_SHARING_VIOLATION, ERROR_WRITE_PROTECT (which WriteProblem reports for a read-only volume)
// and ERROR_ACCESS_DENIED all read as AccessDenied. ERROR_DIRECTORY, which Directory::Open throws
// for a handle that is not a directory, reads as NotADirectory.
SystemError ErrorFromSystemCode(int code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {ErrorKind::NotFound, code};
    case ERROR_DIRECTORY:
      return {ErrorKind::NotADirectory, code};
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

}  // namespace platform::fs
