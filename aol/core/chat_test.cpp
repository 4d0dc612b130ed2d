#include "idle/aol/core/chat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

WindowSpec Spec(const std::string& cls, const std::string& caption, Hwnd parent) {
  WindowSpec spec;
  spec.class_name = cls;
  spec.caption = caption;
  spec.parent = parent;
  return spec;
}

// A client's window tree built by hand, window by window, on a simulated desktop.
class HandBuiltClient : public ::testing::Test {
 protected:
  // FindMdiArea looks for exactly these two classes, one inside the other, so the lookups under
  // test start from area_.
  void SetUp() override {
    frame_ = Make("AOL Frame25", "America  Online", 0);
    area_ = Make("MDIClient", "", frame_);
  }
  Hwnd Make(const std::string& cls, const std::string& caption, Hwnd parent,
            WindowHandler handler = {}) {
    WindowSpec spec = Spec(cls, caption, parent);
    spec.handler = std::move(handler);
    return desktop_.NewWindow(spec);
  }
  // An "AOL Child" with the children of the given classes, in order.
  Hwnd Child(const std::string& caption, const std::vector<std::string>& classes) {
    const Hwnd child = Make("AOL Child", caption, area_);
    for (const auto& cls : classes) Make(cls, "", child);
    return child;
  }

  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  SimulatedDesktop desktop_;
  Hwnd frame_ = 0, area_ = 0;
};

// Two RICHCNTL children, though one is enough to be recognised as a room: ChatSend writes into the
// second.
const std::vector<std::string> kRoomClasses = {"RICHCNTL", "RICHCNTL", "_AOL_Listbox", "_AOL_Icon",
                                               "_AOL_Static"};

TEST_F(HandBuiltClient, FindChatRoomTakesTheTopmostWindowWithAllFourClasses) {
  // Made first, this window stands above the lower room, so the first lookup has to pass over it.
  Child("Welcome, Guest!", {"_AOL_Icon", "_AOL_Static"});
  const Hwnd lower = Child("Lobby", kRoomClasses);
  Child("Not a room", {"RICHCNTL", "_AOL_Listbox", "_AOL_Icon"});  // no static
  const Hwnd upper = Child("Town Square", kRoomClasses);
  // Children are made below their siblings: bring the second room up.
  EXPECT_EQ(FindChatRoom(), lower);
  desktop_.BringToTop(upper);
  EXPECT_EQ(FindChatRoom(), upper);
}

TEST_F(HandBuiltClient, NthChildGoesRoundTheChainAndALargeCountCostsOneLap) {
  const Hwnd room = Child("Lobby", {"_AOL_Icon", "_AOL_Static", "_AOL_Icon", "_AOL_Icon"});
  // Element 0 stands for the lookup that runs past the last icon, which makes the index n % 4 work
  // for whole laps too.
  std::vector<Hwnd> chain = {0};  // the lookups' results, each after the one before
  for (Hwnd icon = FindWindowExA(room, 0, "_AOL_Icon", nullptr); icon != 0;
       icon = FindWindowExA(room, icon, "_AOL_Icon", nullptr)) {
    chain.push_back(icon);
  }
  ASSERT_EQ(chain.size(), 4u);
  // A lap is four lookups, three icons and the 0 after them: 5 gives the first icon, 8 gives 0,
  // and 2147483647, 3 past a whole number of laps, gives the third.
  for (const int n : {0, 1, 3, 4, 5, 8, 1000001, 2147483647}) {
    EXPECT_EQ(NthChild(room, "_AOL_Icon", n), chain[n % 4]) << n;
  }
  EXPECT_EQ(NthChild(room, "_AOL_Icon", -3), 0u);
  // The very first lookup gives 0, which makes the lap one long and cuts n to 1, so the loop ends
  // there.
  EXPECT_EQ(NthChild(room, "_AOL_Edit", 2147483647), 0u) << "no such child";
  TraceCapture trace;
  NthChild(room, "_AOL_Icon", 2147483647);
  // The fourth lookup gives 0 and cuts n to 4 + 2147483643 % 4 = 7, so seven lookups are made in
  // all.
  EXPECT_LE(trace.Of("FindWindowExA").size(), 8u);
}

TEST_F(HandBuiltClient, FindChatRoomGivesZeroWithoutARoomOrAClient) {
  Child("Welcome, Guest!", {"_AOL_Icon", "_AOL_Static"});
  EXPECT_EQ(FindChatRoom(), 0u);
  SimulatedDesktop empty;
  EXPECT_EQ(FindChatRoom(), 0u);
}

