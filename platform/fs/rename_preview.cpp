#include "platform/fs/rename_preview.h"

#include <cerrno>

#include "platform/fs/path_rules.h"

namespace platform::fs {

bool RenamePreview::Present(const std::string& name) const {
  if (arrived_.contains(name)) return true;
  return !left_.contains(name) && directory_.Contains(name);
}

renumber::RenameResult RenamePreview::RenameEntry(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to) || to.size() > directory_.MaxNameLength()) {
    return ToRenameResult(ErrorFromSystemCode(ENAMETOOLONG));
  }
  if (!Present(from)) return ToRenameResult(ErrorFromSystemCode(ENOENT));
  if (Present(to)) return ToRenameResult(ErrorFromSystemCode(EEXIST));
  arrived_.erase(from);
  left_.insert(from);
  left_.erase(to);
  arrived_.insert(to);
  return {};
}

}  // namespace platform::fs
