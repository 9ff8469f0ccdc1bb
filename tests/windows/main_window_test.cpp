// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/ui/background_read.h"
#include "tests/support/table_rows.h"
#include "tests/windows/program_fixture.h"
#include "windows/ABout.h"
#include "windows/travail.h"

namespace {

using Names = std::vector<std::string>;

// Gathers the three preview labels in order, so one comparison checks the whole preview against a
// row's expected array.
std::array<QString, 3> ShownExamples() {
  return {Form1->Exemple1->text(), Form1->Exemple2->text(), Form1->Exemple3->text()};
}

// The program just after its first second: the main window shown and active.
class MainWindowTest : public ProgramTest {
 protected:
  // The base SetUp builds the program over the temporary files. Showing the main window as at
  // start-up then makes it active, so the keys and clicks each test sends reach it.
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindowAsAtStartUp();
  }
};

// An unset optional leaves its control as the program starts it, as the Default row shows
// (DATA1.Dat, DATA2.Gif, DATA3.Jpg); only_extension clicks Filtre before the extension is typed.
struct ExampleCase {
  const char* name;
  std::optional<QString> prefix;
  std::optional<QString> zeros;
  bool only_extension;
  std::optional<QString> extension;
  std::array<QString, 3> expected;
};

void PrintTo(const ExampleCase& row, std::ostream* out) { *out << row.name; }

class ExamplesTest : public MainWindowTest, public testing::WithParamInterface<ExampleCase> {};

TEST_P(ExamplesTest, FollowTheSettingsAsTheyAreTyped) {
  const ExampleCase& example = GetParam();
  if (example.prefix) TypeInto(Form1->Prefix, *example.prefix);
  // Filtre is clicked before the extension is typed because the Extension edit is disabled until
  // Filtre is checked, as FiltreListsOnlyItsExtension... checks, and keys typed into it earlier
  // would be lost.
  if (example.only_extension) QTest::mouseClick(Form1->Filtre, Qt::LeftButton);
  if (example.extension) TypeInto(Form1->Extension, *example.extension);
  // The zero count last, so that the focus stays in it and a typed value stays unclamped.
  if (example.zeros) TypeZeroCount(*example.zeros);
  EXPECT_EQ(ShownExamples(), example.expected);
}

// Worked rows: a zero count of 2 pads the number 1 to 001, and every-extension mode keeps each
// file's own extension (Dat, Gif, Jpg) while only-extension mode puts txt on all three. An
// unclamped 7 pads nothing, so 1 stays 1.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ExamplesTest,
    testing::Values(
        ExampleCase{"Default", {}, {}, false, {}, {"DATA1.Dat", "DATA2.Gif", "DATA3.Jpg"}},
        ExampleCase{"TwoZeros", {}, "2", false, {}, {"DATA001.Dat", "DATA002.Gif", "DATA003.Jpg"}},
        ExampleCase{
            "OnlyExtensionTxt", {}, {}, true, "txt", {"DATA1.txt", "DATA2.txt", "DATA3.txt"}},
        ExampleCase{"OnlyExtensionTxtTwoZeros",
                    {},
                    "2",
                    true,
                    "txt",
                    {"DATA001.txt", "DATA002.txt", "DATA003.txt"}},
        ExampleCase{"EmptyPrefix", "", {}, false, {}, {"1.Dat", "2.Gif", "3.Jpg"}},
        ExampleCase{
            "SevenTypedPadsNothing", {}, "7", false, {}, {"DATA1.Dat", "DATA2.Gif", "DATA3.Jpg"}},
        ExampleCase{"AccentedPrefix", "Été", {}, false, {}, {"Été1.Dat", "Été2.Gif", "Été3.Jpg"}}),
    RowName());

// A prefix is a file name: a label that took it for markup would hide the angle brackets.
TEST_F(MainWindowTest, PrefixWithAngleBracketsIsShownAsTyped) {
  // The label must show the brackets as text, and its size hint must be at least as wide as that
  // literal text measures, so nothing of the name is cut off.
  TypeInto(Form1->Prefix, QStringLiteral("<b>x"));
  const QString shown = QStringLiteral("<b>x1.Dat");
  EXPECT_EQ(Form1->Exemple1->text(), shown);
  EXPECT_GE(Form1->Exemple1->sizeHint().width(),
            Form1->Exemple1->fontMetrics().horizontalAdvance(shown));
}

