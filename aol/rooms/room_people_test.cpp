#include "idle/aol/rooms/room_people.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/counting_source.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

// The user "Tovi" in the room "Den" with these people; the user's entry comes last.
Scenario Den(std::vector<std::string> people) {
  Scenario s;
  s.screen_name = "Tovi";
  // The names given here leave the user out, yet the list holds one entry more: Den({"Ann",
  // "Bob"}) makes three entries, and the user's index equals the number of names passed. The
  // expected counts below rest on that.
  s.rooms = {{"Den", std::move(people)}};
  return s;
}

// Turns "no chat room" into an empty vector, so a test that must tell a missing room from a room
// without names compares ReadRoomPeople() itself.
std::vector<std::string> Names() { return ReadRoomPeople().value_or(std::vector<std::string>{}); }

WindowSpec Spec(const std::string& cls, Hwnd parent, const std::string& caption = "") {
  WindowSpec spec;
  spec.class_name = cls;
  spec.caption = caption;
  spec.parent = parent;
  return spec;
}

std::string Caption(Hwnd hwnd) {
  // GetWindowTextA's size includes the ending NUL, hence the 1 added: "Den" needs a buffer of 4,
  // the call gives back 3, and the resize drops the NUL again.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The messages (their names) that `function` ("SendMessageA", "PostMessageA") carried to `hwnd`.
std::vector<std::string> MessagesTo(const TraceCapture& trace, const char* function, Hwnd hwnd) {
  std::vector<std::string> messages;
  // The separator belongs to the prefix so that the handle is compared whole: one whose text
  // merely begins a longer handle does not match.
  const std::string prefix = TraceHandle(hwnd) + ", ";
  for (const TraceRecord& r : trace.Of(function)) {
    if (r.arguments.rfind(prefix, 0) != 0) continue;
    const std::string rest = r.arguments.substr(prefix.size());
    // What follows the handle runs to the next comma: "WM_CLOSE, 0, 0" gives "WM_CLOSE".
    messages.push_back(rest.substr(0, rest.find(',')));
  }
  return messages;
}

// The names of every message that `function` carried, to any window.
std::vector<std::string> Messages(const TraceCapture& trace, const char* function) {
  std::vector<std::string> messages;
  for (const TraceRecord& r : trace.Of(function)) {
    // Skips the handle and its separator: in "H, LB_GETCOUNT, 0, 0" the name lies between the
    // first and the second comma. This fits functions whose first two arguments are a window and a
    // message.
    const std::size_t from = r.arguments.find(", ") + 2;
    messages.push_back(r.arguments.substr(from, r.arguments.find(',', from) - from));
  }
  return messages;
}

// Test bodies are classes derived from this fixture, so the protected base keeps clock_ within
// their reach. Its time starts at 0, which is why tests can compare clock_.Now() directly with 0
// or 5 and give StartTimer a plain 0.1.
class RoomPeopleTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  // Lets the client's posted messages and timers run for a while.
  void Settle(double seconds = 2) { from_outside::RunFor(seconds); }
};

// ---- reading the names ----

