// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/ani_icon.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/table_rows.h"

namespace platform::ui {
namespace {

// A square of one colour, so that a frame on the screen tells which it is.
QByteArray SquareSvg(const char* colour) {
  // A 32 by 32 square fills the whole picture, so any pixel inside it shows its colour.
  return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)") +
         R"(<rect width="32" height="32" fill=")" + colour + R"("/></svg>)";
}

class AniIconTest : public testing::Test {
 protected:
  // The animation lists picture and time per line; the blank line between green and blue must be
  // skipped, as LoadsEachFrameWithItsOwnTime expects three frames.
  void SetUp() override {
    Write("red.svg", SquareSvg("#ff0000"));
    Write("green.svg", SquareSvg("#00ff00"));
    Write("blue.svg", SquareSvg("#0000ff"));
    Write("work.anim", "red.svg 60\ngreen.svg 100\n\nblue.svg 160\n");
  }

  // EXPECT rather than ASSERT lets the test go on and fail on its own checks; the full path is
  // returned.
  QString Write(const QString& name, const QByteArray& content) {
    QFile file(folder_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }

  QString Animation() const { return folder_.filePath(QStringLiteral("work.anim")); }

  // Pixel (16, 16) is the middle of the 32 by 32 frame.
  static QRgb ShownColour(AniIcon& icon) { return icon.grab().toImage().pixel(16, 16); }

  QTemporaryDir folder_;
};

// Times come in file order, 60, 100 and 160; a new icon does not animate and shows frame 0.
TEST_F(AniIconTest, LoadsEachFrameWithItsOwnTime) {
  AniIcon icon(nullptr, Animation());
  ASSERT_EQ(icon.FrameCount(), 3);
  EXPECT_EQ(icon.FrameTime(0), 60);
  EXPECT_EQ(icon.FrameTime(1), 100);
  EXPECT_EQ(icon.FrameTime(2), 160);
  EXPECT_FALSE(icon.Animate());
  EXPECT_EQ(icon.CurrentFrame(), 0);
}

// Each step checks the shown frame, that the timer waits that frame's own time, and the colour
// drawn, then fires the timer by hand. The fourth step shows that frame 2 is followed by frame 0
// again.
TEST_F(AniIconTest, PlaysTheFramesInOrderEachForItsTimeAndLoops) {
  AniIcon icon(nullptr, Animation());
  icon.resize(33, 33);
  icon.SetAnimate(true);
  EXPECT_TRUE(icon.Animate());
  const std::vector<std::pair<int, QRgb>> expected = {
      {0, qRgb(255, 0, 0)}, {1, qRgb(0, 255, 0)}, {2, qRgb(0, 0, 255)}, {0, qRgb(255, 0, 0)}};
  for (std::size_t step = 0; step < expected.size(); ++step) {
    const auto& [frame, colour] = expected[step];
    SCOPED_TRACE("step " + std::to_string(step) + ", frame " + std::to_string(frame));
    EXPECT_EQ(icon.CurrentFrame(), frame);
    EXPECT_EQ(icon.FrameTimer().Interval(), icon.FrameTime(frame));
    EXPECT_EQ(ShownColour(icon), colour);
    icon.FrameTimer().Elapse();
  }
}

// One Elapse moves to frame 1 first, so the reset to frame 0 is visible; switched on again, the
// timer waits the first frame's 60 ms.
TEST_F(AniIconTest, SwitchedOffShowsTheFirstFrameAndStops) {
  AniIcon icon(nullptr, Animation());
  icon.resize(33, 33);
  icon.SetAnimate(true);
  icon.FrameTimer().Elapse();
  icon.SetAnimate(false);
  EXPECT_EQ(icon.CurrentFrame(), 0);
  EXPECT_EQ(ShownColour(icon), qRgb(255, 0, 0));
  EXPECT_FALSE(icon.FrameTimer().Enabled());
  icon.SetAnimate(true);
  EXPECT_EQ(icon.FrameTimer().Interval(), 60) << "switched on again, it starts from the first";
}

// The real event loop runs the timer here: frame 2 comes after about 60 + 100 ms, within
// qWaitFor's default timeout.
TEST_F(AniIconTest, TheEventLoopAdvancesIt) {
  AniIcon icon(nullptr, Animation());
  icon.SetAnimate(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return icon.CurrentFrame() == 2; }));
}

struct BrokenCase {
  const char* name;
  QByteArray animation;
};

void PrintTo(const BrokenCase& row, std::ostream* out) { *out << row.name; }

class BrokenAnimation : public AniIconTest, public testing::WithParamInterface<BrokenCase> {};

// The icon first holds the good three-frame animation, so a failed Load must also empty it, and an
// icon without frames refuses to animate.
TEST_P(BrokenAnimation, LeavesTheIconEmpty) {
  Write("broken.anim", GetParam().animation);
  AniIcon icon(nullptr, Animation());
  EXPECT_FALSE(icon.Load(folder_.filePath(QStringLiteral("broken.anim"))));
  EXPECT_EQ(icon.FrameCount(), 0);
  icon.SetAnimate(true);
  EXPECT_FALSE(icon.Animate());
}

// Rows: an empty file, a line without a time, a time that is no number, a second picture that does
// not exist, and a file that is not a picture.
INSTANTIATE_TEST_SUITE_P(AniIcon, BrokenAnimation,
                         testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"NoTime", "red.svg\n"},
                                         BrokenCase{"TimeNotANumber", "red.svg fast\n"},
                                         BrokenCase{"MissingPicture",
                                                    "red.svg 80\nmissing.svg 80\n"},
                                         BrokenCase{"NotAPicture", "work.anim 80\n"}),
                         RowName());

// A default icon has no frames. The program's own animation comes from its resources: seven
// frames, each shown between 60 and 160 ms.
TEST(AniIcon, PlaysTheProgramsOwnAnimation) {
  EXPECT_EQ(AniIcon().FrameCount(), 0) << "the window layer knows no animation of its own";
  AniIcon icon(nullptr, QStringLiteral(":/filorda/animation/work.anim"));
  ASSERT_EQ(icon.FrameCount(), 7);
  for (int frame = 0; frame < icon.FrameCount(); ++frame) {
    EXPECT_GE(icon.FrameTime(frame), 60) << "frame " << frame;
    EXPECT_LE(icon.FrameTime(frame), 160) << "frame " << frame;
  }
}

// A file that does not exist leaves no frames.
TEST_F(AniIconTest, AMissingAnimationLeavesTheIconEmpty) {
  AniIcon icon(nullptr, folder_.filePath(QStringLiteral("none.anim")));
  EXPECT_EQ(icon.FrameCount(), 0);
}

}  // namespace
}  // namespace platform::ui
