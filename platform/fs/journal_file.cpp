// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/journal_file.h"

#include "platform/fs/fs_error.h"
#include "platform/fs/journal_file_system.h"
#include "platform/fs/path_rules.h"

namespace platform::fs {

// The journal's path is the directory's path joined with kJournalName. The directory's handle is
// passed through as an integer, and all state lives in System.
JournalFile::JournalFile(std::intptr_t directory, const std::string& path)
    : system_(System::Open(directory, JoinPath(path, kJournalName))) {}
// These are defaulted here, where System is a complete type, because unique_ptr needs that to
// destroy or move it.
JournalFile::~JournalFile() = default;
JournalFile::JournalFile(JournalFile&& other) noexcept = default;
JournalFile& JournalFile::operator=(JournalFile&& other) noexcept = default;

const std::string& JournalFile::path() const { return system_->journal_path; }

bool JournalFile::Active() const { return system_->active; }

JournalFile::Lock JournalFile::TakeLock(LockKind kind) { return system_->TakeLock(kind); }

std::optional<std::string> JournalFile::Read(const std::function<std::size_t()>& entries) {
  return system_->Read(entries);
}

std::optional<std::string> JournalFile::WritePlan(const renumber::PlanToWrite& plan) {
  return system_->WritePlan(plan);
}

// This is Append's raw code: 0 once the record is durable, otherwise the system's error.
int JournalFile::AddRecordWithErrorCode(std::string_view record) { return system_->Append(record); }

std::optional<std::string> JournalFile::AddRecord(std::string_view record) {
  // A nonzero code becomes the user's text through ErrorFromSystemCode and ErrorText; 0 gives
  // nothing.
  if (const int error = system_->Append(record)) return ErrorText(ErrorFromSystemCode(error));
  return std::nullopt;
}

std::optional<std::string> JournalFile::EndBatch() { return system_->EndBatch(); }

bool JournalFile::LinksShowAsOneFile() { return system_->LinksShowAsOneFile(); }

}  // namespace platform::fs