TEST_F(RoomPeopleTest, NamesUpTo16CharactersAreReadWholeAndLongerOnesCutTo16) {
  struct Case {
    const char* name;
    std::string person;  // as the client keeps it, in code page 1252
    std::string read;    // UTF-8
  };
  const Case cases[] = {
      {"15 characters: NUL-ended", "Fifteen_Chars15", "Fifteen_Chars15"},
      {"16 characters: no NUL among the 16 bytes", "SixteenCharsLong", "SixteenCharsLong"},
      {"17 characters: cut to 16", "SeventeenCharsLng", "SeventeenCharsLn"},
      {"one character", "Q", "Q"},
      {"code page 1252 letters", "Ren\xE9\xE9", "Ren\xC3\xA9\xC3\xA9"},
      {"17 letters of the code page: cut to 16",
       "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4x",
       "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"
       "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Den({c.person}));
    EXPECT_EQ(Names(), (std::vector<std::string>{c.read, "Tovi"})) << c.name;
  }
}

TEST_F(RoomPeopleTest, EveryOpenRoomIsReadByItsWindowTopmostOrNot) {
  Scenario s = Den({"Ann"});
  s.rooms.push_back({"Attic", {"Bob", "Cy"}});  // below the Den
  SimulatedClient world(s);
  const std::vector<Hwnd> rooms = FindChatRooms();
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(rooms[0], FindChatRoom());
  EXPECT_EQ(Caption(rooms[1]), "Attic");
  EXPECT_EQ(ReadRoomPeopleIn(rooms[1]), (std::vector<std::string>{"Bob", "Cy", "Tovi"}));
  EXPECT_EQ(ReadRoomPeopleIn(rooms[0]), (std::vector<std::string>{"Ann", "Tovi"}));
  EXPECT_EQ(ReadRoomPeopleIn(world.client().welcome_window()), std::nullopt) << "no chat room";
  EXPECT_EQ(ReadRoomPeopleIn(0), std::nullopt);
  EXPECT_EQ(world.desktop().OpenProcessHandles(), 0u);
}

TEST_F(RoomPeopleTest, IncludeSelfListsTheUsersOwnEntryOnlyWhenMinusOne) {
  struct Case {
    const char* name;
    Truth include_self;
    std::vector<std::string> listed;
  };
  // "TOVI" is someone else: the user's own entry is the one equal to "Tovi", case counting.
  const std::vector<std::string> others = {"Ann", "TOVI", "Bob"};
  const Case cases[] = {
      {"-1 (true)", -1, {"Ann", "TOVI", "Bob", "Tovi"}},
      {"0 (false)", 0, others},
      {"1", 1, others},
      {"2", 2, others},
      {"-2", -2, others},
  };
  SimulatedClient world(Den({"Ann", "TOVI", "Bob"}));
  for (const Case& c : cases) {
    MemoryListControl list;
    ListRoomPeople(list, c.include_self);
    EXPECT_EQ(list.items(), c.listed) << c.name;
    MemoryListControl combo;
    ListRoomPeopleCombo(combo, c.include_self);
    EXPECT_EQ(combo.items(), c.listed) << c.name << " (combo box)";
    EXPECT_EQ(combo.Text(), "Ann") << c.name << " (combo box)";
  }
}

TEST_F(RoomPeopleTest, ListingTwiceAppendsEveryNameTwice) {
  SimulatedClient world(Den({"Ann", "Bob"}));
  MemoryListControl list({"kept"});
  ListRoomPeople(list, kTrue);
  ListRoomPeople(list, kFalse);
  EXPECT_EQ(list.items(), (std::vector<std::string>{"kept", "Ann", "Bob", "Tovi", "Ann", "Bob"}));
}

// A list box that refuses every item beyond its second, as a full control would.
class SmallList : public MemoryListControl {
 public:
  // AddItem returns nothing, so the caller cannot see a refusal. Counting the offers before the
  // check shows that the walk went on: four offers for Ann, Bob, Cy and Tovi, two items kept.
  void AddItem(const std::string& item) override {
    ++offered;
    if (ListCount() < 2) MemoryListControl::AddItem(item);
  }
  int offered = 0;
};

TEST_F(RoomPeopleTest, AnItemTheControlRefusesIsSkippedAndTheNextOneOffered) {
  SimulatedClient world(Den({"Ann", "Bob", "Cy"}));
  SmallList list;
  ListRoomPeople(list, kTrue);
  EXPECT_EQ(list.offered, 4);
  EXPECT_EQ(list.items(), (std::vector<std::string>{"Ann", "Bob"}));
  SmallList combo;
  ListRoomPeopleCombo(combo, kTrue);
  EXPECT_EQ(combo.offered, 4);
  EXPECT_EQ(combo.Text(), "Ann");
  EXPECT_EQ(world.desktop().OpenProcessHandles(), 0u);
}

TEST_F(RoomPeopleTest, TheComboBoxShowsItsFirstItemUnlessThereWasNoChatRoom) {
  struct Case {
    const char* name;
    bool room;
    bool process_opens;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::string text;  // was "typed"
  };
  const Case cases[] = {
      {"names after the items it held", true, true, {"x", "y"}, {"x", "y", "Ann", "Bob"}, "x"},
      {"names into an empty box", true, true, {}, {"Ann", "Bob"}, "Ann"},
      {"the process cannot be opened, items before", true, false, {"x", "y"}, {"x", "y"}, "x"},
      {"the process cannot be opened, no items", true, false, {}, {}, "typed"},
      {"no chat room", false, true, {"x", "y"}, {"x", "y"}, "typed"},
  };
  for (const Case& c : cases) {
    Scenario s = Den({"Ann", "Bob"});
    if (!c.room) s.rooms.clear();
    s.client_process_opens = c.process_opens;
    SimulatedClient world(s);
    MemoryListControl combo(c.before);
    combo.SetText("typed");
    ListRoomPeopleCombo(combo, kFalse);
    EXPECT_EQ(combo.items(), c.after) << c.name;
    EXPECT_EQ(combo.Text(), c.text) << c.name;
  }
}

TEST_F(RoomPeopleTest, WithoutAChatRoomNothingIsReadOrChanged) {
  Scenario s = Den({});
  s.rooms.clear();
  SimulatedClient world(s);
  TraceCapture trace;
  EXPECT_EQ(ReadRoomPeople(), std::nullopt);
  EXPECT_FALSE(ReadRoomPeople([](std::int32_t, const std::string&) { return true; }));
  EXPECT_EQ(CountRoomPeople(), 0);
  MemoryListControl list({"x"});
  ListRoomPeople(list, kTrue);
  EXPECT_EQ(list.items(), std::vector<std::string>{"x"});
  EXPECT_TRUE(trace.Of("OpenProcess").empty());
  ClickMemberCheckbox(0);
  ClickMemberCheckboxByName("Tovi");
  EXPECT_TRUE(trace.Of("PostMessageA").empty());
  EXPECT_EQ(clock_.Now(), 0);
}

TEST_F(RoomPeopleTest, AProcessThatCannotBeOpenedGivesNoNames) {
  Scenario s = Den({"Ann"});
  s.client_process_opens = false;
  SimulatedClient world(s);
  TraceCapture trace;
  EXPECT_EQ(ReadRoomPeople(), std::vector<std::string>{}) << "a room, but no names";
  EXPECT_EQ(CountRoomPeople(), 2) << "the count reads no memory";
  EXPECT_TRUE(trace.Of("ReadProcessMemory").empty());
  EXPECT_TRUE(trace.Of("CloseHandle").empty()) << "nothing was opened";
}

// People come and go while the names are read: the count is taken once, and an entry gives
// what its reads yield. Each entry takes two reads (its record, then its name block), so
// read 2k + 1 is entry k's record.
TEST_F(RoomPeopleTest, APersonLeavingMidReadGivesTheEmptyNameAndNoCrash) {
  struct Case {
    const char* name;
    std::vector<RoomChange> changes;
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {"Bob leaves between his two reads", {{"Den", "Bob", 3}}, {"Ann", "", "Dee", "Tovi", ""}},
      {"Bob leaves before his entry is read: Cy moves up past the reading",
       {{"Den", "Bob", 2}},
       {"Ann", "Cy", "Dee", "Tovi", ""}},
      {"the last entry goes after its record was read",
       {{"Den", "Tovi", 9}},
       {"Ann", "Bob", "Cy", "Dee", ""}},
      {"two leave at once", {{"Den", "Ann", 1}, {"Den", "Bob", 1}}, {"", "Dee", "Tovi", "", ""}},
      {"someone who joins is not read",
       {{"Den", "Eve", 1, true}},
       {"Ann", "Bob", "Cy", "Dee", "Tovi"}},
  };
  for (const Case& c : cases) {
    Scenario s = Den({"Ann", "Bob", "Cy", "Dee"});
    s.room_changes = c.changes;
    SimulatedClient world(s);
    EXPECT_EQ(Names(), c.read) << c.name;
    EXPECT_EQ(world.desktop().MemoryReadsOf(world.client_process_id()), 10u)
        << c.name << ": two reads for each of the 5 entries counted at the start";
    EXPECT_EQ(world.desktop().OpenProcessHandles(), 0u) << c.name;
  }
}

TEST_F(RoomPeopleTest, EachEntryIsTwoReadsIntoOneHandleOpenedForReadingOnly) {
  SimulatedClient world(Den({"Ann", "Bob"}));
  const Hwnd list = FindWindowExA(FindChatRoom(), 0, "_AOL_Listbox", nullptr);
  TraceCapture trace;
  Names();
  const std::vector<TraceRecord> opened = trace.Of("OpenProcess");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].arguments, "983056, 0, " + std::to_string(world.client_process_id()))
      << "0xF0010, not inherited";
  const std::vector<TraceRecord> reads = trace.Of("ReadProcessMemory");
  ASSERT_EQ(reads.size(), 6u);
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const LRESULT record = SendMessageA(list, LB_GETITEMDATA, i / 2, 0);
    char address[24];
    std::snprintf(address, sizeof address, "0x%08llX",
                  static_cast<unsigned long long>(record + 24));
    if (i % 2 == 0) {
      EXPECT_EQ(reads[i].arguments, opened[0].result + ", " + address + ", 4") << i;
    } else {
      EXPECT_EQ(reads[i].arguments.substr(reads[i].arguments.size() - 4), ", 16") << i;
    }
  }
  const std::vector<TraceRecord> closed = trace.Of("CloseHandle");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].arguments, opened[0].result);
  EXPECT_EQ(closed[0].result, "1");
}

