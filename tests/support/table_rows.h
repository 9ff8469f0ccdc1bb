// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each test of a table of cases after its row's `name`, the same in every build, so that
// `ctest -R NAME` and `ctest --rerun-failed` find it again. Each row struct also has a PrintTo that
// prints that name, so that a failure names its row instead of dumping the row's bytes.
struct RowName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return std::string(info.param.name);
  }
};
