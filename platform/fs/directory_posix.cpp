#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/fs/directory.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"
#include "platform/fs/rename_noreplace.h"

namespace platform::fs {
namespace {

constexpr std::string_view kCaseStepSuffix = ".filorda-case";

bool IsHidden(std::string_view name) { return name.starts_with('.'); }

// Directories are not listed; a link counts as what it points to, and a link that points nowhere
// is still a file entry the user can rename.
bool IsListedType(int directory_fd, const dirent& entry) {
  if (entry.d_type == DT_DIR) return false;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return true;
  struct stat st {};
  if (fstatat(directory_fd, entry.d_name, &st, 0) == 0) return !S_ISDIR(st.st_mode);
  return fstatat(directory_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SameEntry(int directory_fd, const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return fstatat(directory_fd, a.c_str(), &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(directory_fd, b.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Where renameat2 cannot refuse to replace: a hard link cannot replace either, and where links are
// not possible, checking first and then renaming is the last resort; it leaves a short moment in
// which another program could create the target.
int RenameWithoutFlag(int directory_fd, const char* from, const char* to) {
  if (linkat(directory_fd, from, directory_fd, to, 0) == 0) {
    return unlinkat(directory_fd, from, 0) == 0 ? 0 : errno;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  struct stat st {};
  if (fstatat(directory_fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return renameat(directory_fd, from, directory_fd, to) == 0 ? 0 : errno;
}

int RenameWithoutReplacing(int directory_fd, const std::string& from, const std::string& to) {
  const int error = RenameNoReplaceAt(directory_fd, from.c_str(), to.c_str());
  if (error != EINVAL && error != ENOSYS) return error;
  return RenameWithoutFlag(directory_fd, from.c_str(), to.c_str());
}

template <class Visit>
int ForEachEntry(int directory_fd, Visit visit) {
  const int fd = openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    visit(*entry);
  }
  closedir(dir);
  return error;
}

}  // namespace

SystemError ErrorFromSystemCode(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return {ErrorKind::NotFound, code};
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return {ErrorKind::InvalidName, code};
    case EMFILE:
    case ENFILE:
      return {ErrorKind::TooManyOpenFiles, code};
    case EACCES:
    case EPERM:
    case EROFS:
      return {ErrorKind::AccessDenied, code};
    case EEXIST:
    case ENOTEMPTY:
      return {ErrorKind::AlreadyExists, code};
    case ENOSPC:
    case EDQUOT:
      return {ErrorKind::DiskFull, code};
    default:
      return {ErrorKind::Other, code};
  }
}

Directory::Directory(const std::string& path)
    : path_(path), fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) throw DirectoryError(path, ErrorFromSystemCode(errno));
}

Directory::~Directory() {
  if (fd_ >= 0) close(fd_);
}

Directory::Directory(Directory&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::vector<std::string> Directory::List(std::string_view mask) const {
  const std::vector<std::string_view> patterns = SplitMask(mask);
  std::vector<std::string> names;
  const int error = ForEachEntry(fd_, [&](const dirent& entry) {
    const std::string_view name(entry.d_name);
    if (IsHidden(name) || !IsListedType(fd_, entry)) return;
    for (std::string_view pattern : patterns) {
      if (MatchesPattern(name, pattern)) names.emplace_back(name);
    }
  });
  if (error != 0) throw DirectoryError(path_, ErrorFromSystemCode(error));
  SortForListing(names);
  return names;
}

bool Directory::Contains(const std::string& name) const {
  if (!IsPlainEntryName(name)) return false;
  struct stat st {};
  return fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::size_t Directory::MaxNameLength() const {
  const long length = fpathconf(fd_, _PC_NAME_MAX);
  return length > 0 ? static_cast<std::size_t>(length) : std::string::npos;
}

namespace {

bool HasExactEntry(int directory_fd, const std::string& name) {
  bool found = false;
  ForEachEntry(directory_fd, [&](const dirent& entry) { found = found || name == entry.d_name; });
  return found;
}

// On a file system that ignores letter case, data1.txt and DATA1.txt are one entry, which the
// rename refuses as already there: go through a temporary name, back again if the last step fails,
// and call it done only once the new spelling is really in the directory.
int RenameLetterCase(int directory_fd, const std::string& from, const std::string& to) {
  const std::string temp = to + std::string(kCaseStepSuffix);
  if (const int error = RenameWithoutReplacing(directory_fd, from, temp); error != 0) return error;
  if (const int error = RenameWithoutReplacing(directory_fd, temp, to); error != 0) {
    RenameWithoutReplacing(directory_fd, temp, from);
    return error;
  }
  return HasExactEntry(directory_fd, to) ? 0 : EIO;
}

}  // namespace

std::optional<SystemError> Directory::Rename(const std::string& from, const std::string& to) {
  if (!IsPlainEntryName(from) || !IsPlainEntryName(to)) {
    return SystemError{ErrorKind::InvalidName, EINVAL};
  }
  int error = RenameWithoutReplacing(fd_, from, to);
  if (error == EEXIST && from != to && SameEntry(fd_, from, to) && !HasExactEntry(fd_, to)) {
    error = RenameLetterCase(fd_, from, to);
  }
  if (error == 0) return std::nullopt;
  return ErrorFromSystemCode(error);
}

}  // namespace platform::fs
