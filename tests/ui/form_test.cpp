// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "platform/ui/application.h"
#include "tests/support/table_rows.h"

namespace platform::ui {
namespace {

// Mutable arrays rather than literals, because argv is char** and the application may take
// arguments out of it.
char program_name[] = "filorda";
char english_switch[] = "/E";
char platform_switch[] = "-platform";
char platform_name[] = "offscreen";

// The window layer needs its application object; the test run's QApplication already exists and is
// kept.
class WithApplication : public testing::Test {
 protected:
  // argc_ and argv_ are declared before application_, so they are set when it is built from them;
  // the array ends with a null pointer, as argv does.
  int argc_ = 4;
  char* argv_[5] = {program_name, english_switch, platform_switch, platform_name, nullptr};
  Application application_{argc_, argv_};
};

// Counts its activations.
class CountingForm final : public Form {
 public:
  // The client size is fixed at 200 by 100, so every form has a size of its own before it is first
  // shown.
  explicit CountingForm(const QString& caption) : Form(caption) {
    OnActivate = [this] { ++activations; };
    SetClientSize(200, 100);
  }
  int activations = 0;
};

// The windowing system has caught up once it reports `form` as its active window, and has then
// delivered whatever else it had queued.
bool SystemActivated(const QWidget& form) {
  // qWaitFor keeps handling events until the form is active or the wait times out; processEvents
  // then handles what was queued behind that, so late activation reports are counted before the
  // test checks anything.
  const bool caught_up = QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; });
  QCoreApplication::processEvents();
  return caught_up;
}

using ApplicationTest = WithApplication;

// All three arguments after the program name are kept as typed, whatever Qt takes for itself;
// Instance gives this fixture's object.
TEST_F(ApplicationTest, KeepsTheArgumentsAsTyped) {
  EXPECT_EQ(application_.UserArguments(),
            (std::vector<std::string>{"/E", "-platform", "offscreen"}));
  EXPECT_EQ(&Application::Instance(), &application_);
}

