#include "idle/aol/rooms/member_profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "idle/aol/core/wait_audit.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

using from_outside::Click;
using from_outside::Closed;
using from_outside::RunFor;
using from_outside::SetText;

// Found by the test's own lookup at each call, so 0 means that the window is closed at that
// moment.
Hwnd AskWindow() {
  return FindWindowExA(from_outside::MdiArea(), 0, "AOL Child", "Get a Member's Profile");
}
Hwnd ProfileWindow() {
  return FindWindowExA(from_outside::MdiArea(), 0, "AOL Child", "Member Profile");
}

class MemberProfileTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  // Five seconds for each test unless it sets its own; the test of the faults raises it to 30, so
  // that delays of several seconds still fit.
  void SetUp() override { SetWaitLimit(5); }

  // One member only, so a request for any other name is answered with the dialog.
  const Scenario scenario_{.profiles = {{"Ann Lee", "Location: Ohio\r\nHobbies: chess"}}};
};

TEST_F(MemberProfileTest, AProfileIsReadAndBothWindowsCloseTheProfileFirst) {
  SimulatedClient world(scenario_);
  EXPECT_EQ(GetMemberProfile("annlee"), "Location: Ohio\r\nHobbies: chess");
  RunFor(0.1);
  EXPECT_EQ(Closed(world.client()),
            (std::vector<std::string>{"Member Profile", "Get a Member's Profile"}));
  EXPECT_EQ(AskWindow(), 0u);
  EXPECT_EQ(ProfileWindow(), 0u);
  ASSERT_EQ(world.client().profile_requests().size(), 1u);
  EXPECT_EQ(world.client().profile_requests()[0].name, "annlee");
  EXPECT_EQ(FindWindowA("#32768", nullptr), 0u) << "the menu closed with its choice";
}

TEST_F(MemberProfileTest, WithoutAProfileTheDialogIsAnsweredWithOneSpace) {
  SimulatedClient world(scenario_);
  // The dialog dismissed and the windows closed from outside, in order.
  std::vector<std::string> closings;
  world.client().AddObserver([&](const ClientEvent& e) {
    if (e.kind == ClientEvent::Kind::kDialogDismissed) closings.push_back("dialog: " + e.how);
    if (e.kind == ClientEvent::Kind::kClosed) closings.push_back(e.text);
  });
  TraceCapture trace;
  EXPECT_EQ(GetMemberProfile("Bob"), kNoProfile);
  RunFor(0.1);
  int spaces = 0;
  for (const TraceRecord& record : trace.Of("SendMessageA")) {
    spaces += record.arguments.find("WM_KEYDOWN, 32,") != std::string::npos;
  }
  EXPECT_EQ(spaces, 1);
  EXPECT_EQ(closings, (std::vector<std::string>{"dialog: button", "Get a Member's Profile"}));
  EXPECT_EQ(FindWindowA("#32770", "America Online"), 0u);
}

TEST_F(MemberProfileTest, ADialogAlreadyOpenIsTakenForTheAnswer) {
  SimulatedClient world(scenario_);
  // A request of a person's own that the client has answered with its dialog.
  SendMessageA(world.client().frame(), WM_COMMAND, ClientMenus::kGetProfile, 0);
  SetText(FindWindowExA(AskWindow(), 0, "_AOL_Edit", nullptr), "Nobody");
  Click(FindWindowExA(AskWindow(), 0, "_AOL_Icon", nullptr));
  RunFor(Profiles::kAnswerDelay);
  ASSERT_NE(FindWindowA("#32770", "America Online"), 0u);

  EXPECT_EQ(GetMemberProfile("Ann Lee"), kNoProfile);
  EXPECT_EQ(ProfileWindow(), 0u) << "the first pass ended the wait, before the client answered";
  RunFor(Profiles::kAnswerDelay);
  EXPECT_NE(ProfileWindow(), 0u) << "the profile that came afterwards stays open";
  EXPECT_EQ(FindWindowA("#32770", "America Online"), 0u);
  EXPECT_EQ(AskWindow(), 0u);
}

