#pragma once

#include <string>
#include <unordered_set>

#include "platform/fs/directory.h"

namespace platform::fs {

// Answers renames as the directory would, renaming nothing: an entry that is gone, a name already
// taken (by the directory as it stands or by a rename answered before) and a name the system
// refuses all fail as they really would.
class RenamePreview final : public renumber::EntryRenamer {
 public:
  explicit RenamePreview(const Directory& directory) : directory_(directory) {}
  renumber::RenameResult RenameEntry(const std::string& from, const std::string& to) override;

 private:
  bool Present(const std::string& name) const;

  const Directory& directory_;
  std::unordered_set<std::string> arrived_;
  std::unordered_set<std::string> left_;
};

}  // namespace platform::fs
