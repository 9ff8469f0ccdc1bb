// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QIcon>

#include "filorda/version.h"
#include "platform/ui/application.h"
#include "platform/ui/fs_controls.h"
#include "windows/ABout.h"
#include "windows/captions.h"
#include "windows/main_window.h"
#include "windows/travail.h"

namespace {

// The program's icon in every window and task bar button, drawn for the small sizes.
QIcon ProgramIcon() {
  QIcon icon(QStringLiteral(":/filorda/icon.svg"));
  icon.addFile(QStringLiteral(":/filorda/icon-16.svg"), {16, 16});
  icon.addFile(QStringLiteral(":/filorda/icon-32.svg"), {32, 32});
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application app(argc, argv);
  ReadCommandLine(app.UserArguments());
  if (const auto directory = DirectoryArgument(app.UserArguments())) {
    platform::ui::SetStartDirectory(*directory);
  }
  // The title is also the window class (WM_CLASS) that the desktop entry's StartupWMClass names;
  // on Wayland the entry's own name says which windows are the program's.
  app.SetTitle(QStringLiteral("Filorda V" FILORDA_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("filorda"));
  QApplication::setWindowIcon(ProgramIcon());
  app.CreateForm(Form3);
  app.CreateForm(Form1);
  app.CreateForm(Form2);
  return app.Run();
}
