#include "idle/platform/event_pump.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "idle/platform/clock.h"
#include "idle/platform/counting_source.h"

namespace idle {
namespace {

// A fresh pump on a virtual clock for each test.
class PumpTest : public ::testing::Test {
 protected:
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_{&clock_};
};

TEST_F(PumpTest, TimersRunInOrderOfTheirInstantsOnlyOnceDue) {
  std::vector<int> ran;
  StartTimer(2.0, [&] { ran.push_back(2); });
  StartTimer(1.0, [&] { ran.push_back(1); });
  DoEvents();
  EXPECT_TRUE(ran.empty());
  clock_.Advance(5);
  DoEvents();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  DoEvents();
  EXPECT_EQ(ran.size(), 2u);
}

// A pass runs the timers that were due when it began, by their instants and in the order they
// were started; one that a handler starts for now runs in the next pass, a repeating one once.
TEST_F(PumpTest, APassRunsWhatWasDueWhenItBeganAndLeavesTheRestForTheNext) {
  std::vector<std::string> ran;
  StartTimer(2, [&] { ran.push_back("b at 2"); });
  StartTimer(1, [&] {
    ran.push_back("a at 1");
    StartTimer(0, [&] { ran.push_back("started by a"); });
  });
  StartTimer(2, [&] { ran.push_back("c at 2"); });
  StartTimer(
      1, [&] { ran.push_back("d at 1, every 0.5"); }, 0.5);
  StartTimer(4, [&] { ran.push_back("e at 4"); });
  clock_.Advance(3);
  DoEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"a at 1", "d at 1, every 0.5", "b at 2", "c at 2"}));
  ran.clear();
  DoEvents();
  EXPECT_EQ(ran, std::vector<std::string>{"started by a"});
  ran.clear();
  WaitUntil(10);
  EXPECT_DOUBLE_EQ(clock_.Now(), 3.5) << "the repeating timer's next instant";
  DoEvents();
  EXPECT_EQ(ran, std::vector<std::string>{"d at 1, every 0.5"});
}

TEST_F(PumpTest, WaitUntilMovesTheVirtualClockToTheNextTimerOrTheDeadline) {
  StartTimer(3.5, [] {});
  WaitUntil(10);
  EXPECT_DOUBLE_EQ(clock_.Now(), 3.5);
  WaitUntil(10);  // the timer is due and has not run: nothing passes
  EXPECT_DOUBLE_EQ(clock_.Now(), 3.5);
  DoEvents();
  WaitUntil(10);
  EXPECT_DOUBLE_EQ(clock_.Now(), 10);
}

