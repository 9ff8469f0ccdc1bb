// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cerrno>
#include <cstdio>

#include "platform/fs/rename_noreplace.h"

namespace platform::fs {

int RenameNoReplaceAt(int directory_fd, const char* from, const char* to) {
  return renameatx_np(directory_fd, from, directory_fd, to, RENAME_EXCL) == 0 ? 0 : errno;
}

}  // namespace platform::fs
