// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/fs_error.h"

#include "renumber_core/work_log.h"

namespace platform::fs {

// Two kinds share a text with the work log: NotFound and NotADirectory both read as
// renumber::kFileGone, and AlreadyExists reads as kNameTaken.
std::string ErrorText(const SystemError& error) {
  switch (error.kind) {
    case ErrorKind::NotFound:
    case ErrorKind::NotADirectory:
      return std::string(renumber::kFileGone);
    case ErrorKind::InvalidName:
      return "Nom de fichier incorrect";
    case ErrorKind::TooManyOpenFiles:
      return "Trop de fichiers ouverts";
    case ErrorKind::AccessDenied:
      return "Accès au fichier refusé";
    case ErrorKind::AlreadyExists:
      return std::string(renumber::kNameTaken);
    case ErrorKind::DiskFull:
      return "Disque plein";
    case ErrorKind::UnknownJournal:
      return "Journal de lot inconnu, rien n'a été renommé";
    case ErrorKind::BatchRunning:
      return "Un autre lot est en cours dans ce répertoire";
    case ErrorKind::Other:
      break;
  }
  // Only Other reaches this line, and it keeps the system's number. Code 42 gives "Erreur E/S 42".
  return "Erreur E/S " + std::to_string(error.code);
}

// what() reads "directory : text", with the text taken from ErrorText for the error's kind.
DirectoryError::DirectoryError(std::string directory, SystemError error)
    : std::runtime_error(directory + " : " + ErrorText(error)),
      directory_(std::move(directory)),
      error_(error) {}

// This form lets a subclass give the whole message while still recording the directory and the
// error.
DirectoryError::DirectoryError(std::string directory, SystemError error, const std::string& message)
    : std::runtime_error(message), directory_(std::move(directory)), error_(error) {}

namespace {

std::string RefusalMessage(const std::string& path, BatchRefused::Cause cause,
                           const std::string& reason) {
  // A running batch is shown with its reason alone. Every other cause is a refused journal and
  // gets the "journal refusé" prefix.
  if (cause == BatchRefused::Cause::BatchRunning) return path + " : " + reason;
  return path + " : journal refusé, " + reason;
}

}  // namespace

// Only BatchRunning maps to ErrorKind::BatchRunning; every other cause maps to UnknownJournal. The
// code is 0 because no system call failed.
BatchRefused::BatchRefused(std::string path, Cause cause, std::string reason)
    : DirectoryError(
          path,
          {cause == Cause::BatchRunning ? ErrorKind::BatchRunning : ErrorKind::UnknownJournal, 0},
          RefusalMessage(path, cause, reason)),
      cause_(cause),
      reason_(std::move(reason)) {}

// Both advices say nothing was renamed. Only the journal causes tell the user to move the journal
// out of the directory.
std::string BatchRefused::Advice() const {
  if (cause_ == Cause::BatchRunning) {
    return "Rien n'a été renommé. Attendez la fin de l'autre lot, puis recommencez.";
  }
  return "Rien n'a été renommé, et le journal est resté en place. Pour le mettre de côté, "
         "déplacez-le hors du répertoire : le lot qu'il décrit reste alors tel qu'il est.";
}

// The reason is placed in parentheses after the fixed text, followed by the note that the next run
// removes the journal.
std::string JournalNotRemovedText(const std::string& reason) {
  return "le journal n'a pas pu être supprimé (" + reason +
         ")\nLe lot est terminé. La prochaine exécution dans ce répertoire supprimera ce journal "
         "sans rien refaire.";
}

}  // namespace platform::fs
