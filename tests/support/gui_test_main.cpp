// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>

#include "platform/ui/background_read.h"

// Widgets need one application object for the whole test run. The test list is also read when the
// tests are built, where no test environment applies: headless unless told otherwise.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Every directory read is done before the step that started it returns, as a test expects of a
  // local directory; the tests of slow reads make the patience short themselves.
  platform::ui::SetReadPatience(std::chrono::minutes(1));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
