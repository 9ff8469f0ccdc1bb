// filorda-cli: renumbers the files of a directory from the command line, exactly as the program's
// batch does, and prints its work log.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/directory.h"
#include "platform/fs/rename_preview.h"
#include "renumber_core/batch.h"

namespace {

enum ExitStatus { kAllDone = 0, kSomeFailed = 1, kUsageOrDirectory = 2, kNothingListed = 3 };

constexpr std::string_view kUsage =
    "Usage: filorda-cli [--prefix TEXT] [--zeros N] [--only-ext EXT] [--dry-run] [DIRECTORY]\n"
    "Renumbers the files of DIRECTORY (default: the current directory): file i of the list,\n"
    "sorted by name, becomes PREFIX, then i padded with zeros, then its extension.\n"
    "\n"
    "  --prefix TEXT    text before the number (default: DATA)\n"
    "  --zeros N        visible zeros, 0 to 3: the number has N + 1 digits at least (default: 0)\n"
    "  --only-ext EXT   renumber only the files ending in .EXT (any letter case), giving them "
    ".EXT\n"
    "  --dry-run        print what would be done, rename nothing\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 all done, 1 some rename failed, 2 usage error or unreadable directory,\n"
    "3 no file to renumber.\n";

struct Options {
  renumber::RenumberSettings settings;
  std::string directory = ".";
  bool dry_run = false;
};

struct UsageError {
  std::string message;
};

std::optional<int> ParseZeros(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 3) {
    return std::nullopt;
  }
  return value;
}

// Takes "--name VALUE" or "--name=VALUE"; advances `i` past what it used.
std::optional<std::string> OptionValue(const std::vector<std::string_view>& args, std::size_t& i,
                                       std::string_view name) {
  const std::string_view arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) throw UsageError{std::string(name) + " needs a value"};
    return std::string(args[++i]);
  }
  if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
    return std::string(arg.substr(name.size() + 1));
  }
  return std::nullopt;
}

Options ParseOptions(const std::vector<std::string_view>& args) {
  Options options;
  bool directory_given = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg == "--dry-run") {
      options.dry_run = true;
    } else if (auto prefix = options_ended ? std::nullopt : OptionValue(args, i, "--prefix")) {
      options.settings.Prefix = *prefix;
    } else if (auto zeros = options_ended ? std::nullopt : OptionValue(args, i, "--zeros")) {
      const std::optional<int> count = ParseZeros(*zeros);
      if (!count) throw UsageError{"--zeros takes 0, 1, 2 or 3, not '" + *zeros + "'"};
      options.settings.ZeroCount = *count;
    } else if (auto ext = options_ended ? std::nullopt : OptionValue(args, i, "--only-ext")) {
      options.settings.Mode = renumber::NumberingMode::OnlyExtension;
      options.settings.Extension = *ext;
    } else if (!options_ended && arg.starts_with("-") && arg != "-") {
      throw UsageError{"unknown option '" + std::string(arg) + "'"};
    } else if (directory_given) {
      throw UsageError{"only one directory, please: '" + std::string(arg) + "' is one too many"};
    } else {
      options.directory = std::string(arg);
      directory_given = true;
    }
  }
  return options;
}

void PrintLog(const renumber::WorkLog& log) {
  std::string out;
  for (const std::string& line : log) out.append(line).push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stdout);
}

int Renumber(const Options& options) {
  platform::fs::Directory directory(options.directory);
  const std::vector<std::string> names = directory.List(renumber::FileMask(options.settings));
  if (names.empty()) {
    std::cerr << "Désolé, il n'y a pas de fichiers\n";
    return kNothingListed;
  }
  renumber::WorkLog log;
  renumber::BatchCounts counts;
  if (options.dry_run) {
    platform::fs::RenamePreview preview(directory);
    counts = renumber::RenumberFiles(names, options.settings, preview, log);
  } else {
    counts = renumber::RenumberFiles(names, options.settings, directory, log);
  }
  PrintLog(log);
  return counts.failed == 0 ? kAllDone : kSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help") return std::cout << kUsage, kAllDone;
    if (arg == "--version") return std::cout << "filorda-cli " FILORDA_VERSION "\n", kAllDone;
  }
  try {
    return Renumber(ParseOptions(args));
  } catch (const UsageError& error) {
    std::cerr << "filorda-cli: " << error.message << "\n" << kUsage;
    return kUsageOrDirectory;
  } catch (const platform::fs::DirectoryError& error) {
    std::cerr << "filorda-cli: " << error.what() << "\n";
    return kUsageOrDirectory;
  }
}
