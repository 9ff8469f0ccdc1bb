// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/windows/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "filorda/version.h"
#include "platform/ui/fs_controls.h"
#include "windows/ABout.h"
#include "windows/captions.h"
#include "windows/main_window.h"
#include "windows/travail.h"

void ProgramTest::SetUp() {
  // The files exist before the program starts, each holding its own name as content, so the first
  // read of the directory finds all three.
  for (const char* name : {"b.gif", "a.txt", "x.DAT"}) files_.CreateFile(name, name);
  StartProgram();
}

// The same steps, in the same order, as the program's entry.
void ProgramTest::StartProgram() {
  // The program name goes first, as argv[0]. argv_ then points into argument_storage_, which must
  // not change while the application holds those pointers; the trailing null matches the layout of
  // main's argv.
  argument_storage_ = Arguments();
  argument_storage_.insert(argument_storage_.begin(), "filorda");
  for (std::string& argument : argument_storage_) argv_.push_back(argument.data());
  argv_.push_back(nullptr);
  argc_ = static_cast<int>(argument_storage_.size());
  application_ = std::make_unique<platform::ui::Application>(argc_, argv_.data());
  ReadCommandLine(application_->UserArguments());
  platform::ui::SetStartDirectory(DirectoryArgument(application_->UserArguments()).value_or(""));
  application_->SetTitle(QStringLiteral("Filorda V" FILORDA_VERSION));
  // Form3 is created first, which makes it the main form, as the start-up test checks.
  application_->CreateForm(Form3);
  application_->CreateForm(Form1);
  application_->CreateForm(Form2);
  // Recorded before the directory list is moved to the files below, which would overwrite the
  // label and the directory.
  label2_at_creation_ = Form2->Label2->text();
  start_directory_ = Form1->DirectoryListBox1->Directory();
  boxes_at_creation_ = boxes_.Boxes().size();
  Form1->DirectoryListBox1->SetDirectory(files_.path());
}

void ProgramTest::TearDown() {
  // The application goes before the form pointers are cleared, so that nothing left between tests
  // refers to forms of the previous program.
  application_.reset();
  platform::ui::SetStartDirectory("");
  Form1 = nullptr;
  Form2 = nullptr;
  Form3 = nullptr;
}

void ProgramTest::ShowMainWindowAsAtStartUp() {
  Form3->Show();
  Form3->Timer1.Elapse();
  // Keys and focus changes reach a window only once the system has made it active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
}

QString ProgramTest::ShownPath(const std::string& name) const {
  // An empty name gives the directory itself; decodeName turns the file system's bytes into the
  // text the windows display.
  return QFile::decodeName(
      QByteArray::fromStdString(name.empty() ? files_.path() : files_.PathOf(name)));
}

std::vector<std::string> ProgramTest::FilesOnDisk() const {
  std::vector<std::string> names;
  for (const QString& name : QDir(ShownPath()).entryList(QDir::Files)) {
    names.push_back(QFile::encodeName(name).toStdString());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ProgramTest::TypeInto(QWidget* edit, const QString& text) {
  edit->setFocus();
  // Select-all and Delete clear the edit first, so an empty text leaves it empty.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar letter : text) {
    // The key table of the test library knows only ASCII; other letters arrive as text alone.
    if (letter.unicode() < 0x80) {
      QTest::keyClick(edit, letter.toLatin1());
    } else {
      // The unknown key code carries the letter only in the event's text.
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
  }
}

void ProgramTest::TypeZeroCount(const QString& text) { TypeInto(Form1->nb_zero->Editor(), text); }
