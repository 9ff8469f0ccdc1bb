// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs_error.h"
#include "platform/fs/journal_file.h"
#include "renumber_core/batch.h"
#include "renumber_core/journal.h"

namespace platform::fs {

// What a file list shows of a directory, and the other entries the directory held when it was
// read, so that a dry run knows every name already taken.
struct Listing {
  std::vector<std::string> files;  // the entries the mask selects, sorted for display
  std::vector<std::string> other_entries;
};

// One open directory: its listing, renames of its entries that never replace another entry, and
// the journal of a batch. Everything works relative to the directory opened, whatever happens to
// its path meanwhile.
class Directory final : public renumber::BatchDirectory, public renumber::BatchJournal {
 public:
  // Throws DirectoryError when the directory cannot be opened.
  explicit Directory(const std::string& path);
  ~Directory() override;
  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  const std::string& path() const { return path_; }

  // The entries that a file list shows under `mask`: regular files and links that do not lead to
  // a directory, not hidden, as their exact bytes, sorted for display. Throws DirectoryError when
  // the directory cannot be read.
  Listing List(const renumber::Mask& mask = {}) const;

  // The subdirectories a user browses into, links to directories included, hidden ones left out,
  // sorted for display. Throws DirectoryError when the directory cannot be read.
  std::vector<std::string> Subdirectories() const;

  // The longest entry name, in bytes, that the directory's file system accepts.
  std::size_t MaxNameLength() const;
  // Why nothing can be written here (a read-only medium, no right to write, a file system that
  // takes no new file), if so, as the batch's first write would meet it.
  std::optional<SystemError> WriteProblem() const;

  std::optional<SystemError> Rename(const std::string& from, const std::string& to);

  // The batch's view of the directory.
  renumber::RenameResult RenameEntry(const std::string& from, const std::string& to) override;
  bool HasEntry(const std::string& name) override;
  // Told once per directory, without writing: an entry spelt in the other letter case answers or
  // not. Inode numbers cannot tell, as some file systems give two spellings of one file two.
  bool IgnoresLetterCase() override;
  std::string CaseFolded(std::string_view name) const override;

  // One batch at a time in a directory, for as long as this is open: a batch (its journal
  // included) holds the directory alone, dry runs share it. Throws BatchRefused when another
  // batch holds it. Where the file system offers no lock, the batch goes on without one.
  void LockFor(JournalFile::LockKind kind);

  // The journal a batch left here, if any. Throws BatchRefused when it is not a file this program
  // could have written here, DirectoryError when it cannot be read.
  std::optional<std::string> ReadJournal();
  // The name that a rename cut short may have left, by the plan's word: an empty placeholder
  // under the new name while the file is still under its old one, or the old name of a file
  // linked under its new one, provably one file. DropLeftover takes it away, told anew.
  std::optional<std::string> LeftoverOf(const renumber::journal::Plan& plan) const;
  void DropLeftover(const renumber::journal::Plan& plan);
  // The journal of a batch takes the batch's lock first, and refuses when another batch holds it.
  std::optional<std::string> WritePlan(const renumber::PlanToWrite& plan) override;
  std::optional<std::string> AddRecord(std::string_view record) override;
  std::optional<std::string> EndBatch() override;

 private:
  // Each system's own: the directory's handles and what was learnt of its file system.
  struct System;

  int RenameWithoutReplacing(const std::string& from, const std::string& to);
  std::size_t EntryCount() const;

  std::string path_;
  std::unique_ptr<System> system_;
  // After the system's handles, so that it goes first: it works in the directory they hold.
  JournalFile journal_;
};

// The process's working directory. One that was deleted has no name the system still gives; the
// shell's PWD says which it was, so that a user can be shown its nearest existing parent.
std::string WorkingDirectory();

// The result of Rename as the batch's work log reports it.
renumber::RenameResult ToRenameResult(const std::optional<SystemError>& error);

}  // namespace platform::fs
