// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures filorda-cli, the program users run, beside its floor (floor.c: the least a program can
// do to give the same result), both as child processes on one directory of many files: on tmpfs,
// where the figures are the program's and the kernel's, and on ext4 in a loop image, where the
// journal's syncs cost. Prints the ratios of the medians and the peak memory of each. See
// bench/README.md.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/median.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kUsage =
    "Usage: filorda_bench [--files N[,N...]] [--media tmpfs,ext4] [--rounds R] [--cli PATH]\n"
    "Times filorda-cli beside its floor (bench/floor.c) on directories of N files, each on a file\n"
    "system of its own that the bench mounts (so it runs as root) and unmounts after, and prints\n"
    "the ratios of the medians of R rounds and the peak memory of each.\n"
    "\n"
    "  --files N,...   how many files (default: 100000,1000000)\n"
    "  --media M,...   tmpfs, ext4 (an image on a loop device), or both (default: both)\n"
    "  --rounds R      rounds of each measure, the median is kept (default: 3)\n"
    "  --cli PATH      a filorda-cli to measure (default: the one built beside the bench); given\n"
    "                  again, each is measured in the same rounds, to tell one build from another\n"
    "  --help          show this help\n";

struct Options {
  std::vector<std::size_t> counts = {100000, 1000000};
  std::vector<std::string> media = {"tmpfs", "ext4"};
  int rounds = 3;
  std::vector<std::string> clis;  // none: the filorda-cli built beside the bench
  bool help = false;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<std::string> SplitAtCommas(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

std::size_t PositiveNumber(const std::string& text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value == 0) throw UsageError("not a count: '" + text + "'");
  return static_cast<std::size_t>(value);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      options.help = true;
      return options;
    }
    if (i + 1 >= argc)
      throw UsageError("unknown option or missing value: '" + std::string(arg) + "'");
    const std::string value = argv[++i];
    if (arg == "--files") {
      options.counts.clear();
      for (const std::string& part : SplitAtCommas(value))
        options.counts.push_back(PositiveNumber(part));
    } else if (arg == "--media") {
      options.media = SplitAtCommas(value);
      for (const std::string& medium : options.media) {
        if (medium != "tmpfs" && medium != "ext4")
          throw UsageError("no such medium: '" + medium + "'");
      }
    } else if (arg == "--cli") {
      options.clis.push_back(value);
    } else if (arg == "--rounds") {
      options.rounds = static_cast<int>(PositiveNumber(value));
    } else {
      throw UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  return options;
}

// ---- Child processes

struct Child {
  double seconds = 0;
  long peak_kib = 0;  // the child's largest resident set
  int status = 0;
};

// Runs `args` with standard output to `out` (a descriptor), waits for it, and times it from the
// fork to its end, so that starting the program counts as users meet it.
Child Run(const std::vector<std::string>& args, int out) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
  if (pid == 0) {
    // A bench stopped takes its run with it, which would otherwise keep its mounts alive.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out, STDOUT_FILENO);
    execvp(argv[0], argv.data());
    std::perror(argv[0]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  Child child;
  child.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  child.peak_kib = usage.ru_maxrss;
  child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return child;
}

struct Output {
  int fd;
  explicit Output(const char* path) : fd(open(path, O_WRONLY | O_CLOEXEC)) {}
  ~Output() { close(fd); }
};

void RunOrThrow(const std::vector<std::string>& args) {
  const Output quiet("/dev/null");
  if (Run(args, quiet.fd).status != 0) throw std::runtime_error("failed: " + args[0]);
}

// What a run prints, in a file of its own that goes when closed. The bench keeps no large text in
// memory: a child's peak counts the pages its parent had at the fork.
struct Log {
  std::FILE* file = std::tmpfile();
  Log() {
    if (file == nullptr) throw std::runtime_error("no temporary file");
  }
  ~Log() { std::fclose(file); }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
};

void Capture(const std::vector<std::string>& args, const Log& log) {
  const Child child = Run(args, fileno(log.file));
  if (child.status != 0) {
    throw std::runtime_error(args[0] + " ended with " + std::to_string(child.status));
  }
}

bool SameText(const Log& a, const Log& b) {
  std::rewind(a.file);
  std::rewind(b.file);
  char x[65536], y[65536];
  for (;;) {
    const std::size_t got = std::fread(x, 1, sizeof x, a.file);
    if (std::fread(y, 1, sizeof y, b.file) != got || std::memcmp(x, y, got) != 0) return false;
    if (got == 0) return true;
  }
}

// ---- The file systems

// A fresh file system for one measure, mounted in the bench's own mount namespace and unmounted
// when it goes; should the bench be killed, the namespace goes with it, and so do its mounts and
// the loop image, unlinked as soon as it is mounted.
class FileSystem {
 public:
  FileSystem(const std::string& medium, std::size_t files) {
    base_ = "/tmp/filorda-bench-" + std::to_string(getpid());
    stdfs::create_directories(base_);
    const std::string inodes = std::to_string(files + files / 4 + 16384);
    if (medium == "tmpfs") {
      const std::string options = "size=4g,nr_inodes=" + inodes;
      if (mount("tmpfs", base_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        throw std::runtime_error("cannot mount a tmpfs: " + std::string(std::strerror(errno)));
      }
    } else {
      // Room for every inode and the directory, the program's journal and ext4's own.
      const std::string image = "/var/tmp/filorda-bench-" + std::to_string(getpid()) + ".img";
      const std::size_t bytes = std::max<std::size_t>(std::size_t{1} << 30, files * 4096);
      RunOrThrow({"truncate", "-s", std::to_string(bytes), image});
      RunOrThrow({"mkfs.ext4", "-q", "-F", "-N", inodes, "-E",
                  "lazy_itable_init=0,lazy_journal_init=0", image});
      RunOrThrow({"mount", "-o", "loop", image, base_});
      stdfs::remove(image);
    }
    path_ = base_ + "/files";
    stdfs::create_directory(path_);
  }
  ~FileSystem() {
    umount2(base_.c_str(), MNT_DETACH);
    stdfs::remove(base_);
  }
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string base_, path_;
};

// Mounts made here stay here, and go when the bench ends however it ends.
void MountNamespaceOfOurOwn() {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    throw std::runtime_error("the bench mounts file systems of its own: run it as root (" +
                             std::string(std::strerror(errno)) + ")");
  }
}

// Names as a camera and a phone give them, in no order, with the extensions of a photo folder.
void MakeFiles(const std::string& dir, std::size_t count) {
  std::mt19937 random(42);
  const char* extensions[] = {".jpg", ".JPG", ".png", ".txt", ".mov", ""};
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = (random() % 2 ? "Photo " : "img_") +
                             std::to_string(random() % 100000000) + "-" + std::to_string(i) +
                             extensions[random() % 6];
    close(openat(fd, name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  }
  close(fd);
}

// ---- The measure

// Puts every file back under the old name that `log` ("old ==> new" a line) gives it, which also
// shows that the run renamed every one; the number of files put back.
std::size_t Undo(const std::string& dir, const Log& log) {
  constexpr std::string_view kArrow = " ==> ";
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::rewind(log.file);
  char* line = nullptr;
  std::size_t capacity = 0;
  std::size_t count = 0;
  for (ssize_t length; (length = getline(&line, &capacity, log.file)) > 0;) {
    const std::string_view text(line, static_cast<std::size_t>(length) - 1);
    const std::size_t arrow = text.find(kArrow);
    if (arrow == std::string_view::npos) continue;
    const std::string old_name(text.substr(0, arrow));
    const std::string new_name(text.substr(arrow + kArrow.size()));
    if (renameat(fd, new_name.c_str(), fd, old_name.c_str()) != 0) {
      std::free(line);
      close(fd);
      throw std::runtime_error("the run left " + old_name + " unrenamed");
    }
    ++count;
  }
  std::free(line);
  close(fd);
  return count;
}

struct Side {
  std::vector<double> seconds;
  long peak_kib = 0;
  void Add(const Child& child, const std::string& what) {
    if (child.status != 0) {
      throw std::runtime_error(what + " ended with " + std::to_string(child.status));
    }
    seconds.push_back(child.seconds);
    peak_kib = std::max(peak_kib, child.peak_kib);
  }
};

// The dry run and the batch of one build of filorda-cli, or of the floor.
struct Runs {
  std::string name;
  Side dry_run, batch;
};

struct Figures {
  std::string medium;
  std::size_t files = 0;
  Runs floor;
  std::vector<Runs> programs;  // one per build measured, in the order given
};

// The floor and every build of filorda-cli in each round, taking turns at going first, as every
// run leaves the directory a little different; every batch is undone before the next.
Figures Measure(const std::string& floor, const std::vector<std::string>& clis,
                const std::string& medium, std::size_t count, int rounds) {
  const FileSystem fs(medium, count);
  std::printf("-- %s, %zu files: making them\n", medium.c_str(), count);
  std::fflush(stdout);
  MakeFiles(fs.path(), count);
  // The floor must do the program's work: the same lines, in the same order.
  const Log expected;
  Capture({floor, "list", fs.path()}, expected);
  for (const std::string& cli : clis) {
    const Log printed;
    Capture({cli, "--dry-run", fs.path()}, printed);
    if (!SameText(expected, printed))
      throw std::runtime_error("the floor's log is not " + cli + "'s");
  }
  const auto undo = [&] {
    if (Undo(fs.path(), expected) != count) throw std::runtime_error("a file was not listed");
  };
  const Output null("/dev/null");
  // The first renames in a fresh directory cost more than any after (the kernel makes its entries
  // for the new names then): an untimed batch goes first, so that no timed one pays for it.
  if (Run({floor, "rename", fs.path()}, null.fd).status != 0) {
    throw std::runtime_error("the floor's renames failed");
  }
  undo();

  Figures f{medium, count, {"floor", {}, {}}, {}};
  for (const std::string& cli : clis) f.programs.push_back({cli, {}, {}});
  // Runner 0 is the floor, runner k the build k - 1.
  const std::size_t runners = clis.size() + 1;
  const auto runs_of = [&](std::size_t runner) -> Runs& {
    return runner == 0 ? f.floor : f.programs[runner - 1];
  };
  const auto dry_run = [&](std::size_t runner) {
    const std::vector<std::string> args =
        runner == 0 ? std::vector<std::string>{floor, "list", fs.path()}
                    : std::vector<std::string>{clis[runner - 1], "--dry-run", fs.path()};
    runs_of(runner).dry_run.Add(Run(args, null.fd), args[0]);
  };
  const auto batch = [&](std::size_t runner) {
    const std::vector<std::string> args =
        runner == 0 ? std::vector<std::string>{floor, "rename", fs.path()}
                    : std::vector<std::string>{clis[runner - 1], fs.path()};
    runs_of(runner).batch.Add(Run(args, null.fd), args[0]);
    undo();
  };
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < runners; ++k)
      dry_run((k + static_cast<std::size_t>(round)) % runners);
    for (std::size_t k = 0; k < runners; ++k)
      batch((k + static_cast<std::size_t>(round)) % runners);
    std::printf("   round %d:", round + 1);
    for (std::size_t runner = 0; runner < runners; ++runner) {
      const Runs& runs = runs_of(runner);
      std::printf("%s %s %.3f s, %.3f s", runner == 0 ? "" : ";", runs.name.c_str(),
                  runs.dry_run.seconds.back(), runs.batch.seconds.back());
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return f;
}

// ---- The report

double MedianOf(const Side& side) { return Median(side.seconds); }

double Ratio(const Side& program, const Side& floor) { return MedianOf(program) / MedianOf(floor); }

// The median of each round's own ratio: where the machine is slower in some rounds than in others,
// it compares runs made within moments of each other, which the ratio of the medians may not.
double RatioByRound(const Side& program, const Side& floor) {
  std::vector<double> ratios;
  for (std::size_t round = 0; round < program.seconds.size(); ++round) {
    ratios.push_back(program.seconds[round] / floor.seconds[round]);
  }
  return Median(ratios);
}

// Above the floor's peak, per file.
double BytesPerFile(const Side& program, const Side& floor, std::size_t files) {
  return static_cast<double>(program.peak_kib - floor.peak_kib) * 1024.0 /
         static_cast<double>(files);
}

// The goals: the dry run on 100,000 files on tmpfs, the batch on tmpfs, memory at a
// million files.
std::string TimeGoal(const Figures& f, bool dry_run) {
  if (f.medium != "tmpfs") return "";
  if (dry_run) return f.files == 100000 ? "<= 1.5" : "";
  return "<= 1.1";
}

void PrintMeasure(const Figures& f) {
  const auto line = [&](const char* what, const Runs& program, bool dry_run) {
    const Side& mine = dry_run ? program.dry_run : program.batch;
    const Side& floor = dry_run ? f.floor.dry_run : f.floor.batch;
    std::printf("%-8s %9.3f s %9.3f s %7.2f %8.2f  %-7s %8.1f MB %8.1f MB %+8.0f  %-7s %s\n", what,
                MedianOf(mine), MedianOf(floor), Ratio(mine, floor), RatioByRound(mine, floor),
                TimeGoal(f, dry_run).c_str(), static_cast<double>(mine.peak_kib) / 1024.0,
                static_cast<double>(floor.peak_kib) / 1024.0, BytesPerFile(mine, floor, f.files),
                f.files >= 1000000 ? "<= 300" : "", program.name.c_str());
  };
  std::printf("%-8s %11s %11s %7s %8s  %-7s %11s %11s %8s  %-7s %s\n", "", "time", "floor", "ratio",
              "by round", "goal", "peak", "floor peak", "B/file", "goal", "build");
  for (const bool dry_run : {true, false}) {
    for (const Runs& program : f.programs) line(dry_run ? "dry run" : "batch", program, dry_run);
  }
  std::fflush(stdout);
}

void PrintTable(const std::vector<Figures>& all, int rounds) {
  std::printf(
      "\nMedians of %d rounds, and the median of each round's own ratio (by round); memory: peak "
      "resident set, bytes a file above the floor's.\n\n",
      rounds);
  std::printf(
      "| medium | files | build | dry run | floor | ratio | by round | batch | floor | ratio | by "
      "round | memory, dry run | memory, batch |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Figures& f : all) {
    for (const Runs& program : f.programs) {
      std::printf(
          "| %s | %zu | %s | %.3f s | %.3f s | %.2f | %.2f | %.3f s | %.3f s | %.2f | %.2f | %+.0f "
          "B | %+.0f B |\n",
          f.medium.c_str(), f.files, program.name.c_str(), MedianOf(program.dry_run),
          MedianOf(f.floor.dry_run), Ratio(program.dry_run, f.floor.dry_run),
          RatioByRound(program.dry_run, f.floor.dry_run), MedianOf(program.batch),
          MedianOf(f.floor.batch), Ratio(program.batch, f.floor.batch),
          RatioByRound(program.batch, f.floor.batch),
          BytesPerFile(program.dry_run, f.floor.dry_run, f.files),
          BytesPerFile(program.batch, f.floor.batch, f.files));
    }
  }
}

// The bench and every run it makes on one processor, the last this process may use: on a virtual
// machine, a process moved from one processor to another leaves its caches behind and may meet a
// processor the host keeps busier, which moved a measure by a fifth from one round to the next.
void RunOnOneProcessor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "filorda_bench: %s\n%s", error.what(), kUsage.data());
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage.data(), stdout);
    return 0;
  }
  try {
    MountNamespaceOfOurOwn();
    RunOnOneProcessor();
    const std::vector<std::string> clis =
        options.clis.empty() ? std::vector<std::string>{FILORDA_CLI} : options.clis;
    std::vector<Figures> all;
    for (const std::string& medium : options.media) {
      for (const std::size_t count : options.counts) {
        all.push_back(Measure(FILORDA_FLOOR, clis, medium, count, options.rounds));
        PrintMeasure(all.back());
      }
    }
    PrintTable(all, options.rounds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "filorda_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
