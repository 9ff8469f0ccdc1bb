// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader learns of the windows: their roles, and a name for every control in the
// language shown.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <functional>

#include "filorda/version.h"
#include "tests/support/table_rows.h"
#include "tests/windows/program_fixture.h"
#include "windows/ABout.h"
#include "windows/main_window.h"
#include "windows/travail.h"

namespace {

using Names = std::vector<std::string>;

// Every screen reader test starts from the program's windows, with the main window shown as it is
// at start-up.
class ScreenReaderTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindowAsAtStartUp();
  }
};

// Queries Qt's accessible interface for the object; a missing one is a non-fatal failure labelled
// with the object name.
QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(accessible, nullptr) << object->objectName().toStdString();
  return accessible;
}

// find is a function, so the window pointers are read when each test runs, after SetUp has created
// the windows, and not when the row list is built.
struct NamedWindow {
  const char* name;
  std::function<QWidget*()> find;
  QString caption;
};

void PrintTo(const NamedWindow& row, std::ostream* out) { *out << row.name; }

class WindowNameTest : public ScreenReaderTest, public testing::WithParamInterface<NamedWindow> {};

// The main window's expected name joins "Filorda v" and FILORDA_VERSION as one string literal.
TEST_P(WindowNameTest, TheWindowsAreWindowsNamedByTheirCaptions) {
  QAccessibleInterface* accessible = Accessible(GetParam().find());
  EXPECT_EQ(accessible->role(), QAccessible::Window);
  EXPECT_EQ(accessible->text(QAccessible::Name), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(ScreenReader, WindowNameTest,
                         testing::Values(NamedWindow{"Main", [] { return Form1; },
                                                     "Filorda v" FILORDA_VERSION},
                                         NamedWindow{"Work", [] { return Form2; }, "Travail"},
                                         NamedWindow{"About", [] { return Form3; }, "About"}),
                         RowName());

// One control row: how to reach the control, its expected role, and its expected name in French
// and in English.
struct NamedControl {
  const char* name;
  std::function<QWidget*()> find;
  QAccessible::Role role;
  QString french;
  QString english;
};

void PrintTo(const NamedControl& row, std::ostream* out) { *out << row.name; }

class ControlNameTest : public ScreenReaderTest, public testing::WithParamInterface<NamedControl> {
 protected:
  // SCOPED_TRACE marks each failure with the language checked, since every row is checked three
  // times.
  static void ExpectName(const NamedControl& named, bool french) {
    SCOPED_TRACE(french ? "in French" : "in English");
    QAccessibleInterface* accessible = Accessible(named.find());
    EXPECT_EQ(accessible->role(), named.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), french ? named.french : named.english);
  }
};

// Names start in French, and each click on BitBtn3 switches language, so every name is checked
// after a switch each way.
TEST_P(ControlNameTest, EveryControlHasANameInTheLanguageShown) {
  ExpectName(GetParam(), true);
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectName(GetParam(), false);
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectName(GetParam(), true);
}

// The zero-count edit and its inner editor carry the same name under different roles, and the flag
// button's name is always the offer of the other language.
INSTANTIATE_TEST_SUITE_P(
    ScreenReader, ControlNameTest,
    testing::Values(NamedControl{"DriveList", [] { return Form1->DriveComboBox1; },
                                 QAccessible::ComboBox, "Lecteurs", "Drives"},
                    NamedControl{"DirectoryList", [] { return Form1->DirectoryListBox1; },
                                 QAccessible::List, "Répertoires", "Directories"},
                    NamedControl{"FileList", [] { return Form1->FileListBox1; }, QAccessible::List,
                                 "Fichiers", "Files"},
                    NamedControl{"Prefix", [] { return Form1->Prefix; }, QAccessible::EditableText,
                                 "Préfix :", "Prefix :"},
                    NamedControl{"Zeros", [] { return Form1->nb_zero; }, QAccessible::SpinBox,
                                 "Nombre de zéro visible :", "Number of zero visible :"},
                    NamedControl{"ZerosText", [] { return Form1->nb_zero->Editor(); },
                                 QAccessible::EditableText,
                                 "Nombre de zéro visible :", "Number of zero visible :"},
                    NamedControl{"Extension", [] { return Form1->Extension; },
                                 QAccessible::EditableText, "Extension", "Extension"},
                    NamedControl{"Rename", [] { return Form1->BitBtn1; }, QAccessible::Button,
                                 "<<<< Renommer >>>>", "<<<< Rename >>>>"},
                    NamedControl{"Flag", [] { return Form1->BitBtn3; }, QAccessible::Button,
                                 "Show in English", "Voir en français"},
                    NamedControl{"Exit", [] { return Form1->BitBtn2; }, QAccessible::Button, "Exit",
                                 "Exit"},
                    NamedControl{"WorkLog", [] { return Form2->Controle; }, QAccessible::List,
                                 "Opérations", "Operations"}),
    RowName());

// Whatever the tab key reaches, a screen reader can name.
TEST_F(ScreenReaderTest, EveryControlTheTabKeyReachesHasAName) {
  // Counts the controls Tab can reach, and each of them must have a non-empty accessible name.
  int reached = 0;
  // The focus chain is a ring, so the walk ends when it comes back to Form1.
  for (QWidget* control = Form1->nextInFocusChain(); control != Form1;
       control = control->nextInFocusChain()) {
    // Controls Tab skips, and controls hidden within Form1, are not counted.
    if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(Form1)) continue;
    ++reached;
    EXPECT_FALSE(Accessible(control)->text(QAccessible::Name).isEmpty())
        << control->metaObject()->className() << " " << control->objectName().toStdString();
  }
  // A floor of 12 keeps an empty walk, which checks no names, from passing.
  EXPECT_GE(reached, 12);
}

// After typing 2, the value interface is expected to report 2 and the edit's maximum of 3.
TEST_F(ScreenReaderTest, TheZerosFieldHoldsItsValue) {
  TypeZeroCount(QStringLiteral("2"));
  QAccessibleValueInterface* value = Accessible(Form1->nb_zero)->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 2);
  EXPECT_EQ(value->maximumValue().toInt(), 3);
}

TEST_F(ScreenReaderTest, TheRenameButtonPressedByAScreenReaderStartsTheBatch) {
  QAccessibleActionInterface* actions = Accessible(Form1->BitBtn1)->actionInterface();
  ASSERT_NE(actions, nullptr);
  // Presses the button through the accessibility action interface, not the mouse.
  actions->doAction(QAccessibleActionInterface::pressAction());
  // The button shows itself pressed for a moment, as under a click.
  EXPECT_TRUE(QTest::qWaitFor([] { return Form2->isVisible(); }));
  // The names expected on disk after the batch, compared as an ordered vector.
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
}

}  // namespace
