// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace renumber {

// Asks for the memory at `address` ahead of its use a few steps later, so that a loop over more
// than the cache holds does not wait on memory at every step. A hint: nothing changes but when
// the memory arrives, and where the compiler has no such hint, nothing at all.
inline void PrefetchMemory(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

}  // namespace renumber
