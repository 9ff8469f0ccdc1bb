// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/directory.h"
#include "renumber_core/name_index.h"

namespace platform::fs {

// Answers a batch as the directory would, changing nothing: from the names one listing read, with
// renames that fail as they really would (an entry gone, a name taken by the directory as it stood
// or by a rename answered before, a name too long or not a plain name), and a journal that cannot
// be written where the directory refuses writing. The system is asked once per directory.
class RenamePreview final : public renumber::BatchDirectory, public renumber::BatchJournal {
 public:
  // `directory` and `listing` must outlive the preview. A placeholder that a rename cut short left
  // is not counted as an entry: the real run removes it first.
  RenamePreview(Directory& directory, const Listing& listing,
                const std::optional<std::string>& leftover = std::nullopt);
  RenamePreview(const RenamePreview&) = delete;
  RenamePreview& operator=(const RenamePreview&) = delete;

  renumber::RenameResult RenameEntry(const std::string& from, const std::string& to) override;
  bool HasEntry(const std::string& name) override;
  bool IgnoresLetterCase() override { return ignores_letter_case_; }
  std::string CaseFolded(std::string_view name) const override;

  std::optional<std::string> WritePlan(const renumber::PlanToWrite& plan) override;
  std::optional<std::string> AddRecord(std::string_view) override { return std::nullopt; }
  std::optional<std::string> EndBatch() override { return std::nullopt; }

  // What the listing would show under `mask` after the renames answered so far, sorted for display.
  std::vector<std::string> FilesAfter(const renumber::Mask& mask) const;

 private:
  // Sixteen bytes, as a dry run keeps one for every name listed and every name a rename brings.
  struct Entry {
    Entry(std::string_view name, bool is_present, bool is_file)
        : spelling_data(name.data()),
          spelling_size(static_cast<std::uint32_t>(name.size())),
          present(is_present),
          file(is_file) {}
    std::string_view spelling() const { return {spelling_data, spelling_size}; }

    const char* spelling_data;  // the name as the directory would list it
    std::uint32_t spelling_size;
    bool present;
    bool file;  // a file the listing showed, or one a rename brought
  };
  struct KeyAt {
    const RenamePreview* preview;
    std::string_view operator()(std::uint32_t i) const { return preview->Key(i); }
  };

  // The names the preview itself keeps (folded, or brought by a rename), packed in blocks that
  // never move: a name costs its bytes, and no allocation of its own.
  class HeldNames {
   public:
    std::string_view Hold(std::string_view name);

   private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;  // of the last block
    std::size_t size_ = 0;  // of the last block
  };

  // The entry a name answers to, or null.
  Entry* Find(std::string_view name);
  std::pair<std::uint32_t, bool> EntryFor(std::string_view spelling);
  void AddListed(std::string_view name, bool file);
  // The name an entry is found by: itself, or where letter case is ignored its folded form.
  std::string_view Key(std::uint32_t i) const {
    return ignores_letter_case_ ? folded_[i] : entries_[i].spelling();
  }

  const Directory& directory_;
  const bool ignores_letter_case_;
  const std::size_t max_name_length_;
  const std::optional<SystemError> write_problem_;
  std::vector<Entry> entries_;
  std::vector<std::string_view> folded_;  // where letter case is ignored, each entry's key
  renumber::NameIndex<KeyAt> index_;
  HeldNames held_;
};

}  // namespace platform::fs
