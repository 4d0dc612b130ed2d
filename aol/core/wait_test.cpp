#include "idle/aol/core/wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/aol/core/window_ops.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

class WaitTest : public ::testing::Test {
 protected:
  // The limit is read when an outermost operation opens, so it must be set before the test body
  // opens one.
  void SetUp() override { SetWaitLimit(5); }
  EventPump pump_;
  // Declared after the pump it points to, so it is destroyed before it; the clock pair below
  // follows the same order.
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
};

bool Never() { return false; }

TEST_F(WaitTest, TheOperationsOwnPausesDrawNothingOnItsBudget) {
  ClientOperation operation;
  Pause(10);  // a pause between two lines, say
  const double start = clock_.Now();
  EXPECT_FALSE(WaitFor(Never));
  // Only a wait adds to what is spent, so the 10 seconds of Pause leave the full 5.
  EXPECT_NEAR(clock_.Now() - start, 5, 1e-6);
}

TEST_F(WaitTest, OnceTheBudgetIsSpentEveryFurtherWaitFailsAtOnce) {
  ClientOperation operation;
  EXPECT_FALSE(WaitFor(Never));
  const double spent_at = clock_.Now();
  // The spent budget is tested before the predicate is called, so its true is never seen.
  EXPECT_FALSE(WaitFor([] { return true; })) << "not even a window that is there";
  EXPECT_DOUBLE_EQ(clock_.Now(), spent_at);
  {
    ClientOperation called;  // an operation it calls shares what is left: nothing
    EXPECT_FALSE(WaitFor([] { return true; }));
  }
}

TEST_F(WaitTest, AWaitThatRunsOutSaysSoInTheTraceWithWhatTheOperationWaited) {
  TraceCapture trace;
  {
    ClientOperation operation;
    EXPECT_TRUE(WaitFor([this] { return clock_.Now() >= 2; }));
    // The first wait used about 2 of the 5 seconds, so this one gets about 3 and the next none.
    EXPECT_FALSE(WaitFor(Never));
    EXPECT_FALSE(WaitWithoutEvents(Never));
  }
  ASSERT_EQ(trace.records().size(), 2u) << "a wait that ends ready says nothing";
  EXPECT_EQ(trace.records()[0].function, "WaitFor");
  EXPECT_EQ(trace.records()[0].arguments, "bound 5");
  EXPECT_EQ(trace.records()[0].result, "ran out, 5.000 s waited");
  EXPECT_NEAR(trace.records()[0].time, 5, 1e-6);
  EXPECT_EQ(trace.records()[1].function, "WaitWithoutEvents");
  EXPECT_EQ(trace.records()[1].result, "ran out, 5.000 s waited") << "at once: nothing was left";
}

TEST_F(WaitTest, AWaitEndsAtTheBoundWhateverInstantItStartsAt) {
  // From 2.55 s, 30 s of polls leave a few femtoseconds of the budget, less than the clock can
  // add to 32.55: a wait once slept until "now" for ever there.
  SetWaitLimit(30);
  for (const double start : {2.55, 3.3, 4.05, 11.3, 0.1}) {
    VirtualClock clock(start);
    ScopedClock scoped(&clock);
    ClientOperation operation;
    EXPECT_FALSE(WaitFor(Never));
    EXPECT_NEAR(clock.Now() - start, 30, 1e-6) << start;
    bool tested = false;
    EXPECT_FALSE(WaitFor([&] { return tested = true; })) << "the budget is spent";
    EXPECT_FALSE(tested) << start;
  }
}

TEST_F(WaitTest, WaitsOutsideAnyOperationEachHaveTheirOwn) {
  const double start = clock_.Now();
  EXPECT_FALSE(WaitFor(Never));
  EXPECT_FALSE(WaitFor(Never));
  // Each wait opens an operation of its own with a fresh budget: 5 + 5 = 10.
  EXPECT_NEAR(clock_.Now() - start, 10, 1e-6);
}

TEST_F(WaitTest, AfterTheProgramsEndEveryWaitFailsAtOnce) {
  // The timer runs inside the wait's own event pass, and the wait checks for the program's end
  // right after it, so it stops at 2 and not at 5.
  StartTimer(2, [] { EndProgram(); });
  EXPECT_FALSE(WaitFor(Never));
  EXPECT_NEAR(clock_.Now(), 2, 1e-6);
  EXPECT_FALSE(WaitFor([] { return true; }));
  EXPECT_NEAR(clock_.Now(), 2, 1e-6);
}