// The guard puts the run's application name back however the test ends. The program title and the
// window caption differ in one letter's case, so each check shows which one a text came from.
TEST_F(ApplicationTest, TitleNamesTheProgramNotItsWindows) {
  const QString test_name = QCoreApplication::applicationName();
  application_.SetTitle(QStringLiteral("Filorda V1.1"));
  const auto restore_name = qScopeGuard([&] { QCoreApplication::setApplicationName(test_name); });
  CountingForm form(QStringLiteral("Filorda v1.1"));
  EXPECT_EQ(application_.Title(), QStringLiteral("Filorda V1.1"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Filorda v1.1"));
}

// A form whose OnCreate checks that the global reference already points at it.
class SelfCheckingForm;
// CreateForm must store the new form here before its OnCreate runs; the form compares the pointer
// with itself.
SelfCheckingForm* created_form = nullptr;

class SelfCheckingForm final : public Form {
 public:
  SelfCheckingForm() : Form(QStringLiteral("Self")) {
    OnCreate = [this] { reference_was_set = created_form == this; };
  }
  bool reference_was_set = false;
};

// The first form made becomes the main form, the second does not replace it, and CreateForm shows
// neither.
TEST_F(ApplicationTest, CreateFormSetsTheReferenceBeforeOnCreateAndTheFirstIsTheMainForm) {
  application_.CreateForm(created_form);
  SelfCheckingForm* second = nullptr;
  application_.CreateForm(second);
  EXPECT_TRUE(created_form->reference_was_set);
  EXPECT_FALSE(created_form->isVisible());
  EXPECT_EQ(application_.MainForm(), created_form);
}

// The timer runs inside Run's loop. Closing the other form only hides it; closing the main form
// ends the loop with 0 and leaves the main form visible.
TEST_F(ApplicationTest, RunShowsTheMainFormAndReturnsZeroWhenItCloses) {
  SelfCheckingForm* main_form = nullptr;
  SelfCheckingForm* other = nullptr;
  application_.CreateForm(main_form);
  application_.CreateForm(other);
  bool visible_in_loop = false;
  QTimer::singleShot(0, [&] {
    visible_in_loop = main_form->isVisible();
    other->Close();  // Not the main form: only hides.
    main_form->Close();
  });
  EXPECT_EQ(application_.Run(), 0);
  EXPECT_TRUE(visible_in_loop);
  EXPECT_TRUE(main_form->isVisible()) << "closing the main form leaves it as it is";
}

// OnActivate runs when Run shows the main form, before its loop spins; a close there must still
// let Run return 0 instead of waiting forever.
TEST_F(ApplicationTest, ClosingTheMainFormBeforeTheLoopRunsEndsItAtOnce) {
  SelfCheckingForm* main_form = nullptr;
  application_.CreateForm(main_form);
  main_form->OnActivate = [&] { main_form->Close(); };
  EXPECT_EQ(application_.Run(), 0);
}

// Qt's own close() stands for the window manager's request. The other form only hides, while the
// main form's request ends the loop before Run is called, so Run returns at once.
TEST_F(ApplicationTest, TheWindowManagersCloseRequestClosesAsTheProgramWould) {
  SelfCheckingForm* main_form = nullptr;
  application_.CreateForm(main_form);
  CountingForm other(QStringLiteral("Other"));
  other.Show();
  other.close();
  EXPECT_FALSE(other.isVisible());
  main_form->close();
  EXPECT_EQ(application_.Run(), 0) << "the loop has ended already";
}

// With OnCloseRequest set, a request runs it once and leaves the form showing.
TEST_F(ApplicationTest, ACloseRequestDoesWhatTheFormSaysInsteadOfHiding) {
  CountingForm form(QStringLiteral("Form"));
  int requests = 0;
  form.OnCloseRequest = [&] { ++requests; };
  form.Show();
  form.close();
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(form.isVisible());
}

// Buffered output written just before must reach its file although the program stops at once.
TEST_F(ApplicationTest, TerminateStopsWithTheCodeAndFlushesTheOutput) {
  // EXPECT_EXIT runs the block in a child process. Standard output goes to the file, and a failed
  // redirect exits with 99, which fails the check. printf without a newline leaves the text
  // buffered, so only Terminate's flush puts it in the file the parent reads afterwards.
  QTemporaryDir directory;
  const QString output = directory.filePath(QStringLiteral("out.txt"));
  EXPECT_EXIT(
      {
        if (std::freopen(QFile::encodeName(output).constData(), "w", stdout) == nullptr) {
          std::_Exit(99);
        }
        std::printf("last words");
        application_.Terminate(3);
      },
      testing::ExitedWithCode(3), "");
  QFile written(output);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("last words"));
}

using FormTest = WithApplication;

// Show runs OnActivate itself, before it returns; the system's later report that the first form
// became active must not count again.
TEST_F(FormTest, ShowRunsOnActivateBeforeReturningAndOnlyOnce) {
  CountingForm first(QStringLiteral("First"));
  CountingForm second(QStringLiteral("Second"));
  first.Show();
  EXPECT_EQ(first.activations, 1);
  second.Show();
  EXPECT_EQ(second.activations, 1);
  EXPECT_EQ(application_.ActiveForm(), &second);
  ASSERT_TRUE(SystemActivated(second));
  EXPECT_EQ(first.activations, 1) << "the system's late report of the first form is an echo";
  EXPECT_EQ(second.activations, 1);
}

// Once a form is active, showing it again changes nothing.
TEST_F(FormTest, ShowingTheActiveFormAgainDoesNotActivateIt) {
  CountingForm form(QStringLiteral("Form"));
  form.Show();
  ASSERT_TRUE(SystemActivated(form));
  form.Show();
  form.Show();
  EXPECT_EQ(form.activations, 1);
}

// First, second, then first again: first is activated twice and second once, and the system's
// delayed reports add nothing.
TEST_F(FormTest, BackAndForthInOneHandlerActivatesEachStepOnce) {
  CountingForm first(QStringLiteral("First"));
  CountingForm second(QStringLiteral("Second"));
  first.Show();
  second.Show();
  first.Show();
  ASSERT_TRUE(SystemActivated(first));
  EXPECT_EQ(first.activations, 2);
  EXPECT_EQ(second.activations, 1);
  EXPECT_EQ(application_.ActiveForm(), &first);
}

// below counts 1 when shown; hiding `hidden`, then active, activates below (2); hiding top
// activates below again (3). hidden stays at 1 because a hidden form is never picked, and the
// system catching up adds nothing.
TEST_F(FormTest, HidingTheActiveFormActivatesTheNextVisibleOne) {
  CountingForm below(QStringLiteral("Below"));
  CountingForm hidden(QStringLiteral("Hidden"));
  CountingForm top(QStringLiteral("Top"));
  below.Show();
  hidden.Show();
  hidden.Hide();
  top.Show();
  ASSERT_TRUE(SystemActivated(top));
  top.Hide();
  EXPECT_EQ(application_.ActiveForm(), &below);
  EXPECT_EQ(below.activations, 3);
  ASSERT_TRUE(SystemActivated(below));
  EXPECT_EQ(below.activations, 3);
  EXPECT_EQ(hidden.activations, 1);
}

// back is not the active form, so hiding it leaves front active with its single activation.
TEST_F(FormTest, HidingAFormThatIsNotActiveActivatesNothing) {
  CountingForm back(QStringLiteral("Back"));
  CountingForm front(QStringLiteral("Front"));
  back.Show();
  front.Show();
  back.Hide();
  EXPECT_EQ(application_.ActiveForm(), &front);
  EXPECT_EQ(front.activations, 1);
}

// After the only visible form hides there is no active form, and showing it again counts as a new
// activation, 2.
TEST_F(FormTest, HidingTheLastVisibleFormLeavesNoActiveForm) {
  CountingForm form(QStringLiteral("Form"));
  form.Show();
  form.Hide();
  EXPECT_EQ(application_.ActiveForm(), nullptr);
  form.Show();
  EXPECT_EQ(form.activations, 2);
}

// The user clicking another form: the system reports it, nothing else does.
TEST_F(FormTest, TheUserActivatingAnotherFormRunsItsOnActivate) {
  // activateWindow goes through the windowing system only, like a click, so the form's activation
  // comes from the system's report alone.
  CountingForm first(QStringLiteral("First"));
  CountingForm second(QStringLiteral("Second"));
  first.Show();
  second.Show();
  ASSERT_TRUE(SystemActivated(second));
  first.activateWindow();
  ASSERT_TRUE(SystemActivated(first));
  EXPECT_EQ(first.activations, 2);
  EXPECT_EQ(application_.ActiveForm(), &first);
}

// The timer runs inside the box's own modal loop: it makes the box active and then accepts it. The
// form getting the focus back afterwards must not count, so activations stays 1.
TEST_F(FormTest, AModalBoxClosingIsNotAnActivation) {
  CountingForm form(QStringLiteral("Form"));
  form.Show();
  ASSERT_TRUE(SystemActivated(form));
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), QStringLiteral("x"),
                  QMessageBox::Ok, &form);
  QTimer::singleShot(0, &box, [&] {
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }));
    box.accept();
  });
  box.exec();
  form.activateWindow();  // The focus comes back, as the system gives it back.
  ASSERT_TRUE(SystemActivated(form));
  EXPECT_EQ(form.activations, 1);
}