TEST_F(MainWindowTest, SettingsAreReadFromTheControls) {
  TypeInto(Form1->Prefix, QStringLiteral("Été"));
  TypeZeroCount(QStringLiteral("2"));
  QTest::mouseClick(Form1->Filtre, Qt::LeftButton);
  TypeInto(Form1->Extension, QStringLiteral("jpg"));
  const renumber::RenumberSettings settings = Form1->Settings();
  // The prefix comes back as an encoded byte string, not as the QString that was typed.
  EXPECT_EQ(settings.Prefix, "\xC3\x89t\xC3\xA9");
  // The zero count is typed before Filtre is clicked, which moves the focus; 2 is within range, so
  // it still arrives as typed.
  EXPECT_EQ(settings.ZeroCount, 2);
  EXPECT_EQ(settings.Mode, renumber::NumberingMode::OnlyExtension);
  EXPECT_EQ(settings.Extension, "jpg");
}

TEST_F(MainWindowTest, FiltreListsOnlyItsExtensionAndTousExtensionListsAllAgain) {
  // At start the list holds all three files, sorted, and the extension edit is disabled because
  // every extension is numbered.
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"a.txt", "b.gif", "x.DAT"}));
  EXPECT_FALSE(Form1->Extension->isEnabled());

  QTest::mouseClick(Form1->Filtre, Qt::LeftButton);
  EXPECT_TRUE(Form1->Filtre->isChecked());
  // With Filtre checked only x.DAT is listed, although the extension in the edit is matched
  // without regard to letter case, as the LetterCase row of LiteralExtensionTest shows.
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"x.DAT"}));
  EXPECT_TRUE(Form1->Extension->isEnabled());

  // In this mode every edit of the extension reads the list again.
  TypeInto(Form1->Extension, QStringLiteral("gif"));
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"b.gif"}));
  // Typing Dat back leaves the edit as it was before gif, so the text kept afterwards can be
  // checked.
  TypeInto(Form1->Extension, QStringLiteral("Dat"));

  QTest::mouseClick(Form1->Tous_extension, Qt::LeftButton);
  EXPECT_TRUE(Form1->Tous_extension->isChecked());
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"a.txt", "b.gif", "x.DAT"}));
  EXPECT_FALSE(Form1->Extension->isEnabled());
  EXPECT_EQ(Form1->Extension->text(), QStringLiteral("Dat"));
  // Back in every-extension mode, the extension edit keeps its Dat but is disabled, and the
  // preview once more uses each file's own extension.
  EXPECT_EQ(ShownExamples(), (std::array<QString, 3>{"DATA1.Dat", "DATA2.Gif", "DATA3.Jpg"}));
}

// The file created before the prefix is typed stays out of the list: editing the prefix refreshes
// only the preview, and an explicit Update is needed to read the directory again.
TEST_F(MainWindowTest, TypingThePrefixDoesNotReadTheListAgain) {
  files_.CreateFile("c.txt");
  TypeInto(Form1->Prefix, QStringLiteral("PHO"));
  EXPECT_EQ(Form1->Exemple1->text(), QStringLiteral("PHO1.Dat"));
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"a.txt", "b.gif", "x.DAT"}));
  // The new file is there for a list that does read again.
  Form1->FileListBox1->Update();
  EXPECT_EQ(Form1->FileListBox1->Items(), (Names{"a.txt", "b.gif", "c.txt", "x.DAT"}));
}

TEST_F(MainWindowTest, DirectoryChangeWritesBothDirectoryLabels) {
  // The directory is created empty, so after the change the file list has nothing to show.
  const std::string inner = files_.CreateDir("\xC3\x89t\xC3\xA9");
  Form1->DirectoryListBox1->SetDirectory(inner);
  EXPECT_EQ(Form1->Nom_rep->text(), ShownPath("Été"));
  // The work window's label is checked only by its ending, since it holds the whole path of the
  // temporary directory.
  EXPECT_TRUE(Form2->Label2->text().endsWith(QStringLiteral("/Été")))
      << Form2->Label2->text().toStdString();
  EXPECT_TRUE(Form1->FileListBox1->Items().empty());
}

