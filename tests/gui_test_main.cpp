#include <gtest/gtest.h>

#include <QApplication>

// Widgets need one application object for the whole test run.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
