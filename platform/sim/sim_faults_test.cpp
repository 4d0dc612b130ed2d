/*
 * Drives process hangs, held timers and lost posts through a SimDesktop on a virtual clock, so
 * waits take no real time and instants can be checked exactly. The fixture plays the program, and
 * a second process owns the window being messaged. Free calls such as SendMessageA come from the
 * program, while calls on client_ come from inside that process, and the faults tell the two
 * apart. Tests set a fault, move the clock with RunUntil or a blocking send, then read what the
 * window's handler noted in handled_. The last test checks the random generator alone.
 */
#include "idle/platform/sim/sim_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/platform/sim/sim_test_windows.h"

namespace idle {
namespace {

// A desktop on the virtual clock with another process (the client's) that owns one window,
// whose handler notes each message it handles with the time.
class SimFaultsTest : public ::testing::Test {
 protected:
  struct Handled {
    UINT msg;
    double at;
  };

  Hwnd MakeWindow(Host& owner) {
    // Answers 42 to WM_USER so that a handled send can be told from an unanswered one, which gives
    // 0. The first window is made before handled_ is constructed, so the handler must leave that
    // vector alone for messages that arrive during creation.
    return owner.NewWindow(Spec("AOL Child", "Room", 0, [this](Hwnd, UINT m, WPARAM, LPARAM) {
      if (m == WM_USER) handled_.push_back({m, clock_.Now()});
      return LRESULT{m == WM_USER ? 42 : 0};
    }));
  }
  double Now() const { return clock_.Now(); }
  // Lets the clock run to `until` with the events running, as a person waits.
  void RunUntil(double until) {
    // A wait can end early at an event due before `until`, hence the loop. The last DoEvents runs
    // what falls due exactly at `until`.
    while (clock_.Now() < until) {
      DoEvents();
      WaitUntil(until);
    }
    DoEvents();
  }

