// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/rename_preview.h"

#include <algorithm>

#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"

namespace platform::fs {

namespace {

// A batch renames each listed file once and brings its new name, and a ring one name more: rarely
// more names than these are ever kept, so the entries and their index seldom have to grow.
std::size_t ExpectedEntries(const Listing& listing) {
  return 2 * listing.files.size() + listing.other_entries.size();
}

}  // namespace

RenamePreview::RenamePreview(Directory& directory, const Listing& listing,
                             const std::optional<std::string>& leftover)
    : directory_(directory),
      ignores_letter_case_(directory.IgnoresLetterCase()),
      max_name_length_(directory.MaxNameLength()),
      write_problem_(directory.WriteProblem()),
      index_(KeyAt{this}, ExpectedEntries(listing)) {
  entries_.reserve(ExpectedEntries(listing));
  if (ignores_letter_case_) folded_.reserve(ExpectedEntries(listing));
  const std::vector<std::string>& files = listing.files;
  constexpr std::size_t kLookAhead = renumber::NameIndex<KeyAt>::kLookAhead;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A folded key is only made for its own look-up.
    if (i + kLookAhead < files.size() && !ignores_letter_case_) {
      index_.Prefetch(files[i + kLookAhead]);
    }
    AddListed(files[i], true);
  }
  for (const std::string& name : listing.other_entries) AddListed(name, false);
  if (leftover) {
    if (Entry* entry = Find(*leftover)) entry->present = false;
  }
}

// The directory's own notion, so that the dry run plans as the real run does.
std::string RenamePreview::CaseFolded(std::string_view name) const {
  return directory_.CaseFolded(name);
}

std::string_view RenamePreview::HeldNames::Hold(std::string_view name) {
  constexpr std::size_t kBlockSize = 64 * 1024;
  if (size_ - used_ < name.size()) {
    size_ = std::max(kBlockSize, name.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_));
    used_ = 0;
  }
  char* held = blocks_.back().get() + used_;
  std::copy(name.begin(), name.end(), held);
  used_ += name.size();
  return {held, name.size()};
}

// The entry a name answers to, added absent where none does, in one look-up either way; and
// whether it was added. `spelling` is kept as it is: a name the preview did not list is held first.
std::pair<std::uint32_t, bool> RenamePreview::EntryFor(std::string_view spelling) {
  entries_.emplace_back(spelling, false, false);
  if (ignores_letter_case_) folded_.push_back(held_.Hold(CaseFolded(spelling)));
  const auto added = static_cast<std::uint32_t>(entries_.size() - 1);
  const std::uint32_t found = index_.Add(added);
  if (found == added) return {added, true};
  entries_.pop_back();
  if (ignores_letter_case_) folded_.pop_back();
  return {found, false};
}

// A name listed twice is one entry.
void RenamePreview::AddListed(std::string_view name, bool file) {
  const auto [entry, added] = EntryFor(name);
  if (added) entries_[entry] = Entry(name, true, file);
}

RenamePreview::Entry* RenamePreview::Find(std::string_view name) {
  const std::uint32_t found =
      ignores_letter_case_ ? index_.Find(CaseFolded(name)) : index_.Find(name);
  return found == index_.kNone ? nullptr : &entries_[found];
}

bool RenamePreview::HasEntry(const std::string& name) {
  const Entry* entry = Find(name);
  return entry != nullptr && entry->present;
}

renumber::RenameResult RenamePreview::RenameEntry(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to) || to.size() > max_name_length_) {
    return ToRenameResult(SystemError{ErrorKind::InvalidName});
  }
  if (write_problem_) return ToRenameResult(write_problem_);
  const Entry* source = Find(from);
  if (source == nullptr || !source->present)
    return ToRenameResult(SystemError{ErrorKind::NotFound});
  const auto source_entry = static_cast<std::size_t>(source - entries_.data());
  const auto [target_entry, added] = EntryFor(to);
  Entry& target = entries_[target_entry];
  if (!added && target.present) return ToRenameResult(SystemError{ErrorKind::AlreadyExists});
  entries_[source_entry].present = false;
  target = Entry(held_.Hold(to), true, true);
  return {};
}

std::vector<std::string> RenamePreview::FilesAfter(const renumber::Mask& mask) const {
  std::vector<std::string> files;
  for (const Entry& entry : entries_) {
    if (entry.present && entry.file && !IsHiddenName(entry.spelling()) &&
        MatchesMask(entry.spelling(), mask)) {
      files.emplace_back(entry.spelling());
    }
  }
  SortForListing(files);
  return files;
}

std::optional<std::string> RenamePreview::WritePlan(const renumber::PlanToWrite&) {
  if (write_problem_) return ErrorText(*write_problem_);
  return std::nullopt;
}

}  // namespace platform::fs
