// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/captions.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include "windows/main_window.h"
#include "windows/travail.h"

// Each entry names a window, a control's object name, a Qt property and that property's French and
// English text. Because WriteCaptions only looks for a name inside the window the entry is for,
// the same name, such as Label1 or BitBtn1, can appear once per window. One control can also have
// several entries, as BitBtn3 has a toolTip and an accessibleName.
const std::array<CaptionEntry, 19> CaptionTable{{
    {CaptionWindow::Main, "Label1", "text", "Répertoire :", "Directory :"},
    {CaptionWindow::Main, "Label3", "text", "Préfix :", "Prefix :"},
    {CaptionWindow::Main, "Label4", "text", "Nombre de zéro visible :", "Number of zero visible :"},
    {CaptionWindow::Main, "Tous_extension", "text", "Numérotation indépente de l'extension",
     "Number sequence with all extensions"},
    {CaptionWindow::Main, "Filtre", "text",
     "Traite seulement les extension suivante :", "Number sequence with only this extension :"},
    {CaptionWindow::Main, "BitBtn1", "text", "<<<< &Renommer >>>>", "<<<< &Rename >>>>"},
    {CaptionWindow::Main, "BitBtn3", "toolTip", "Show in English", "Voir en français"},
    {CaptionWindow::Main, "GroupBox1", "title", "Exemple", "Example"},
    {CaptionWindow::Work, "Label1", "text", "Répertoire :", "Directory :"},
    {CaptionWindow::Work, "BitBtn1", "text", "&Recommencer", "&Restart"},
    {CaptionWindow::Work, "BitBtn2", "text", "&Quitter", "&Exit"},
    // What a screen reader calls the controls that show no caption of their own.
    {CaptionWindow::Main, "DriveComboBox1", "accessibleName", "Lecteurs", "Drives"},
    {CaptionWindow::Main, "DirectoryListBox1", "accessibleName", "Répertoires", "Directories"},
    {CaptionWindow::Main, "FileListBox1", "accessibleName", "Fichiers", "Files"},
    {CaptionWindow::Main, "nb_zero", "accessibleName",
     "Nombre de zéro visible :", "Number of zero visible :"},
    {CaptionWindow::Main, "Extension", "accessibleName", "Extension", "Extension"},
    {CaptionWindow::Main, "BitBtn3", "accessibleName", "Show in English", "Voir en français"},
    {CaptionWindow::Main, "BitBtn2", "accessibleName", "Exit", "Exit"},
    {CaptionWindow::Work, "Controle", "accessibleName", "Opérations", "Operations"},
}};

// StartInEnglish is set only by ReadCommandLine. FrenchShown records which language
// ApplyEnglishCaptions or ApplyFrenchCaptions last wrote, and ReadCommandLine sets it back to
// true.
bool StartInEnglish = false;
bool FrenchShown = true;

namespace {

// Only the first argument can be the switch, and only as exactly "/E" or "/e". A "/E" given second
// is not taken as the switch.
bool StartsWithEnglishSwitch(const std::vector<std::string>& args) {
  return !args.empty() && (args.front() == "/E" || args.front() == "/e");
}

}  // namespace

void ReadCommandLine(const std::vector<std::string>& args) {
  FrenchShown = true;
  StartInEnglish = StartsWithEnglishSwitch(args);
}

// The directory is the argument after the switch, or the first argument when there is no switch.
// For example, {"/e", "dir"} gives "dir", while {"/e"} or {""} gives nullopt. Any later arguments
// are ignored.
std::optional<std::string> DirectoryArgument(const std::vector<std::string>& args) {
  const std::size_t at = StartsWithEnglishSwitch(args) ? 1 : 0;
  if (args.size() <= at || args[at].empty()) return std::nullopt;
  return args[at];
}

void WriteCaptions(QWidget& form, CaptionWindow window, CaptionLanguage language) {
  for (const CaptionEntry& entry : CaptionTable) {
    if (entry.window != window) continue;
    QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(entry.control));
    const char* text = language == CaptionLanguage::French ? entry.french : entry.english;
    // A control renamed or a property misspelt leaves its caption as it was, and says so.
    if (control == nullptr || !control->setProperty(entry.property, QString::fromUtf8(text))) {
      qWarning("Caption of %s, property %s: no such control or property", entry.control,
               entry.property);
    }
  }
}

namespace {

// Form1 and Form2 must both exist before this runs, because it dereferences both of them.
void ApplyCaptions(CaptionLanguage language) {
  WriteCaptions(*Form1, CaptionWindow::Main, language);
  WriteCaptions(*Form2, CaptionWindow::Work, language);
}

}  // namespace

void ApplyEnglishCaptions() {
  ApplyCaptions(CaptionLanguage::English);
  // FrenchShown changes only after both windows have been written.
  FrenchShown = false;
}

void ApplyFrenchCaptions() {
  ApplyCaptions(CaptionLanguage::French);
  FrenchShown = true;
}
