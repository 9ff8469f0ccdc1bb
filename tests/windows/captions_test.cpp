// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/captions.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

#include "filorda/version.h"
#include "tests/support/table_rows.h"
#include "tests/windows/program_fixture.h"
#include "windows/ABout.h"
#include "windows/main_window.h"
#include "windows/travail.h"

namespace {

// One command-line row: the arguments, whether English is expected at start, and the expected
// directory argument, if any.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  bool english;
  std::optional<std::string> directory;
};

void PrintTo(const CommandLineCase& row, std::ostream* out) { *out << row.name; }

class ReadCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadCommandLineTest, StartsInEnglishOnlyForSlashEFirst) {
  // A previous state must not leak through: both flags are set on every call.
  StartInEnglish = !GetParam().english;
  // FrenchShown starts false, so the check below shows that ReadCommandLine sets it.
  FrenchShown = false;
  ReadCommandLine(GetParam().args);
  EXPECT_EQ(StartInEnglish, GetParam().english);
  EXPECT_TRUE(FrenchShown);
}

// DirectoryArgument is checked alone against the same rows as the English flag.
TEST_P(ReadCommandLineTest, TakesTheDirectoryAfterTheSwitchOrFirst) {
  EXPECT_EQ(DirectoryArgument(GetParam().args), GetParam().directory);
}

// Only "/E" or "/e" as the first argument asks for English: "/E2", "-e" and "/english" are taken
// as a directory, "/E" after "/x" is no switch, and an empty argument gives no directory.
INSTANTIATE_TEST_SUITE_P(
    Captions, ReadCommandLineTest,
    testing::Values(CommandLineCase{"SlashUpperE", {"/E"}, true, {}},
                    CommandLineCase{"SlashLowerE", {"/e"}, true, {}},
                    CommandLineCase{"SlashEThenDirectory", {"/E", "/x"}, true, "/x"},
                    CommandLineCase{"DirectoryAlone", {"/x"}, false, "/x"},
                    CommandLineCase{"SlashE2", {"/E2"}, false, "/E2"},
                    CommandLineCase{"DashE", {"-e"}, false, "-e"},
                    CommandLineCase{"SlashEnglish", {"/english"}, false, "/english"},
                    CommandLineCase{"SlashESecond", {"/x", "/E"}, false, "/x"},
                    CommandLineCase{"SlashEThenEmpty", {"/E", ""}, true, {}},
                    CommandLineCase{"Empty", {""}, false, {}},
                    CommandLineCase{"None", {}, false, {}}),
    RowName());

// Where each translated text shows, read back from the control itself.
struct ShownCaption {
  // place labels a failure; read fetches the caption from the control when the check runs.
  const char* place;
  std::function<QString()> read;
  QString french;
  QString english;
};

// Built anew on each call, so the lambdas read the forms' current controls.
std::vector<ShownCaption> TranslatedCaptions() {
  return {
      {"main Label1", [] { return Form1->Label1->text(); }, "Répertoire :", "Directory :"},
      {"main Label3", [] { return Form1->Label3->text(); }, "Préfix :", "Prefix :"},
      {"main Label4", [] { return Form1->Label4->text(); },
       "Nombre de zéro visible :", "Number of zero visible :"},
      {"main Tous_extension", [] { return Form1->Tous_extension->text(); },
       "Numérotation indépente de l'extension", "Number sequence with all extensions"},
      {"main Filtre", [] { return Form1->Filtre->text(); },
       "Traite seulement les extension suivante :", "Number sequence with only this extension :"},
      {"main BitBtn1", [] { return Form1->BitBtn1->text(); }, "<<<< &Renommer >>>>",
       "<<<< &Rename >>>>"},
      {"main BitBtn3 hint", [] { return Form1->BitBtn3->toolTip(); }, "Show in English",
       "Voir en français"},
      {"main GroupBox1", [] { return Form1->GroupBox1->title(); }, "Exemple", "Example"},
      {"work Label1", [] { return Form2->Label1->text(); }, "Répertoire :", "Directory :"},
      {"work BitBtn1", [] { return Form2->BitBtn1->text(); }, "&Recommencer", "&Restart"},
      {"work BitBtn2", [] { return Form2->BitBtn2->text(); }, "&Quitter", "&Exit"},
  };
}

// Every caption must be in the chosen language, and FrenchShown must agree with it.
void ExpectCaptions(bool french) {
  for (const ShownCaption& caption : TranslatedCaptions()) {
    EXPECT_EQ(caption.read(), french ? caption.french : caption.english) << caption.place;
  }
  EXPECT_EQ(FrenchShown, french);
}

