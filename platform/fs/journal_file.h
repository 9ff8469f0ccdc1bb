// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

// The hidden file in which a batch keeps its plan while it runs.
inline constexpr char kJournalName[] = ".filorda-journal";

// The journal file of one open directory, and the lock that keeps one batch at a time there: the
// one place that opens, checks, reads, writes, syncs and removes `.filorda-journal`. The journal
// is outside input: anyone who may write in the directory can put a file under its name, so a
// file is read only when it is a regular file of the user who runs the program, no larger than a
// plan of the directory can be, and it is removed only while it is the file this run wrote or
// read.
class JournalFile {
 public:
  enum class LockKind { Batch, Preview };  // a batch excludes every other; previews share
  enum class Lock { Held, Busy, NotOffered };

  // `directory` is the open directory's handle, which must outlive this; `path` its path.
  JournalFile(std::intptr_t directory, const std::string& path);
  ~JournalFile();
  JournalFile(JournalFile&& other) noexcept;
  JournalFile& operator=(JournalFile&& other) noexcept;
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  const std::string& path() const { return path_; }

  // Held until this is destroyed. A file system that offers no lock (some network shares) is
  // NotOffered: the batch then goes on without one.
  Lock TakeLock(LockKind kind);

  // The journal's text, or nothing when there is none. Throws BatchRefused when the file is not
  // one this program could have written here (`entries` counts the directory's entries, which
  // bound a plan's size; asked only of a large file), DirectoryError when it cannot be read.
  std::optional<std::string> Read(const std::function<std::size_t()>& entries);

  // A journal is being written or finished: records must go to it before the steps they tell of.
  bool Active() const { return active_; }

  // As BatchJournal's: each returns once the record is durable, or the reason it is not.
  [[nodiscard]] std::optional<std::string> Keep(const std::function<std::string()>& plan);
  [[nodiscard]] std::optional<std::string> Add(std::string_view record);
  [[nodiscard]] std::optional<std::string> Discard();
  // Add, with the system's error code (0 once durable) for a directory that must fail a step
  // with it.
  [[nodiscard]] int AddRecord(std::string_view record);

 private:
  // The one way records reach the file: appended and synced. A file system that cannot append
  // to a file it reopened would write the journal whole into a fresh file here instead.
  [[nodiscard]] int Append(std::string_view record);
  [[nodiscard]] int OpenForAdding();
  bool StillOurs() const;
  void Close();

  std::intptr_t directory_;
  std::string path_;
  std::intptr_t file_ = -1;  // the journal being written
  bool active_ = false;
  bool locked_ = false;
#ifdef _WIN32
  // Windows locks no directory: the lock is a named object of the system's, held open.
  std::intptr_t claim_ = 0;
#endif
  // The journal's identity when this run wrote or read it (device and file number).
  std::uint64_t device_ = 0;
  std::uint64_t number_ = 0;
};

}  // namespace platform::fs