// Whether the client is absent or never opens the request window, the operation ends at the
// bound, one budget for all its waits, and sends nothing after it.
TEST_F(MemberProfileTest, EveryWaitEndsAtTheBoundAndNothingFollows) {
  const struct {
    const char* name;
    Scenario scenario;
  } cases[] = {
      {"no client", {.client_running = false}},
      {"signed off: the request window never opens", {.signed_on = false}},
  };
  for (const auto& c : cases) {
    SimulatedClient world(c.scenario);
    const double start = clock_.Now();
    TraceCapture trace;
    EXPECT_EQ(GetMemberProfile("Ann Lee"), "") << c.name;
    EXPECT_NEAR(clock_.Now() - start, 5, 0.06) << c.name;
    EXPECT_TRUE(trace.Of("SendMessageA").empty()) << c.name;
    EXPECT_EQ(trace.Of("PostMessageA").size(), c.scenario.client_running ? 8u : 2u)
        << c.name << ": the click and, to a menu shown, its three keys; no window closed";
  }
}

// Against each fault of the client the request ends within its bound, with what the client
// let it see, and sends nothing once a wait has run out.
TEST_F(MemberProfileTest, AgainstTheClientsFaultsItEndsWithinItsBound) {
  SetWaitLimit(30);
  const std::string profile = "Location: Ohio\r\nHobbies: chess";
  double plain = 0;  // how long it takes without a fault
  {
    SimulatedClient world(scenario_);
    const double start = clock_.Now();
    ASSERT_EQ(GetMemberProfile("Ann Lee"), profile);
    plain = clock_.Now() - start;
  }
  struct Case {
    const char* name;
    ClientFaults faults;
    std::string result;
    double later;  // than without the fault; < 0: it runs out, at the bound
  };
  const Case cases[] = {
      {"each window 2 s late: the menu, the request, the profile", {.window_delay = 2}, profile, 6},
      {"the profile never opens", {.never_opens = {"Member Profile"}}, "", -1},
      {"the request never opens", {.never_opens = {"Get a Member's Profile"}}, "", -1},
      {"the client quits while it is asked", {.window_delay = 1, .quit_after = 1.5}, "", -1},
      {"every posted message lost: the menu never shows", {.drop_posted = 1}, "", -1},
      {"a hang of 3 s: the profile comes as late", {.hangs = {{0, 3}}}, profile, 3},
      {"a hang past the bound", {.hangs = {{0, 60}}}, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario scenario = scenario_;
    scenario.faults = c.faults;
    SimulatedClient world(scenario);
    WaitAudit audit;
    const double start = clock_.Now();
    EXPECT_EQ(GetMemberProfile("Ann Lee"), c.result);
    const double took = clock_.Now() - start;
    EXPECT_EQ(world.client_running(), c.faults.quit_after < 0);
    for (const TraceRecord& record : audit.trace().records()) {
      const bool message = record.function == "SendMessageA" || record.function == "PostMessageA";
      if (c.faults.quit_after >= 0 && message) {
        EXPECT_LE(record.time, start + c.faults.quit_after)
            << "to a window gone: " << record.arguments;
      }
    }
    if (c.later >= 0) {
      EXPECT_FALSE(audit.ran_out());
      EXPECT_NEAR(took, plain + c.later, 1e-6);
      continue;
    }
    ASSERT_TRUE(audit.ran_out());
    EXPECT_NEAR(audit.ran_out()->spent, 30, 1e-6);
    EXPECT_LT(took, 30 + plain) << "the bound, and no more than the request's own pauses";
    EXPECT_EQ(audit.SentAfterRunningOut(), std::vector<std::string>{});
  }
}

// What the client loses of what is posted to it follows the seed: the same seed, the same
// request and answers, whatever is lost; other seeds lose other messages.
TEST_F(MemberProfileTest, LostPostsFollowTheSeed) {
  const auto run = [&](std::uint64_t seed) {
    Scenario scenario = scenario_;
    scenario.faults = {.seed = seed, .drop_posted = 0.2};
    SimulatedClient world(scenario);
    WaitAudit audit;
    const double start = clock_.Now();
    std::string outcome = GetMemberProfile("Ann Lee") + " |";
    RunFor(1);
    for (const std::string& command : from_outside::Commands(world.client())) {
      outcome += " " + command;
    }
    for (const WindowRecord& record : world.client().windows()) {
      if (record.time == start) continue;  // those of the start
      outcome += (record.opened ? " +" : " -") + record.caption + "@" +
                 std::to_string(record.time - start);
    }
    EXPECT_EQ(audit.SentAfterRunningOut(), std::vector<std::string>{}) << seed;
    return outcome;
  };
  std::set<std::string> outcomes;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    const std::string outcome = run(seed);
    EXPECT_EQ(run(seed), outcome) << seed;
    outcomes.insert(outcome);
  }
  EXPECT_GT(outcomes.size(), 2u);
}

}  // namespace
}  // namespace idle