TEST_F(RoomPeopleTest, TheHandleIsClosedOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(SubstituteClient&)> setup;
    std::function<void(SimulatedDesktop&)> act;  // checks the handles open during the reading
  };
  const auto every_entry = [](SimulatedDesktop& desktop) {
    ReadRoomPeople([&](std::int32_t, const std::string&) {
      EXPECT_EQ(desktop.OpenProcessHandles(), 1u) << "one, while reading";
      return true;
    });
  };
  const Case cases[] = {
      {"every entry read", nullptr, every_entry},
      {"the step ends the walk", nullptr,
       [](SimulatedDesktop&) {
         ReadRoomPeople([](std::int32_t, const std::string&) { return false; });
       }},
      {"the step throws", nullptr,
       [](SimulatedDesktop&) {
         EXPECT_THROW(ReadRoomPeople([](std::int32_t, const std::string&) -> bool {
                        throw std::runtime_error("the form refused the item");
                      }),
                      std::runtime_error);
       }},
      {"an empty list",
       [](SubstituteClient& client) {
         for (const char* person : {"Ann", "Bob", "Tovi"}) client.RemovePerson("Den", person);
       },
       every_entry},
      {"ListRoomPeople", nullptr,
       [](SimulatedDesktop&) {
         MemoryListControl list;
         ListRoomPeople(list, kTrue);
       }},
      {"ListRoomPeopleCombo", nullptr,
       [](SimulatedDesktop&) {
         MemoryListControl combo;
         ListRoomPeopleCombo(combo, kFalse);
       }},
      {"ClickMemberCheckboxByName ends the walk at its match", nullptr,
       [](SimulatedDesktop&) { ClickMemberCheckboxByName("ann"); }},
      {"ClickMemberCheckboxByName without a match", nullptr,
       [](SimulatedDesktop&) { ClickMemberCheckboxByName("nobody"); }},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Den({"Ann", "Bob"}));
    if (c.setup) c.setup(world.client());
    TraceCapture trace;
    c.act(world.desktop());
    EXPECT_EQ(world.desktop().OpenProcessHandles(), 0u) << c.name;
    EXPECT_EQ(trace.Of("OpenProcess").size(), 1u) << c.name;
    EXPECT_EQ(trace.Of("CloseHandle").size(), 1u) << c.name;
  }
}

