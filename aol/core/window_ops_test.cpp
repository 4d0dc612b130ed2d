#include "idle/aol/core/window_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/platform/clock.h"
#include "idle/platform/counting_source.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/screen.h"

namespace idle {
namespace {

class VirtualTime : public ::testing::Test {
 protected:
  // Each object stands before the scoped installer that points to it. Members are destroyed in
  // reverse order, so the installer goes first and never points to a dead pump or clock.
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_{&clock_};
};

using PauseTest = VirtualTime;

TEST_F(PauseTest, EndsOnTheWholeSecondNearestItsStartPlusItsLength) {
  struct Case {
    double start;
    int seconds;
    double end;
  };
  const Case cases[] = {
      {0.0, 1, 1.0}, {0.3, 1, 1.0},  // rounded down: 0.7 s
      {0.7, 1, 2.0},                 // rounded up: 1.3 s
      {0.5, 1, 1.0}, {1.5, 1, 3.0},  // a half rounds to the even second
      {2.5, 1, 3.0}, {10.2, 60, 70.0},
      {0.7, 0, 1.0},  // a pause of 0 still waits for its rounded start
  };
  for (const Case& c : cases) {
    VirtualClock clock(c.start);
    ScopedClock scoped(&clock);
    Pause(c.seconds);
    EXPECT_DOUBLE_EQ(clock.Now(), c.end) << "start " << c.start << ", " << c.seconds << " s";
    // Rounding shifts the end by half a second at most, and a tie reaches that limit: from 0.5 a
    // pause of 1 lasts 0.5 s, from 1.5 it lasts 1.5 s.
    EXPECT_LE(std::abs(clock.Now() - c.start - c.seconds), 0.5);
  }
}

TEST_F(PauseTest, LetsEventsRunWhileItWaits) {
  std::vector<double> fired;
  StartTimer(0.4, [&] { fired.push_back(clock_.Now()); });
  StartTimer(0.9, [&] { fired.push_back(clock_.Now()); });
  StartTimer(5.0, [&] { fired.push_back(clock_.Now()); });
  Pause(1);
  EXPECT_EQ(fired, (std::vector<double>{0.4, 0.9}));
  EXPECT_DOUBLE_EQ(clock_.Now(), 1.0);
}

TEST_F(PauseTest, AHandlerStartedInsideRunsToItsEndFirst) {
  std::vector<std::string> log;
  StartTimer(2, [&] {
    log.push_back("inner begins");
    Pause(10);
    log.push_back("inner ends");
  });
  // Due at 5, but its own test is not reached until the handler begun at 2 returns, and that one
  // waits until 2 + 10.
  Pause(5);
  log.push_back("outer ends");
  EXPECT_EQ(log, (std::vector<std::string>{"inner begins", "inner ends", "outer ends"}));
  EXPECT_DOUBLE_EQ(clock_.Now(), 12.0);  // the outer pause was over long before
}

TEST_F(PauseTest, EndsWhenTheProgramEnds) {
  StartTimer(2, [] { EndProgram(); });
  Pause(10);
  EXPECT_DOUBLE_EQ(clock_.Now(), 2.0);
  Pause(10);  // and every pause after it
  EXPECT_DOUBLE_EQ(clock_.Now(), 2.0);
}

TEST_F(PauseTest, PauseOfZeroThatHoldsAtOnceRunsNoEvent) {
  clock_.Advance(3.2);
  bool ran = false;
  StartTimer(0, [&] { ran = true; });
  // 3.2 rounds to 3, which has already passed, so the pause returns before it runs events and the
  // due timer stays unfired.
  Pause(0);
  EXPECT_FALSE(ran);
  EXPECT_DOUBLE_EQ(clock_.Now(), 3.2);
}

// A form that counts its moves.
class CountingForm : public MemoryForm {
 public:
  using MemoryForm::MemoryForm;
  void SetLeft(Twips left) override {
    ++moves;
    MemoryForm::SetLeft(left);
  }
  void SetTop(Twips top) override {
    ++moves;
    MemoryForm::SetTop(top);
  }
  int moves = 0;
};

class FixedScreen : public Screen {
 public:
  Twips WidthTwips() const override { return 19200; }
  Twips HeightTwips() const override { return 14400; }
};

TEST_F(VirtualTime, SlidesStepUntilPastTheirEnd) {
  FixedScreen screen;
  ScopedScreen scoped_screen(&screen);
  struct Case {
    const char* name;
    void (*slide)(Form&);
    Twips left, top;
    int moves;
    Twips final_left, final_top;
  };
  const Case cases[] = {
      {"left from the panel's place", SlideOffLeft, 6465, 5595, 32, 6465 - 32 * 300, 5595},
      {"up from the panel's place", SlideOffUp, 6465, 5595, 23, 6465, 5595 - 23 * 300},
      {"down from the panel's place", SlideOffDown, 6465, 5595, 6, 6465, 5595 + 6 * 300},
      {"right to the screen's width", SlideOffRight, 6465, 5595, 43, 6465 + 43 * 300, 5595},
      {"right from a half twip", SlideOffRight, 100.5, 0, 64, 100 + 64 * 300, 0},
      {"already beyond the left end", SlideOffLeft, -5000, 0, 1, -5300, 0},
      {"already below", SlideOffDown, 0, 9000, 1, 0, 9300},
  };
  // A slide steps 300 twips first and tests afterwards, hence the one move of a form already past
  // its end. To the left it goes on until the form's width of 3045 is out of view: 31 steps leave
  // -2835, and the 32nd gives -3135.
  for (const Case& c : cases) {
    CountingForm form(0, "dezere vivi", c.left, c.top, 3045, 1095);
    c.slide(form);
    EXPECT_EQ(form.moves, c.moves) << c.name;
    EXPECT_DOUBLE_EQ(form.Left(), c.final_left) << c.name;
    EXPECT_DOUBLE_EQ(form.Top(), c.final_top) << c.name;
  }
}

TEST_F(VirtualTime, TheFirstStepDropsTheFraction) {
  MemoryForm right(0, "", 100.5, 0, 3045, 1095), left(0, "", 100.5, 0, 3045, 1095);
  std::vector<Twips> seen;
  FixedScreen screen;
  ScopedScreen scoped_screen(&screen);
  // Record the place after the first step from inside the events of the second: a timer started
  // by a timer runs at the next DoEvents.
  StartTimer(0, [&] { StartTimer(0, [&] { seen.push_back(right.Left()); }); });
  SlideOffRight(right);
  StartTimer(0, [&] { StartTimer(0, [&] { seen.push_back(left.Left()); }); });
  SlideOffLeft(left);
  // 100.5 + 300 gives 400. The left slide shows how the fraction goes: -199.5 cut towards zero
  // would be -199, not the -200 expected.
  EXPECT_EQ(seen, (std::vector<Twips>{400, -200}));
}

TEST_F(VirtualTime, SlidesLetEventsRunBeforeEveryStep) {
  CountingForm form(0, "", 6465, 5595, 3045, 1095);
  CountingSource source;
  AddEventSource(&source);
  SlideOffUp(form);
  // The source counts the runs of the events, so equal counts mean one run per step. The 23 comes
  // from the form's height of 1095: 22 steps leave the top at -1005, one more at -1305.
  EXPECT_EQ(source.runs, form.moves);
  EXPECT_EQ(source.runs, 23);
}

}  // namespace
}  // namespace idle