// Texts that stay as they are in both languages.
void ExpectUntranslatedTexts() {
  // The main title joins "Filorda v" with the version macro at compile time.
  EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Filorda v" FILORDA_VERSION));
  EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Travail"));
  EXPECT_EQ(Form1->BitBtn2->toolTip(), QStringLiteral("Exit"));
  EXPECT_EQ(Form1->Info->text(), QStringLiteral("&?"));
  EXPECT_EQ(Form1->Exemple1->text(), QStringLiteral("DATA1.Dat"));
}

// Captions tests start from the main window shown as at start-up.
class CaptionsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindowAsAtStartUp();
  }
};

// Two clicks on the flag switch every caption to English and back; texts that stay the same are
// checked in both states.
TEST_F(CaptionsTest, FlagButtonSwitchesEveryCaptionAndBackAgain) {
  ExpectCaptions(true);
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectCaptions(false);
  ExpectUntranslatedTexts();
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectCaptions(true);
  ExpectUntranslatedTexts();
}

// Without /E, opening the about window leaves every caption in French.
TEST_F(CaptionsTest, AboutWindowChangesNothingWithoutTheSwitch) {
  QTest::mouseClick(Form1->Info, Qt::LeftButton);
  ASSERT_TRUE(Form3->isVisible());
  ExpectCaptions(true);
}

// Switching to English before Rename opens the work window, whose buttons are then expected in
// English.
TEST_F(CaptionsTest, WorkWindowOpensInTheLanguageLastChosen) {
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(Form2->isVisible());
  EXPECT_EQ(Form2->BitBtn1->text(), QStringLiteral("&Restart"));
  EXPECT_EQ(Form2->BitBtn2->text(), QStringLiteral("&Exit"));
}

class EnglishStartTest : public ProgramTest {
 protected:
  // Starting with "/E" gives the English start flag.
  std::vector<std::string> Arguments() const override { return {"/E"}; }
};

// With /E the flag is set but the windows still show French until the main window is shown as at
// start-up, and then they turn English.
TEST_F(EnglishStartTest, WindowsAreCreatedFrenchAndTheAboutWindowTurnsThemEnglish) {
  EXPECT_TRUE(StartInEnglish);
  ExpectCaptions(true);
  ShowMainWindowAsAtStartUp();
  ExpectCaptions(false);
}

// With /E, the user picks French with the flag, and opening the about window switches the captions
// back to English.
TEST_F(EnglishStartTest, AboutWindowBringsEnglishBackAfterTheUserChoseFrench) {
  ShowMainWindowAsAtStartUp();
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectCaptions(true);
  QTest::mouseClick(Form1->Info, Qt::LeftButton);
  ASSERT_TRUE(Form3->isVisible());
  ExpectCaptions(false);
}

}  // namespace

namespace {

// The room a control needs for its caption, beside its frame, indicator or margins.
int NeededWidth(const QWidget& control) {
  // A push button's text is measured without '&', which only marks the shortcut letter, plus 8
  // pixels of margin: "<<<< &Rename >>>>" is measured as "<<<< Rename >>>>".
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    constexpr int kButtonMargins = 8;
    return button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&')) +
           kButtonMargins;
  }
  // A group box needs its title width plus a 16 pixel indent.
  if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
    constexpr int kTitleIndent = 16;
    return group->fontMetrics().horizontalAdvance(group->title()) + kTitleIndent;
  }
  // Any other control falls back to the width of its size hint.
  return control.sizeHint().width();
}

// The captioned controls from both windows whose fixed widths are checked.
void ExpectEveryCaptionFits() {
  const std::vector<const QWidget*> controls = {
      Form1->Label1,   Form1->Label3,  Form1->Label4,    Form1->Tous_extension,
      Form1->Filtre,   Form1->BitBtn1, Form1->GroupBox1, Form1->Info,
      Form1->Exemple1, Form2->Label1,  Form2->BitBtn1,   Form2->BitBtn2};
  for (const QWidget* control : controls) {
    // The object name tells which control is too narrow.
    EXPECT_LE(NeededWidth(*control), control->width()) << control->objectName().toStdString();
  }
}

// The layout keeps its fixed sizes; the face it uses must leave every caption whole.
TEST_F(CaptionsTest, EveryCaptionFitsItsControlInBothLanguages) {
  // Checks the French captions first, then the English ones after one click on the flag.
  ExpectEveryCaptionFits();
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectEveryCaptionFits();
}

}  // namespace
