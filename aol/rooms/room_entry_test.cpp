#include "idle/aol/rooms/room_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

// Numbers the names from 1, so that no two people in the room share one.
std::vector<std::string> Crowd(int n) {
  std::vector<std::string> people;
  for (int i = 1; i <= n; ++i) people.push_back("Person" + std::to_string(i));
  return people;
}

// Signed on as "Tovi" in "Lobby"; the service has a few more rooms and refuses one name.
Scenario Service() {
  Scenario s;
  s.screen_name = "Tovi";
  s.rooms = {{"Lobby", {"Ann"}}};
  // "Packed" is full through its 23 people, while "Shut" holds one person and is full because its
  // flag says so; both must lead to the same dialog.
  s.room_directory = {{"Town Square", {"Bob"}}, {"Packed", Crowd(23)}, {"Shut", {"Cy"}, true}};
  s.refused_room_names = {"Bad Words"};
  return s;
}

// A parent of 0 makes a top-level window, which is what the stand-alone dialogs below need.
WindowSpec Spec(const std::string& cls, Hwnd parent, const std::string& caption = "") {
  WindowSpec spec;
  spec.class_name = cls;
  spec.caption = caption;
  spec.parent = parent;
  return spec;
}

// Looks for the same class and caption as WaitForRoom does, so 0 here means that it would find no
// dialog either.
Hwnd Dialog() { return FindWindowA("#32770", "America Online"); }

// The names of the messages sent to `hwnd` ("WM_KEYDOWN", ...), in order.
std::vector<std::string> SentTo(const TraceCapture& trace, Hwnd hwnd) {
  std::vector<std::string> messages;
  // The comma belongs to the prefix, so that one handle does not match a longer one that begins
  // with the same digits.
  const std::string prefix = TraceHandle(hwnd) + ", ";
  for (const TraceRecord& r : trace.Of("SendMessageA")) {
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // how the text begins.
    if (r.arguments.rfind(prefix, 0) != 0) continue;
    const std::string rest = r.arguments.substr(prefix.size());
    messages.push_back(rest.substr(0, rest.find(',')));
  }
  return messages;
}

// Every key message sent, to any window.
int KeyMessages(const TraceCapture& trace) {
  int keys = 0;
  for (const TraceRecord& r : trace.Of("SendMessageA")) {
    // Matches WM_KEYDOWN and WM_KEYUP but not the WM_CHAR messages that typing a link sends, so
    // only button presses are counted.
    if (r.arguments.find("WM_KEY") != std::string::npos) ++keys;
  }
  return keys;
}

// What one pass sends: space is pressed twice, and each press is a key down and a key up.
const std::vector<std::string> kTwoPresses = {"WM_KEYDOWN", "WM_KEYUP", "WM_KEYDOWN", "WM_KEYUP"};

class RoomEntryTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
};

TEST_F(RoomEntryTest, EachLinkIsItsPrefixAndTheNameUnchanged) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> enter;
    std::string room;
    std::string link;
  };
  const Case cases[] = {
      {"EnterRoom61", EnterRoom61, "my room", "aol://2719:61-2-my room"},
      {"EnterRoom2, with its space", EnterRoom2, "my room", "aol://2719:2-2-my room"},
      {"EnterRoom21", EnterRoom21, "my room", "aol://2719:21-2-my room"},
      {"nothing trimmed, case kept", EnterRoom2, "  Big ROOM ", "aol://2719:2-2-  Big ROOM "},
      {"the empty name", EnterRoom61, "", "aol://2719:61-2-"},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Service());
    TraceCapture trace;
    c.enter(c.room);
    const Hwnd box = world.client().keyword_box();
    std::vector<std::string> to_box;
    for (const TraceRecord& r : trace.Of("SendMessageA")) {
      if (r.arguments.rfind(TraceHandle(box), 0) == 0) to_box.push_back(r.arguments);
    }
    EXPECT_EQ(to_box,
              (std::vector<std::string>{TraceHandle(box) + ", WM_SETTEXT, 0, " + TraceText(c.link),
                                        TraceHandle(box) + ", WM_CHAR, 32, 0",
                                        TraceHandle(box) + ", WM_CHAR, 13, 0"}))
        << c.name;
    EXPECT_EQ(clock_.Now(), 0) << c.name << ": no wait for the room";
  }
}