TEST_F(HandBuiltClient, ChatSendSetsTheSecondRichTextThenPressesEnter) {
  const Hwnd room = Make("AOL Child", "Lobby", area_);
  const Hwnd view = Make("RICHCNTL", "", room);
  std::vector<std::string> seen;
  // The handler records a message and then passes it on; without the default handling the input
  // would not store the text that GetControlText reads back below.
  const Hwnd input = Make("RICHCNTL", "half a li", room, [&](Hwnd h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_SETTEXT) seen.push_back("set " + std::string(reinterpret_cast<char*>(l)));
    if (msg == WM_CHAR) seen.push_back("char " + std::to_string(w));
    return desktop_.DefaultHandler(h, msg, w, l);
  });
  for (const char* cls : {"_AOL_Listbox", "_AOL_Icon", "_AOL_Static"}) Make(cls, "", room);

  ChatSend("hello \u00A6 there");
  // The bar's two UTF-8 bytes, C2 A6, reach the window as the single byte A6. The order counts as
  // well: Enter before the text would post the old line.
  EXPECT_EQ(seen, (std::vector<std::string>{"set hello \xA6 there", "char 13"}));  // ANSI
  EXPECT_EQ(GetControlText(input), "hello \u00A6 there");  // the half-typed text is gone
  EXPECT_EQ(GetControlText(view), "");
}

TEST(ChatSendToTheClient, ReplacesAHalfTypedLineAndPostsInTheTopRoom) {
  VirtualClock clock(5);
  ScopedClock scoped(&clock);
  Scenario scenario;
  scenario.screen_name = "Tovi";
  scenario.rooms = {{"Upper", {"Ann"}}, {"Lower", {"Bob"}}};  // topmost first
  SimulatedClient world(scenario);
  SubstituteClient& client = world.client();
  // The user has typed half a line into the upper room's input.
  const Hwnd room = client.Room("Upper");
  const Hwnd input =
      FindWindowExA(room, FindWindowExA(room, 0, "RICHCNTL", nullptr), "RICHCNTL", nullptr);
  for (const char c : std::string("half a th")) SendMessageA(input, WM_CHAR, c, 0);
  ASSERT_EQ(GetControlText(input), "half a th");

  ChatSend("brb");
  ASSERT_EQ(client.chat_lines().size(), 1u);
  EXPECT_EQ(client.chat_lines()[0].room, "Upper");
  EXPECT_EQ(client.chat_lines()[0].sender, "Tovi");
  EXPECT_EQ(client.chat_lines()[0].text, "brb");  // the half-typed text is lost
  EXPECT_DOUBLE_EQ(client.chat_lines()[0].time, 5);
  EXPECT_EQ(GetControlText(input), "");
  EXPECT_TRUE(client.LinesOf("Lower").empty());
  EXPECT_EQ(GetUserScreenName(), "Tovi");
}

// ChatSend does not return early. On this desktop its lookups all give 0, so the text and the
// Enter are both still sent, to handle 0, and each send gives 0.
TEST_F(HandBuiltClient, ChatSendWithoutARoomSendsToNothing) {
  TraceCapture trace;
  ChatSend("anyone?");
  const auto sends = trace.Of("SendMessageA");
  ASSERT_EQ(sends.size(), 2u);
  for (const auto& send : sends) {
    // The comma is part of the comparison so that a longer handle that merely begins with 0 does
    // not match.
    EXPECT_EQ(send.arguments.substr(0, 2), "0,");
    EXPECT_EQ(send.result, "0");
  }
}

TEST_F(HandBuiltClient, GetUserScreenName) {
  struct Case {
    const char* name;
    std::vector<std::string> captions;  // of the client windows, topmost last
    const char* expected;
  };
  const Case cases[] = {
      {"the name up to the first !", {"Welcome, Tovi K!"}, "Tovi K"},
      {"a second ! later", {"Welcome, abc! and more!"}, "abc"},
      {"a blank before Welcome does not count", {" Welcome, abc!"}, ""},
      {"case counts", {"welcome, abc!"}, ""},
      {"found below other windows", {"Welcome, low!", "Lobby", "Mail"}, "low"},
      {"no ! at all gives the rest", {"Welcome, abc"}, "abc"},
      {"an empty name", {"Welcome, !"}, ""},
      {"no signed-on window", {"Lobby"}, ""},
  };
  for (const Case& c : cases) {
    SimulatedDesktop desktop;
    const Hwnd frame = desktop.NewWindow(Spec("AOL Frame25", "", 0));
    const Hwnd area = desktop.NewWindow(Spec("MDIClient", "", frame));
    for (const auto& caption : c.captions) {
      desktop.BringToTop(desktop.NewWindow(Spec("AOL Child", caption, area)));
    }
    EXPECT_EQ(GetUserScreenName(), c.expected) << c.name;
  }
}

