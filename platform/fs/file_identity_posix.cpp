// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/fs/file_identity.h"

namespace platform::fs {

bool AreOneFile(int directory_fd, const char* a, const char* b) {
  struct stat first {};
  struct stat second {};
  // With AT_SYMLINK_NOFOLLOW, a symbolic link is compared as itself, not as its target. If either
  // name cannot be read, the result is false.
  if (fstatat(directory_fd, a, &first, AT_SYMLINK_NOFOLLOW) != 0 ||
      fstatat(directory_fd, b, &second, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  // The directory test is made only on the first name, because one device and file number means
  // one file. Requiring a link count of at least 2 on both rules out media that report 1.
  return !S_ISDIR(first.st_mode) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino && first.st_nlink >= 2 && second.st_nlink >= 2;
}

}  // namespace platform::fs
