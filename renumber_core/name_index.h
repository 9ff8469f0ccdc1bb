// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace renumber {

// Finds names among many by their text, in a probe or two: an open-addressing table of the
// indexes of names kept elsewhere. A batch looks a hundred thousand names up several times, and a
// table of nodes, one allocation each, spends its time waiting on memory. `NameAt(i)` gives name i.
template <class NameAt>
class NameIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit NameIndex(NameAt name_at, std::size_t expected = 0) : name_at_(std::move(name_at)) {
    Resize(Capacity(expected));
  }

  // Adds name `index` unless a name with its text is there; the index under that text either way.
  std::uint32_t Add(std::uint32_t index) {
    if (2 * (count_ + 1) > slots_.size()) Resize(2 * slots_.size());
    const std::string_view name = name_at_(index);
    const std::uint32_t hash = Hash(name);
    for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
      Slot& slot = slots_[s];
      if (slot.index == kNone) {
        slot = {hash, index};
        ++count_;
        return index;
      }
      if (slot.hash == hash && name_at_(slot.index) == name) return slot.index;
    }
  }

  std::uint32_t Find(std::string_view name) const {
    const std::uint32_t hash = Hash(name);
    for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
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

  static std::uint32_t Hash(std::string_view name) {
    const std::size_t full = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(full ^ (full >> 32));
  }

  // At most half full, so that a probe stays short.
  static std::size_t Capacity(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected) capacity *= 2;
    return capacity;
  }

  void Resize(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{0, kNone});
    mask_ = capacity - 1;
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.index == kNone) continue;
      std::size_t s = slot.hash & mask_;
      while (slots_[s].index != kNone) s = (s + 1) & mask_;
      slots_[s] = slot;
      ++count_;
    }
  }

  NameAt name_at_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace renumber