TEST_F(HandBuiltClient, EveryPrimitiveOnHandleZeroDoesNothing) {
  // A window that records every message it gets: none may reach it.
  std::vector<UINT> got;
  const Hwnd witness = Make("Edit", "keep me", 0, [&](Hwnd h, UINT msg, WPARAM w, LPARAM l) {
    got.push_back(msg);
    return desktop_.DefaultHandler(h, msg, w, l);
  });
  // Drops the messages that came with the making of the window, so what is recorded from here on
  // comes from the calls below.
  got.clear();
  std::vector<TraceRecord> records;
  {
    TraceCapture trace;
    ShowWin(0);
    HideWin(0);
    CloseWin(0);
    SetControlText(0, "x");
    ClickIcon(0);
    PressSpace(0);
    MemoryForm form(0, "", 0, 0, 100, 100);
    SetOnTop(form);
    SetNotOnTop(form);
    DragForm(form);
    EXPECT_EQ(GetWindowCaption(0), "");
    EXPECT_EQ(GetControlText(0), "");
    EXPECT_EQ(GetFirstListItemText(0), "");
    // Delivers whatever was posted, so that a stray message would reach the witness before the
    // checks.
    DoEvents();
    // Copied before the checks, which call the window functions themselves and would add records
    // of their own.
    records = trace.records();
  }
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(GetWindowCaption(witness), "keep me");
  EXPECT_EQ(desktop_.PendingMessages(), 0u);
  for (const auto& record : records) {
    // ReleaseCapture takes no window handle, so handle 0 does not make it fail and its result says
    // nothing here.
    if (record.function == "ReleaseCapture") continue;
    EXPECT_EQ(record.result.substr(0, 1), "0") << record.function << "(" << record.arguments << ")";
  }
}

