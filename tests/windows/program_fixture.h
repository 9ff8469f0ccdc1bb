// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/directory.h"
#include "platform/ui/ani_icon.h"
#include "platform/ui/application.h"
#include "platform/ui/fs_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/spin_edit.h"
#include "tests/support/temp_dir.h"

// The whole program as its entry builds it, over a temporary directory of three files that the
// directory list is pointed at. Every box it shows is recorded and answered.
class ProgramTest : public testing::Test {
 public:
  // What the event loop and the first second do: the About window shows, then Timer1 hands over
  // to the main window.
  static void ShowMainWindowAsAtStartUp();

  // The files' directory, or an entry of it, as the windows show it.
  QString ShownPath(const std::string& name = "") const;
  // The files there, sorted, without directories or hidden entries.
  std::vector<std::string> FilesOnDisk() const;
  // Replaces the text of an edit as a user does: select all, then type (or delete).
  static void TypeInto(QWidget* edit, const QString& text);
  static void TypeZeroCount(const QString& text);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The arguments the program is started with, as the user types them.
  virtual std::vector<std::string> Arguments() const { return {}; }

  platform::ui::Application& App() const { return *application_; }

  TempDir files_;
  platform::ui::MessageBoxRecorder boxes_;
  // The work window's directory label, the directory list's directory and the number of boxes
  // shown, just after the work window was created.
  QString label2_at_creation_;
  std::string start_directory_;
  std::size_t boxes_at_creation_ = 0;

 private:
  void StartProgram();

  std::vector<std::string> argument_storage_;
  std::vector<char*> argv_;
  int argc_ = 0;
  std::unique_ptr<platform::ui::Application> application_;
};
