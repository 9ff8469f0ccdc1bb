// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// A directory mounted read-only over a writable one, beside it: root writes anywhere, so only a
// read-only medium makes a rename fail for want of access. mounted() is false where this machine
// does not allow the mount.
class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(const std::string& source);
  ~ReadOnlyMount();
  ReadOnlyMount(const ReadOnlyMount&) = delete;
  ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool mounted_ = false;
};
