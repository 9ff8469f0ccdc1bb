// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/exfat_card.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// Runs a shell command; its output, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
  // Standard error is discarded and standard output is gathered in 256-byte reads.
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // A nonzero exit status gives nullopt. Trailing newlines are stripped for losetup's device path.
  if (pclose(pipe) != 0) return std::nullopt;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

}  // namespace

// work_ is constructed before mount_point_ by declaration order, so PathOf is usable here.
ExfatCard::ExfatCard() : mount_point_(work_.PathOf("card")) {
  const std::string image = work_.PathOf("card.img");
  std::filesystem::create_directory(mount_point_);
  if (!Step("command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup",
            "mkfs.exfat, mount.exfat-fuse or losetup is missing (exfatprogs, exfat-fuse, mount)")) {
    return;
  }
  if (!Step("truncate -s 64M " + image + " && mkfs.exfat " + image, "mkfs.exfat failed")) return;
  // --show prints the loop device chosen, and an empty output is treated as failure.
  const std::optional<std::string> device = Output("losetup -f --show " + image);
  if (!device || device->empty()) {
    why_ = "this machine gives no loop device";
    return;
  }
  loop_device_ = *device;
  // mounted_ turns true only when this last step succeeds.
  mounted_ = Step("mount.exfat-fuse " + loop_device_ + " " + mount_point_,
                  "this machine refuses a FUSE mount (no /dev/fuse?)");
}

ExfatCard::~ExfatCard() {
  if (mounted_) std::system(("umount " + mount_point_ + " 2>/dev/null").c_str());
  // Each undo runs only for a step that succeeded, and its errors are discarded.
  if (!loop_device_.empty()) std::system(("losetup -d " + loop_device_ + " 2>/dev/null").c_str());
}

// Output is thrown away, and only whether the command succeeded counts.
bool ExfatCard::Step(const std::string& command, const std::string& what) {
  if (Output(command).has_value()) return true;
  why_ = what;
  return false;
}