TEST_F(RoomPeopleTest, TheReadingLetsNoEventsRun) {
  SimulatedClient world(Den({"Ann", "Bob"}));
  CountingSource source;
  AddEventSource(&source);
  bool timer_ran = false;
  StartTimer(clock_.Now(), [&] { timer_ran = true; });
  Names();
  ReadRoomPeople([](std::int32_t, const std::string&) { return true; });
  MemoryListControl list;
  ListRoomPeople(list, kTrue);
  ListRoomPeopleCombo(list, kTrue);
  CountRoomPeople();
  FindMemberWindow();
  EXPECT_EQ(source.runs, 0);
  EXPECT_FALSE(timer_ran);
  DoEvents();
  EXPECT_EQ(source.runs, 1);
  EXPECT_TRUE(timer_ran);
}

TEST_F(RoomPeopleTest, CountRoomPeopleReadsNoMemory) {
  SimulatedClient world(Den({"Ann", "Bob", "Cy"}));
  TraceCapture trace;
  EXPECT_EQ(CountRoomPeople(), 4);
  EXPECT_TRUE(trace.Of("OpenProcess").empty());
  EXPECT_EQ(world.desktop().MemoryReadsOf(world.client_process_id()), 0u);
}

// ---- member windows ----

TEST_F(RoomPeopleTest, FindMemberWindowWantsAllFiveChildren) {
  struct Case {
    const char* name;
    std::vector<std::string> classes;
    bool found;
  };
  const Case cases[] = {
      {"all five", {"_AOL_Checkbox", "_AOL_Static", "_AOL_Glyph", "_AOL_Icon", "_AOL_Icon"}, true},
      {"one icon", {"_AOL_Checkbox", "_AOL_Static", "_AOL_Glyph", "_AOL_Icon"}, false},
      {"no glyph", {"_AOL_Checkbox", "_AOL_Static", "_AOL_Icon", "_AOL_Icon"}, false},
      {"no check box", {"_AOL_Static", "_AOL_Glyph", "_AOL_Icon", "_AOL_Icon"}, false},
      {"no static", {"_AOL_Checkbox", "_AOL_Glyph", "_AOL_Icon", "_AOL_Icon"}, false},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Den({"Ann"}));
    EXPECT_EQ(FindMemberWindow(), 0u) << c.name << ": the client's windows are none";
    const Hwnd window = world.desktop().NewWindow(Spec("AOL Child", FindMdiArea()));
    for (const std::string& cls : c.classes) world.desktop().NewWindow(Spec(cls, window));
    EXPECT_EQ(FindMemberWindow(), c.found ? window : 0u) << c.name;
  }
}

