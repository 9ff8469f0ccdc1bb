// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/spin_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <limits>

#include "platform/ui/sound.h"
#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"

namespace platform::ui {
namespace {

// The zero-count edit of the main window: 0 to 3, and another control to move the focus to.
class SpinEditTest : public testing::Test {
 protected:
  // Builds a window holding the spin edit bounded to 0..3 and a plain line edit, and counts every
  // OnChange call in changes_, so each test can check text, focus and change count together.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    spin_ = new SpinEdit(&window_);
    other_ = new QLineEdit(&window_);
    layout->addWidget(spin_);
    layout->addWidget(other_);
    spin_->SetMinValue(0);
    spin_->SetMaxValue(3);
    // Each OnChange call adds one, so a row's expected changes figure is the number of times the
    // edit reported a new text.
    spin_->OnChange = [this] { ++changes_; };
    window_.show();
    window_.activateWindow();
    // Key clicks and focus moves need an active window; if it never activates, this fatal
    // assertion ends SetUp and gtest skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    // The focus starts in the editor so that the leaving tests can move it to other_ and see what
    // happens on the way out.
    spin_->Editor()->setFocus();
  }

  // Starts from `text` with the cursor at its end, counting changes from there.
  void Start(const QString& text) {
    // Setting the text may itself call OnChange, so the reset of changes_ comes after it and the
    // counts cover only what the test does next.
    spin_->Editor()->setText(text);
    // end(false) puts the cursor after the last character without selecting, so typed keys append:
    // starting at "1", typing "." gives "1.".
    spin_->Editor()->end(false);
    changes_ = 0;
  }

  // Finds a step button by its arrow among the spin edit's QToolButton children, returning the
  // first match or nullptr when none has that arrow.
  QToolButton* Button(Qt::ArrowType arrow) const {
    for (QToolButton* button : spin_->findChildren<QToolButton*>()) {
      if (button->arrowType() == arrow) return button;
    }
    return nullptr;
  }

