// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cerrno>

#include "platform/fs/fs_error.h"

namespace platform::fs {

// Several errno values share one kind: EROFS and EPERM read as AccessDenied, ENOTEMPTY as
// AlreadyExists, and EDQUOT as DiskFull. The code is always kept, so values that are not listed
// still show their number through ErrorText.
SystemError ErrorFromSystemCode(int code) {
  switch (code) {
    case ENOENT:
      return {ErrorKind::NotFound, code};
    case ENOTDIR:
      return {ErrorKind::NotADirectory, code};
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return {ErrorKind::InvalidName, code};
    case EMFILE:
    case ENFILE:
      return {ErrorKind::TooManyOpenFiles, code};
    case EACCES:
    case EPERM:
    case EROFS:
      return {ErrorKind::AccessDenied, code};
    case EEXIST:
    case ENOTEMPTY:
      return {ErrorKind::AlreadyExists, code};
    case ENOSPC:
    case EDQUOT:
      return {ErrorKind::DiskFull, code};
    default:
      return {ErrorKind::Other, code};
  }
}

}  // namespace platform::fs
