#pragma once

#include <string>
#include <string_view>
#include <vector>

// The places a user starts browsing from, the drives of this system: the root, the home directory
// and the removable or extra volumes mounted where desktops mount them.
namespace platform::fs {

// From the mount points of the system and the home directory: "/", the home directory, and the
// mount points at or below /media, /mnt and /run/media, each once, in path order.
std::vector<std::string> DrivesFromMounts(const std::vector<std::string>& mount_points,
                                          const std::string& home);

// The mount points of a mount table in the form of /proc/self/mounts, with the table's octal
// escapes ("\040" for a space) undone.
std::vector<std::string> MountPointsFromTable(std::string_view table);

// The drives of the running system.
std::vector<std::string> ListDrives();

}  // namespace platform::fs
