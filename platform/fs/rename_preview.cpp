// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/rename_preview.h"

#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"

namespace platform::fs {

RenamePreview::RenamePreview(Directory& directory, const Listing& listing,
                             const std::optional<std::string>& leftover)
    : directory_(directory),
      ignores_letter_case_(directory.IgnoresLetterCase()),
      max_name_length_(directory.MaxNameLength()),
      write_problem_(directory.WriteProblem()),
      index_(KeyAt{&entries_}, listing.files.size() + listing.other_entries.size()) {
  entries_.reserve(listing.files.size() + listing.other_entries.size());
  for (const std::string& name : listing.files) AddEntry(name, true, true);
  for (const std::string& name : listing.other_entries) AddEntry(name, true, false);
  if (leftover) {
    if (Entry* entry = Find(*leftover)) entry->present = false;
  }
}

// The directory's own notion, so that the dry run plans as the real run does.
std::string RenamePreview::CaseFolded(std::string_view name) const {
  return directory_.CaseFolded(name);
}

std::string_view RenamePreview::Hold(std::string_view name) { return held_.emplace_back(name); }

// A name listed twice is one entry.
void RenamePreview::AddEntry(std::string_view spelling, bool present, bool file) {
  const std::string_view key = ignores_letter_case_ ? Hold(CaseFolded(spelling)) : spelling;
  entries_.push_back({key, spelling, present, file});
  const auto added = static_cast<std::uint32_t>(entries_.size() - 1);
  if (index_.Add(added) != added) entries_.pop_back();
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
  Entry* source = Find(from);
  if (source == nullptr || !source->present)
    return ToRenameResult(SystemError{ErrorKind::NotFound});
  Entry* target = Find(to);
  if (target != nullptr && target->present)
    return ToRenameResult(SystemError{ErrorKind::AlreadyExists});
  source->present = false;
  if (target != nullptr) {
    target->spelling = Hold(to);
    target->present = true;
    target->file = true;
  } else {
    AddEntry(Hold(to), true, true);
  }
  return {};
}

std::vector<std::string> RenamePreview::FilesAfter(const renumber::Mask& mask) const {
  std::vector<std::string> files;
  for (const Entry& entry : entries_) {
    if (entry.present && entry.file && !IsHiddenName(entry.spelling) &&
        MatchesMask(entry.spelling, mask)) {
      files.emplace_back(entry.spelling);
    }
  }
  SortForListing(files);
  return files;
}

std::optional<std::string> RenamePreview::Keep(const std::function<std::string()>&) {
  if (write_problem_) return ErrorText(*write_problem_);
  return std::nullopt;
}

}  // namespace platform::fs
