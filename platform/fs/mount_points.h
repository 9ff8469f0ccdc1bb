#pragma once

#include <string>
#include <vector>

// The mount points of the running system, as its own mount table gives them.
namespace platform::fs {

std::vector<std::string> MountPoints();

}  // namespace platform::fs
