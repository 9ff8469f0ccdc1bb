#include "platform/fs/fs_error.h"

namespace platform::fs {

std::string ErrorText(const SystemError& error) {
  switch (error.kind) {
    case ErrorKind::NotFound:
    case ErrorKind::NotADirectory:
      return "Fichier introuvable";
    case ErrorKind::InvalidName:
      return "Nom de fichier incorrect";
    case ErrorKind::TooManyOpenFiles:
      return "Trop de fichiers ouverts";
    case ErrorKind::AccessDenied:
      return "Accès au fichier refusé";
    case ErrorKind::AlreadyExists:
      return "Nom déjà existant";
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