TEST_F(RoomPeopleTest, FindMemberWindowTakesTheTopmost) {
  SimulatedClient world(Den({"Ann", "Bob"}));
  for (WPARAM i : {0, 1}) {
    SendMessageA(FindWindowExA(FindChatRoom(), 0, "_AOL_Listbox", nullptr), LB_SETCURSEL, i, 0);
    PostMessageA(FindWindowExA(FindChatRoom(), 0, "_AOL_Listbox", nullptr), WM_LBUTTONDBLCLK, 0, 0);
    Settle(1);
  }
  EXPECT_EQ(Caption(FindMemberWindow()), "Bob");
}

// A client built by hand in the MDI area of a client that runs: its own room, whose people
// list opens a member window when double-clicked (after `open_after` seconds, or never), with
// a check box that the test shapes.
class HandBuiltRoom {
 public:
  struct Box {
    bool checked_at_first = false;
    bool automatic = true;      // a click toggles it
    int checks_on = 0;          // not automatic: the click that checks it (0: none does)
    bool click_closes = false;  // the first click closes the member window
  };

  HandBuiltRoom(SimulatedDesktop& desktop, Box box, double open_after = 0.1)
      : desktop_(desktop), box_(box) {
    room_ = desktop_.NewWindow(Spec("AOL Child", FindMdiArea(), "Den"));
    desktop_.BringToTop(room_);
    desktop_.NewWindow(Spec("RICHCNTL", room_));
    desktop_.NewWindow(Spec("RICHCNTL", room_));
    WindowSpec list = Spec("_AOL_Listbox", room_);
    list.base_class = "ListBox";
    list.handler = [this, open_after](Hwnd h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_LBUTTONDBLCLK && open_after >= 0) {
        timer_ = StartTimer(ProgramClock().Now() + open_after, [this] { OpenMemberWindow(); });
      }
      return desktop_.DefaultHandler(h, m, w, l);
    };
    list_ = desktop_.NewWindow(list);
    for (const char* person : {"Ann", "Bob"}) {
      desktop_.SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(person));
    }
    desktop_.NewWindow(Spec("_AOL_Icon", room_));
    desktop_.NewWindow(Spec("_AOL_Static", room_));
  }

  // Its windows and timer go with it: the client's MDI area, which outlives it, holds them.
  ~HandBuiltRoom() {
    // The timer goes first: its callback holds `this` and would otherwise open a window for an
    // object that is gone. The window handlers hold `this` too, so both windows are destroyed
    // before the members they use.
    StopTimer(timer_);
    desktop_.DestroyWindow(member_);
    desktop_.DestroyWindow(room_);
  }
  // A copy would leave the handlers and the timer pointing at the first object, and two
  // destructors would destroy the same windows.
  HandBuiltRoom(const HandBuiltRoom&) = delete;
  HandBuiltRoom& operator=(const HandBuiltRoom&) = delete;

  Hwnd room() const { return room_; }
  // 0 until the timer has opened the window; the handle stays the same after the window closes, so
  // a test can ask IsWindow about it.
  Hwnd member() const { return member_; }
  Hwnd box() const { return box_window_; }
  int clicks() const { return clicks_; }

 private:
  void OpenMemberWindow() {
    WindowSpec window = Spec("AOL Child", FindMdiArea(), "Ann");
    window.handler = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
      // A button reports a click to its parent as WM_COMMAND with BN_CLICKED in the high word of
      // wParam; other commands go on to the default handler.
      if (m == WM_COMMAND && ((w >> 16) & 0xFFFF) == BN_CLICKED) {
        ++clicks_;
        // The click is counted before the comparison, so clicks_ is at least 1 here and a
        // checks_on of 0 matches no click.
        if (!box_.automatic && clicks_ == box_.checks_on) {
          desktop_.SendMessageA(box_window_, BM_SETCHECK, BST_CHECKED, 0);
        }
        if (box_.click_closes) desktop_.DestroyWindow(h);
        return LRESULT{0};
      }
      return desktop_.DefaultHandler(h, m, w, l);
    };
    member_ = desktop_.NewWindow(window);
    desktop_.BringToTop(member_);
    WindowSpec box = Spec("_AOL_Checkbox", member_);
    box.base_class = "Button";
    // An automatic check box toggles itself when clicked, while a plain one leaves its state to
    // the parent: the handler above sets it at the chosen click.
    box.style = box_.automatic ? BS_AUTOCHECKBOX : BS_CHECKBOX;
    // The clicks are posted with lParam 0, the point (0, 0) of the box. A button takes a release
    // as a click when it lies inside its rectangle, so the box needs an area.
    box.place = {0, 0, 100, 20};
    box_window_ = desktop_.NewWindow(box);
    if (box_.checked_at_first) desktop_.SendMessageA(box_window_, BM_SETCHECK, BST_CHECKED, 0);
    // Together with the check box these make the five children FindMemberWindow asks for. They
    // come within the same timer callback, so a pass of the wait does not meet a half-built
    // window.
    for (const char* cls : {"_AOL_Static", "_AOL_Glyph", "_AOL_Icon", "_AOL_Icon"}) {
      desktop_.NewWindow(Spec(cls, member_));
    }
  }

  SimulatedDesktop& desktop_;
  Box box_;
  Hwnd room_ = 0, list_ = 0, member_ = 0, box_window_ = 0;
  int clicks_ = 0;
  TimerId timer_ = 0;
};