// A long directory keeps clear of the buttons beside it; the label's tooltip holds it whole.
TEST_F(MainWindowTest, ALongDirectoryIsShortenedToItsRoomWithTheWholePathAsTooltip) {
  // Four long components make the path wider than the room beside BitBtn3. The label then keeps
  // the root and the last component with "/.../" between them, ends left of BitBtn3, and holds the
  // whole path in its tooltip.
  const std::string deep =
      "a-rather-long-directory-name/another-long-directory-name/"
      "and-yet-one-more-long-name/the-last-one";
  Form1->DirectoryListBox1->SetDirectory(files_.CreateDir(deep));
  EXPECT_TRUE(Form1->Nom_rep->text().startsWith(QStringLiteral("/.../")))
      << Form1->Nom_rep->text().toStdString();
  EXPECT_TRUE(Form1->Nom_rep->text().endsWith(QStringLiteral("/the-last-one")));
  EXPECT_LT(Form1->Nom_rep->geometry().right(), Form1->BitBtn3->x());
  EXPECT_EQ(Form1->Nom_rep->toolTip(), ShownPath(deep));
}

// A directory's name is outside input too: both labels show its controls, on one line.
TEST_F(MainWindowTest, DirectoryLabelsShowControlCharactersVisibly) {
  Form1->DirectoryListBox1->SetDirectory(files_.CreateDir("x\ny"));
  // The newline in the name is shown as a visible symbol, so the label stays one line; ShownPath()
  // with no name is the files' directory.
  EXPECT_EQ(Form1->Nom_rep->text(), ShownPath() + QStringLiteral("/x␊y"));
  EXPECT_TRUE(Form2->Label2->text().endsWith(QStringLiteral("/x␊y")))
      << Form2->Label2->text().toStdString();
}

TEST_F(MainWindowTest, EnterOnTheFocusedRenameButtonStartsTheBatch) {
  Form1->BitBtn1->setFocus();
  // Return on the focused button starts the batch; the work window is awaited because it may
  // appear only after events are processed. The first log line is a.txt, the first of the sorted
  // names, numbered 1 with its own extension kept.
  QTest::keyClick(Form1->BitBtn1, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([] { return Form2->isVisible(); }));
  EXPECT_EQ(Form2->Log().front(), "a.txt ==> DATA1.txt");
}

// The window manager's close on the main window (Alt+F4, wmctrl -c) is the exit button: the
// program ends instead of hiding its last window.
TEST_F(MainWindowTest, ACloseRequestIsTheExitButton) {
  // The close request is handled as the exit button, so the window is not hidden. Run then returns
  // 0 at once because the loop was already asked to end.
  Form1->close();
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_EQ(App().Run(), 0) << "the loop has ended already";
}

struct EmptyListCase {
  const char* name;
  // True points the list at a new empty directory; false keeps the files' directory and filters on
  // an extension that no file has.
  bool empty_directory;  // or a mask matching nothing
};

void PrintTo(const EmptyListCase& row, std::ostream* out) { *out << row.name; }

class EmptyListTest : public MainWindowTest, public testing::WithParamInterface<EmptyListCase> {};

