// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/ui/form.h"
#include "renumber_core/naming.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class RadioButton;
class SpinEdit;
}  // namespace platform::ui

// The main window: the directory, the files it lists, the four settings with their preview, and
// the buttons that start the batch, show the About window, switch the language and end the program.
class TForm1 final : public platform::ui::Form {
  Q_OBJECT

 public:
  TForm1();
  Q_DISABLE_COPY_MOVE(TForm1)

  // The settings as the controls hold them right now.
  renumber::RenumberSettings Settings() const;

  void Dir_change();
  void ShowExamples();
  void PrefixChange();
  void Tous_extensionClick();
  void FiltreClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void InfoClick();

  QLabel* Label1;
  QLabel* Nom_rep;
  platform::ui::DriveComboBox* DriveComboBox1;
  platform::ui::DirectoryListBox* DirectoryListBox1;
  platform::ui::FileListBox* FileListBox1;
  QLabel* Label3;
  QLineEdit* Prefix;
  QLabel* Label4;
  platform::ui::SpinEdit* nb_zero;
  platform::ui::RadioButton* Tous_extension;
  platform::ui::RadioButton* Filtre;
  QLineEdit* Extension;
  QGroupBox* GroupBox1;
  QLabel* Exemple1;
  QLabel* Exemple2;
  QLabel* Exemple3;
  QPushButton* BitBtn1;
  QPushButton* BitBtn3;
  QPushButton* Info;
  QPushButton* BitBtn2;

 private:
  void CreateDirectoryControls();
  void CreateSettingControls();
  void CreateExampleControls();
  void CreateButtons();
  void ConnectHandlers();
  void SetTabOrder();
  void ModeClick();
};

extern TForm1* Form1;
