/*
 * Drives room links from outside, through window calls on the simulated desktop, and checks the
 * windows and the records they lead to. The fixture installs a world built from Directory,
 * OpenLink types a link and lets virtual time pass, and the helpers then read captions, people and
 * dialogs back from the windows. The helpers look windows up afresh on each call, so they see
 * whichever world is installed at that moment.
 */
#include "idle/substitute/room_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/test_support.h"

namespace idle {
namespace {

using from_outside::Caption;
using from_outside::ControlText;
using from_outside::Nth;
using from_outside::SetText;

// The MDI area is found again at each call rather than kept, because a test may install another
// world with another frame.
Hwnd Area() { return FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0, "MDIClient", nullptr); }
Hwnd Dialog() { return FindWindowA("#32770", "America Online"); }

Hwnd KeywordBox() {
  const Hwnd bar = FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0, "AOL Toolbar", nullptr);
  const Hwnd tools = FindWindowExA(bar, 0, "_AOL_Toolbar", nullptr);
  const Hwnd combo = FindWindowExA(tools, 0, "_AOL_Combobox", nullptr);
  return FindWindowExA(combo, 0, "Edit", nullptr);
}

// The open chat rooms' captions, topmost first.
std::vector<std::string> OpenRooms() {
  std::vector<std::string> rooms;
  // Passing the last child found makes the search go on after it, so the walk follows the z-order
  // and ends at 0.
  for (Hwnd child = FindWindowExA(Area(), 0, "AOL Child", nullptr); child != 0;
       child = FindWindowExA(Area(), child, "AOL Child", nullptr)) {
    // Other windows of the area share the class "AOL Child"; the list box inside is what marks a
    // chat room here.
    if (FindWindowExA(child, 0, "_AOL_Listbox", nullptr) != 0) rooms.push_back(Caption(child));
  }
  return rooms;
}

std::vector<std::string> PeopleOf(const std::string& room) {
  const Hwnd list = FindWindowExA(FindWindowExA(Area(), 0, "AOL Child", room.c_str()), 0,
                                  "_AOL_Listbox", nullptr);
  std::vector<std::string> people;
  for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
    // LB_GETTEXTLEN leaves out the ending null, so one more byte is made for it and cut off again
    // by the count LB_GETTEXT returns: "Bob" takes 4 bytes, then 3.
    std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    people.push_back(text);
  }
  return people;
}

// Names run from Person1 to Person and n, so no two in a crowd are alike.
std::vector<std::string> Crowd(int n) {
  std::vector<std::string> people;
  for (int i = 1; i <= n; ++i) people.push_back("Person" + std::to_string(i));
  return people;
}

// The user Zed starts in Lobby with Ann. Packed and Almost stand on either side of the capacity of
// 23 with the user counted, and Closed Doors is full by its flag although only Dee is in it.
Scenario Directory() {
  Scenario s;
  s.screen_name = "Zed";
  s.rooms = {{"Lobby", {"Ann"}}};
  s.room_directory = {{"Town Square", {"Bob", "Cy"}},
                      {"Packed", Crowd(23)},
                      {"Almost", Crowd(22)},
                      {"Closed Doors", {"Dee"}, true}};
  s.refused_room_names = {"Bad Words"};
  return s;
}

class RoomDirectoryTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  void RunFor(double seconds) { from_outside::RunFor(seconds); }
  // Types the link as RunKeyword does and lets the client open what it leads to.
  void OpenLink(const std::string& link) {
    const Hwnd box = KeywordBox();  // of the world installed last
    SetText(box, link);
    SendMessageA(box, WM_CHAR, 32, 0);
    SendMessageA(box, WM_CHAR, 13, 0);
    // The room or dialog opens only after the keyword delay, so nothing can be checked until
    // virtual time has moved on by it.
    RunFor(SubstituteClient::kKeywordDelay);
  }

  SimWorld world_{Directory()};
  SubstituteClient& client_ = world_.client();
};