TEST_F(RoomEntryTest, EnteringARoomThenWaitingForItEndsAsItOpens) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> enter;
    std::string typed;    // the name given to both
    std::string caption;  // of the room that opens
    RoomEntryOutcome outcome;
  };
  const Case cases[] = {
      {"a room of the service", EnterRoom2, "Town Square", "Town Square",
       RoomEntryOutcome::kEntered},
      {"spelt otherwise", EnterRoom61, "townSQUARE", "Town Square", RoomEntryOutcome::kEntered},
      {"a new room", EnterRoom21, "Our Corner", "Our Corner", RoomEntryOutcome::kCreated},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Service());
    const double start = clock_.Now();
    c.enter(c.typed);
    WaitForRoom(c.typed);
    EXPECT_EQ(GetWindowCaption(FindChatRoom()), c.caption) << c.name;
    EXPECT_NEAR(clock_.Now() - start, SubstituteClient::kKeywordDelay, 0.06) << c.name;
    ASSERT_EQ(world.client().room_entries().size(), 1u) << c.name;
    EXPECT_EQ(world.client().room_entries()[0].outcome, c.outcome) << c.name;
    EXPECT_EQ(world.client().Room("Lobby"), 0u) << c.name << ": the user left the room before";
  }
}

TEST_F(RoomEntryTest, WaitForRoomComparesWithoutSpacesOrLetterCase) {
  struct Case {
    const char* name;
    std::string caption;  // of the open room
    std::string wanted;
    bool ends;
  };
  const Case cases[] = {
      {"no spaces, lower case", "myroom", "My Room", true},
      {"capitals", "MY ROOM", "My Room", true},
      {"two spaces", "My  Room", "My Room", true},
      {"spaces in the name given", "MyRoom", " m y r o o m ", true},
      {"letters of the code page", "Caf\xC9 Rio", "caf\xC3\xA9rio", true},
      {"another name", "My Rooms", "My Room", false},
      {"a tab is no space", "My\tRoom", "My Room", false},
      {"an empty name with a room open", "Lobby", "", false},
  };
  SetWaitLimit(2);
  for (const Case& c : cases) {
    Scenario s = Service();
    s.rooms = {{c.caption, {"Ann"}}};
    SimulatedClient world(s);
    TraceCapture trace;
    const double start = clock_.Now();
    WaitForRoom(c.wanted);
    EXPECT_NEAR(clock_.Now() - start, c.ends ? 0 : 2, 1e-6) << c.name;
    EXPECT_EQ(KeyMessages(trace), 0) << c.name;
  }
}

TEST_F(RoomEntryTest, AnEmptyOrBlankNameEndsAtOnceWithoutAChatRoom) {
  for (const std::string name : {"", "   "}) {
    Scenario s = Service();
    s.rooms.clear();
    SimulatedClient world(s);
    const double start = clock_.Now();
    WaitForRoom(name);
    EXPECT_EQ(clock_.Now(), start) << "'" << name << "'";
  }
}

TEST_F(RoomEntryTest, TheClientsDialogEndsTheWaitAndIsDismissedWithTwoPresses) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> enter;
    std::string room;
    RoomEntryOutcome outcome;
  };
  const Case cases[] = {
      {"a room at its capacity", EnterRoom2, "Packed", RoomEntryOutcome::kFull},
      {"a room the service calls full", EnterRoom21, "shut", RoomEntryOutcome::kFull},
      {"a name the service refuses", EnterRoom61, "BAD WORDS", RoomEntryOutcome::kRefused},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Service());
    c.enter(c.room);
    Hwnd ok = 0;
    // The button's handle, taken as the dialog opens.
    world.client().AddObserver([&](const ClientEvent& e) {
      if (e.kind == ClientEvent::Kind::kDialog) ok = FindWindowExA(Dialog(), 0, "Button", "OK");
    });
    TraceCapture trace;
    WaitForRoom(c.room);
    EXPECT_EQ(Dialog(), 0u) << c.name;
    ASSERT_NE(ok, 0u) << c.name;
    EXPECT_EQ(SentTo(trace, ok), kTwoPresses) << c.name;
    ASSERT_EQ(world.client().dismissed_dialogs().size(), 1u) << c.name;
    EXPECT_EQ(world.client().dismissed_dialogs()[0].how, "button") << c.name;
    EXPECT_EQ(world.client().room_entries().back().outcome, c.outcome) << c.name;
    EXPECT_EQ(GetWindowCaption(FindChatRoom()), "Lobby") << c.name << ": the user stays";
  }
}