// Two ways to an empty list: a directory without files, and a mask that matches none.
TEST_P(EmptyListTest, EmptyListIsRefusedWithTheMessageAlone) {
  if (GetParam().empty_directory) {
    Form1->DirectoryListBox1->SetDirectory(files_.CreateDir("empty"));
  } else {
    Form1->DirectoryListBox1->SetDirectory(files_.path());
    QTest::mouseClick(Form1->Filtre, Qt::LeftButton);
    TypeInto(Form1->Extension, QStringLiteral("zzz"));
  }
  ASSERT_EQ(Form1->FileListBox1->Count(), 0u);
  // Boxes are counted from here because the recorder keeps every box the program has shown,
  // start-up included.
  const std::size_t boxes_before = boxes_.Boxes().size();

  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);

  // Exactly one new box: the refusal, with no other box before or after it.
  ASSERT_EQ(boxes_.Boxes().size(), boxes_before + 1);
  const auto& box = boxes_.Boxes().back();
  EXPECT_EQ(box.title, QStringLiteral("Erreur"));
  EXPECT_EQ(box.text, QStringLiteral("Désolé, il n'y a pas de fichiers"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_FALSE(Form3->Timer2.Enabled());
  // Nothing was renamed: the three files keep their names.
  EXPECT_EQ(FilesOnDisk(), (Names{"a.txt", "b.gif", "x.DAT"}));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EmptyListTest,
                         testing::Values(EmptyListCase{"EmptyDirectory", true},
                                         EmptyListCase{"MaskMatchingNothing", false}),
                         RowName());

struct LiteralExtensionCase {
  const char* name;
  const char* extension;
  Names listed;
};

void PrintTo(const LiteralExtensionCase& row, std::ostream* out) { *out << row.name; }

class LiteralExtensionTest : public MainWindowTest,
                             public testing::WithParamInterface<LiteralExtensionCase> {};

// The extension is text that ends a name: wildcards and separators in it select nothing else.
TEST_P(LiteralExtensionTest, TheExtensionIsALiteralEndingOfTheName) {
  // These names contain the wildcard characters themselves, so a literal match selects exactly
  // these and a pattern match would select more.
  files_.CreateFile("y.*");
  files_.CreateFile("z.J?G");
  QTest::mouseClick(Form1->Filtre, Qt::LeftButton);
  TypeInto(Form1->Extension, QString::fromUtf8(GetParam().extension));
  EXPECT_EQ(Form1->FileListBox1->Items(), GetParam().listed);
}

// Worked rows: "*" lists only y.* rather than every file, "j?g" lists z.J?G alone, ignoring letter
// case; "txt;*" and "*.*" are not split or expanded and match nothing; "dat" lists x.DAT.
INSTANTIATE_TEST_SUITE_P(MainWindow, LiteralExtensionTest,
                         testing::Values(LiteralExtensionCase{"AStar", "*", {"y.*"}},
                                         LiteralExtensionCase{"AQuestionMark", "j?g", {"z.J?G"}},
                                         LiteralExtensionCase{"ASeparatorAndAStar", "txt;*", {}},
                                         LiteralExtensionCase{"TwoStars", "*.*", {}},
                                         LiteralExtensionCase{"LetterCase", "dat", {"x.DAT"}}),
                         RowName());

struct UnrenamableCase {
  const char* name;
  QString prefix;
  // Unset means every-extension mode: Tous_extension is clicked instead of typing an extension.
  std::optional<QString> extension;
  QString box_text;
};

void PrintTo(const UnrenamableCase& row, std::ostream* out) { *out << row.name; }

class UnrenamableTest : public MainWindowTest,
                        public testing::WithParamInterface<UnrenamableCase> {};

// Settings no name can hold, and new names longer than the directory holds, are refused with a
// box before anything moves: the work window never opens.
TEST_P(UnrenamableTest, ABatchThatCannotGiveItsNamesIsRefusedBeforeAnythingMoves) {
  const UnrenamableCase& row = GetParam();
  // With three files already there, ten more make thirteen, so the new numbers reach two digits
  // and the new names grow by one byte.
  for (int i = 1; i <= 10; ++i) files_.CreateFile("f" + std::to_string(i) + ".txt");
  Form1->FileListBox1->Update();
  const Names on_disk = FilesOnDisk();
  Form1->Prefix->setText(row.prefix);
  if (row.extension) {
    QTest::mouseClick(Form1->Filtre, Qt::LeftButton);
    TypeInto(Form1->Extension, *row.extension);
  } else {
    QTest::mouseClick(Form1->Tous_extension, Qt::LeftButton);
  }
  const std::size_t boxes_before = boxes_.Boxes().size();
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(boxes_.Boxes().size(), boxes_before + 1);
  // Guards back() so that a missing box fails only the count expectation above instead of reading
  // past an empty list.
  if (boxes_.Boxes().size() > boxes_before) {
    EXPECT_EQ(boxes_.Boxes().back().text, row.box_text);
  }
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  // The disk is compared with its state after the extra files were made: a refused batch must
  // rename none of them.
  EXPECT_EQ(FilesOnDisk(), on_disk);
}

// Worked length for the last row: 250 letters of prefix, two digits and ".txt" make 250 + 2 + 4 =
// 256 bytes, one more than the 255 the message gives as the limit.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, UnrenamableTest,
    testing::Values(
        UnrenamableCase{
            "ExtensionWithASlash", QStringLiteral("DATA"), QStringLiteral("a/b"),
            QStringLiteral("L'extension « a/b » ne peut pas faire partie d'un nom de fichier.")},
        UnrenamableCase{
            "PrefixIntoASubdirectory",
            QStringLiteral("sub/x"),
            {},
            QStringLiteral("Le préfixe « sub/x » ne peut pas faire partie d'un nom de fichier.")},
        UnrenamableCase{
            "TheLongestNewNameTooLong",
            QString(250, u'p'),
            {},
            QStringLiteral("Le nouveau nom « ") + QString(250, u'p') +
                QStringLiteral("10.txt » serait trop long : 256 octets, et un nom en a 255 au "
                               "plus ici. Rien n'a été renommé.")}),
    RowName());