// The cases cover both sides of the capacity limit, all three prefixes, and each of the outcomes
// entered, created, full and refused. Where a dialog is expected, Lobby must still be the open
// room, which shows that the user did not move.
TEST_F(RoomDirectoryTest, EachLinkLeadsToItsRoomOrTheDialog) {
  struct Case {
    const char* name;
    std::string link;
    std::vector<std::string> rooms;  // open afterwards, topmost first
    RoomEntryOutcome outcome;
    std::string dialog;  // "" when none opens
  };
  const Case cases[] = {
      {"a listed room, as the service spells it",
       "aol://2719:2-2-townsquare",
       {"Town Square"},
       RoomEntryOutcome::kEntered,
       ""},
      {"prefix 61-2-",
       "aol://2719:61-2-Town Square",
       {"Town Square"},
       RoomEntryOutcome::kEntered,
       ""},
      {"prefix 21-2-, letter case aside",
       "AOL://2719:21-2-TOWN square",
       {"Town Square"},
       RoomEntryOutcome::kEntered,
       ""},
      {"a new name makes a new room",
       "aol://2719:2-2-my room",
       {"my room"},
       RoomEntryOutcome::kCreated,
       ""},
      {"the room the user is in",
       "aol://2719:2-2-Lobby",
       {"Lobby"},
       RoomEntryOutcome::kEntered,
       ""},
      {"22 people and the user fit",
       "aol://2719:2-2-Almost",
       {"Almost"},
       RoomEntryOutcome::kEntered,
       ""},
      {"23 people: full",
       "aol://2719:2-2-Packed",
       {"Lobby"},
       RoomEntryOutcome::kFull,
       RoomDirectory::kFullText},
      {"listed as full",
       "aol://2719:21-2-Closed Doors",
       {"Lobby"},
       RoomEntryOutcome::kFull,
       RoomDirectory::kFullText},
      {"a name the service refuses",
       "aol://2719:61-2-bad words",
       {"Lobby"},
       RoomEntryOutcome::kRefused,
       RoomDirectory::kRefusedText},
      {"no name",
       "aol://2719:2-2-",
       {"Lobby"},
       RoomEntryOutcome::kRefused,
       RoomDirectory::kRefusedText},
  };
  for (const Case& c : cases) {
    // A fresh world for each case puts the user back in Lobby and starts with no records, which
    // the count of exactly one entry below depends on.
    SimWorld world(Directory());
    OpenLink(c.link);
    EXPECT_EQ(OpenRooms(), c.rooms) << c.name;
    ASSERT_EQ(world.client().room_entries().size(), 1u) << c.name;
    EXPECT_EQ(world.client().room_entries()[0].outcome, c.outcome) << c.name;
    if (c.dialog.empty()) {
      EXPECT_EQ(Dialog(), 0u) << c.name;
      // The recorded room is the name as the window shows it, so "townsquare" has to be recorded
      // as "Town Square".
      EXPECT_EQ(world.client().room_entries()[0].room, c.rooms[0]) << c.name;
    } else {
      ASSERT_NE(Dialog(), 0u) << c.name;
      EXPECT_EQ(ControlText(Nth(Dialog(), "Static", 2)), c.dialog) << c.name;
      EXPECT_NE(FindWindowExA(Dialog(), 0, "Button", "OK"), 0u) << c.name;
    }
  }
}

// Goes from Lobby to Town Square and back twice over, to show that a room's people outlast its
// window. Lobby is given only as an open room, and LeaveRooms lists it as it closes, which is how
// Ann is still there on the return.
TEST_F(RoomDirectoryTest, TheRoomOpensWithItsPeopleAndTheUserAndTheOldRoomCloses) {
  OpenLink("aol://2719:2-2-Town Square");
  EXPECT_EQ(PeopleOf("Town Square"), (std::vector<std::string>{"Bob", "Cy", "Zed"}));
  ASSERT_EQ(client_.room_entries().size(), 1u);
  EXPECT_EQ(client_.room_entries()[0].prefix, "2-2-");
  EXPECT_EQ(client_.room_entries()[0].requested, "Town Square");

  // Eve joins the window, not the directory, so she can be there later only if closing the room
  // copied its people into the listing.
  client_.AddPerson("Town Square", "Eve");
  OpenLink("aol://2719:2-2-Lobby");
  EXPECT_EQ(OpenRooms(), std::vector<std::string>{"Lobby"});
  EXPECT_EQ(PeopleOf("Lobby"), (std::vector<std::string>{"Ann", "Zed"}));
  OpenLink("aol://2719:2-2-Town Square");
  EXPECT_EQ(PeopleOf("Town Square"), (std::vector<std::string>{"Bob", "Cy", "Eve", "Zed"}))
      << "the room kept who was in it";
}

TEST_F(RoomDirectoryTest, TheDialogClosesWithTheSpaceKeyAndIsRecorded) {
  OpenLink("aol://2719:2-2-Packed");
  const Hwnd ok = FindWindowExA(Dialog(), 0, "Button", "OK");
  // The space key presses the button on the way down and clicks it on the way up, so the dialog
  // must survive the first message.
  SendMessageA(ok, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_NE(Dialog(), 0u) << "pressed, not yet let go";
  SendMessageA(ok, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(Dialog(), 0u);
  ASSERT_EQ(client_.dismissed_dialogs().size(), 1u);
  EXPECT_EQ(client_.dismissed_dialogs()[0].text, RoomDirectory::kFullText);
  EXPECT_EQ(client_.dismissed_dialogs()[0].how, "button");

  struct Case {
    const char* name;
    UINT msg;
    WPARAM key;
    const char* how;
  };
  // Enter and Escape act as the key goes down, without a key up, and each way of closing leaves
  // its own word in the record.
  for (const Case c :
       {Case{"Enter", WM_KEYDOWN, VK_RETURN, "Enter"},
        Case{"Escape", WM_KEYDOWN, VK_ESCAPE, "Escape"}, Case{"WM_CLOSE", WM_CLOSE, 0, "close"}}) {
    const Hwnd dialog = client_.ShowDialog("news");
    SendMessageA(dialog, c.msg, c.key, 0);
    EXPECT_FALSE(IsWindow(dialog)) << c.name;
    EXPECT_EQ(client_.dismissed_dialogs().back().how, std::string(c.how)) << c.name;
    EXPECT_EQ(client_.dismissed_dialogs().back().text, "news") << c.name;
  }
}

}  // namespace
}  // namespace idle
