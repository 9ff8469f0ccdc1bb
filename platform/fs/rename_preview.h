#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fs/directory.h"

namespace platform::fs {

// Answers a batch as the directory would, changing nothing: from the names one listing read, with
// renames that fail as they really would (an entry gone, a name taken by the directory as it stood
// or by a rename answered before, a name too long or not a plain name), and a journal that cannot
// be written where the directory refuses writing. The system is asked once per directory.
class RenamePreview final : public renumber::EntryRenamer, public renumber::BatchJournal {
 public:
  // `listing` must outlive the preview. A placeholder that a rename cut short left is not counted
  // as an entry: the real run removes it first.
  RenamePreview(Directory& directory, const Listing& listing,
                const std::optional<std::string>& leftover = std::nullopt);

  renumber::RenameResult RenameEntry(const std::string& from, const std::string& to) override;
  bool HasEntry(const std::string& name) override;
  bool IgnoresLetterCase() override { return ignores_letter_case_; }
  std::string CaseFolded(std::string_view name) const override;

  std::optional<std::string> Keep(std::string_view plan) override;
  std::optional<std::string> Add(std::string_view) override { return std::nullopt; }
  void Discard() override {}

  // What `listing` would show under `mask` after the renames answered so far, sorted for display.
  std::vector<std::string> FilesAfter(const Listing& listing, std::string_view mask) const;

 private:
  std::string Key(std::string_view name) const;
  bool Present(const std::string& key) const;
  void AddInitial(const std::string& name);

  const bool ignores_letter_case_;
  const std::size_t max_name_length_;
  const std::optional<SystemError> write_problem_;
  std::vector<std::string> folded_;  // the initial names' shared spellings, where case is ignored
  std::unordered_set<std::string_view> initial_;
  std::unordered_set<std::string> gone_;
  std::unordered_map<std::string, std::string> arrived_;  // shared spelling -> spelling
};

}  // namespace platform::fs