struct StartCase {
  const char* name;
  bool accelerator;
  const char* first_line;
};

void PrintTo(const StartCase& row, std::ostream* out) { *out << row.name; }

class StartWithTypedZerosTest : public MainWindowTest,
                                public testing::WithParamInterface<StartCase> {};

// Alt+R leaves the focus in the spin edit, so a typed 7 reaches the batch; a click moves the focus
// first, which brings the 7 down to 3.
TEST_P(StartWithTypedZerosTest, ReachesTheBatchUnclampedOnlyThroughTheAccelerator) {
  // The 7 must still stand as typed, proving that the edit has not clamped it before the batch
  // starts.
  TypeZeroCount(QStringLiteral("7"));
  ASSERT_EQ(Form1->nb_zero->Text(), QStringLiteral("7"));
  if (GetParam().accelerator) {
    // Alt+R is sent to the spin edit's own editor, so the focus never leaves it and the unclamped
    // 7 is what the batch reads.
    QTest::keyClick(Form1->nb_zero->Editor(), Qt::Key_R, Qt::AltModifier);
  } else {
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  }
  ASSERT_TRUE(QTest::qWaitFor([] { return Form2->isVisible(); }));
  ASSERT_FALSE(Form2->Log().empty());
  // Worked rows: the unclamped 7 pads nothing (DATA1), while the click clamps it to 3, so 1
  // becomes 0001.
  EXPECT_EQ(Form2->Log().front(), GetParam().first_line);
  EXPECT_FALSE(Form1->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, StartWithTypedZerosTest,
                         testing::Values(StartCase{"AltR", true, "a.txt ==> DATA1.txt"},
                                         StartCase{"Click", false, "a.txt ==> DATA0001.txt"}),
                         RowName());

}  // namespace

namespace {

// The order in which `controls` first appear when the focus chain is walked from the first one;
// a control counts as met when the chain reaches it or one of its parts.
std::vector<QWidget*> FocusChainOrder(const std::vector<QWidget*>& controls) {
  // Walks the chain from the first control until it comes round to it again. On each widget, every
  // listed control that is that widget or contains it is appended the first time only; when one
  // widget belongs to several controls, they are appended in the order of `controls`.
  std::vector<QWidget*> met;
  QWidget* widget = controls.front();
  do {
    for (QWidget* control : controls) {
      if ((widget == control || control->isAncestorOf(widget)) &&
          std::find(met.begin(), met.end(), control) == met.end()) {
        met.push_back(control);
      }
    }
    widget = widget->nextInFocusChain();
  } while (widget != controls.front());
  return met;
}

TEST_F(MainWindowTest, TabOrderFollowsTheLayout) {
  const std::vector<QWidget*> order = {
      Form1->DriveComboBox1, Form1->DirectoryListBox1, Form1->FileListBox1, Form1->Prefix,
      Form1->Extension,      Form1->BitBtn1,           Form1->Info,         Form1->BitBtn2,
      Form1->nb_zero,        Form1->Tous_extension,    Form1->Filtre,       Form1->GroupBox1,
      Form1->BitBtn3};
  // Equal lists mean every control is reached, none twice, and in the order written, which is the
  // layout's order.
  EXPECT_EQ(FocusChainOrder(order), order);
}

TEST_F(MainWindowTest, WorkWindowTabOrderFollowsTheLayout) {
  const std::vector<QWidget*> order = {Form2->BitBtn1, Form2->BitBtn2, Form2->Controle};
  EXPECT_EQ(FocusChainOrder(order), order);
}

struct NamedClass {
  const char* name;
  std::function<const QObject*()> find;
  const char* class_name;
};

void PrintTo(const NamedClass& row, std::ostream* out) { *out << row.name; }

class ClassNameTest : public MainWindowTest, public testing::WithParamInterface<NamedClass> {};

// Qt knows every window and control class of the program by its own name, so that qobject_cast
// finds them and a window tree reads true.
TEST_P(ClassNameTest, EveryClassOfTheProgramIsKnownToQtByItsName) {
  // className() comes from the class's own meta-object, so it equals the expected name only when
  // that class declares its own, instead of reporting a Qt base class.
  EXPECT_STREQ(GetParam().find()->metaObject()->className(), GetParam().class_name);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ClassNameTest,
    testing::Values(
        NamedClass{"MainWindow", [] { return Form1; }, "TForm1"},
        NamedClass{"WorkWindow", [] { return Form2; }, "TForm2"},
        NamedClass{"AboutWindow", [] { return Form3; }, "TForm3"},
        NamedClass{"FileList", [] { return Form1->FileListBox1; }, "platform::ui::FileListBox"},
        NamedClass{"DirectoryList", [] { return Form1->DirectoryListBox1; },
                   "platform::ui::DirectoryListBox"},
        NamedClass{"DriveList", [] { return Form1->DriveComboBox1; },
                   "platform::ui::DriveComboBox"},
        NamedClass{"Zeros", [] { return Form1->nb_zero; }, "platform::ui::SpinEdit"},
        NamedClass{"RadioButton", [] { return Form1->Tous_extension; },
                   "platform::ui::RadioButton"},
        NamedClass{"Animation", [] { return Form2->Icone_a; }, "platform::ui::AniIcon"},
        NamedClass{"WorkLogModel", [] { return Form2->Controle->model(); }, "WorkLogModel"},
        NamedClass{"WorkLogDelegate", [] { return Form2->Controle->itemDelegate(); },
                   "WorkLogDelegate"},
        NamedClass{"FileListModel", [] { return Form1->FileListBox1->model(); },
                   "platform::ui::NameListModel"},
        NamedClass{"DirectoryListModel", [] { return Form1->DirectoryListBox1->model(); },
                   "platform::ui::DirectoryModel"},
        NamedClass{"FileListDelegate", [] { return Form1->FileListBox1->itemDelegate(); },
                   "platform::ui::ListItemDelegate"}),
    RowName());

TEST_F(MainWindowTest, QobjectCastFindsTheProgramsClasses) {
  EXPECT_NE(qobject_cast<platform::ui::Form*>(Form1), nullptr);
  // The file list is found by its object name among the main window's children, then cast to its
  // own class.
  EXPECT_NE(qobject_cast<platform::ui::FileListBox*>(Form1->findChild<QWidget*>("FileListBox1")),
            nullptr);
}

}  // namespace