TEST_F(RoomEntryTest, EveryDialogWithAnOkButtonIsDismissedOnePassAfterAnother) {
  struct Case {
    const char* name;
    int open;        // dialogs open when the wait starts
    bool follow_up;  // the client shows one more as the first is dismissed
    int presses;     // key messages sent
  };
  const Case cases[] = {
      {"one already open: pressed in the first pass", 1, false, 4},
      {"a second one open behind it", 2, false, 8},
      {"a second one that comes as the first goes", 1, true, 8},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Service());
    SubstituteClient& client = world.client();
    for (int i = 0; i < c.open; ++i) client.ShowDialog("news " + std::to_string(i));
    bool followed = false;
    client.AddObserver([&](const ClientEvent& e) {
      if (c.follow_up && !followed && e.kind == ClientEvent::Kind::kDialogDismissed) {
        followed = true;
        client.ShowDialog("more news");
      }
    });
    TraceCapture trace;
    const double start = clock_.Now();
    WaitForRoom("Elsewhere");  // not the room that is open: the dialog ends the wait
    // A pass after another polls: the passes beyond the first wait out the poll interval.
    EXPECT_LT(clock_.Now() - start, 0.05 * (c.presses / 4 - 1) + 1e-6) << c.name;
    EXPECT_EQ(Dialog(), 0u) << c.name;
    EXPECT_EQ(KeyMessages(trace), c.presses) << c.name;
    EXPECT_EQ(client.dismissed_dialogs().size(), static_cast<std::size_t>(c.presses / 4)) << c.name;
  }
}

TEST_F(RoomEntryTest, ADialogWithoutAnOkButtonDoesNotEndTheWait) {
  SimulatedClient world(Service());
  // Another program's dialog of that caption, with a Cancel button only.
  const Hwnd other = world.desktop().NewWindow(Spec("#32770", 0, "America Online"));
  WindowSpec cancel = Spec("Button", other, "Cancel");
  cancel.base_class = "Button";
  const Hwnd button = world.desktop().NewWindow(cancel);
  StartTimer(clock_.Now() + 2, [&] { world.client().OpenRoom("Den"); });
  TraceCapture trace;
  const double start = clock_.Now();
  WaitForRoom("Den");
  EXPECT_NEAR(clock_.Now() - start, 2, 1e-6) << "the room ended it";
  EXPECT_TRUE(SentTo(trace, button).empty());
  EXPECT_TRUE(IsWindow(other));
  // The dialog was there when the room ended the wait, so the presses went out, to the OK
  // button found: none, handle 0.
  EXPECT_EQ(SentTo(trace, 0), kTwoPresses);
  EXPECT_EQ(KeyMessages(trace), 4);
}

TEST_F(RoomEntryTest, WaitForRoomsWaitsEndAtTheBoundAndNothingMoreIsSent) {
  struct Case {
    const char* name;
    std::function<void(SimulatedClient&)> setup;
    bool presses;  // whether it pressed a button before the bound
  };
  const Case cases[] = {
      {"the client is absent", [](SimulatedClient& world) { world.StopClient(); }, false},
      {"the client never answers the link",
       [](SimulatedClient& world) {
         world.StopClient();
         Scenario s = Service();
         s.signed_on = false;  // keywords open nothing
         world.StartClient(s);
         EnterRoom2("Town Square");
       },
       false},
      {"the client quits while it is waited for",
       [](SimulatedClient& world) {
         EnterRoom2("Nowhere Yet");
         StartTimer(ProgramClock().Now() + 0.1, [&world] { world.StopClient(); });
       },
       false},
      {"a dialog whose OK button never closes it comes at 3 s: one budget for both loops",
       [](SimulatedClient& world) {
         StartTimer(ProgramClock().Now() + 3, [&world] {
           const Hwnd stuck = world.desktop().NewWindow(Spec("#32770", 0, "America Online"));
           WindowSpec ok = Spec("Button", stuck, "OK");
           ok.base_class = "Button";
           world.desktop().NewWindow(ok);
         });
       },
       true},
  };
  for (const Case& c : cases) {
    SetWaitLimit(5);
    SimulatedClient world(Service());
    c.setup(world);
    TraceCapture trace;
    const double start = clock_.Now();
    WaitForRoom("Elsewhere");
    EXPECT_NEAR(clock_.Now() - start, 5, 1e-6) << c.name;
    EXPECT_EQ(KeyMessages(trace) > 0, c.presses) << c.name;
    EXPECT_EQ(KeyMessages(trace) % 4, 0) << c.name << ": two presses a pass";
    const std::size_t records = trace.records().size();
    const double now = clock_.Now();
    while (clock_.Now() < now + 2) {
      DoEvents();
      WaitUntil(now + 2);
    }
    EXPECT_EQ(trace.records().size(), records) << c.name << ": nothing afterwards";
  }
}

}  // namespace
}  // namespace idle
