// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <type_traits>

namespace stdfs = std::filesystem;

namespace {

// A path from the bytes the program keeps: as they are where the system's names are bytes, as
// UTF-8 where they are UTF-16 (Windows).
stdfs::path PathFrom(const std::string& bytes) {
  // Where paths are made of chars, the bytes pass unchanged; elsewhere they are read as UTF-8
  // through u8string, and BytesOf does the reverse.
  if constexpr (std::is_same_v<stdfs::path::value_type, char>) {
    return stdfs::path(bytes);
  } else {
    return stdfs::path(std::u8string(bytes.begin(), bytes.end()));
  }
}

std::string BytesOf(const stdfs::path& path) {
  if constexpr (std::is_same_v<stdfs::path::value_type, char>) {
    return path.string();
  } else {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }
}

}  // namespace

// A name no other run takes: creating a directory fails when it exists.
TempDir::TempDir() {
  // A random number below 10^9 names each try. create_directory returns false when the name is
  // taken, so up to 100 names are tried before throwing, and owner_all (0700) shuts out other
  // users.
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const stdfs::path candidate =
        stdfs::temp_directory_path() / ("filorda-test-" + std::to_string(random() % 1000000000));
    if (stdfs::create_directory(candidate)) {
      stdfs::permissions(candidate, stdfs::perms::owner_all);
      path_ = BytesOf(candidate);
      return;
    }
  }
  throw std::runtime_error("no free name for a temporary directory");
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempDir::~TempDir() {
  std::error_code ignored;
  stdfs::remove_all(PathFrom(path_), ignored);
}

void TempDir::CreateFile(const std::string& name, const std::string& content) {
  // The temporary stream is closed at the end of its statement, before the existence check.
  // ASSERT_TRUE here leaves only CreateFile, not the calling test.
  std::ofstream(PathFrom(PathOf(name)), std::ios::binary) << content;
  ASSERT_TRUE(stdfs::exists(PathFrom(PathOf(name)))) << name;
}

std::string TempDir::CreateDir(const std::string& name) {
  stdfs::create_directories(PathFrom(PathOf(name)));
  return PathOf(name);
}

void TempDir::CreateLink(const std::string& name, const std::string& target) {
  // The target is stored in the link as given, so a relative target resolves from the link's own
  // directory.
  stdfs::create_symlink(PathFrom(target), PathFrom(PathOf(name)));
}

// Removes a file, link or empty directory; returns quietly when nothing has that name.
void TempDir::Remove(const std::string& name) { stdfs::remove(PathFrom(PathOf(name))); }

std::map<std::string, std::string> SnapshotOf(const std::string& directory) {
  std::map<std::string, std::string> entries;
  // Directory order is unspecified; the map sorts entries by name. is_symlink is asked first
  // because is_directory follows a link to its target.
  for (const auto& entry : stdfs::directory_iterator(PathFrom(directory))) {
    const std::string name = BytesOf(entry.path().filename());
    if (entry.is_symlink()) {
      entries[name] = "-> " + BytesOf(stdfs::read_symlink(entry.path()));
    } else if (entry.is_directory()) {
      entries[name] = "<dir>";
    } else {
      // Anything neither a link nor a directory is read whole as bytes.
      std::ifstream in(entry.path(), std::ios::binary);
      entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return entries;
}

std::map<std::string, std::string> TempDir::Snapshot() const { return SnapshotOf(path_); }

// Names are dropped, so files a="x" and b="y" swapped into a="y" and b="x" still give {"x","y"}.
std::vector<std::string> TempDir::Contents() const {
  std::vector<std::string> contents;
  for (const auto& [name, content] : Snapshot()) contents.push_back(content);
  std::sort(contents.begin(), contents.end());
  return contents;
}
