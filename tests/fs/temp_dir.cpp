/*
 * Gives each test a directory of its own and a way to watch what happens in it. TempDir makes a
 * uniquely named directory, creates entries by name inside it, reads it back for comparison and
 * removes the whole tree when it goes. ReadOnlyMount shows a source directory again at a second
 * path, bind-mounted and then remounted read-only. ExfatCard turns a file in its own TempDir into
 * an exFAT loop device mounted through FUSE, records in why_ the first step that fails, and in its
 * destructor undoes only the steps that succeeded.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace stdfs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer. path_ is set
  // only once that has succeeded.
  std::string pattern = (stdfs::temp_directory_path() / "filorda-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing. Failures are ignored.
  std::error_code ignored;
  stdfs::remove_all(path_, ignored);
}

void TempDir::CreateFile(const std::string& name, const std::string& content) {
  // The temporary stream is closed at the end of the statement, so the content is written before
  // the existence check. ASSERT_TRUE returns only from this function.
  std::ofstream(PathOf(name), std::ios::binary) << content;
  ASSERT_TRUE(stdfs::exists(PathOf(name))) << name;
}

void TempDir::CreateDir(const std::string& name) { stdfs::create_directory(PathOf(name)); }

void TempDir::CreateLink(const std::string& name, const std::string& target) {
  stdfs::create_symlink(target, PathOf(name));
}

void TempDir::Remove(const std::string& name) { stdfs::remove(PathOf(name)); }

std::map<std::string, std::string> TempDir::Snapshot() const {
  std::map<std::string, std::string> entries;
  // Only the top level is read. is_symlink is tested first because is_directory follows links.
  for (const auto& entry : stdfs::directory_iterator(path_)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      entries[name] = "-> " + stdfs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "<dir>";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return entries;
}

std::vector<std::string> TempDir::Contents() const {
  std::vector<std::string> contents;
  // Names are dropped and the contents sorted, so a batch of renames that loses no file leaves the
  // result unchanged.
  for (const auto& [name, content] : Snapshot()) contents.push_back(content);
  std::sort(contents.begin(), contents.end());
  return contents;
}

ReadOnlyMount::ReadOnlyMount(const std::string& source) : path_(source + "-ro") {
  stdfs::create_directory(path_);
  // A bind mount ignores MS_RDONLY, hence the second remount. The && runs it only after the bind
  // has succeeded, and mounted_ is true only if both succeed.
  mounted_ = mount(source.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
             mount(nullptr, path_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

ReadOnlyMount::~ReadOnlyMount() {
  // MNT_DETACH detaches even a busy mount. The call also runs when nothing was mounted, and its
  // result is ignored.
  umount2(path_.c_str(), MNT_DETACH);
  std::error_code ignored;
  stdfs::remove(path_, ignored);
}

namespace {

// Runs a shell command; its output, or empty when it failed.
std::optional<std::string> Output(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // A nonzero exit status gives nullopt, which tells failure apart from empty output. Trailing
  // newlines are stripped so that losetup's device path can be used as it is.
  if (pclose(pipe) != 0) return std::nullopt;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

}  // namespace

// work_ is declared before mount_point_, so it already exists when PathOf builds the mount point
// here.
ExfatCard::ExfatCard() : mount_point_(work_.PathOf("card")) {
  const std::string image = work_.PathOf("card.img");
  stdfs::create_directory(mount_point_);
  // Each step stops the constructor at the first failure, leaving why_ set and mounted_ false.
  if (!Step("command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup",
            "mkfs.exfat, mount.exfat-fuse or losetup is missing (exfatprogs, exfat-fuse, mount)")) {
    return;
  }
  if (!Step("truncate -s 64M " + image + " && mkfs.exfat " + image, "mkfs.exfat failed")) return;
  const std::optional<std::string> device = Output("losetup -f --show " + image);
  if (!device || device->empty()) {
    why_ = "this machine gives no loop device";
    return;
  }
  loop_device_ = *device;
  mounted_ = Step("mount.exfat-fuse " + loop_device_ + " " + mount_point_,
                  "this machine refuses a FUSE mount (no /dev/fuse?)");
}

ExfatCard::~ExfatCard() {
  // Teardown runs in reverse: unmount first, then release the loop device, and only for steps that
  // succeeded.
  if (mounted_) std::system(("umount " + mount_point_ + " 2>/dev/null").c_str());
  if (!loop_device_.empty()) std::system(("losetup -d " + loop_device_ + " 2>/dev/null").c_str());
}

bool ExfatCard::Step(const std::string& command, const std::string& what) {
  if (Output(command).has_value()) return true;
  why_ = what;
  return false;
}
