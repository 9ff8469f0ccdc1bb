// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace renumber {
namespace {

struct NameAt {
  const std::vector<std::string>* names;
  std::string_view operator()(std::uint32_t i) const { return (*names)[i]; }
};

// Names of every length around the words a name is hashed in, names one byte apart at every
// place, many alike, and more of them than the index was made for: each is found under its own
// index, a name listed again under its first, and a name never added nowhere.
TEST(NameIndex, FindsEveryNameItHoldsAndNoOther) {
  std::vector<std::string> names;
  for (std::size_t length = 0; length <= 24; ++length) names.emplace_back(length, 'a');
  for (std::size_t place = 0; place < 17; ++place) {
    for (const char byte : {'b', '\xFF', '\x01'}) {
      std::string name(17, 'a');
      name[place] = byte;
      names.push_back(name);
    }
  }
  for (int i = 0; i < 20000; ++i) names.push_back("Photo " + std::to_string(i) + ".jpg");
  NameIndex<NameAt> index(NameAt{&names}, 16);
  for (std::uint32_t i = 0; i < names.size(); ++i) EXPECT_EQ(index.Add(i), i) << names[i];

  const auto first_count = static_cast<std::uint32_t>(names.size());
  names.push_back("Photo 123.jpg");
  EXPECT_EQ(index.Add(first_count), index.Find("Photo 123.jpg"));
  EXPECT_NE(index.Find("Photo 123.jpg"), first_count);

  for (std::uint32_t i = 0; i < first_count; ++i) EXPECT_EQ(index.Find(names[i]), i) << names[i];
  for (const std::string_view absent :
       {"Photo 20000.jpg", "photo 1.jpg", "Photo 1.jp", "aaaaaaaaaaaaaaaaaaaaaaaaa", "c"}) {
    EXPECT_EQ(index.Find(absent), index.kNone) << absent;
  }
}

}  // namespace
}  // namespace renumber
