// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

// A small file system of the kinds people renumber on, mounted for one test through FUSE: an
// image made here (exFAT on a loop device, NTFS, FAT) or a directory of this machine shared
// through sshfs by an sshd of the fixture's own, on 127.0.0.1 only, that lets root in by key
// alone. Where this machine refuses any step, mounted() is false and why() says which; everything
// mounted or started is taken down with the fixture.
class Medium {
 public:
  enum class Kind {
    Exfat,             // exfat-fuse: letter case ignored, neither a rename nor a link that refuses
                       // to replace
    Ntfs,              // ntfs-3g: hard links instead of a rename that refuses to replace
    NtfsLow,           // lowntfs-3g, the same
    NtfsIgnoringCase,  // lowntfs-3g -o ignore_case: every name listed in lower case
    Fat,               // fusefat -o rw+: letter case ignored, no link, no file reopened for writing
    Sshfs,             // sshfs: hard links, but no file numbers nor link counts shown
  };

  explicit Medium(Kind kind);
  ~Medium();
  Medium(const Medium&) = delete;
  Medium& operator=(const Medium&) = delete;

  static const char* Name(Kind kind);

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return mount_point_; }

 private:
  void MountImage(Kind kind);
  void MountShare();
  bool StartServer(const std::string& config, int port);
  bool Step(const std::string& command, const std::string& what);

  TempDir work_;
  std::string mount_point_;
  std::string loop_device_;
  pid_t server_ = -1;
  bool mounted_ = false;
  std::string why_;
};

// The media that the rows of one table share, as one test of all those cases shared them: each
// mounted when a row first asks for it, all taken down when the table's TearDownTestSuite calls
// Unmount.
class SharedMedia {
 public:
  Medium& Of(Medium::Kind kind);
  void Unmount() { media_.clear(); }

 private:
  std::map<Medium::Kind, std::unique_ptr<Medium>> media_;
};

// A table whose rows share media: each medium mounted when a row first asks for it (`media_`),
// all taken down after the table's last row.
template <class Row>
class SharedMediaTable : public testing::TestWithParam<Row> {
 protected:
  static void TearDownTestSuite() { media_.Unmount(); }

  static inline SharedMedia media_;
};

// A camera card, as most tests of letter case need one.
class ExfatCard : public Medium {
 public:
  ExfatCard() : Medium(Kind::Exfat) {}
};
