#include "idle/aol/core/instant_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/keyword.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

Scenario WithMembers() {
  Scenario s;
  s.screen_name = "Tovi";
  s.rooms = {{"Lobby", {"Ann", "Bob"}}};
  s.members = {{"Ann", true, true}, {"Bob", true, false}, {"Cy", false, true}};
  return s;
}

Scenario SignedOff() {
  Scenario s = WithMembers();
  s.signed_on = false;
  return s;
}

// A send window that another program puts into the client's MDI area: it opens whenever the
// test says, and its send icon (the 9th) either does nothing or closes it as a delivery would.
Hwnd OpenLateSendWindow(SimulatedDesktop& desktop, Hwnd mdi, bool send_closes_it) {
  const Hwnd window = desktop.NewWindow(
      {.class_name = "AOL Child", .caption = "Send Instant Message", .parent = mdi});
  desktop.NewWindow({.class_name = "RICHCNTL", .parent = window, .base_class = "Edit"});
  for (int i = 1; i <= 10; ++i) {
    WindowSpec icon{.class_name = "_AOL_Icon", .parent = window};
    if (i == 9 && send_closes_it) {
      icon.handler = [&desktop, window](Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
        if (msg == WM_LBUTTONUP) return static_cast<LRESULT>(desktop.DestroyWindow(window));
        return desktop.DefaultHandler(hwnd, msg, wparam, lparam);
      };
    }
    desktop.NewWindow(icon);
  }
  return window;
}

class ImTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  Hwnd Dialog() { return FindWindowA("#32770", "America Online"); }
  Hwnd SendWindow() {
    const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
    const Hwnd area = FindWindowExA(frame, 0, "MDIClient", nullptr);
    return FindWindowExA(area, 0, "AOL Child", "Send Instant Message");
  }
  // Lets the client's posted messages and timers run for a while.
  void Settle(double seconds = 2) { from_outside::RunFor(seconds); }

  SimulatedClient world_{WithMembers()};
  SubstituteClient& client_ = world_.client();
};

TEST_F(ImTest, RunKeywordSetsTextThenTypesSpaceThenEnter) {
  const Hwnd box = client_.keyword_box();
  SetControlText(box, "half typed");
  TraceCapture trace;
  RunKeyword("aol://9293:Ann");
  std::vector<std::string> to_box;
  for (const auto& r : trace.Of("SendMessageA")) {
    if (r.arguments.rfind(TraceHandle(box), 0) == 0) to_box.push_back(r.arguments);
  }
  EXPECT_EQ(to_box,
            (std::vector<std::string>{TraceHandle(box) + ", WM_SETTEXT, 0, \"aol://9293:Ann\"",
                                      TraceHandle(box) + ", WM_CHAR, 32, 0",
                                      TraceHandle(box) + ", WM_CHAR, 13, 0"}));
  ASSERT_FALSE(client_.keywords().empty());
  // The typed text is gone; the space went in at the caret, which WM_SETTEXT put at the start.
  EXPECT_EQ(client_.keywords().back().typed, " aol://9293:Ann");
}

TEST_F(ImTest, ADeliveredMessageClosesItsWindowAndTouchesNoDialog) {
  SendInstantMessage("Ann", "lunch?");
  ASSERT_EQ(client_.sent_ims().size(), 1u);
  EXPECT_EQ(client_.sent_ims()[0].recipient, "Ann");
  EXPECT_EQ(client_.sent_ims()[0].text, "lunch?");
  EXPECT_EQ(client_.sent_ims()[0].outcome, ImOutcome::kDelivered);
  EXPECT_EQ(SendWindow(), 0u);
  EXPECT_EQ(Dialog(), 0u);
  EXPECT_TRUE(client_.dialogs().empty());
}

TEST_F(ImTest, ARefusedMessageDismissesTheDialogAndClosesTheWindow) {
  SendInstantMessage("Bob", "there?");
  ASSERT_EQ(client_.sent_ims().size(), 1u);
  EXPECT_EQ(client_.sent_ims()[0].outcome, ImOutcome::kRefused);
  EXPECT_EQ(client_.dialogs().size(), 1u);
  // The key presses and the close were posted: they land once events run.
  Settle();
  EXPECT_EQ(Dialog(), 0u);
  EXPECT_EQ(SendWindow(), 0u);
}

