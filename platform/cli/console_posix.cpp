// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/cli/console.h"

namespace platform::cli {
namespace {

std::atomic<bool>* stop_flag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RequestStop(int) { stop_flag->store(true); }

#ifdef __GLIBC__
constexpr std::uintptr_t kHeapReserve = sizeof(void*) >= 8 ? std::uintptr_t{256} << 20 : 0;

// A million names and the arrays made of them fill some 30,000 small pages, each a fault when it
// is first touched, a slow step on a virtual machine; a large page takes 512 of them at once. The
// heap grows here by one reserve, which the system is asked to back with large pages, then grows
// as usual. The reserve is address space, not memory: the system gives a page only where it is
// touched. It is only advice: where it is refused, or the system has no large page free, pages
// come as before.
void AskLargePagesForHeap() {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  constexpr int kDefaultTopPad = 128 << 10;
  if (kHeapReserve == 0) return;
  const auto top_before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
  // Larger than what is left at the top of the heap, so that the heap grows by the reserve now.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  void* const block = std::malloc(kBlock);
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  std::free(block);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Only where the heap itself grew by the reserve for that block: another allocator (a
  // sanitizer's, say) keeps its blocks elsewhere, and the range would not be the heap's.
  const bool grown_for_block = at != 0 && at + kBlock > top_before && at < top;
  if (!grown_for_block || top - top_before < kHeapReserve) return;
  const std::uintptr_t from = (top_before + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = top & ~(kLargePage - 1);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}
#endif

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
  // Above the heap's reserve, so that the reserve stays.
  mallopt(M_TRIM_THRESHOLD,
          static_cast<int>(4 * std::max<std::uintptr_t>(kHeapReserve, kLargestThreshold)));
  AskLargePagesForHeap();
#endif
}

// Bytes are written as they are here.
void PrepareStandardOutput(bool) {}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

std::FILE* OpenToRead(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace platform::cli