  // window_ owns the layout, spin_ and other_ through Qt parenting, so the raw pointers below own
  // nothing.
  QWidget window_;
  SpinEdit* spin_ = nullptr;
  QLineEdit* other_ = nullptr;
  int changes_ = 0;
};

// One typing row: the starting text, keys typed one by one, an optional final key, and the
// expected text, beep count and change count.
struct KeyCase {
  const char* name;
  QString start;
  QString typed;  // Characters typed one by one.
  Qt::Key key;    // Then this key, unless Qt::Key_unknown.
  QString text_after;
  int beeps;
  int changes;
};

// Prints only the row name, so gtest shows that name instead of a byte dump of the row.
void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

class SpinEditTyping : public SpinEditTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(SpinEditTyping, FiltersKeysWithABeep) {
  const KeyCase& row = GetParam();
  Start(row.start);
  // The counter is created after Start, so only beeps from this row's keys are counted.
  BeepCounter beeps;
  QTest::keyClicks(spin_->Editor(), row.typed);
  if (row.key != Qt::Key_unknown) QTest::keyClick(spin_->Editor(), row.key);
  // Text() is read rather than the editor's text, so rows check what the spin edit reports.
  EXPECT_EQ(spin_->Text(), row.text_after);
  EXPECT_EQ(beeps.Count(), row.beeps);
  EXPECT_EQ(changes_, row.changes);
}

// Traced examples: "1x2" sends three keys, the x is refused with one beep and "12" comes from two
// changes; "7" with Up gives "3", not "8", because stepping clamps to the maximum; "x" holds no
// integer, so Up starts from the minimum 0 and gives "1".
INSTANTIATE_TEST_SUITE_P(
    SpinEdit, SpinEditTyping,
    testing::Values(KeyCase{"Digits", "", "12", Qt::Key_unknown, "12", 0, 2},
                    KeyCase{"NoClampingWhileTyping", "", "7", Qt::Key_unknown, "7", 0, 1},
                    KeyCase{"Signs", "", "+-", Qt::Key_unknown, "+-", 0, 2},
                    KeyCase{"DecimalSeparator", "1", ".", Qt::Key_unknown, "1.", 0, 1},
                    KeyCase{"LetterRefused", "", "a", Qt::Key_unknown, "", 1, 0},
                    KeyCase{"SpaceRefused", "1", " ", Qt::Key_unknown, "1", 1, 0},
                    KeyCase{"RefusedAmongAccepted", "", "1x2", Qt::Key_unknown, "12", 1, 2},
                    KeyCase{"EnterRefused", "2", "", Qt::Key_Return, "2", 1, 0},
                    KeyCase{"KeypadEnterRefused", "2", "", Qt::Key_Enter, "2", 1, 0},
                    KeyCase{"BackspaceAccepted", "12", "", Qt::Key_Backspace, "1", 0, 1},
                    KeyCase{"CursorKeysAccepted", "12", "", Qt::Key_Left, "12", 0, 0},
                    KeyCase{"UpStepsAndClamps", "7", "", Qt::Key_Up, "3", 0, 1},
                    KeyCase{"UpStepsByOne", "1", "", Qt::Key_Up, "2", 0, 1},
                    KeyCase{"UpAtTheTopChangesNothing", "3", "", Qt::Key_Up, "3", 0, 0},
                    KeyCase{"DownStepsAndClamps", "-5", "", Qt::Key_Down, "0", 0, 1},
                    KeyCase{"DownAtTheBottomChangesNothing", "0", "", Qt::Key_Down, "0", 0, 0},
                    KeyCase{"UpFromNoNumberStartsAtTheMinimum", "x", "", Qt::Key_Up, "1", 0, 1}),
    RowName());

// One value row: the edit's text and the integer Value() is expected to return for it.
struct ValueCase {
  const char* name;
  QString text;
  int value;
};

void PrintTo(const ValueCase& row, std::ostream* out) { *out << row.name; }

class SpinEditValue : public SpinEditTest, public testing::WithParamInterface<ValueCase> {};

// Value() does not clamp: "7" reads as 7 above the maximum 3, while text without a whole integer,
// such as "2.5" or "99999999999" (beyond the int range), reads as the minimum 0.
TEST_P(SpinEditValue, IsTheIntegerInTheTextOrTheMinimum) {
  Start(GetParam().text);
  EXPECT_EQ(spin_->Value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    SpinEdit, SpinEditValue,
    testing::Values(ValueCase{"Empty", "", 0}, ValueCase{"MinusAlone", "-", 0},
                    ValueCase{"InRange", "2", 2}, ValueCase{"AboveTheMaximum", "7", 7},
                    ValueCase{"Plus", "+2", 2}, ValueCase{"Negative", "-1", -1},
                    ValueCase{"Decimal", "2.5", 0}, ValueCase{"Letters", "x", 0},
                    ValueCase{"TooBigForAnInteger", "99999999999", 0}),
    RowName());

// Raising the minimum to 1 shows that the fallback for text without an integer follows the current
// minimum rather than a fixed 0.
TEST_F(SpinEditTest, ValueOfNoIntegerIsTheMinimum) {
  spin_->SetMinValue(1);
  Start("x");
  EXPECT_EQ(spin_->Value(), 1);
}

struct LeaveCase {
  const char* name;
  QString text;
  QString text_after;
};

void PrintTo(const LeaveCase& row, std::ostream* out) { *out << row.name; }

class SpinEditLeaving : public SpinEditTest, public testing::WithParamInterface<LeaveCase> {};

// Moving the focus to other_ by Tab is expected to clamp a number outside 0..3, "7" to "3" and
// "-1" to "0", and to leave text without a number, or "+2", as typed.
TEST_P(SpinEditLeaving, ClampsANumberOutsideTheBounds) {
  Start(GetParam().text);
  other_->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(spin_->Text(), GetParam().text_after);
}

INSTANTIATE_TEST_SUITE_P(SpinEdit, SpinEditLeaving,
                         testing::Values(LeaveCase{"AboveToTheMaximum", "7", "3"},
                                         LeaveCase{"BelowToTheMinimum", "-1", "0"},
                                         LeaveCase{"InsideKept", "2", "2"},
                                         LeaveCase{"PlusKeptAsTyped", "+2", "+2"},
                                         LeaveCase{"NoNumberKept", "abc", "abc"},
                                         LeaveCase{"EmptyKept", "", ""}),
                         RowName());

// Only a focus move inside the window should clamp: when another top-level window becomes active,
// the out-of-range "7" is expected to stay.
TEST_F(SpinEditTest, TheWindowLosingTheFocusDoesNotClamp) {
  Start("7");
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  EXPECT_EQ(spin_->Text(), QStringLiteral("7"));
}

// Ctrl+V goes around the key filter: the letter in "a1" is inserted with no beep, and the whole
// paste counts as one change.
TEST_F(SpinEditTest, PastedTextIsNotFiltered) {
  Start("");
  QApplication::clipboard()->setText(QStringLiteral("a1"));
  BeepCounter beeps;
  QTest::keyClick(spin_->Editor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(spin_->Text(), QStringLiteral("a1"));
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_EQ(changes_, 1);
}

// From "7", Down gives "3": the stepped value is clamped to the maximum. Then Down gives 2, Up
// gives 3, and a last Up at the top changes nothing.
TEST_F(SpinEditTest, ButtonsStepClampAndLeaveTheFocusInTheEdit) {
  Start("7");
  QTest::mouseClick(Button(Qt::DownArrow), Qt::LeftButton);
  EXPECT_EQ(spin_->Text(), QStringLiteral("3"));
  QTest::mouseClick(Button(Qt::DownArrow), Qt::LeftButton);
  QTest::mouseClick(Button(Qt::UpArrow), Qt::LeftButton);
  QTest::mouseClick(Button(Qt::UpArrow), Qt::LeftButton);
  EXPECT_EQ(spin_->Text(), QStringLiteral("3"));
  EXPECT_EQ(changes_, 3) << "7 to 3, 3 to 2, 2 to 3: one change each; the last click none";
  // Clicking a step button is expected to leave the keyboard focus in the editor.
  EXPECT_TRUE(spin_->Editor()->hasFocus());
}

// The maximum is raised to 100 so that repeating from 0 can reach 3 without being stopped by the
// bound.
TEST_F(SpinEditTest, AHeldButtonRepeats) {
  spin_->SetMaxValue(100);
  Start("0");
  QToolButton* up = Button(Qt::UpArrow);
  QTest::mousePress(up, Qt::LeftButton);
  // The button is held pressed while qWaitFor runs the event loop until auto-repeat has stepped
  // the value to 3 or more.
  EXPECT_TRUE(QTest::qWaitFor([&] { return spin_->Value() >= 3; }));
  QTest::mouseRelease(up, Qt::LeftButton);
  EXPECT_EQ(up->autoRepeatDelay(), 400);
  EXPECT_EQ(up->autoRepeatInterval(), 100);
}

// SetValue(2) on the text "2" leaves the text unchanged and reports no change, while SetValue(9)
// is clamped to "3" and reports one.
TEST_F(SpinEditTest, SetValueClampsAndChangesOnlyADifferentText) {
  Start("2");
  spin_->SetValue(2);
  EXPECT_EQ(changes_, 0);
  spin_->SetValue(9);
  EXPECT_EQ(spin_->Text(), QStringLiteral("3"));
  EXPECT_EQ(changes_, 1);
}

// A SpinEdit with no bounds set takes -40 as given, and Up at the int maximum leaves the value
// there instead of going past it.
TEST(SpinEdit, EqualBoundsMeanNoBoundsAndSteppingStopsAtTheIntegerRange) {
  SpinEdit spin;
  spin.SetValue(-40);
  EXPECT_EQ(spin.Value(), -40);
  spin.SetValue(std::numeric_limits<int>::max());
  QTest::keyClick(spin.Editor(), Qt::Key_Up);
  EXPECT_EQ(spin.Value(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace platform::ui
