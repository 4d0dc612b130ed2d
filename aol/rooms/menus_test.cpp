#include "idle/aol/rooms/menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/counting_source.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"
#include "idle/testing/window_spec.h"

namespace idle {
namespace {

using from_outside::Commands;
using from_outside::MessagesTo;
using from_outside::RunFor;

// What the records of calls sent: each message with its wParam ("WM_KEYDOWN, 40").
std::vector<std::string> Sent(const std::vector<TraceRecord>& records) {
  std::vector<std::string> sent;
  for (const TraceRecord& record : records) {
    const std::string& args = record.arguments;
    // The arguments begin with the window's handle and end with the lParam, so what lies between
    // the first and the last ", " is kept: "7, WM_KEYDOWN, 40, 0" gives "WM_KEYDOWN, 40".
    const std::size_t from = args.find(", ") + 2;
    sent.push_back(args.substr(from, args.rfind(", ") - from));
  }
  return sent;
}

class MenusTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  // The five seconds that the test without a menu expects the wait to last.
  void SetUp() override { SetWaitLimit(5); }
};

TEST_F(MenusTest, RunMenuByTextRunsTheFirstItemWhoseWholeBufferHoldsTheText) {
  const std::vector<MenuSetup> marks = {
      {"&File", {{"&New"}, {"&Open...\tCtrl+O"}, {"&Save As..."}, {"Save &All"}}},
      {"&Edit", {{"&Find"}, {"&More", {{"&Deep"}}}}},
  };
  const std::vector<MenuSetup> mark_inside = {
      {"&File", {{"Save &As"}, {"&Close"}}},
      {"&Edit", {{"Save as &Text"}}},
  };
  const std::vector<MenuSetup> submenu_first = {{"&Go", {{"&Places", {{"&Home"}}}, {"&Back"}}}};
  const struct {
    const char* name;
    std::vector<MenuSetup> bar;  // {}: the client's own
    std::string text;
    std::vector<std::string> ran;  // the command run, if any
    UINT wparam = 0;               // and its wParam, when it is none of the bar's
  } cases[] = {
      {"a part of the text, in any case", marks, "save", {"Save As..."}},
      {"the marks are part of the text", mark_inside, "save as", {"Save as Text"}},
      {"the shortcut text too", marks, "ctrl+o", {"Open..."}},
      {"the empty text: the first item", marks, "", {"New"}},
      {"spaces fill the buffer behind the text", marks, "   ", {"New"}},
      {"the client's own bar", {}, "", {"New"}},
      {"deeper submenus are not searched", marks, "deep", {}},
      {"found nowhere", marks, "zzz", {}},
      {"a submenu's item has no id, and its buffer is all spaces",
       submenu_first,
       " ",
       {""},
       0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    SimulatedClient world({.menu_bar = c.bar});
    TraceCapture trace;
    RunMenuByText(c.text);
    EXPECT_EQ(Commands(world.client()), c.ran) << c.name;
    EXPECT_EQ(MessagesTo(trace, "SendMessageA", world.client().frame()).size(), c.ran.size())
        << c.name << ": one WM_COMMAND for a match, none without";
    if (c.wparam != 0) {
      EXPECT_EQ(world.client().menu_commands()[0].wparam, c.wparam) << c.name;
    }
  }
}

TEST_F(MenusTest, RunMenuByIndexSendsTheItemsIdOrMinusOne) {
  const struct {
    const char* name;
    int menu;
    int item;
    std::string ran;
    const char* sent;  // the WM_COMMAND that went out, where no command of the bar names it
  } cases[] = {
      {"the first item", 0, 0, "New", nullptr},
      {"further down", 0, 3, "Save As...", nullptr},
      {"a separator's id is 0", 0, 4, "", "WM_COMMAND, 0"},
      {"past the end", 0, 99, "", "WM_COMMAND, 4294967295"},
      {"no such menu", 99, 0, "", "WM_COMMAND, 4294967295"},
      {"an item that opens a submenu", 4, 5, "", "WM_COMMAND, 4294967295"},
  };
  for (const auto& c : cases) {
    SimulatedClient world;
    TraceCapture trace;
    RunMenuByIndex(c.menu, c.item);
    ASSERT_EQ(world.client().menu_commands().size(), 1u) << c.name;
    EXPECT_EQ(world.client().menu_commands()[0].command, c.ran) << c.name;
    if (c.sent != nullptr) {
      EXPECT_EQ(Sent(MessagesTo(trace, "SendMessageA", world.client().frame())),
                std::vector<std::string>{c.sent})
          << c.name;
    }
  }
}

TEST_F(MenusTest, TheFixedUsesPickTheirItemsOfTheThirdIconsMenu) {
  const struct {
    const char* name;
    void (*pick)();
    std::string ran;
  } cases[] = {
      {"down five", PickToolbarMenuDown5, "Address Book"},
      {"down four", PickToolbarMenuDown4, "Sent Mail"},
      {"down two", PickToolbarMenuDown2, "Write Mail"},
      {"up, right", PickToolbarMenuUpRight, "Stationery"},
  };
  for (const auto& c : cases) {
    SimulatedClient world;
    c.pick();
    EXPECT_TRUE(world.client().menu_commands().empty())
        << c.name << ": the keys are posted, and nothing waits for the client to handle them";
    RunFor(0.1);
    EXPECT_EQ(Commands(world.client()), std::vector<std::string>{c.ran}) << c.name;
  }
}

TEST_F(MenusTest, PickToolbarMenuDown4PostsTenKeyMessagesToThePopupAndPutsTheCursorBack) {
  SimulatedClient world;
  SetCursorPos(100, 200);
  TraceCapture trace;
  PickToolbarMenuDown4();
  const Hwnd popup = FindWindowA("#32768", nullptr);
  ASSERT_NE(popup, 0u) << "open until the client handles the keys";
  const std::vector<std::string> press_down = {"WM_KEYDOWN, 40", "WM_KEYUP, 40"};
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), press_down.begin(), press_down.end());
  expected.insert(expected.end(), {"WM_KEYDOWN, 13", "WM_KEYUP, 13"});
  EXPECT_EQ(Sent(MessagesTo(trace, "PostMessageA", popup)), expected);

