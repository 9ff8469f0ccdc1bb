#include "platform/fs/rename_preview.h"

#include <cerrno>

#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"

namespace platform::fs {

RenamePreview::RenamePreview(Directory& directory, const Listing& listing,
                             const std::optional<std::string>& leftover)
    : ignores_letter_case_(directory.IgnoresLetterCase()),
      max_name_length_(directory.MaxNameLength()),
      write_problem_(directory.WriteProblem()) {
  const std::size_t count = listing.files.size() + listing.other_entries.size();
  initial_.reserve(count);
  if (ignores_letter_case_) folded_.reserve(count);
  for (const std::string& name : listing.files) AddInitial(name);
  for (const std::string& name : listing.other_entries) AddInitial(name);
  if (leftover) gone_.insert(Key(*leftover));
}

void RenamePreview::AddInitial(const std::string& name) {
  if (!ignores_letter_case_) {
    initial_.insert(name);
    return;
  }
  folded_.push_back(CaseFolded(name));
  initial_.insert(folded_.back());
}

std::string RenamePreview::CaseFolded(std::string_view name) const {
  return platform::fs::CaseFolded(name);
}

std::string RenamePreview::Key(std::string_view name) const {
  return ignores_letter_case_ ? CaseFolded(name) : std::string(name);
}

bool RenamePreview::Present(const std::string& key) const {
  if (arrived_.contains(key)) return true;
  return initial_.contains(key) && !gone_.contains(key);
}

bool RenamePreview::HasEntry(const std::string& name) { return Present(Key(name)); }

renumber::RenameResult RenamePreview::RenameEntry(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to) || to.size() > max_name_length_) {
    return ToRenameResult(ErrorFromSystemCode(ENAMETOOLONG));
  }
  if (write_problem_) return ToRenameResult(write_problem_);
  std::string from_key = Key(from);
  std::string to_key = Key(to);
  if (!Present(from_key)) return ToRenameResult(ErrorFromSystemCode(ENOENT));
  if (Present(to_key)) return ToRenameResult(ErrorFromSystemCode(EEXIST));
  if (arrived_.erase(from_key) == 0) gone_.insert(std::move(from_key));
  arrived_.emplace(std::move(to_key), to);
  return {};
}

std::vector<std::string> RenamePreview::FilesAfter(const Listing& listing,
                                                   std::string_view mask) const {
  std::vector<std::string> files;
  for (const std::string& name : listing.files) {
    if (!gone_.contains(Key(name))) files.push_back(name);
  }
  // What arrives is what the batch moved: files the listing showed, under names they now bear.
  for (const auto& [key, name] : arrived_) {
    if (name.starts_with('.')) continue;
    for (std::string_view pattern : SplitMask(mask)) {
      if (MatchesPattern(name, pattern)) files.push_back(name);
    }
  }
  SortForListing(files);
  return files;
}

std::optional<std::string> RenamePreview::Keep(std::string_view) {
  if (write_problem_) return ErrorText(*write_problem_);
  return std::nullopt;
}

}  // namespace platform::fs
