// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader learns of the windows: their roles, and a name for every control in the
// language shown.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "filorda/version.h"
#include "tests/windows/program_fixture.h"
#include "windows/ABout.h"
#include "windows/main_window.h"
#include "windows/travail.h"

namespace {

using Names = std::vector<std::string>;

class ScreenReaderTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindowAsAtStartUp();
  }
};

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(accessible, nullptr) << object->objectName().toStdString();
  return accessible;
}

TEST_F(ScreenReaderTest, TheWindowsAreWindowsNamedByTheirCaptions) {
  const std::pair<QWidget*, QString> windows[] = {
      {Form1, "Filorda v" FILORDA_VERSION}, {Form2, "Travail"}, {Form3, "About"}};
  for (const auto& [window, name] : windows) {
    QAccessibleInterface* accessible = Accessible(window);
    EXPECT_EQ(accessible->role(), QAccessible::Window) << name.toStdString();
    EXPECT_EQ(accessible->text(QAccessible::Name), name);
  }
}

struct NamedControl {
  const char* control;
  std::function<QWidget*()> find;
  QAccessible::Role role;
  QString french;
  QString english;
};

std::vector<NamedControl> NamedControls() {
  return {
      {"drive list", [] { return Form1->DriveComboBox1; }, QAccessible::ComboBox, "Lecteurs",
       "Drives"},
      {"directory list", [] { return Form1->DirectoryListBox1; }, QAccessible::List, "Répertoires",
       "Directories"},
      {"file list", [] { return Form1->FileListBox1; }, QAccessible::List, "Fichiers", "Files"},
      {"prefix", [] { return Form1->Prefix; }, QAccessible::EditableText, "Préfix :", "Prefix :"},
      {"zeros", [] { return Form1->nb_zero; }, QAccessible::SpinBox,
       "Nombre de zéro visible :", "Number of zero visible :"},
      {"zeros' text", [] { return Form1->nb_zero->Editor(); }, QAccessible::EditableText,
       "Nombre de zéro visible :", "Number of zero visible :"},
      {"extension", [] { return Form1->Extension; }, QAccessible::EditableText, "Extension",
       "Extension"},
      {"rename", [] { return Form1->BitBtn1; }, QAccessible::Button, "<<<< Renommer >>>>",
       "<<<< Rename >>>>"},
      {"flag", [] { return Form1->BitBtn3; }, QAccessible::Button, "Show in English",
       "Voir en français"},
      {"exit", [] { return Form1->BitBtn2; }, QAccessible::Button, "Exit", "Exit"},
      {"work log", [] { return Form2->Controle; }, QAccessible::List, "Opérations", "Operations"},
  };
}

void ExpectNames(bool french) {
  for (const NamedControl& named : NamedControls()) {
    QAccessibleInterface* accessible = Accessible(named.find());
    EXPECT_EQ(accessible->role(), named.role) << named.control;
    EXPECT_EQ(accessible->text(QAccessible::Name), french ? named.french : named.english)
        << named.control;
  }
}

TEST_F(ScreenReaderTest, EveryControlHasANameInTheLanguageShown) {
  ExpectNames(true);
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectNames(false);
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  ExpectNames(true);
}

// Whatever the tab key reaches, a screen reader can name.
TEST_F(ScreenReaderTest, EveryControlTheTabKeyReachesHasAName) {
  int reached = 0;
  for (QWidget* control = Form1->nextInFocusChain(); control != Form1;
       control = control->nextInFocusChain()) {
    if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(Form1)) continue;
    ++reached;
    EXPECT_FALSE(Accessible(control)->text(QAccessible::Name).isEmpty())
        << control->metaObject()->className() << " " << control->objectName().toStdString();
  }
  EXPECT_GE(reached, 12);
}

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
  actions->doAction(QAccessibleActionInterface::pressAction());
  // The button shows itself pressed for a moment, as under a click.
  EXPECT_TRUE(QTest::qWaitFor([] { return Form2->isVisible(); }));
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
}

}  // namespace
