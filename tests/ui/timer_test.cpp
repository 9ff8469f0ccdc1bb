// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/table_rows.h"

namespace platform::ui {
namespace {

// How the timer's count stands after an action.
enum class Count { Stopped, GoesOn, StartsAfresh };

// One timer row: how the timer is prepared, the action under test, and the enabled flag and count
// state expected afterwards.
struct TimerRule {
  const char* name;
  std::function<void(Timer&)> before;  // Leaves the timer as the row needs it.
  std::function<void(Timer&)> action;
  bool enabled_after;
  Count count_after;
};

void PrintTo(const TimerRule& row, std::ostream* out) { *out << row.name; }

class TimerRules : public testing::TestWithParam<TimerRule> {};

// A running timer's count is first let go down for a while, so that a restart shows.
TEST_P(TimerRules, FollowTheFormLibrary) {
  // Each row builds its own fresh Timer, so nothing carries over from one row to the next.
  const TimerRule& rule = GetParam();
  Timer timer;
  rule.before(timer);
  // A stopped timer reports -1; only a running timer needs the wait below.
  if (timer.RemainingTime() >= 0) {
    // Waits until more than 200 ms of the interval have passed, so a count that restarts can be
    // told from one that goes on; with the 1000 ms interval the rows treat as current, remaining
    // must drop below 800.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.RemainingTime() < timer.Interval() - 200; }));
  }
  rule.action(timer);
  EXPECT_EQ(timer.Enabled(), rule.enabled_after);
  // Stopped means -1; GoesOn means still below interval minus 200, so no restart; StartsAfresh
  // means above interval minus 100, a count restarted moments ago. For SetInterval(1500),
  // Interval() is already 1500, so the bar is 1400.
  switch (rule.count_after) {
    case Count::Stopped:
      EXPECT_EQ(timer.RemainingTime(), -1);
      break;
    case Count::GoesOn:
      EXPECT_LT(timer.RemainingTime(), timer.Interval() - 200);
      EXPECT_GE(timer.RemainingTime(), 0);
      break;
    case Count::StartsAfresh:
      EXPECT_GT(timer.RemainingTime(), timer.Interval() - 100);
      break;
  }
}

// Used as before or action in rows that need no step.
void Nothing(Timer&) {}
void Disable(Timer& timer) { timer.SetEnabled(false); }
void Enable(Timer& timer) { timer.SetEnabled(true); }

// "AnIntervalOfZeroNeverFires" expects the timer to stay enabled while its count reads -1, and
// Elapse on a running timer restarts the count.
INSTANTIATE_TEST_SUITE_P(
    Timer, TimerRules,
    testing::Values(
        TimerRule{"EnabledFromCreation", Nothing, Nothing, true, Count::GoesOn},
        TimerRule{"EnablingAnEnabledTimerDoesNothing", Nothing, Enable, true, Count::GoesOn},
        TimerRule{"EnablingAStoppedTimerStartsAFullInterval", Disable, Enable, true,
                  Count::StartsAfresh},
        TimerRule{"DisablingStops", Nothing, Disable, false, Count::Stopped},
        TimerRule{"ANewIntervalRestartsTheCount", Nothing,
                  [](Timer& timer) { timer.SetInterval(1500); }, true, Count::StartsAfresh},
        TimerRule{"TheSameIntervalDoesNothing", Nothing,
                  [](Timer& timer) { timer.SetInterval(1000); }, true, Count::GoesOn},
        TimerRule{"ANewIntervalOnAStoppedTimerDoesNotStartIt", Disable,
                  [](Timer& timer) { timer.SetInterval(500); }, false, Count::Stopped},
        TimerRule{"AnIntervalOfZeroNeverFires", Nothing, [](Timer& timer) { timer.SetInterval(0); },
                  true, Count::Stopped},
        TimerRule{"ElapsingCountsTheNextIntervalFromNow", Nothing,
                  [](Timer& timer) { timer.Elapse(); }, true, Count::StartsAfresh},
        TimerRule{"ElapsingAStoppedTimerDoesNothing", Disable, [](Timer& timer) { timer.Elapse(); },
                  false, Count::Stopped}),
    RowName());

// The first Elapse runs the handler; after disabling, the second does not, so runs stays at 1.
TEST(Timer, ElapseRunsTheHandlerOnlyWhileEnabled) {
  Timer timer;
  int runs = 0;
  timer.OnTimer = [&] { ++runs; };
  timer.Elapse();
  timer.SetEnabled(false);
  timer.Elapse();
  EXPECT_EQ(runs, 1);
}

// The handler turns the timer off from inside Elapse; the test expects Elapse not to restart the
// count afterwards, so it reads -1.
TEST(Timer, AHandlerThatDisablesItsTimerStopsIt) {
  Timer timer;
  timer.OnTimer = [&] { timer.SetEnabled(false); };
  timer.Elapse();
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.RemainingTime(), -1);
}

// With a 10 ms interval, qWaitFor keeps the event loop running until the handler has run three
// times.
TEST(Timer, TheEventLoopFiresItRepeatedly) {
  Timer timer;
  timer.SetInterval(10);
  int runs = 0;
  timer.OnTimer = [&] { ++runs; };
  EXPECT_TRUE(QTest::qWaitFor([&] { return runs >= 3; }));
}

// A handler that keeps the loop busy for many intervals is followed by one event, not a burst.
TEST(Timer, EventsDoNotPileUpWhileTheLoopIsBusy) {
  Timer timer;
  timer.SetInterval(5);
  int runs = 0;
  timer.OnTimer = [&] { ++runs; };
  // The sleep blocks the event loop for about twenty 5 ms intervals before processEvents lets any
  // timer event through.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace platform::ui
