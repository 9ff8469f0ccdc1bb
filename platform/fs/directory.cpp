#include "platform/fs/directory.h"

namespace platform::fs {

renumber::RenameResult Directory::RenameEntry(const std::string& from, const std::string& to) {
  return ToRenameResult(Rename(from, to));
}

renumber::RenameResult ToRenameResult(const std::optional<SystemError>& error) {
  if (!error) return {};
  const auto status = error->kind == ErrorKind::AlreadyExists ? renumber::RenameStatus::TargetExists
                                                              : renumber::RenameStatus::Failed;
  return {status, ErrorText(*error)};
}

}  // namespace platform::fs