TEST_F(RoomPeopleTest, TheCheckBoxIsClickedOnceAPassUntilAPassReadsItChecked) {
  struct Case {
    const char* name;
    HandBuiltRoom::Box box;
    int clicks;
    LRESULT left;  // the box's state at the end
  };
  const Case cases[] = {
      {"checked at the first read: clicked once", {.checked_at_first = true}, 1, BST_UNCHECKED},
      {"unchecked, an automatic box: checked by the first pass, clicked again by the second",
       {},
       2,
       BST_UNCHECKED},
      {"a box that the third click checks", {.automatic = false, .checks_on = 3}, 4, BST_CHECKED},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Den({"Ann", "Bob"}));
    HandBuiltRoom room(world.desktop(), c.box);
    TraceCapture trace;
    ClickMemberCheckbox(0);
    EXPECT_EQ(room.clicks(), c.clicks) << c.name;
    EXPECT_EQ(world.desktop().SendMessageA(room.box(), BM_GETCHECK, 0, 0), c.left) << c.name;
    // Each pass reads the box before its click.
    std::vector<std::string> to_box = MessagesTo(trace, "SendMessageA", room.box());
    std::vector<std::string> expected_reads(static_cast<std::size_t>(c.clicks), "BM_GETCHECK");
    EXPECT_EQ(to_box, expected_reads) << c.name;
    std::vector<std::string> expected_clicks;
    for (int i = 0; i < c.clicks; ++i) {
      expected_clicks.insert(expected_clicks.end(), {"WM_LBUTTONDOWN", "WM_LBUTTONUP"});
    }
    EXPECT_EQ(MessagesTo(trace, "PostMessageA", room.box()), expected_clicks) << c.name;
    EXPECT_EQ(MessagesTo(trace, "PostMessageA", room.member()),
              std::vector<std::string>{"WM_CLOSE"})
        << c.name;
    EXPECT_TRUE(IsWindow(room.member())) << c.name << ": closed without waiting";
    DoEvents();
    EXPECT_FALSE(IsWindow(room.member())) << c.name;
  }
}

