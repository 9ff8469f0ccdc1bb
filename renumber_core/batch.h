#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "renumber_core/naming.h"

namespace renumber {

// The lines of the work log, in the order they are shown.
using WorkLog = std::vector<std::string>;

enum class RenameStatus { Done, TargetExists, Failed };

struct RenameResult {
  RenameStatus status = RenameStatus::Done;
  std::string reason;  // how the work log names the failure; empty when done
};

// The one file-system operation the batch needs: rename an entry of the directory it works in,
// failing rather than replacing an entry that already bears the new name.
class EntryRenamer {
 public:
  virtual ~EntryRenamer() = default;
  virtual RenameResult RenameEntry(const std::string& from, const std::string& to) = 0;
};

struct BatchCounts {
  std::size_t done = 0;
  std::size_t failed = 0;
};

// Gives file i of `names` (from 1) the number i, renames through `renamer` and appends one line per
// file to `log`, in list order, then an empty line and the summary.
BatchCounts RenumberFiles(const std::vector<std::string>& names, const RenumberSettings& settings,
                          EntryRenamer& renamer, WorkLog& log);

}  // namespace renumber
