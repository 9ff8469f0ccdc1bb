// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/medium.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Runs a shell command; its output, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
  // popen runs the command through the shell with its error output thrown away, so only standard
  // output is gathered, in pieces of at most 255 characters that are joined back in order.
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose gives the command's exit status: any non-zero status gives nothing, even when the
  // command printed something, so a failing command never counts as a step that worked.
  if (pclose(pipe) != 0) return std::nullopt;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// A port of 127.0.0.1 that no one listens on now.
int FreePort() {
  // The zeroed address asks for port 0, so bind lets the kernel pick a port and getsockname reads
  // it back; closing the socket frees it for sshd. Any failing call gives -1, which MountShare
  // checks.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(sock);
  return port;
}

bool Accepts(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(sock);
  return connected;
}

// How MountImage makes and mounts one kind of image: every name in `tools` is checked with
// `command -v`, `missing` goes into why(), `make` gets the image path appended, `mount` gets the
// device and the mount point, and `loop_device` asks for losetup first.
struct ImageRecipe {
  const char* tools;    // that must be there
  const char* missing;  // the packages that bring them
  const char* make;     // given the image's path
  const char* mount;    // given the device (or the image) and the mount point
  bool loop_device;
};

// Sshfs has no image, so it falls through to an all-empty recipe; the constructor sends Sshfs to
// MountShare instead, and no other caller is shown.
ImageRecipe RecipeFor(Medium::Kind kind) {
  switch (kind) {
    case Medium::Kind::Exfat:
      return {"mkfs.exfat mount.exfat-fuse losetup", "exfatprogs, exfat-fuse or mount",
              "mkfs.exfat", "mount.exfat-fuse", true};
    case Medium::Kind::Ntfs:
      return {"mkntfs ntfs-3g", "ntfs-3g", "mkntfs -F -Q -q", "ntfs-3g", false};
    case Medium::Kind::NtfsLow:
      return {"mkntfs lowntfs-3g", "ntfs-3g", "mkntfs -F -Q -q", "lowntfs-3g", false};
    case Medium::Kind::NtfsIgnoringCase:
      return {"mkntfs lowntfs-3g", "ntfs-3g", "mkntfs -F -Q -q", "lowntfs-3g -o ignore_case",
              false};
    case Medium::Kind::Fat:
      return {"mkfs.fat fusefat", "dosfstools or fusefat", "mkfs.fat -F 32", "fusefat -o rw+",
              false};
    case Medium::Kind::Sshfs:
      break;
  }
  return {};
}

}  // namespace

const char* Medium::Name(Kind kind) {
  switch (kind) {
    case Kind::Exfat:
      return "exFAT (exfat-fuse)";
    case Kind::Ntfs:
      return "NTFS (ntfs-3g)";
    case Kind::NtfsLow:
      return "NTFS (lowntfs-3g)";
    case Kind::NtfsIgnoringCase:
      return "NTFS (lowntfs-3g -o ignore_case)";
    case Kind::Fat:
      return "FAT32 (fusefat)";
    case Kind::Sshfs:
      return "sshfs";
  }
  return "";
}

// work_ is declared before mount_point_, so its directory already exists when PathOf runs here;
// swapping the two fields would build the path from an empty one.
Medium::Medium(Kind kind) : mount_point_(work_.PathOf("mounted")) {
  // The mount point must exist before either kind of mount targets it.
  std::filesystem::create_directory(mount_point_);
  if (kind == Kind::Sshfs) {
    MountShare();
  } else {
    MountImage(kind);
  }
}

// Every step that fails records why_ through Step and returns, leaving mounted_ false for the test
// to skip on.
void Medium::MountImage(Kind kind) {
  const ImageRecipe recipe = RecipeFor(kind);
  const std::string image = work_.PathOf("medium.img");
  std::string check = "true";
  // For Exfat the loop builds "true && command -v mkfs.exfat && command -v mount.exfat-fuse &&
  // command -v losetup"; the leading "true" lets every tool be appended the same way.
  for (std::string tools = recipe.tools; !tools.empty();) {
    const std::size_t space = tools.find(' ');
    check += " && command -v " + tools.substr(0, space);
    tools = space == std::string::npos ? "" : tools.substr(space + 1);
  }
  if (!Step(check, std::string(recipe.tools) + ": missing (" + recipe.missing + ")")) return;
  // truncate makes a 64 MiB image file, then the format command runs on it, e.g. "mkfs.fat -F 32
  // <image>".
  if (!Step("truncate -s 64M " + image + " && " + recipe.make + " " + image,
            std::string(recipe.make) + " failed")) {
    return;
  }
  std::string device = image;
  // losetup -f --show attaches the image to the first free loop device and prints that device's
  // path. It is kept in loop_device_ before the mount is tried, so the destructor detaches it even
  // if the mount fails.
  if (recipe.loop_device) {
    const std::optional<std::string> loop = Output("losetup -f --show " + image);
    if (!loop || loop->empty()) {
      why_ = "this machine gives no loop device";
      return;
    }
    device = loop_device_ = *loop;
  }
  // fusefat tells of the volume on standard output.
  mounted_ = Step(std::string(recipe.mount) + " " + device + " " + mount_point_ +
                      " >/dev/null 2>&1 && mountpoint -q " + mount_point_,
                  "this machine refuses a FUSE mount (no /dev/fuse?)");
}