TEST_F(RoomPeopleTest, ClickMemberCheckboxSelectsAndDoubleClicksTheEntryItActsOn) {
  SimulatedClient world(Den({"Ann", "Bob"}));
  HandBuiltRoom room(world.desktop(), {});
  const Hwnd list = FindWindowExA(room.room(), 0, "_AOL_Listbox", nullptr);
  TraceCapture trace;
  ClickMemberCheckbox(1);
  std::vector<std::string> sent;
  for (const TraceRecord& r : trace.Of("SendMessageA")) {
    if (r.arguments.rfind(TraceHandle(list), 0) == 0) sent.push_back(r.arguments);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{TraceHandle(list) + ", LB_GETCOUNT, 0, 0",
                                            TraceHandle(list) + ", LB_SETCURSEL, 1, 0"}));
  EXPECT_EQ(MessagesTo(trace, "PostMessageA", list), std::vector<std::string>{"WM_LBUTTONDBLCLK"});
}

TEST_F(RoomPeopleTest, ClickMemberCheckboxActsOnlyOnAnEntryOfTheList) {
  struct Case {
    const char* name;
    std::int32_t index;
    std::string member;  // "" for nothing done
  };
  const Case cases[] = {
      {"-1", -1, ""},
      {"the count", 4, ""},
      {"far past the end", std::numeric_limits<std::int32_t>::max(), ""},
      {"the lowest", std::numeric_limits<std::int32_t>::min(), ""},
      {"count - 1: the last entry", 3, "Tovi"},
      {"0: the first entry", 0, "Ann"},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Den({"Ann", "Bob", "Cy"}));
    TraceCapture trace;
    const double start = clock_.Now();
    ClickMemberCheckbox(c.index);
    Settle();
    const auto& clicked = world.client().member_checkboxes();
    if (c.member.empty()) {
      EXPECT_EQ(clock_.Now() - start, 2) << c.name << ": no wait but the test's";
      EXPECT_TRUE(trace.Of("PostMessageA").empty()) << c.name;
      const std::vector<std::string> sent = Messages(trace, "SendMessageA");
      EXPECT_EQ(std::count(sent.begin(), sent.end(), "LB_SETCURSEL"), 0) << c.name;
      EXPECT_TRUE(clicked.empty()) << c.name;
    } else {
      // The substitute's box starts unchecked: the first pass checks it, the second clears it.
      ASSERT_EQ(clicked.size(), 2u) << c.name;
      EXPECT_EQ(clicked[0].member, c.member) << c.name;
      EXPECT_TRUE(clicked[0].checked) << c.name;
      EXPECT_FALSE(clicked[1].checked) << c.name;
      EXPECT_EQ(FindMemberWindow(), 0u) << c.name << ": closed";
    }
  }
}

// The member window of the substitute client: its check box ignores the member in the room.
TEST_F(RoomPeopleTest, ClickMemberCheckboxOnAnIgnoredMemberClicksOnceAndTheLinesShowAgain) {
  SimulatedClient world(Den({"Ann", "Bob"}));
  SubstituteClient& client = world.client();
  client.IgnoreMember("Den", "Bob", true);
  client.Say("Den", "Bob", "hidden");
  ClickMemberCheckbox(1);
  ASSERT_EQ(client.member_checkboxes().size(), 1u);
  EXPECT_FALSE(client.member_checkboxes()[0].checked);
  EXPECT_FALSE(client.Ignores("Den", "Bob"));
  client.Say("Den", "Bob", "shown");
  EXPECT_EQ(client.RoomView("Den"), "Bob:\tshown");
  Settle();
  EXPECT_EQ(FindMemberWindow(), 0u);
}

