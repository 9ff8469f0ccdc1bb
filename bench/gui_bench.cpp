// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window layer on a directory of many files: listing and showing it beside the listing alone,
// scrolling it, and handing the work window a log of one line per file.
//
//   filorda_gui_bench [FILES]   (default 100000; runs headless unless QT_QPA_PLATFORM says
//   otherwise)
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/median.h"
#include "platform/fs/directory.h"
#include "platform/ui/fs_controls.h"
#include "windows/work_log_model.h"

namespace {

// Five rounds, an odd count, so the median is a measured time: Median picks index 5 / 2 = 2, the
// third fastest.
constexpr int kRounds = 5;

template <class Work>
double MedianMs(Work work) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    // Each round is timed on its own, from nanoseconds, and returned in milliseconds.
    work();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  return Median(times);
}

std::string MakeDirectory(std::size_t count) {
  const std::string path = "/dev/shm/filorda-gui-bench-" + std::to_string(getpid());
  std::filesystem::create_directory(path);
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
  for (std::size_t i = 0; i < count; ++i) {
    // The first number is i * 7919 modulo 1000003, so it does not grow with i and creation order
    // is not the sorted order; the trailing i keeps every name distinct.
    const std::string name =
        "Photo " + std::to_string(i * 7919 % 1000003) + "-" + std::to_string(i) + ".jpg";
    // The file is created empty and its descriptor closed at once, so a large count does not hold
    // descriptors open.
    close(openat(fd, name.c_str(), O_CREAT | O_WRONLY, 0644));
  }
  close(fd);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display the window layer draws offscreen, unless the caller chose a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  const std::string path = MakeDirectory(count);
  std::printf("files: %zu, median of %d rounds\n", count, kRounds);

  const auto list = [&] { platform::fs::Directory(path).List(); };
  list();  // the first reading also fills the kernel's caches
  const double listing = MedianMs(list);

  platform::ui::FileListBox file_list;
  file_list.resize(145, 105);
  file_list.show();
  const double shown = MedianMs([&] {
    // Showing "/" first makes each round change the directory, and grab() forces the repaint into
    // the timing.
    file_list.SetDirectory("/");
    file_list.SetDirectory(path);
    file_list.grab();
  });
  const double scrolled = MedianMs([&] {
    for (int step = 0; step < 20; ++step) {
      QScrollBar* bar = file_list.verticalScrollBar();
      // Even steps jump to the bottom, odd ones to step/20 of the range, so every jump lands far
      // from the last: max, max/20, max, 3·max/20.
      bar->setValue(step % 2 == 0 ? bar->maximum() : step * bar->maximum() / 20);
      file_list.grab();
    }
  });

  renumber::WorkLog lines;
  for (const auto& name : file_list.Items()) lines.push_back(name + " ==> DATA.jpg");
  WorkLogModel log_model;
  QListView log_view;
  log_view.setUniformItemSizes(true);
  log_view.setModel(&log_model);
  log_view.resize(305, 73);
  log_view.show();
  const double log_shown = MedianMs([&] {
    // Emptied first, so every round appends and shows the full log.
    log_model.Clear();
    log_model.Append(lines);
    log_view.scrollToBottom();
    log_view.grab();
  });

  std::printf("listing alone:                %8.1f ms\n", listing);
  std::printf("file list read and shown:     %8.1f ms   ratio %.2f (goal <= 1.50)\n", shown,
              shown / listing);
  std::printf("20 scroll jumps, repainted:   %8.1f ms   %.2f ms a jump\n", scrolled, scrolled / 20);
  std::printf("work log of %zu lines shown: %8.1f ms\n", lines.size(), log_shown);
  // The directory goes only after every measure has read it.
  std::filesystem::remove_all(path);
  return 0;
}