// `clicks` is the expected count; the other button adds 100, so a press landing on the wrong
// button shows up as a different number.
struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int clicks;
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

class FormKeys : public WithApplication, public testing::WithParamInterface<KeyCase> {};

// The key goes to the focused button; Form must not pass Enter on to a different button.
TEST_P(FormKeys, EnterPressesTheFocusedButtonAsSpaceDoes) {
  CountingForm form(QStringLiteral("Form"));
  auto* button = new QPushButton(QStringLiteral("&Quitter"), &form);
  auto* other = new QPushButton(QStringLiteral("&Recommencer"), &form);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  QObject::connect(other, &QPushButton::clicked, [&] { clicks += 100; });
  form.Show();
  ASSERT_TRUE(SystemActivated(form));
  button->setFocus();
  QTest::keyClick(button, GetParam().key, GetParam().modifiers);
  EXPECT_EQ(clicks, GetParam().clicks);
}

// Return, keypad Enter and Space each press the button once; Control+Return presses nothing.
INSTANTIATE_TEST_SUITE_P(
    Form, FormKeys,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, 1},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 1},
                    KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, 1},
                    KeyCase{"ControlReturn", Qt::Key_Return, Qt::ControlModifier, 0}),
    RowName());

// Centred within 4 pixels, counted across and down together. A position moved by hand survives
// hiding and showing again, so only the first showing centres the form.
TEST_F(FormTest, CentredOnTheFirstShowingOnly) {
  CountingForm form(QStringLiteral("Form"));
  form.Show();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The frame the system adds is not known before the first showing.
  EXPECT_LE((form.frameGeometry().center() - screen.center()).manhattanLength(), 4);
  form.move(10, 20);
  form.Hide();
  form.Show();
  EXPECT_EQ(form.pos(), QPoint(10, 20));
}

// Equal minimum and maximum sizes mean the user cannot resize the form.
TEST_F(FormTest, ClientSizeIsFixed) {
  CountingForm form(QStringLiteral("Form"));
  form.SetClientSize(446, 324);
  EXPECT_EQ(form.size(), QSize(446, 324));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

// `present` holds the flags the style must set; every other flag is checked in the test.
struct BorderCase {
  const char* name;
  Form::BorderStyle style;
  bool stay_on_top;
  Qt::WindowFlags present;
};

void PrintTo(const BorderCase& row, std::ostream* out) { *out << row.name; }

class FormBorders : public WithApplication, public testing::WithParamInterface<BorderCase> {};

// Whatever the style, no caption button or system menu is asked for, and stay-on-top is set only
// when asked.
TEST_P(FormBorders, HaveNoCaptionButtons) {
  CountingForm form(QStringLiteral("Form"));
  form.SetBorderStyle(GetParam().style);
  form.SetStayOnTop(GetParam().stay_on_top);
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_EQ(flags & GetParam().present, GetParam().present);
  EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), GetParam().stay_on_top);
  for (const Qt::WindowType button :
       {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
        Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
    EXPECT_FALSE(flags.testFlag(button)) << button;
  }
}

// A fixed single border keeps a title bar, while no border on top is frameless.
INSTANTIATE_TEST_SUITE_P(
    Form, FormBorders,
    testing::Values(BorderCase{"SingleFixed", Form::BorderStyle::SingleFixed, false,
                               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint},
                    BorderCase{"NoneOnTop", Form::BorderStyle::None, true,
                               Qt::Window | Qt::FramelessWindowHint}),
    RowName());

}  // namespace
}  // namespace platform::ui