  const std::vector<TraceRecord> moves = trace.Of("SetCursorPos");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].arguments, "19200, 15360") << "the screen's size in twips, as pixels";
  EXPECT_EQ(moves[1].arguments, "100, 200");
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 100);
  EXPECT_EQ(cursor.y, 200);
}

TEST_F(MenusTest, ThePopupWaitRunsTheClientButNoneOfTheProgramsEvents) {
  SimulatedClient world;
  bool timer_ran = false;
  StartTimer(clock_.Now(), [&] { timer_ran = true; });
  CountingSource panel;
  AddEventSource(&panel);
  PickToolbarMenuDown4();
  EXPECT_NE(FindWindowA("#32768", nullptr), 0u) << "the client took the posted click";
  EXPECT_FALSE(timer_ran);
  EXPECT_EQ(panel.runs, 0);
  DoEvents();
  EXPECT_TRUE(timer_ran);
}

// The client absent, or an icon without a menu: the wait ends at the bound, no key goes out,
// no event of the program runs meanwhile and the cursor goes back.
TEST_F(MenusTest, WithoutAMenuTheWaitEndsAtTheBoundAndNoKeyIsPosted) {
  const struct {
    const char* name;
    bool client;
    int icon;
  } cases[] = {
      {"no client", false, 3},
      {"an icon without a menu", true, 1},
  };
  for (const auto& c : cases) {
    SimulatedClient world({.client_running = c.client});
    // Another program's menu window, hidden, as Windows keeps one.
    WindowSpec hidden_menu = Spec("#32768");
    hidden_menu.visible = false;
    const Hwnd hidden = world.desktop().NewWindow(hidden_menu);
    bool timer_ran = false;
    StartTimer(clock_.Now() + 1, [&] { timer_ran = true; });
    SetCursorPos(7, 8);
    const double start = clock_.Now();
    TraceCapture trace;
    PickToolbarMenu(c.icon, {VK_DOWN, VK_RETURN});
    EXPECT_NEAR(clock_.Now() - start, 5, 1e-6) << c.name;
    EXPECT_TRUE(MessagesTo(trace, "PostMessageA", hidden).empty()) << c.name;
    EXPECT_EQ(trace.Of("PostMessageA").size(), 2u) << c.name << ": the click alone";
    EXPECT_FALSE(timer_ran) << c.name;
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 7) << c.name;
    EXPECT_EQ(cursor.y, 8) << c.name;
    DoEvents();
  }
}

}  // namespace
}  // namespace idle