TEST_F(ImTest, ImsOffAndOnSwitchTheClient) {
  ImsOff();
  EXPECT_FALSE(client_.ims_on());
  ImsOn();
  EXPECT_TRUE(client_.ims_on());
  ImsOffFor("Ann");
  EXPECT_FALSE(client_.ImsAllowedFrom("Ann"));
  EXPECT_TRUE(client_.ImsAllowedFrom("Bob"));
  std::vector<std::string> recipients;
  for (const auto& im : client_.sent_ims()) recipients.push_back(im.recipient + " " + im.text);
  EXPECT_EQ(recipients, (std::vector<std::string>{"$IM_OFF =)", "$IM_ON =)", "$IM_OFF, Ann =)"}));
}

TEST_F(ImTest, IsOnlineWaitsForTheFullAnswer) {
  struct Case {
    const char* name;
    bool online;
  };
  // The dialog first says something short, then answers; reading the short text as the
  // answer would give false for Ann.
  for (const Case c :
       {Case{"Ann", true}, Case{"Bob", false}, Case{"Cy", false}, Case{"Nobody", false}}) {
    EXPECT_EQ(IsOnline(c.name), c.online) << c.name;
    Settle();
    EXPECT_EQ(Dialog(), 0u) << c.name;
    EXPECT_EQ(SendWindow(), 0u) << c.name;
  }
}

// While a window has not come, its poll looks for it under the client's windows alone: a lookup
// under no window (0) would walk every top-level window of the desktop. Only the client's
// dialogs are top-level windows, and only they are looked for there.
TEST_F(ImTest, APollLooksOnlyWhereItsWindowCanCome) {
  Scenario slow = WithMembers();
  slow.faults.window_delay = 1;
  SimulatedClient world(slow);
  TraceCapture trace;
  EXPECT_TRUE(IsOnline("Ann"));
  SendInstantMessage("Bob", "there?");
  int dialog_lookups = 0;
  std::vector<std::string> elsewhere;
  for (const TraceRecord& r : trace.Of("FindWindowExA")) {
    if (r.arguments.rfind("0, ", 0) != 0) continue;
    if (r.arguments.find("\"#32770\"") != std::string::npos) {
      ++dialog_lookups;
    } else {
      elsewhere.push_back(r.arguments);
    }
  }
  EXPECT_GT(dialog_lookups, 0) << "the dialogs are looked for";
  EXPECT_EQ(elsewhere.size(), 0u) << "first: " << (elsewhere.empty() ? "" : elsewhere[0]);
}

TEST_F(ImTest, ADialogThatStoodOpenBeforeIsTheUsersAndIsLeftAlone) {
  // A slow client: each operation's own dialog comes a second after the one standing open.
  Scenario slow = WithMembers();
  slow.faults.window_delay = 1;
  SimulatedClient world(slow);
  SimulatedDesktop& desktop = world.desktop();
  const Hwnd users = desktop.NewWindow({.class_name = "#32770", .caption = "America Online"});
  desktop.NewWindow({.class_name = "Static", .parent = users});
  desktop.NewWindow({.class_name = "Static",
                     .caption = "Please enter an address for your mail.",
                     .parent = users});
  int presses = 0;
  desktop.NewWindow({.class_name = "Button",
                     .caption = "OK",
                     .parent = users,
                     .handler = [&](Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
                       if (msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN) ++presses;
                       return desktop.DefaultHandler(hwnd, msg, wparam, lparam);
                     }});
  EXPECT_TRUE(IsOnline("Ann")) << "its own dialog's answer, not the user's text";
  SendInstantMessage("Bob", "there?");
  Settle(5);
  ASSERT_FALSE(world.client().sent_ims().empty());
  EXPECT_EQ(world.client().sent_ims().back().outcome, ImOutcome::kRefused);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(IsWindow(users));
  EXPECT_EQ(ClientDialogs(), std::vector<Hwnd>{users}) << "its own were dismissed";
  EXPECT_EQ(SendWindow(), 0u);
}

TEST_F(ImTest, WaitsEndAtTheBoundWhenNoWindowComes) {
  SetWaitLimit(5);
  world_.StopClient();
  const double start = clock_.Now();
  SendInstantMessage("Ann", "anyone?");
  EXPECT_NEAR(clock_.Now() - start, 5, 0.1);
  EXPECT_FALSE(IsOnline("Ann"));
  EXPECT_NEAR(clock_.Now() - start, 10, 0.2);
}

// The bound holds for an operation as a whole: the client that goes away after the first of
// IsOnline's three waits leaves the others only what the first left over.
TEST_F(ImTest, IsOnlineEndsWithinOneBoundWhenTheClientGoesAwayPartWay) {
  struct Case {
    const char* name;
    bool client_quits;  // otherwise the user closes the dialog before its answer
  };
  for (const Case c : {Case{"the client quits", true}, Case{"its dialog is closed", false}}) {
    SimulatedClient world(WithMembers());
    const double start = clock_.Now();
    StartTimer(start + 0.5, [&] {
      ASSERT_NE(Dialog(), 0u) << "the dialog waits for its answer";
      if (c.client_quits) {
        world.StopClient();
      } else {
        SendMessageA(Dialog(), WM_KEYDOWN, VK_ESCAPE, 0);
      }
    });
    EXPECT_FALSE(IsOnline("Ann")) << c.name;
    EXPECT_NEAR(clock_.Now() - start, WaitLimit(), 1e-6) << c.name;
  }
}