TEST_F(HandBuiltClient, ReadersConvertFromTheCodePage) {
  // The client speaks the code page.
  const Hwnd child = Make("AOL Child", Utf8ToAnsi("caf\u00E9 \u201Cquoted\u201D"), area_);
  EXPECT_EQ(GetWindowCaption(child), "caf\u00E9 \u201Cquoted\u201D");
  SetControlText(child, "\u00AF\\_(\u30C4)_/\u00AF");
  EXPECT_EQ(GetControlText(child), "\u00AF\\_(?)_/\u00AF");  // the code page has no katakana
  WindowSpec list_spec = Spec("_AOL_Listbox", "", child);
  // The base class lets a window of the client's own class answer the list box messages used
  // below.
  list_spec.base_class = "ListBox";
  const Hwnd people = desktop_.NewWindow(list_spec);
  EXPECT_EQ(GetFirstListItemText(people), "");  // empty: LB_ERR
  SendMessageA(people, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zo\u00EB"));
  SendMessageA(people, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Al"));
  EXPECT_EQ(GetFirstListItemText(people), "Zo\u00EB");
}

class ChatSendLinesTest : public ::testing::Test {
 protected:
  struct Posted {
    double time;
    std::string text;
    bool operator==(const Posted&) const = default;
  };
  std::vector<Posted> Posts() {
    std::vector<Posted> posts;
    for (const auto& line : world_.client().chat_lines()) {
      // The client keeps a line in the code page; converting it back lets the expected texts be
      // written in UTF-8.
      posts.push_back({line.time, AnsiToUtf8(line.text)});
    }
    return posts;
  }

  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_{10};
  ScopedClock scoped_clock_{&clock_};
  SimulatedClient world_{{.screen_name = "Tovi", .rooms = {{"Lobby", {"Ann"}}}}};
};

TEST_F(ChatSendLinesTest, PostsTheLongerLinesCutWithAPauseAfterEach) {
  const std::string hundred(100, 'x');
  // Another person speaks during the first pause: events run there.
  StartTimer(10.5, [&] { world_.client().Say("Lobby", "Ann", "hi"); });
  // "ab" and "abc" are too short and cost no time. "hello" goes out at 10 and its pause ends at
  // 11, when the cut line goes out; that pause ends at 12, where the pause of 0 seconds after the
  // fourth line adds nothing.
  ChatSendLines("ab\rhello\rabc\r" + hundred);
  EXPECT_EQ(Posts(),
            (std::vector<Posted>{{10, "hello"}, {10.5, "hi"}, {11, hundred.substr(0, 92)}}));
  EXPECT_DOUBLE_EQ(clock_.Now(), 12) << "a pause of 1 s after each, and 0 s after the fourth";
}

// A client that hangs leaves each send waiting for the send timeout at most: what it answers
// before the timeout runs out arrives late, the rest never.
TEST_F(ChatSendLinesTest, AgainstAHungClientEachSendWaitsTheTimeoutAtMost) {
  struct Case {
    const char* name;
    double hang;  // seconds, from half a second after the start
    std::vector<Posted> posted;
    double end;
  };
  const Case cases[] = {
      {"a hang of 2 s: the second line waits it out",
       2,
       {{10, "one line"}, {12.5, "two line"}, {13, "three line"}},
       14},
      // The second line's text and Enter time out (11 to 16 to 21), after the pause so does
      // the third's text (22 to 27); its Enter is answered as the hang ends, in an empty box.
      // (A pause ends on a whole second of the clock.)
      {"a hang of 20 s: the lines in it are lost", 20, {{10, "one line"}}, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedClient world({.rooms = {{"Lobby", {}}}, .faults = {.hangs = {{0.5, c.hang}}}});
    const double start = clock_.Now();
    ChatSendLines("one line\rtwo line\rthree line");
    std::vector<Posted> posted;
    for (const auto& line : world.client().chat_lines()) {
      posted.push_back({line.time - start + 10, AnsiToUtf8(line.text)});
    }
    EXPECT_EQ(posted, c.posted);
    EXPECT_DOUBLE_EQ(clock_.Now() - start + 10, c.end);
    from_outside::RunFor(60);
    EXPECT_EQ(world.client().chat_lines().size(), c.posted.size()) << "nothing comes later";
  }
}

TEST_F(ChatSendLinesTest, CountsCharactersAndSkipsShortLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> posted;
  };
  const std::string e92 = [] {
    std::string s;
    for (int i = 0; i < 92; ++i) s += "é";
    return s;
  }();
  const Case cases[] = {
      {"three characters of two bytes each", "ééé\réééé", {"éééé"}},
      {"92 characters stay whole, 93 are cut", e92 + "\r" + e92 + "é", {e92, e92}},
      {"CR LF lines", "first line\r\nsecond\r\n", {"first line", "second"}},
      {"blank lines between", "\r\r\rlong enough", {"long enough"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedClient world({.rooms = {{"Lobby", {}}}});
    ChatSendLines(c.text);
    std::vector<std::string> posted;
    for (const auto& line : world.client().chat_lines()) posted.push_back(AnsiToUtf8(line.text));
    EXPECT_EQ(posted, c.posted);
  }
}

// Every fourth line of the text, sent or skipped, is followed by a pause of 0 seconds, which
// from an instant past the half second lasts until the next whole one.
TEST_F(ChatSendLinesTest, PausesAfterEveryFourthLine) {
  struct Case {
    const char* name;
    std::string text;
    double posted_at;
  };
  const Case cases[] = {
      {"the fourth line is posted without a pause before it", "a\rb\rc\rlong line", 10.6},
      {"a pause after the fourth line, though skipped", "a\rb\rc\rd\rlong line", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedClient world({.rooms = {{"Lobby", {}}}});
    clock_.SleepUntil(std::ceil(clock_.Now()) + 0.6);
    const double start = clock_.Now();
    ChatSendLines(c.text);
    ASSERT_EQ(world.client().chat_lines().size(), 1u);
    EXPECT_NEAR(world.client().chat_lines()[0].time - start, c.posted_at - 10.6, 1e-9);
  }
}

TEST_F(ChatSendLinesTest, NothingWithoutARoomOrText) {
  const double start = clock_.Now();
  ChatSendLines("");
  {
    SimulatedClient no_room({.screen_name = "Tovi"});
    ChatSendLines("a line long enough\rand another");
    EXPECT_TRUE(no_room.client().chat_lines().empty());
  }
  EXPECT_TRUE(world_.client().chat_lines().empty());
  EXPECT_EQ(clock_.Now(), start) << "no pause";
}

}  // namespace
}  // namespace idle