void Medium::MountShare() {
  if (geteuid() != 0) {
    why_ = "the share's server lets root in only, and this is not root";
    return;
  }
  // Root is checked first because the server's config below lets only root in.
  if (!Step("command -v sshfs && command -v ssh-keygen && test -x /usr/sbin/sshd",
            "sshfs, ssh-keygen or sshd is missing (sshfs, openssh-server)")) {
    return;
  }
  const std::string keys = work_.PathOf("keys");
  // CreateDir returns the path of the shared directory, which is what sshfs mounts; keys sits
  // directly under work_, so create_directory needs no parents.
  const std::string share = work_.CreateDir("share");
  std::filesystem::create_directory(keys);
  // Host and client key pairs are made with an empty passphrase so nothing prompts, and the
  // client's public key becomes the authorized list that the config names.
  if (!Step("ssh-keygen -q -t ed25519 -N '' -f " + keys +
                "/host && ssh-keygen -q -t ed25519 -N '' -f " + keys + "/client && cp " + keys +
                "/client.pub " + keys + "/authorized",
            "ssh-keygen failed")) {
    return;
  }
  const int port = FreePort();
  const std::string config = keys + "/sshd_config";
  // The temporary ofstream is flushed and closed at the end of this statement, so the config is
  // complete on disk before sshd reads it.
  std::ofstream(config) << "ListenAddress 127.0.0.1\nPort " << port << "\nHostKey " << keys
                        << "/host\nAuthorizedKeysFile " << keys
                        << "/authorized\nPermitRootLogin prohibit-password\n"
                           "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                           "UsePAM no\nStrictModes no\nSubsystem sftp internal-sftp\n";
  // The port is checked only after writing, but short-circuiting means a config with port -1 never
  // reaches StartServer.
  if (port < 0 || !StartServer(config, port)) {
    why_ = "sshd did not start on 127.0.0.1";
    return;
  }
  // The client key is given explicitly, and the host key is neither checked nor remembered, which
  // fits a server made moments ago. BatchMode turns a prompt into a failure; mountpoint -q
  // confirms the mount took.
  mounted_ = Step("sshfs -p " + std::to_string(port) + " -o IdentityFile=" + keys +
                      "/client,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes "
                      "root@127.0.0.1:" +
                      share + " " + mount_point_ + " && mountpoint -q " + mount_point_,
                  "this machine refuses an sshfs mount (no /dev/fuse?)");
}

// sshd in the foreground, as a child of this process, so that the fixture ends it.
bool Medium::StartServer(const std::string& config, int port) {
  // create_directories succeeds quietly when the directory already exists.
  std::filesystem::create_directories("/run/sshd");  // where sshd drops its privileges
  // In the child, execl replaces the process with sshd in the foreground (-D), logging to a file
  // beside the config (-E). _exit(127) ends a child whose exec failed without running the parent's
  // exit handlers.
  server_ = fork();
  if (server_ == 0) {
    execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-f", config.c_str(), "-E",
          (config + ".log").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Up to 100 polls 50 ms apart, about 5 seconds in all. A child that has already exited is
  // reaped, and server_ is reset so the destructor kills nothing. A failed fork leaves server_ at
  // -1, so the loop never runs. On timeout server_ stays set so the destructor ends the server.
  for (int waited = 0; server_ > 0 && waited < 100; ++waited) {
    if (Accepts(port)) return true;
    if (waitpid(server_, nullptr, WNOHANG) == server_) {
      server_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The filesystem is unmounted before its loop device is detached and before the sshd serving it is
// stopped. The members then go in reverse order, work_ last, so its files are removed only once
// nothing is mounted inside it.
Medium::~Medium() {
  if (mounted_) std::system(("umount " + mount_point_ + " 2>/dev/null").c_str());
  if (!loop_device_.empty()) std::system(("losetup -d " + loop_device_ + " 2>/dev/null").c_str());
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

// Only the exit status counts; the output is ignored. A later failure overwrites why_, so it names
// the last step that failed.
bool Medium::Step(const std::string& command, const std::string& what) {
  if (Output(command).has_value()) return true;
  why_ = what;
  return false;
}

// operator[] inserts an empty pointer the first time a kind is asked for, so each kind is built
// once. Later calls return the same medium even if it failed to mount, and callers check
// mounted(). std::map nodes never move, so the reference stays valid until Unmount.
Medium& SharedMedia::Of(Medium::Kind kind) {
  std::unique_ptr<Medium>& medium = media_[kind];
  if (!medium) medium = std::make_unique<Medium>(kind);
  return *medium;
}
