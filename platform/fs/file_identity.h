// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform::fs {

// True when `a` and `b`, two entries of the open directory `directory_fd`, are provably two names
// of one file: the file system shows both with the same device and file number and a link count
// of two or more, and neither is a directory. Where the file system shows no link count or no
// file numbers of its own (sshfs), nothing is ever proven so.
bool AreOneFile(int directory_fd, const char* a, const char* b);

}  // namespace platform::fs
