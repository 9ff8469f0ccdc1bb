// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "renumber_core/work_log.h"

// What a batch works with, as the core sees it: the directory and the journal behind two small
// interfaces, which the platform implements and tests replace, the log, and what a batch counts.
namespace renumber {

enum class RenameStatus { Done, TargetExists, Failed };

struct RenameResult {
  RenameStatus status = RenameStatus::Done;
  std::string reason;  // how the work log names the failure; empty when done
  // A failure that a later run may get past once its cause is gone (a full disk, an input/output
  // error, a file the system will not let go of now); not a name taken or a file gone.
  bool transient = false;
};

// The directory a batch works in, as far as the batch needs it.
class BatchDirectory {
 public:
  virtual ~BatchDirectory() = default;
  // Renames an entry, failing rather than replacing an entry that already answers to the new name.
  virtual RenameResult RenameEntry(const std::string& from, const std::string& to) = 0;
  // True when an entry answers to `name`.
  virtual bool HasEntry(const std::string& name) = 0;
  // True when the directory takes names that differ only in letter case for one and the same name.
  virtual bool IgnoresLetterCase() = 0;
  // The spelling that all spellings of one name share in a directory that ignores letter case.
  virtual std::string CaseFolded(std::string_view name) const = 0;
};

// The text of a batch's plan, as a journal asks for it: whole, or handed over in pieces as it is
// written, so that a journal writing to a file never holds a large plan whole. A function that
// gives the text whole is a plan too.
class PlanToWrite {
 public:
  // Takes the next piece of the text; false when it could not.
  using Piece = std::function<bool(std::string_view)>;
  // Hands every piece to the one that takes them, in order; false as soon as one is not taken.
  using Writer = std::function<bool(const Piece&)>;

  // A function giving the text converts, as a plan is one.
  template <class Whole>
  requires std::is_invocable_r_v<std::string, const Whole&> PlanToWrite(Whole whole)
      : writer_([whole = std::move(whole)](const Piece& piece) { return piece(whole()); }) {}

  static PlanToWrite InPieces(Writer writer) { return PlanToWrite(std::move(writer)); }

  // The text whole.
  std::string operator()() const {
    std::string text;
    WriteTo([&](std::string_view piece) {
      text.append(piece);
      return true;
    });
    return text;
  }
  // Hands the text to `piece`, in order; false as soon as a piece is not taken.
  bool WriteTo(const Piece& piece) const { return writer_(piece); }

 private:
  explicit PlanToWrite(Writer writer) : writer_(std::move(writer)) {}

  Writer writer_;
};

// Where a batch keeps its plan from before its first rename to after its last, so that a batch cut
// short can be finished by the next run. Each call returns once what it wrote is durable, or the
// reason it could not be written, as the work log names it: the batch takes no step that a record
// it could not write should have come before. `plan` gives the plan's text, which a journal that
// writes nothing never asks for.
class BatchJournal {
 public:
  virtual ~BatchJournal() = default;
  // Before the first rename: the batch's plan, whole.
  [[nodiscard]] virtual std::optional<std::string> WritePlan(const PlanToWrite& plan) = 0;
  // Before a step the plan alone does not tell of: a ring's temporary name, how far a ring got.
  [[nodiscard]] virtual std::optional<std::string> AddRecord(std::string_view record) = 0;
  // The batch is over: its renames are made durable and the plan goes. Should the plan stay, the
  // reason, and the journal is marked finished where it can be, so that no run replays it.
  [[nodiscard]] virtual std::optional<std::string> EndBatch() = 0;
};

// What a batch works with: the directory, its journal, its log, and a flag that asks it to stop
// early (between two steps; a ring of renames already opened is closed first).
struct BatchTools {
  BatchDirectory& directory;
  BatchJournal& journal;
  WorkLogWriter& log;
  const std::atomic<bool>* stop = nullptr;
};

struct BatchCounts {
  std::size_t done = 0;
  std::size_t failed = 0;
  bool interrupted = false;  // stopped early; the journal stays for the next run
  // A step failed in a way a later run may get past, or a record of the journal could not be
  // written: the plan stays, and the next run in the directory finishes it first.
  bool plan_kept = false;
  // The batch ended, but its journal could not be removed: why.
  std::optional<std::string> journal_not_removed;
};

}  // namespace renumber
