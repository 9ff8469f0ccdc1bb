// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace renumber {
class PlanToWrite;
}  // namespace renumber

namespace platform::fs {

// The hidden file in which a batch keeps its plan while it runs.
inline constexpr char kJournalName[] = ".filorda-journal";
// Where a medium cannot add to a file it reopened (FAT through fusefat), the journal is written
// whole under this name, synced, and put in place of the old one.
inline constexpr char kJournalRewriteName[] = ".filorda-journal-new";
// The journal's second name for as long as it takes to see whether the medium shows hard links.
inline constexpr char kJournalLinkName[] = ".filorda-journal-link";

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

  const std::string& path() const;

  // Held until this is destroyed. A file system that offers no lock (some network shares) is
  // NotOffered: the batch then goes on without one.
  Lock TakeLock(LockKind kind);

  // The journal's text, or nothing when there is none. Throws BatchRefused when the file is not
  // one this program could have written here (`entries` counts the directory's entries, which
  // bound a plan's size; asked only of a large file), DirectoryError when it cannot be read.
  std::optional<std::string> Read(const std::function<std::size_t()>& entries);

  // A journal is being written or finished: records must go to it before the steps they tell of.
  bool Active() const;

  // As BatchJournal's: each returns once the record is durable, or the reason it is not.
  [[nodiscard]] std::optional<std::string> WritePlan(const renumber::PlanToWrite& plan);
  [[nodiscard]] std::optional<std::string> AddRecord(std::string_view record);
  [[nodiscard]] std::optional<std::string> EndBatch();
  // AddRecord, with the system's error code (0 once durable), for a directory that must fail a step
  // with it.
  [[nodiscard]] int AddRecordWithErrorCode(std::string_view record);

  // Whether the directory's file system shows two hard links as one file, so that a rename cut
  // between its link and its unlink can be finished by the next run: the journal, linked under a
  // second hidden name, must show so (sshfs shows neither file numbers nor link counts). The
  // second name goes at once; one that a cut left goes when the journal is read.
  bool LinksShowAsOneFile();

 private:
  // What each operating system keeps of the journal: its handles, its lock, its identity.
  struct System;
  std::unique_ptr<System> system_;
};

}  // namespace platform::fs
