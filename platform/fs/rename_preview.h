// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/directory.h"
#include "renumber_core/name_index.h"

namespace platform::fs {

// Answers a batch as the directory would, changing nothing: from the names one listing read, with
// renames that fail as they really would (an entry gone, a name taken by the directory as it stood
// or by a rename answered before, a name too long or not a plain name), and a journal that cannot
// be written where the directory refuses writing. The system is asked once per directory.
class RenamePreview final : public renumber::EntryRenamer, public renumber::BatchJournal {
 public:
  // `directory` and `listing` must outlive the preview. A placeholder that a rename cut short left
  // is not counted as an entry: the real run removes it first.
  RenamePreview(Directory& directory, const Listing& listing,
                const std::optional<std::string>& leftover = std::nullopt);

  renumber::RenameResult RenameEntry(const std::string& from, const std::string& to) override;
  bool HasEntry(const std::string& name) override;
  bool IgnoresLetterCase() override { return ignores_letter_case_; }
  std::string CaseFolded(std::string_view name) const override;

  std::optional<std::string> Keep(const std::function<std::string()>& plan) override;
  std::optional<std::string> Add(std::string_view) override { return std::nullopt; }
  std::optional<std::string> Discard() override { return std::nullopt; }

  // What the listing would show under `mask` after the renames answered so far, sorted for display.
  std::vector<std::string> FilesAfter(const renumber::Mask& mask) const;

 private:
  struct Entry {
    std::string_view key;       // the name, or its folded form where letter case is ignored
    std::string_view spelling;  // as the directory would list it
    bool present;
    bool file;  // a file the listing showed, or one a rename brought
  };
  struct KeyAt {
    const std::vector<Entry>* entries;
    std::string_view operator()(std::uint32_t i) const { return (*entries)[i].key; }
  };

  // The entry a name answers to, or null.
  Entry* Find(std::string_view name);
  void AddEntry(std::string_view spelling, bool present, bool file);
  std::string_view Hold(std::string_view name);

  const Directory& directory_;
  const bool ignores_letter_case_;
  const std::size_t max_name_length_;
  const std::optional<SystemError> write_problem_;
  std::vector<Entry> entries_;
  renumber::NameIndex<KeyAt> index_;
  std::deque<std::string> held_;  // the names the preview itself keeps: folded, or brought
};

}  // namespace platform::fs
