#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs_error.h"
#include "renumber_core/batch.h"

namespace platform::fs {

// One open directory: its listing, and renames of its entries that never replace another entry.
// Renames work relative to the directory opened, whatever happens to its path meanwhile.
class Directory final : public renumber::EntryRenamer {
 public:
  // Throws DirectoryError when the directory cannot be opened.
  explicit Directory(const std::string& path);
  ~Directory() override;
  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  const std::string& path() const { return path_; }

  // The entries that a file list shows under `mask` (patterns separated by ";", each searched in
  // turn): files and links to files, not hidden, as their exact bytes, sorted for display.
  // Throws DirectoryError when the directory cannot be read.
  std::vector<std::string> List(std::string_view mask) const;

  // True when an entry of exactly this name exists (a link counts, whatever it points to).
  bool Contains(const std::string& name) const;

  // The longest entry name, in bytes, that the directory's file system accepts.
  std::size_t MaxNameLength() const;

  std::optional<SystemError> Rename(const std::string& from, const std::string& to);
  renumber::RenameResult RenameEntry(const std::string& from, const std::string& to) override;

 private:
  std::string path_;
  int fd_ = -1;  // POSIX: the directory opened, which every rename and listing works relative to
};

// The result of Rename as the batch's work log reports it.
renumber::RenameResult ToRenameResult(const std::optional<SystemError>& error);

}  // namespace platform::fs
