// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/journal_file.h"

namespace platform::fs {

// What a journal file does, in the one shape every operating system gives it: JournalFile hands
// each call to the `Native` that the system's own source defines, with the handles it needs.
struct JournalFile::System {
  struct Native;
  // The journal of the directory open under `directory`, the system's handle.
  static std::unique_ptr<System> Open(std::intptr_t directory, std::string journal_path);

  explicit System(std::string path) : journal_path(std::move(path)) {}
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  virtual Lock TakeLock(LockKind kind) = 0;
  virtual std::optional<std::string> Read(const std::function<std::size_t()>& entries) = 0;
  virtual std::optional<std::string> WritePlan(const renumber::PlanToWrite& plan) = 0;
  // The record appended and durable: 0, or the system's error code.
  virtual int Append(std::string_view record) = 0;
  virtual std::optional<std::string> EndBatch() = 0;
  virtual bool LinksShowAsOneFile() = 0;

  const std::string journal_path;
  bool active = false;  // records must go to the journal before the steps they tell of
};

}  // namespace platform::fs
