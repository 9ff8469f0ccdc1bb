// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// The window a caption belongs to.
enum class CaptionWindow { Main, Work };

enum class CaptionLanguage { French, English };

// One translated text: the control (by object name) in its window, the property that shows the
// text ("text", "title", "toolTip" or "accessibleName"), and the text in both languages.
struct CaptionEntry {
  CaptionWindow window;
  const char* control;
  const char* property;
  const char* french;
  const char* english;
};

// Every text that follows the language switch. The French column is also the design caption.
extern const std::array<CaptionEntry, 19> CaptionTable;

// True when the program was started with "/E" or "/e" as its first argument.
extern bool StartInEnglish;
// True while the French column of CaptionTable is shown.
extern bool FrenchShown;

// Sets both flags from the arguments the user typed (the program name excluded).
void ReadCommandLine(const std::vector<std::string>& args);

// The directory to start in, from `filorda [/E] [DIRECTORY]`: the argument after the switch, or
// the first one without it; none when there is no such argument.
std::optional<std::string> DirectoryArgument(const std::vector<std::string>& args);

// Writes one column of CaptionTable into the controls of `form`, the window `window`.
void WriteCaptions(QWidget& form, CaptionWindow window, CaptionLanguage language);

// Write the English or the French column into the main window and the work window.
void ApplyEnglishCaptions();
void ApplyFrenchCaptions();