TEST_F(RoomPeopleTest, ClickMemberCheckboxByNameTakesTheFirstMatchLetterCaseAsideNeverTheUser) {
  struct Case {
    const char* name;
    std::vector<std::string> people;
    std::vector<std::string> after_user;  // join after the user's own entry
    std::string given;                    // UTF-8
    std::string member;                   // acted on, as the client keeps it; "" for none
  };
  const Case cases[] = {
      {"other letter case", {"Ann", "john DOE"}, {}, "JOHN doe", "john DOE"},
      {"two matches: the lower index", {"Ann", "Zoe", "ZOE"}, {}, "zoe", "Zoe"},
      {"the user's own entry: nothing", {"Ann"}, {}, "TOVI", ""},
      {"the user's own entry passed over for a later match", {"Ann"}, {"tOvI"}, "tovi", "tOvI"},
      {"the user's name in other letters is someone else", {"TOVI"}, {}, "Tovi", "TOVI"},
      {"letters of the code page", {"\xC9MILE"}, {}, "\xC3\xA9mile", "\xC9MILE"},
      {"no match", {"Ann"}, {}, "Annie", ""},
      {"an empty name", {"Ann"}, {}, "", ""},
  };
  for (const Case& c : cases) {
    SimulatedClient world(Den(c.people));
    for (const std::string& person : c.after_user) world.client().AddPerson("Den", person);
    ClickMemberCheckboxByName(c.given);
    Settle();
    std::vector<std::string> clicked;
    for (const auto& r : world.client().member_checkboxes()) clicked.push_back(r.member);
    if (c.member.empty()) {
      EXPECT_TRUE(clicked.empty()) << c.name;
    } else {
      EXPECT_EQ(clicked, (std::vector<std::string>{c.member, c.member})) << c.name;
    }
  }
}

// ---- the bound on the waits ----

TEST_F(RoomPeopleTest, ClickMemberCheckboxsWaitsEndAtTheBoundAndNothingMoreIsSent) {
  struct Case {
    const char* name;
    HandBuiltRoom::Box box;
    double open_after;                     // -1: the member window never opens
    std::vector<std::string> posted_last;  // the last messages posted
  };
  const Case cases[] = {
      {"the member window never opens", {}, -1, {"WM_LBUTTONDBLCLK"}},
      {"the box never reads checked",
       {.automatic = false},
       0.1,
       {"WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
      {"the window closes at the first click: the gone box reads 0",
       {.click_closes = true},
       0.1,
       {"WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
      {"the window opens late: one budget for both waits",
       {.automatic = false},
       3,
       {"WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
  };
  for (const Case& c : cases) {
    SetWaitLimit(5);
    SimulatedClient world(Den({"Ann", "Bob"}));
    HandBuiltRoom room(world.desktop(), c.box, c.open_after);
    TraceCapture trace;
    const double start = clock_.Now();
    ClickMemberCheckbox(0);
    EXPECT_NEAR(clock_.Now() - start, 5, 1e-6) << c.name;
    const std::vector<std::string> posted = Messages(trace, "PostMessageA");
    ASSERT_GE(posted.size(), c.posted_last.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(
                  posted.end() - static_cast<std::ptrdiff_t>(c.posted_last.size()), posted.end()),
              c.posted_last)
        << c.name;
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "WM_CLOSE"), 0) << c.name;
    const std::size_t records = trace.records().size();
    Settle();
    EXPECT_EQ(trace.records().size(), records) << c.name << ": nothing afterwards";
  }
}

TEST_F(RoomPeopleTest, ClickMemberCheckboxEndsAtTheBoundWhenTheClientGoesAway) {
  SetWaitLimit(5);
  SimulatedClient world(Den({"Ann", "Bob"}));
  StartTimer(0.1, [&] { world.StopClient(); });  // before the member window opens
  TraceCapture trace;
  ClickMemberCheckbox(0);
  EXPECT_NEAR(clock_.Now(), 5, 1e-6);
  EXPECT_EQ(Messages(trace, "PostMessageA"), std::vector<std::string>{"WM_LBUTTONDBLCLK"});

  // Without the client there is no entry at all: nothing waits.
  const double start = clock_.Now();
  ClickMemberCheckbox(0);
  ClickMemberCheckboxByName("Ann");
  EXPECT_EQ(clock_.Now(), start);
  EXPECT_EQ(Messages(trace, "PostMessageA"), std::vector<std::string>{"WM_LBUTTONDBLCLK"});
}

}  // namespace
}  // namespace idle
