// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

// Without a QApplication made beforehand: the program's own start, where the application object
// makes Qt's and Qt takes its own arguments out of argv.
namespace platform::ui {
namespace {

class MainForm final : public Form {
 public:
  MainForm() : Form(QStringLiteral("About")) {}
};

MainForm* main_form = nullptr;

TEST(ApplicationStart, KeepsTheArgumentsAsTypedRunsAndEndsWithZero) {
  char program[] = "filorda";
  char english[] = "/e";
  char platform_switch[] = "-platform";
  char platform_name[] = "offscreen";
  char* argv[] = {program, english, platform_switch, platform_name, nullptr};
  int argc = 4;
  Application application(argc, argv);
  ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  EXPECT_EQ(argc, 2) << "Qt took -platform and its value";
  EXPECT_EQ(application.UserArguments(),
            (std::vector<std::string>{"/e", "-platform", "offscreen"}));

  application.CreateForm(main_form);
  bool shown_by_run = false;
  QTimer::singleShot(0, [&] {
    shown_by_run = main_form->isVisible() && application.ActiveForm() == main_form;
    main_form->Close();
  });
  EXPECT_EQ(application.Run(), 0);
  EXPECT_TRUE(shown_by_run);
}

}  // namespace
}  // namespace platform::ui