TEST_F(ImTest, SendInstantMessagesTwoWaitsShareOneBudget) {
  // The keyword opens nothing: the window comes late, elsewhere.
  SimulatedClient world(SignedOff());
  SetWaitLimit(5);
  Hwnd late = 0;
  StartTimer(3, [&] { late = OpenLateSendWindow(world.desktop(), FindMdiArea(), false); });
  SendInstantMessage("Ann", "hello?");
  ASSERT_NE(late, 0u);
  EXPECT_EQ(GetControlText(FindWindowExA(late, 0, "RICHCNTL", nullptr)), "hello?");
  EXPECT_NEAR(clock_.Now(), 5, 1e-6) << "3 s for the window, 2 s left for the answer";
}

// A click during a wait runs its handler inside it: the handler's operation has a budget of its
// own, and the time it runs is not charged to the operation it interrupted.
TEST_F(ImTest, AHandlerStartedDuringAWaitHasItsOwnBudget) {
  SimulatedClient world(SignedOff());
  SetWaitLimit(5);
  double inner_ended = -1;
  StartTimer(1, [&] {
    SendInstantMessage("Bob", "inner");  // no window comes for it
    inner_ended = clock_.Now();
  });
  Hwnd late = 0;
  StartTimer(7, [&] { late = OpenLateSendWindow(world.desktop(), FindMdiArea(), false); });
  SendInstantMessage("Ann", "outer");
  EXPECT_NEAR(inner_ended, 6, 1e-6) << "a full budget from 1 s on";
  // 1 s before the handler, 1 s for the window after it, then 3 s left for the answer.
  EXPECT_NEAR(clock_.Now(), 10, 1e-6);
  ASSERT_NE(late, 0u);
  EXPECT_EQ(GetControlText(FindWindowExA(late, 0, "RICHCNTL", nullptr)), "outer");
}

TEST_F(ImTest, ABoundOfZeroWaitsWithoutLimit) {
  SimulatedClient world(SignedOff());
  SetWaitLimit(0);
  Hwnd late = 0;
  StartTimer(1000, [&] { late = OpenLateSendWindow(world.desktop(), FindMdiArea(), true); });
  SendInstantMessage("Ann", "at last");
  ASSERT_NE(late, 0u);
  EXPECT_FALSE(IsWindow(late)) << "the text went and the window closed";
  EXPECT_GE(clock_.Now(), 1000);
}

TEST_F(ImTest, SignedOffClientOpensNoSendWindow) {
  SimulatedClient world(SignedOff());
  SetWaitLimit(3);
  SendInstantMessage("Ann", "hello");
  EXPECT_TRUE(world.client().sent_ims().empty());
}

TEST_F(ImTest, ReadsAndAnswersAReceivedMessage) {
  EXPECT_EQ(FindImWindow(), 0u);
  EXPECT_EQ(GetImText(), "");
  EXPECT_EQ(GetImLastMessage(), "");
  EXPECT_EQ(GetImSender(), "");
  ImRespond("nobody to answer");  // does nothing
  EXPECT_TRUE(client_.sent_ims().empty());

  // An open send window is never taken for a received message.
  RunKeyword("aol://9293:Ann");
  Settle();
  ASSERT_NE(SendWindow(), 0u);
  EXPECT_EQ(FindImWindow(), 0u);

  ASSERT_TRUE(client_.ReceiveIm("Ann", "see you at 5"));
  EXPECT_NE(FindImWindow(), 0u);
  EXPECT_EQ(GetImSender(), "Ann");
  EXPECT_EQ(GetImLastMessage(), "see you at 5");
  ASSERT_TRUE(client_.ReceiveIm("Ann", "or 6: with Bob"));
  EXPECT_EQ(GetImLastMessage(), "or 6: with Bob");
  EXPECT_NE(GetImText().find("see you at 5"), std::string::npos);

  ImRespond("ok!");
  Settle();
  ASSERT_FALSE(client_.sent_ims().empty());
  EXPECT_EQ(client_.sent_ims().back().recipient, "Ann");
  EXPECT_EQ(client_.sent_ims().back().text, "ok!");
}

}  // namespace
}  // namespace idle
