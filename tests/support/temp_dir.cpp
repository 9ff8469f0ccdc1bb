// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace stdfs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (stdfs::temp_directory_path() / "filorda-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  stdfs::remove_all(path_, ignored);
}

void TempDir::CreateFile(const std::string& name, const std::string& content) {
  std::ofstream(PathOf(name), std::ios::binary) << content;
  ASSERT_TRUE(stdfs::exists(PathOf(name))) << name;
}

std::string TempDir::CreateDir(const std::string& name) {
  stdfs::create_directories(PathOf(name));
  return PathOf(name);
}

void TempDir::CreateLink(const std::string& name, const std::string& target) {
  stdfs::create_symlink(target, PathOf(name));
}

void TempDir::Remove(const std::string& name) { stdfs::remove(PathOf(name)); }

std::map<std::string, std::string> SnapshotOf(const std::string& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : stdfs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      entries[name] = "-> " + stdfs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "<dir>";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return entries;
}

std::map<std::string, std::string> TempDir::Snapshot() const { return SnapshotOf(path_); }

std::vector<std::string> TempDir::Contents() const {
  std::vector<std::string> contents;
  for (const auto& [name, content] : Snapshot()) contents.push_back(content);
  std::sort(contents.begin(), contents.end());
  return contents;
}
