// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <csignal>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/cli/console.h"

namespace platform::cli {
namespace {

std::atomic<bool>* stop_flag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RequestStop(int) { stop_flag->store(true); }

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void StopOnInterrupt(std::atomic<bool>& stop) {
  stop_flag = &stop;
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

// glibc takes each block above its threshold from the system on its own and returns it when freed,
// and trims the top of the heap at once: both are raised here, to the largest the threshold takes.
void KeepFreedMemory() {
#ifdef __GLIBC__
  constexpr int kLargestThreshold = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestThreshold);
  mallopt(M_TRIM_THRESHOLD, 8 * kLargestThreshold);
#endif
}

// Bytes are written as they are here.
void PrepareStandardOutput(bool) {}

std::FILE* OpenToRead(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace platform::cli