TEST_F(PumpTest, AHandlerThatStartsInsideDoEventsEndsBeforeTheCallerGoesOn) {
  std::vector<std::string> log;
  StartTimer(1, [&] {
    log.push_back("outer begins");
    StartTimer(2, [&] { log.push_back("inner"); });
    clock_.Advance(5);
    DoEvents();  // nested
    log.push_back("outer ends");
  });
  clock_.Advance(1);
  DoEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

TEST_F(PumpTest, RepeatingTimerAndStop) {
  int count = 0;
  TimerId id = StartTimer(
      1, [&] { ++count; }, 1);
  for (int i = 0; i < 5; ++i) {
    WaitUntil(100);
    DoEvents();
  }
  EXPECT_EQ(count, 5);
  EXPECT_DOUBLE_EQ(clock_.Now(), 5);
  StopTimer(id);
  WaitUntil(100);
  DoEvents();
  EXPECT_EQ(count, 5);
}

TEST_F(PumpTest, ATimerStoppedByAnEarlierOneDoesNotRun) {
  bool second_ran = false;
  TimerId second = 0;
  StartTimer(1, [&] { StopTimer(second); });
  second = StartTimer(1, [&] { second_ran = true; });
  clock_.Advance(1);
  DoEvents();
  EXPECT_FALSE(second_ran);
}

TEST_F(PumpTest, ASourceLeavesThePumpItWasAddedToWhicheverIsInstalled) {
  CountingSource source;
  AddEventSource(&source);
  {
    EventPump other;
    ScopedPump scoped(&other);
    RemoveEventSource(&source);
  }
  DoEvents();
  EXPECT_EQ(source.runs, 0);
  EXPECT_EQ(source.pump(), nullptr);

  // A source that goes takes itself out; a pump that goes lets its sources go.
  {
    CountingSource gone;
    AddEventSource(&gone);
  }
  DoEvents();
  auto short_lived = std::make_unique<EventPump>();
  short_lived->AddSource(&source);
  short_lived.reset();
  EXPECT_EQ(source.pump(), nullptr);
  RemoveEventSource(&source);
}

TEST_F(PumpTest, AFreshPumpByScopeKeepsNothingOfTheOneBefore) {
  bool outer_ran = false;
  StartTimer(1, [&] { outer_ran = true; });
  SetWaitLimit(5);
  {
    EventPump fresh;
    ScopedPump scoped(&fresh);
    EXPECT_DOUBLE_EQ(WaitLimit(), 30);
    WaitUntil(10);
    DoEvents();
    EXPECT_FALSE(outer_ran);
    EXPECT_DOUBLE_EQ(clock_.Now(), 10);
  }
  DoEvents();
  EXPECT_TRUE(outer_ran);
  EXPECT_DOUBLE_EQ(WaitLimit(), 5);
}

TEST_F(PumpTest, AfterTheEndWaitsReturnAtOnceAndNothingMoreRuns) {
  std::vector<std::string> ran;
  StartTimer(1, [&] {
    ran.push_back("end");
    EndProgram();
    WaitUntil(50);  // a wait inside the handler that ended the program
    EXPECT_DOUBLE_EQ(clock_.Now(), 1);
  });
  StartTimer(1, [&] { ran.push_back("due with the end"); });
  StartTimer(2, [&] { ran.push_back("later"); });
  WaitUntil(10);
  DoEvents();
  EXPECT_TRUE(ProgramEnding());
  WaitUntil(10);
  DoEvents();
  EXPECT_DOUBLE_EQ(clock_.Now(), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"end"}));
}

TEST_F(PumpTest, AHandlersRunCountsOnceForTheFrameItInterrupted) {
  const std::uint64_t base = pump_.CurrentFrame();
  std::vector<std::uint64_t> frames;
  StartTimer(1, [&] {
    frames.push_back(pump_.CurrentFrame());
    StartTimer(2, [&] {
      frames.push_back(pump_.CurrentFrame());
      clock_.Advance(3);
    });
    WaitUntil(10);
    DoEvents();
    EXPECT_DOUBLE_EQ(pump_.NestedSeconds(), 3);
  });
  WaitUntil(10);
  DoEvents();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_NE(frames[0], base);
  EXPECT_NE(frames[1], frames[0]);
  EXPECT_EQ(pump_.CurrentFrame(), base);
  EXPECT_DOUBLE_EQ(clock_.Now(), 5);
  EXPECT_DOUBLE_EQ(pump_.NestedSeconds(), 4);  // from 1 to 5; the inner 3 s are part of it
}

// A source with events of the program's own and of another process, each pending until run.
class MixedSource : public EventSource {
 public:
  bool RunPending() override {
    const bool ran = own_pending || RunOtherProcesses();
    if (own_pending) ++own_runs;
    own_pending = false;
    return ran;
  }
  bool HasPending() const override { return own_pending || HasOtherProcessesPending(); }
  bool RunOtherProcesses() override {
    if (!other_pending) return false;
    other_pending = false;
    ++other_runs;
    return true;
  }
  bool HasOtherProcessesPending() const override { return other_pending; }
  bool own_pending = false;
  bool other_pending = false;
  int own_runs = 0;
  int other_runs = 0;
};

TEST_F(PumpTest, APassOfOtherProcessesRunsTheirEventsAloneAndTheProgramsWait) {
  std::vector<std::string> ran;
  StartTimer(1, [&] { ran.push_back("program"); });
  StartOtherProcessTimer(1, [&] { ran.push_back("client"); });
  MixedSource source;
  AddEventSource(&source);
  source.own_pending = true;
  source.other_pending = true;
  clock_.Advance(1);

  DoEvents(EventScope::kOtherProcesses);
  EXPECT_EQ(ran, (std::vector<std::string>{"client"}));
  EXPECT_EQ(source.other_runs, 1);
  EXPECT_EQ(source.own_runs, 0);

  DoEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"client", "program"}));
  EXPECT_EQ(source.own_runs, 1);
}

