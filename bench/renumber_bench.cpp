// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the batch and the listing on a directory of many files, beside the bare system calls
// doing the same work, and prints the ratios: on tmpfs, so that the figures measure the program and
// the kernel rather than a disk, then on ext4 on a loop device, where the journal's syncs count.
//
//   filorda_bench [FILES]      (default 100000)
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <strings.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/median.h"
#include "platform/fs/directory.h"
#include "platform/fs/rename_preview.h"
#include "renumber_core/batch.h"

// Live heap bytes, to tell what the batch keeps per file. The harness has one thread.
namespace {
long long live_bytes = 0;
long long peak_bytes = 0;
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  live_bytes += static_cast<long long>(malloc_usable_size(p));
  peak_bytes = std::max(peak_bytes, live_bytes);
  return p;
}
void operator delete(void* p) noexcept {
  live_bytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 9;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

enum class Medium { Tmpfs, Ext4 };

// A fresh file system of the kind asked for, mounted for the bench alone; mounted() is false when
// this machine refuses.
class BenchDir {
 public:
  explicit BenchDir(Medium medium) {
    base_ = "/tmp/filorda-bench-" + std::to_string(getpid());
    stdfs::create_directories(base_);
    if (medium == Medium::Tmpfs) {
      mounted_ = mount("tmpfs", base_.c_str(), "tmpfs", 0, "size=2g") == 0;
    } else {
      image_ = "/var/tmp/filorda-bench-" + std::to_string(getpid()) + ".img";
      const std::string make = "truncate -s 2G " + image_ + " && mkfs.ext4 -q -N 400000 " + image_ +
                               " && mount -o loop " + image_ + " " + base_;
      mounted_ = std::system((make + " 2>/dev/null").c_str()) == 0;
    }
    if (!mounted_) return;
    path_ = base_ + "/files";
    stdfs::create_directory(path_);
  }
  ~BenchDir() {
    if (mounted_) {
      stdfs::remove_all(path_);
      umount(base_.c_str());
    }
    stdfs::remove_all(base_);
    if (!image_.empty()) stdfs::remove(image_);
  }
  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }

 private:
  std::string base_, path_, image_;
  bool mounted_ = false;
};

std::vector<std::string> MakeFiles(const std::string& dir, std::size_t count) {
  std::mt19937 random(42);
  const char* extensions[] = {".jpg", ".JPG", ".png", ".txt", ".mov", ""};
  std::vector<std::string> names;
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = (random() % 2 ? "Photo " : "img_") + std::to_string(random() % 100000000) +
                       "-" + std::to_string(i) + extensions[random() % 6];
    close(openat(fd, name.c_str(), O_CREAT | O_WRONLY, 0644));
    names.push_back(std::move(name));
  }
  close(fd);
  return names;
}

std::vector<std::string> PlainReadAndSort(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  });
  return names;
}

void PlainRenames(const std::string& path, const std::vector<std::string>& from,
                  const std::vector<std::string>& to) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
  for (std::size_t i = 0; i < from.size(); ++i) {
    renameat2(fd, from[i].c_str(), fd, to[i].c_str(), RENAME_NOREPLACE);
  }
  close(fd);
}

std::vector<std::string> Targets(const std::vector<std::string>& names,
                                 const renumber::RenumberSettings& settings) {
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < names.size(); ++i) {
    targets.push_back(renumber::TargetName(settings, names[i], static_cast<long long>(i) + 1));
  }
  return targets;
}

struct BatchRun {
  double seconds = 0;
  long long peak_extra_bytes = 0;
};

BatchRun TimeBatch(const std::string& path, const std::vector<std::string>& names,
                   const renumber::RenumberSettings& settings) {
  platform::fs::Directory dir(path);
  renumber::WorkLog log;
  renumber::WorkLogLines lines(log);
  const long long before = live_bytes;
  peak_bytes = before;
  const auto start = Clock::now();
  renumber::RenumberFiles(names, settings, {dir, dir, lines});
  const double seconds = Seconds(Clock::now() - start);
  return {seconds, peak_bytes - before};
}

struct Figures {
  double batch = 0, plain_renames = 0, listing = 0, plain_listing = 0, dry_run = 0, real_run = 0;
  long long batch_peak = 0, listing_peak = 0;
  long long name_bytes = 0, target_bytes = 0;
};

// Writes each line as filorda-cli does, into a text that goes nowhere.
class LineFormatter final : public renumber::WorkLogWriter {
 public:
  void File(const renumber::FileLine& line) override {
    text_.clear();
    renumber::AppendLineText(text_, line);
  }
  void Text(std::string_view) override {}

 private:
  std::string text_;
};

// What filorda-cli does: the listing, then the batch, for real or as a preview.
double TimeRun(const std::string& path, const renumber::RenumberSettings& settings, bool dry) {
  const auto start = Clock::now();
  platform::fs::Directory dir(path);
  const platform::fs::Listing listing = dir.List(renumber::FileMask(settings));
  LineFormatter lines;
  if (dry) {
    platform::fs::RenamePreview preview(dir, listing);
    renumber::RenumberFiles(listing.files, settings, {preview, preview, lines});
  } else {
    renumber::RenumberFiles(listing.files, settings, {dir, dir, lines});
  }
  return Seconds(Clock::now() - start);
}

