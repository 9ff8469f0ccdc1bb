// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "renumber_core/prefetch.h"

namespace renumber {

// Finds names among many by their text, in a few probes: an open-addressing table of the indexes
// of names kept elsewhere, at most three quarters full. A batch looks a hundred thousand names up
// several times, and a table of nodes, one allocation each, spends its time waiting on memory.
// The table is as large as the names expected need, not the next power of two: every page of it
// is touched, and a page the system hands out costs time. `NameAt(i)` gives name i.
template <class NameAt>
class NameIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit NameIndex(NameAt name_at, std::size_t expected = 0) : name_at_(std::move(name_at)) {
    Resize(Capacity(expected));
  }

  // Adds name `index` unless a name with its text is there; the index under that text either way.
  std::uint32_t Add(std::uint32_t index) {
    if (4 * (count_ + 1) > 3 * slots_.size()) Resize(2 * slots_.size());
    const std::string_view name = name_at_(index);
    const std::uint32_t hash = Hash(name);
    for (std::size_t s = Home(hash);; s = Next(s)) {
      Slot& slot = slots_[s];
      if (slot.index == kNone) {
        slot = {hash, index};
        ++count_;
        return index;
      }
      if (slot.hash == hash && name_at_(slot.index) == name) return slot.index;
    }
  }

  // How many names ahead a loop asks for their slots: enough to cover the wait on memory, few
  // enough that the slots are still in the cache when their names come.
  static constexpr std::size_t kLookAhead = 16;

  // Asks for the slot where a look-up of `name` begins, so that a loop over many names can have
  // the slots of the names a few places ahead on their way while it works on the current one: in
  // a table larger than the cache, every look-up would otherwise wait on memory.
  void Prefetch(std::string_view name) const {
    std::uint32_t hash = Hash(name);
#if defined(__GNUC__)
    // GCC (12, assuming loops end, as C++ lets it) drops a prefetch whose address comes out of a
    // loop, here the hash's, and the prefetch with it: an empty statement it may not drop keeps
    // the hash.
    asm volatile("" : "+r"(hash));
#endif
    PrefetchMemory(&slots_[Home(hash)]);
  }

  std::uint32_t Find(std::string_view name) const {
    const std::uint32_t hash = Hash(name);
    for (std::size_t s = Home(hash);; s = Next(s)) {
      const Slot& slot = slots_[s];
      if (slot.index == kNone) return kNone;
      if (slot.hash == hash && name_at_(slot.index) == name) return slot.index;
    }
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t index;
  };

  // Eight bytes at a time, each word multiplied in and mixed down, the last eight read whole even
  // where they overlap the word before: names are short, and a batch hashes every one a few times.
  static std::uint32_t Hash(std::string_view name) {
    std::uint64_t hash = Mixed(name.size());
    if (name.size() < sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      for (std::size_t k = 0; k < name.size(); ++k) {
        word |= std::uint64_t{static_cast<unsigned char>(name[k])} << (8 * k);
      }
      hash = Mixed(hash ^ word);
    } else {
      for (std::size_t pos = 0; pos + sizeof(std::uint64_t) < name.size(); pos += 8) {
        hash = Mixed(hash ^ WordAt(name, pos));
      }
      hash = Mixed(hash ^ WordAt(name, name.size() - sizeof(std::uint64_t)));
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }

  static std::uint64_t WordAt(std::string_view name, std::size_t pos) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + pos, sizeof word);
    return word;
  }

  static std::uint64_t Mixed(std::uint64_t value) {
    value *= 0x9E3779B97F4A7C15;
    return value ^ (value >> 29);
  }

  // The hash scaled to the table, which needs no power of two; then the slots after it, round.
  std::size_t Home(std::uint32_t hash) const {
    return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
  }
  std::size_t Next(std::size_t s) const { return s + 1 == slots_.size() ? 0 : s + 1; }

  // Room for `expected` names within three quarters of the table.
  static std::size_t Capacity(std::size_t expected) {
    return std::max<std::size_t>(16, expected + expected / 3 + 1);
  }

  void Resize(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{0, kNone});
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.index == kNone) continue;
      std::size_t s = Home(slot.hash);
      while (slots_[s].index != kNone) s = Next(s);
      slots_[s] = slot;
      ++count_;
    }
  }

  NameAt name_at_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace renumber