namespace {

struct ReadingCase {
  const char* name;
  // Starts reading the list again, given the files' directory.
  std::function<void(TempDir&)> start_reading;
};

void PrintTo(const ReadingCase& row, std::ostream* out) { *out << row.name; }

class ReadingTest : public MainWindowTest, public testing::WithParamInterface<ReadingCase> {};

// A list still being read (a slow directory, or one that changed on disk) may lack files: the
// rename button waits for the whole list, and then renames every file of it.
TEST_P(ReadingTest, TheRenameButtonRefusesAListStillBeingRead) {
  // With a patience of zero, the reading started next is still unfinished when the call returns,
  // which is the state the refusal needs. The one-minute patience set afterwards holds for the
  // reads that follow.
  platform::ui::SetReadPatience(std::chrono::milliseconds::zero());
  GetParam().start_reading(files_);
  platform::ui::SetReadPatience(std::chrono::minutes(1));
  const std::size_t boxes_before = boxes_.Boxes().size();
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  // One new box, an information box asking the user to wait, and nothing on disk renamed.
  ASSERT_EQ(boxes_.Boxes().size(), boxes_before + 1);
  EXPECT_EQ(boxes_.Boxes().back().text,
            QStringLiteral("Patience : la liste des fichiers est en cours de lecture. "
                           "Réessayez dans un instant."));
  EXPECT_EQ(boxes_.Boxes().back().icon, QMessageBox::Information);
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_EQ(FilesOnDisk(), (Names{"a.txt", "b.gif", "x.DAT"}));
  // Both lists must have finished, the file list reading and the directory list entering, before
  // the retry.
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return !Form1->FileListBox1->Reading() && !Form1->DirectoryListBox1->Entering(); }));
  // In the DirectoryBeingEntered case the list was moved to the inner directory, so it is pointed
  // back at the three files before they are renamed.
  Form1->DirectoryListBox1->SetDirectory(files_.path());
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(Form2->isVisible());
  // The whole list was renamed in sorted order, each file keeping its own extension.
  EXPECT_EQ(FilesOnDisk(), (Names{"DATA1.txt", "DATA2.gif", "DATA3.DAT"}));
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ReadingTest,
    testing::Values(ReadingCase{"FileListReadAgain",
                                [](TempDir&) { Form1->FileListBox1->Update(); }},
                    ReadingCase{"DirectoryBeingEntered",
                                [](TempDir& files) {
                                  Form1->DirectoryListBox1->SetDirectory(files.CreateDir("inner"));
                                }}),
    RowName());

}  // namespace