  // Order matters: the pump and clock are installed before the desktop is built and outlive it,
  // since members are destroyed in reverse.
  EventPump pump_;
  ScopedPump pump_installed_{&pump_};
  VirtualClock clock_{100};
  ScopedClock clock_installed_{&clock_};
  SimDesktop desktop_;
  ScopedDesktop installed_{&desktop_};
  Host& client_ = desktop_.NewProcess();
  const DWORD client_id_ = client_.ProcessId();
  const Hwnd window_ = MakeWindow(client_);
  std::vector<Handled> handled_;
};

TEST_F(SimFaultsTest, ASendToAHungProcessWaitsForTheHangOrTheTimeout) {
  struct Case {
    const char* name;
    double hang_seconds;  // from now
    double send_timeout;
    LRESULT answer;
    double waited;
  };
  // The send waits for the shorter of hang and timeout, and a tie counts as answered. A timeout of
  // 0 means no limit. The hang of 0 seconds is an empty span, which Hang ignores.
  for (const Case& c : {
           Case{"no hang: answered at once", 0, 5, 42, 0},
           Case{"a hang longer than the timeout: unanswered after it", 20, 5, 0, 5},
           Case{"a hang that ends within the timeout: answered as it ends", 2, 5, 42, 2},
           Case{"ending just at the timeout: answered", 5, 5, 42, 5},
           Case{"no timeout: the send waits the hang out", 60, 0, 42, 60},
       }) {
    SCOPED_TRACE(c.name);
    handled_.clear();
    const double start = Now();
    // The list keeps entries from earlier cases, so the check below compares its growth, not its
    // size.
    const std::size_t unanswered = desktop_.unanswered_sends().size();
    desktop_.HangProcess(client_id_, start, start + c.hang_seconds);
    desktop_.set_send_timeout(c.send_timeout);
    EXPECT_EQ(SendMessageA(window_, WM_USER, 0, 0), c.answer);
    EXPECT_DOUBLE_EQ(Now() - start, c.waited);
    ASSERT_EQ(handled_.size(), c.answer != 0 ? 1u : 0u) << "an unanswered message never runs";
    ASSERT_EQ(desktop_.unanswered_sends().size() - unanswered, c.answer != 0 ? 0u : 1u);
    if (c.answer == 0) {
      EXPECT_EQ(desktop_.unanswered_sends().back().hwnd, window_);
      EXPECT_DOUBLE_EQ(desktop_.unanswered_sends().back().time, start);
    }
    if (c.answer != 0) {
      EXPECT_DOUBLE_EQ(handled_[0].at, start + c.waited);
    }
    // Goes one second past the hang, to show that a message given up on isn't delivered late, and
    // so that the next case starts with no hang left over.
    RunUntil(start + c.hang_seconds + 1);
    EXPECT_EQ(handled_.size(), c.answer != 0 ? 1u : 0u);
  }
  EXPECT_EQ(desktop_.send_timeout(), 0);
}

TEST_F(SimFaultsTest, TheHungProcessesOwnSendsAndGoneWindowsAreNotHeld) {
  desktop_.HangProcess(client_id_, Now(), Now() + 100);
  EXPECT_EQ(client_.SendMessageA(window_, WM_USER, 0, 0), 42) << "within the process";
  EXPECT_EQ(Now(), 100);
  // The hang still has its full 100 seconds to go, so an answer without delay shows that the
  // missing window is noticed before any waiting.
  client_.DestroyWindow(window_);
  EXPECT_EQ(SendMessageA(window_, WM_USER, 0, 0), 0);
  EXPECT_EQ(Now(), 100) << "a gone window answers 0 at once";
}

TEST_F(SimFaultsTest, HangsThatOverlapOrTouchAreOne) {
  desktop_.HangProcess(client_id_, 101, 104);
  desktop_.HangProcess(client_id_, 103, 108);
  desktop_.HangProcess(client_id_, 108, 109);
  desktop_.HangProcess(client_id_, 120, 110);  // empty: no hang
  desktop_.set_send_timeout(30);
  RunUntil(102);
  EXPECT_TRUE(desktop_.Hangs(client_id_));
  // Sent at 102, inside 101 to 104. That end lies in the second span, which moves it to 108, and
  // the third begins at 108, which moves it to 109. The wait of 7 seconds stays under the timeout
  // of 30.
  EXPECT_EQ(SendMessageA(window_, WM_USER, 0, 0), 42);
  EXPECT_DOUBLE_EQ(Now(), 109);
  EXPECT_FALSE(desktop_.Hangs(client_id_));
  // 115 lies between the reversed bounds 110 and 120, so this would fail if they were swapped
  // instead of dropped.
  RunUntil(115);
  EXPECT_FALSE(desktop_.Hangs(client_id_));
}

TEST_F(SimFaultsTest, PostedMessagesAndTimersWaitForTheHangToEnd) {
  const Hwnd own = desktop_.NewWindow(Spec("Panel", "", 0, [this](Hwnd, UINT m, WPARAM, LPARAM) {
    if (m == WM_USER + 1) handled_.push_back({m, clock_.Now()});
    return LRESULT{0};
  }));
  std::vector<std::string> ran;
  client_.StartTimer(1, [&] { ran.push_back("once at " + std::to_string(Now())); });
  int repeats = 0;
  const TimerId repeating = client_.StartTimer(
      0.5, [&] { ++repeats; }, 0.5);
  desktop_.HangProcess(client_id_, 100.2, 103);
  // Stops as the hang begins, before either timer is due: the repeating one at 100.5, the single
  // one at 101.
  RunUntil(100.2);
  PostMessageA(window_, WM_USER, 0, 0);
  PostMessageA(own, WM_USER + 1, 0, 0);
  DoEvents();
  ASSERT_EQ(handled_.size(), 1u) << "the program's own message passes the held one";
  EXPECT_EQ(handled_[0].msg, WM_USER + 1u);
  EXPECT_EQ(desktop_.PendingMessages(), 1u);

  // A wait that lets only other processes' events run gets it as the hang ends.
  while (handled_.size() < 2 && Now() < 200) {
    WaitUntil(200, EventScope::kOtherProcesses);
    DoEvents(EventScope::kOtherProcesses);
  }
  ASSERT_EQ(handled_.size(), 2u);
  EXPECT_EQ(handled_[1].msg, static_cast<UINT>(WM_USER));
  EXPECT_DOUBLE_EQ(handled_[1].at, 103);
  EXPECT_EQ(ran, std::vector<std::string>{"once at " + std::to_string(103.0)});
  EXPECT_EQ(repeats, 1) << "the repeats due in the hang run once, as it ends";
  RunUntil(104.1);
  EXPECT_EQ(repeats, 3) << "then it goes on at its interval: 103.5, 104";
  // The id from StartTimer still works, although the hang made the pump run the timer under new
  // ids.
  client_.StopTimer(repeating);
  RunUntil(110);
  EXPECT_EQ(repeats, 3);
}

TEST_F(SimFaultsTest, ATimerStoppedWhileHeldNeverRuns) {
  bool ran = false;
  const TimerId timer = client_.StartTimer(1, [&] { ran = true; });
  desktop_.HangProcess(client_id_, 100.5, 102);
  // The timer came due at 101 and was set again for 102, so the stop must cancel that later run,
  // not the first one.
  RunUntil(101.5);
  client_.StopTimer(timer);
  RunUntil(105);
  EXPECT_FALSE(ran);
}

// The messages of `count` posts from the program that reach the client's window, by number.
std::vector<int> Arrived(SimDesktop& desktop, Host& client, double share, std::uint64_t seed,
                         int count) {
  std::vector<int> arrived;
  const Hwnd window =
      client.NewWindow(Spec("AOL Child", "", 0, [&](Hwnd, UINT m, WPARAM w, LPARAM) {
        if (m == WM_USER) arrived.push_back(static_cast<int>(w));
        return LRESULT{0};
      }));
  desktop.LosePosted(client.ProcessId(), share, seed);
  // Posting reports success even for a message that is lost, so the sender can't tell.
  for (int i = 0; i < count; ++i) EXPECT_TRUE(PostMessageA(window, WM_USER, i, 0));
  DoEvents();
  // The handler refers to the local `arrived`, so the window must go before this function returns.
  client.DestroyWindow(window);
  return arrived;
}

TEST_F(SimFaultsTest, LossesFollowTheSeed) {
  const std::vector<int> first = Arrived(desktop_, client_, 0.5, 7, 40);
  // The lost ones are noted: together with those that arrived, every one posted.
  std::vector<int> all = first;
  // Read while just the first batch has been posted, so that no number appears twice.
  for (const SimDesktop::LostMessage& lost : desktop_.lost_posts()) {
    all.push_back(static_cast<int>(lost.wparam));
  }
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(all[i], i);
  EXPECT_EQ(Arrived(desktop_, client_, 0.5, 7, 40), first) << "the same seed, the same losses";
  EXPECT_NE(Arrived(desktop_, client_, 0.5, 8, 40), first);
  // About 5000 of 10000 should arrive, with a standard deviation of 50, so the bounds lie four
  // deviations out. The fixed seed makes the count the same on each run.
  const std::size_t many = Arrived(desktop_, client_, 0.5, 7, 10000).size();
  EXPECT_GT(many, 4800u);
  EXPECT_LT(many, 5200u);
  // Draws lie below 1, so a share of 1 loses everything. A share of 0 removes the entry, and
  // nothing is drawn.
  EXPECT_EQ(Arrived(desktop_, client_, 1, 7, 20).size(), 0u);
  EXPECT_EQ(Arrived(desktop_, client_, 0, 7, 20).size(), 20u);

  // What the process posts to its own windows is never lost.
  desktop_.LosePosted(client_id_, 1, 7);
  client_.PostMessageA(window_, WM_USER, 0, 0);
  DoEvents();
  EXPECT_EQ(handled_.size(), 1u);
}

TEST(SplitMix64Test, GivesTheKnownSequence) {
  // The first values of splitmix64 from seed 0, as its reference code gives them.
  SplitMix64 draws(0);
  // The state is advanced before it is mixed. Mixing a plain 0 would give 0.
  EXPECT_EQ(draws.Next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(draws.Next(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(draws.Next(), 0x06C45D188009454Full);
  SplitMix64 units(0);
  // Shifting right by 11 leaves 53 bits, which a double holds exactly, and dividing by 2^53 brings
  // the draw below 1. A fresh generator is needed because `draws` has moved on.
  EXPECT_DOUBLE_EQ(units.NextUnit(),
                   static_cast<double>(0xE220A8397B1DCDAFull >> 11) / 9007199254740992.0);
}

}  // namespace
}  // namespace idle
