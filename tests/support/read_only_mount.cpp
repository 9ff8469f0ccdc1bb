// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/read_only_mount.h"

#include <sys/mount.h>

#include <filesystem>

// A bind mount ignores MS_RDONLY, so the read-only flag needs a second remount. The && runs that
// remount only after the bind has worked.
ReadOnlyMount::ReadOnlyMount(const std::string& source) : path_(source + "-ro") {
  std::filesystem::create_directory(path_);
  mounted_ = mount(source.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
             mount(nullptr, path_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// MNT_DETACH unmounts even while the directory is busy. Its removal errors are ignored.
ReadOnlyMount::~ReadOnlyMount() {
  umount2(path_.c_str(), MNT_DETACH);
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}