TEST_F(WaitTest, AWaitWithoutEventsRunsOtherProcessesAloneAndEndsAtTheBound) {
  bool program_ran = false;
  bool client_ran = false;
  StartTimer(1, [&] { program_ran = true; });
  StartOtherProcessTimer(2, [&] { client_ran = true; });
  ClientOperation operation;
  const double start = clock_.Now();
  EXPECT_TRUE(WaitWithoutEvents([&] { return client_ran; }));
  // The tolerance covers one polling interval of 0.05 s.
  EXPECT_NEAR(clock_.Now() - start, 2, 0.06);
  EXPECT_FALSE(program_ran) << "the program's own timer waits";

  EXPECT_FALSE(WaitWithoutEvents(Never));
  EXPECT_NEAR(clock_.Now() - start, 5, 1e-6) << "the virtual clock runs on to the bound";
  EXPECT_FALSE(program_ran);
  EXPECT_FALSE(WaitFor([] { return true; })) << "one budget for both kinds of wait";
  // The WaitFor above returned before running events, so the timer due at 1 is still pending until
  // this call.
  DoEvents();
  EXPECT_TRUE(program_ran);
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

TEST_F(WaitTest, AWatcherHearsEachWaitsEndWithItsOperationsBudget) {
  std::vector<WaitEnd> ends;
  ScopedWaitWatcher watching([&](const WaitEnd& end) { ends.push_back(end); });
  bool came = false;
  StartTimer(1, [&] { came = true; });
  {
    ClientOperation operation;
    EXPECT_TRUE(WaitFor([&] { return came; }));
    {
      ClientOperation called;
      EXPECT_FALSE(WaitFor(Never));
    }
    // The nested operation drew on the same budget and used up the 4 seconds or so that were left.
    EXPECT_FALSE(WaitFor([] { return true; })) << "spent";
  }
  EXPECT_FALSE(WaitFor(Never));  // an operation of its own
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_TRUE(ends[0].ready);
  EXPECT_NEAR(ends[0].ended - ends[0].started, 1, 0.06);
  EXPECT_FALSE(ends[1].ready);
  EXPECT_DOUBLE_EQ(ends[1].ended, 5);
  EXPECT_DOUBLE_EQ(ends[1].spent, 5);
  EXPECT_DOUBLE_EQ(ends[1].limit, 5);
  EXPECT_FALSE(ends[2].ready);
  // A wait refused at its start still reports its end, with no time passed.
  EXPECT_DOUBLE_EQ(ends[2].started, ends[2].ended);
  EXPECT_EQ(ends[1].operation, ends[0].operation) << "one budget";
  EXPECT_EQ(ends[2].operation, ends[0].operation);
  EXPECT_NE(ends[3].operation, ends[0].operation);
  EXPECT_DOUBLE_EQ(ends[3].ended - ends[3].started, 5);
  {
    ScopedWaitWatcher inner([](const WaitEnd&) {});
    WaitFor([] { return true; });
  }
  // Leaving the block put the outer watcher back, but the wait inside had already ended unheard by
  // it.
  EXPECT_EQ(ends.size(), 4u) << "the inner watcher alone heard";
  WaitFor([] { return true; });
  EXPECT_EQ(ends.size(), 5u) << "and the outer one hears again";
}

// What a command needs to name a wait that ran out: what it waited for, and whether it ran out
// or the program ended under it.
TEST_F(WaitTest, AWatcherHearsWhatTheWaitWaitedForAndWhetherTheProgramEnded) {
  struct Heard {
    bool ready, ending;
    std::string class_name, caption, until;
  };
  std::vector<Heard> heard;
  ScopedWaitWatcher watching([&](const WaitEnd& end) {
    heard.push_back({end.ready, end.ending, std::string(end.what.class_name),
                     std::string(end.what.caption), std::string(end.what.until)});
  });
  {
    const std::string caption = "Send Instant Message";  // a text that lives as long as the wait
    EXPECT_FALSE(WaitFor({"AOL Child", caption}, Never));
  }
  EXPECT_FALSE(WaitWithoutEvents({"#32770", "America Online", "to close"}, Never));
  EXPECT_TRUE(WaitFor([] { return true; }));
  StartTimer(clock_.Now() + 1, [] { EndProgram(); });
  EXPECT_FALSE(WaitFor({"AOL Child", "Lobby"}, Never));
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_FALSE(heard[0].ready);
  EXPECT_FALSE(heard[0].ending) << "ran out";
  EXPECT_EQ(heard[0].class_name, "AOL Child");
  EXPECT_EQ(heard[0].caption, "Send Instant Message");
  EXPECT_EQ(heard[0].until, "to open") << "what a window does unless the wait says";
  EXPECT_EQ(heard[1].until, "to close");
  EXPECT_EQ(heard[1].class_name, "#32770");
  EXPECT_TRUE(heard[2].ready);
  EXPECT_EQ(heard[2].class_name, "") << "a wait that names nothing";
  EXPECT_FALSE(heard[3].ready);
  EXPECT_TRUE(heard[3].ending) << "the program ended under it: it did not run out";
  EXPECT_EQ(heard[3].caption, "Lobby");
}

}  // namespace
}  // namespace idle
