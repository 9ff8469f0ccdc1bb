// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The system's own rename that fails instead of replacing an existing entry, relative to an open
// directory. Returns 0, or the errno value; EINVAL or ENOSYS when the file system or the kernel
// does not offer it.
namespace platform::fs {

int RenameNoReplaceAt(int directory_fd, const char* from, const char* to);

}  // namespace platform::fs
