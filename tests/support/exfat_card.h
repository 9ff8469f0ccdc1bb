// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "tests/support/temp_dir.h"

// A small exFAT file system, as on a camera card or a USB stick, on a loop device and mounted
// through FUSE: names that differ only in letter case are one name there, and neither the system's
// rename nor a hard link can refuse to replace. Where this machine refuses any step, mounted() is
// false and why() says which.
class ExfatCard {
 public:
  ExfatCard();
  ~ExfatCard();
  ExfatCard(const ExfatCard&) = delete;
  ExfatCard& operator=(const ExfatCard&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return mount_point_; }

 private:
  bool Step(const std::string& command, const std::string& what);

  TempDir work_;
  std::string loop_device_;
  std::string mount_point_;
  bool mounted_ = false;
  std::string why_;
};
