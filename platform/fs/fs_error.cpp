// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/fs_error.h"

#include "renumber_core/work_log.h"

namespace platform::fs {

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
    case ErrorKind::Other:
      break;
  }
  return "Erreur E/S " + std::to_string(error.code);
}

DirectoryError::DirectoryError(std::string directory, SystemError error)
    : std::runtime_error(directory + " : " + ErrorText(error)),
      directory_(std::move(directory)),
      error_(error) {}

}  // namespace platform::fs