Figures Measure(const std::string& path, std::size_t count) {
  const std::vector<std::string> created = MakeFiles(path, count);
  const renumber::RenumberSettings settings;
  Figures f;
  std::vector<double> batch, plain, listing, plain_listing, dry_run, real_run;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    const std::vector<std::string> plain_names = PlainReadAndSort(path);
    plain_listing.push_back(Seconds(Clock::now() - start));

    const platform::fs::Directory dir(path);
    const long long before = live_bytes;
    peak_bytes = before;
    start = Clock::now();
    const std::vector<std::string> names = dir.List().files;
    listing.push_back(Seconds(Clock::now() - start));
    f.listing_peak = peak_bytes - before;

    // The same renames both ways, in the same order; each is undone before the next, and the two
    // take turns at going first, as every rename leaves the directory a little different.
    const std::vector<std::string> targets = Targets(names, settings);
    f.name_bytes = f.target_bytes = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      f.name_bytes += static_cast<long long>(names[i].size());
      f.target_bytes += static_cast<long long>(targets[i].size());
    }
    const auto time_plain = [&] {
      const auto plain_start = Clock::now();
      PlainRenames(path, names, targets);
      plain.push_back(Seconds(Clock::now() - plain_start));
      PlainRenames(path, targets, names);
    };
    const auto time_batch = [&] {
      const BatchRun run = TimeBatch(path, names, settings);
      batch.push_back(run.seconds);
      f.batch_peak = run.peak_extra_bytes;
      PlainRenames(path, targets, names);
    };
    if (round % 2 == 0) {
      time_plain();
      time_batch();
    } else {
      time_batch();
      time_plain();
    }
    dry_run.push_back(TimeRun(path, settings, true));
    real_run.push_back(TimeRun(path, settings, false));
    PlainRenames(path, targets, names);
  }
  f.batch = Median(batch);
  f.plain_renames = Median(plain);
  f.listing = Median(listing);
  f.plain_listing = Median(plain_listing);
  f.dry_run = Median(dry_run);
  f.real_run = Median(real_run);
  return f;
}

void Report(const char* medium, std::size_t count, const Figures& big) {
  const double n = static_cast<double>(count);
  std::printf("-- %s, %zu files\n", medium, count);
  std::printf("plain renameat2 loop:       %8.1f ms\n", big.plain_renames * 1e3);
  std::printf("batch, journal incl.:       %8.1f ms   ratio %.2f (goal <= 1.30)\n", big.batch * 1e3,
              big.batch / big.plain_renames);
  std::printf("plain readdir + strcasecmp: %8.1f ms\n", big.plain_listing * 1e3);
  std::printf("listing in reading order:   %8.1f ms   ratio %.2f (goal <= 1.50)\n",
              big.listing * 1e3, big.listing / big.plain_listing);
  std::printf("real run (listing, batch):  %8.1f ms\n", big.real_run * 1e3);
  std::printf("dry run:                    %8.1f ms   ratio %.2f (goal <= 0.25)\n",
              big.dry_run * 1e3, big.dry_run / big.real_run);
  // The new names and the work log's copies of every old and new name are names themselves.
  const double names_made = static_cast<double>(big.name_bytes + 2 * big.target_bytes);
  std::printf("batch memory beyond the names:   %.0f bytes a file (goal <= 300)\n",
              (static_cast<double>(big.batch_peak) - names_made) / n);
  std::printf("listing memory beyond the names: %.0f bytes a file (goal <= 300)\n",
              (static_cast<double>(big.listing_peak) - static_cast<double>(big.name_bytes)) / n);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  std::printf("files: %zu, median of %d rounds\n", count, kRounds);
  Figures big;
  for (const std::size_t n : {count / 4, count / 2, count}) {
    BenchDir dir(Medium::Tmpfs);
    if (!dir.mounted()) {
      std::printf("this machine cannot mount a tmpfs for the bench\n");
      return 1;
    }
    const Figures f = Measure(dir.path(), n);
    // The kernel's own cost per rename grows with the directory; the batch should only follow it.
    std::printf("%7zu files: batch %6.2f us a file, plain loop %6.2f us a file, ratio %.2f\n", n,
                f.batch / static_cast<double>(n) * 1e6,
                f.plain_renames / static_cast<double>(n) * 1e6, f.batch / f.plain_renames);
    if (n == count) big = f;
  }
  Report("tmpfs", count, big);
  BenchDir ext4(Medium::Ext4);
  if (ext4.mounted()) {
    Report("ext4 on a loop device", count, Measure(ext4.path(), count));
  } else {
    std::printf("-- ext4: this machine cannot mount an ext4 image on a loop device\n");
  }
  return 0;
}