TEST_F(PumpTest, AWaitForOtherProcessesSleepsPastTheProgramsEventsToTheirs) {
  MixedSource source;
  AddEventSource(&source);
  source.own_pending = true;  // pending all along: such a wait must not return for it
  StartTimer(2, [] {});
  StartOtherProcessTimer(6, [] {});
  WaitUntil(10, EventScope::kOtherProcesses);
  EXPECT_DOUBLE_EQ(clock_.Now(), 6) << "the client's timer, not the program's, ends the sleep";
  DoEvents(EventScope::kOtherProcesses);
  WaitUntil(10, EventScope::kOtherProcesses);
  EXPECT_DOUBLE_EQ(clock_.Now(), 10);
  source.other_pending = true;
  WaitUntil(20, EventScope::kOtherProcesses);
  EXPECT_DOUBLE_EQ(clock_.Now(), 10) << "the client's event is pending: no time passes";
  WaitUntil(20);
  EXPECT_DOUBLE_EQ(clock_.Now(), 10);
}

// A toolkit's source that blocks until its WakeUp comes (or the time is up) and meanwhile has
// another thread wake the pump.
class BlockingSource : public EventSource {
 public:
  explicit BlockingSource(EventPump& pump) : pump_to_wake_(pump) {}
  bool RunPending() override { return false; }
  bool HasPending() const override { return false; }
  bool CanBlock() const override { return true; }
  void BlockFor(double real_seconds) override {
    std::thread waker([this] { pump_to_wake_.Wake(); });
    std::unique_lock lock(mutex_);
    woken_ = wake_.wait_for(lock, std::chrono::duration<double>(real_seconds),
                            [this] { return wake_ups_ > 0; });
    lock.unlock();
    waker.join();
  }
  void WakeUp() override {
    std::lock_guard lock(mutex_);
    ++wake_ups_;
    wake_.notify_all();
  }
  bool woken_ = false;

 private:
  EventPump& pump_to_wake_;
  std::mutex mutex_;
  std::condition_variable wake_;
  int wake_ups_ = 0;
};

TEST(PumpWake, AnotherThreadWakesAWaitOnTheRealClock) {
  RealClock clock;
  ScopedClock scoped_clock(&clock);
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  // Without a source that blocks, the pump sleeps on its own; a wake that comes first counts.
  std::thread([&] { pump.Wake(); }).join();
  const double deadline = clock.Now() + 60;
  WaitUntil(deadline);
  EXPECT_LT(clock.Now(), deadline);

  // With one, the wake reaches the source while it blocks.
  BlockingSource source(pump);
  AddEventSource(&source);
  WaitUntil(clock.Now() + 60);
  EXPECT_TRUE(source.woken_);

  // A wait for other processes alone blocks in no source, whose events it would not run: it
  // sleeps on its own, and a wake ends it.
  source.woken_ = false;
  std::thread([&] { pump.Wake(); }).join();
  const double other_deadline = clock.Now() + 60;
  WaitUntil(other_deadline, EventScope::kOtherProcesses);
  EXPECT_LT(clock.Now(), other_deadline);
  EXPECT_FALSE(source.woken_);
}

// Two backends of one kind installed in turn, the outer scope ended first.
template <typename Backend, typename Scope>
void EndScopesOutOfOrder() {
  Backend first, second;
  auto outer = std::make_unique<Scope>(&first);
  Scope inner(&second);
  outer.reset();
}

TEST(PumpDeathTest, ScopesEndedOutOfOrderStopTheProgram) {
  EXPECT_DEATH((EndScopesOutOfOrder<VirtualClock, ScopedClock>()), "out of order");
  EXPECT_DEATH((EndScopesOutOfOrder<EventPump, ScopedPump>()), "out of order");
}

TEST(PumpDeathTest, ACallFromAnotherThreadIsCaughtInADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the thread check is a debug build's";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EventPump pump;
  EXPECT_DEATH(std::thread([&] { pump.DoEvents(); }).join(), "DoEvents");
  EXPECT_DEATH(std::thread([&] { pump.StartTimer(1, [] {}); }).join(), "StartTimer");
#endif
}

}  // namespace
}  // namespace idle
