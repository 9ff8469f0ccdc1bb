// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <string>
#include <vector>

// Every entry of a directory as name -> content (a link as "-> target", a directory as "<dir>"), to
// check that nothing was lost.
std::map<std::string, std::string> SnapshotOf(const std::string& directory);

// A fresh directory under the system's temporary folder for one test, removed with everything in it
// afterwards, whatever bytes its names hold. Names and paths are bytes, as the program keeps them.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  void CreateFile(const std::string& name, const std::string& content = "");
  // Makes the missing parents too; returns the new directory's path.
  std::string CreateDir(const std::string& name);
  void CreateLink(const std::string& name, const std::string& target);
  void Remove(const std::string& name);

  std::map<std::string, std::string> Snapshot() const;
  // The contents of the entries, sorted: every file once, whatever its name became.
  std::vector<std::string> Contents() const;

 private:
  std::string path_;
};
