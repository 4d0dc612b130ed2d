#include "idle/substitute/member_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/test_support.h"

namespace idle {
namespace {

// The client is driven from outside, through the platform calls, as the library drives it.

using from_outside::ControlText;
using from_outside::Nth;

Hwnd Area() { return FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0, "MDIClient", nullptr); }
Hwnd People(const char* room) {
  // A 0 in the second place starts each search at the first child; the room is picked by its
  // caption, the list by class alone.
  return FindWindowExA(FindWindowExA(Area(), 0, "AOL Child", room), 0, "_AOL_Listbox", nullptr);
}

// A click as a program posts it: the button pressed and let go at (0, 0).
void PostClick(Hwnd hwnd) {
  // Posted messages wait in the queue until DoEvents handles them, so the click has taken effect
  // when this returns.
  PostMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(hwnd, WM_LBUTTONUP, 0, 0);
  DoEvents();
}

// As a base class, VirtualTime is constructed before world_ and destroyed after it, so the world
// lives wholly within virtual time.
class MemberWindowsTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  void RunFor(double seconds) { from_outside::RunFor(seconds); }
  // Selects entry `index` of the room's people list, double-clicks the list and gives the
  // member window once it has had time to open (0 when none did).
  Hwnd OpenEntry(int index, const char* room = "Lobby") {
    SendMessageA(People(room), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(People(room), WM_LBUTTONDBLCLK, 0, 0);
    // The window is made by a deferred call, so the clock has to advance by the whole delay before
    // the search below can find it.
    RunFor(SubstituteClient::kMemberWindowDelay);
    return FindWindowExA(Area(), 0, "AOL Child", nullptr);  // the topmost client window
  }

  SimWorld world_{{.screen_name = "Zed", .rooms = {{"Lobby", {"Ann", "Bob"}}}}};
  // Declared after world_ because members are initialised in order of declaration and this one
  // refers into it.
  SubstituteClient& client_ = world_.client();
};

TEST_F(MemberWindowsTest, ADoubleClickOpensTheSelectedEntrysWindowAMomentLater) {
  // List indexes count from 0, so 1 selects Bob.
  SendMessageA(People("Lobby"), LB_SETCURSEL, 1, 0);
  PostMessageA(People("Lobby"), WM_LBUTTONDBLCLK, 0, 0);
  DoEvents();
  // The double click has been handled, but no virtual time has passed, so the opening is still
  // pending.
  EXPECT_EQ(FindWindowExA(Area(), 0, "AOL Child", "Bob"), 0u) << "not yet";
  RunFor(SubstituteClient::kMemberWindowDelay);
  const Hwnd window = FindWindowExA(Area(), 0, "AOL Child", nullptr);
  EXPECT_EQ(from_outside::Caption(window), "Bob");
  EXPECT_NE(Nth(window, "_AOL_Checkbox", 1), 0u);
  EXPECT_EQ(ControlText(Nth(window, "_AOL_Static", 1)), "Bob");
  EXPECT_NE(Nth(window, "_AOL_Glyph", 1), 0u);
  EXPECT_NE(Nth(window, "_AOL_Icon", 2), 0u);
  EXPECT_EQ(SendMessageA(Nth(window, "_AOL_Checkbox", 1), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  EXPECT_EQ(OpenEntry(1), window) << "the same member again: the same window";
  PostMessageA(window, WM_CLOSE, 0, 0);
  DoEvents();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(MemberWindowsTest, ADoubleClickWithoutASelectionOpensNothing) {
  const Hwnd top = FindWindowExA(Area(), 0, "AOL Child", nullptr);
  PostMessageA(People("Lobby"), WM_LBUTTONDBLCLK, 0, 0);
  // Five times the 0.2 seconds of the opening delay, so a window that was merely late would show
  // up here.
  RunFor(1);
  EXPECT_EQ(FindWindowExA(Area(), 0, "AOL Child", nullptr), top);
}

TEST_F(MemberWindowsTest, TheCheckBoxIgnoresTheMembersLinesInTheRoom) {
  const Hwnd box = Nth(OpenEntry(0), "_AOL_Checkbox", 1);
  client_.Say("Lobby", "Ann", "one");
  PostClick(box);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Asked in lower case although the room lists "Ann": the ignore state must hold for any spelling
  // of the name.
  EXPECT_TRUE(client_.Ignores("Lobby", "ann"));
  client_.Say("Lobby", "Ann", "two");
  client_.Say("Lobby", "Bob", "three");
  // "two" is missing from the view, yet it counts among the three lines received, so ignoring
  // filters what is shown and not what is kept.
  EXPECT_EQ(client_.RoomView("Lobby"), "Ann:\tone\r\nBob:\tthree");
  EXPECT_EQ(client_.LinesOf("Lobby").size(), 3u) << "the room still received the line";

  PostClick(box);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  client_.Say("Lobby", "Ann", "four");
  // Unchecking works only for later lines: "four" shows, while "two" stays out.
  EXPECT_EQ(client_.RoomView("Lobby"), "Ann:\tone\r\nBob:\tthree\r\nAnn:\tfour");

  ASSERT_EQ(client_.member_checkboxes().size(), 2u);
  EXPECT_EQ(client_.member_checkboxes()[0].room, "Lobby");
  EXPECT_EQ(client_.member_checkboxes()[0].member, "Ann");
  EXPECT_TRUE(client_.member_checkboxes()[0].checked);
  EXPECT_FALSE(client_.member_checkboxes()[1].checked);
}

TEST_F(MemberWindowsTest, ABoxOpensShowingWhetherTheMemberIsIgnored) {
  // Set on the room before a window exists, so the box can learn it only from the state that Open
  // asks the rooms for.
  client_.IgnoreMember("Lobby", "Bob", true);
  EXPECT_EQ(SendMessageA(Nth(OpenEntry(1), "_AOL_Checkbox", 1), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(Nth(OpenEntry(0), "_AOL_Checkbox", 1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(MemberWindowsTest, AnyNonZeroSetCheckChecksTheBox) {
  struct Case {
    const char* name;
    WPARAM state;
    LRESULT reads;
  };
  // The box has two states, so 2, which is BST_INDETERMINATE, reads back as checked like the other
  // non-zero values.
  const Case cases[] = {
      {"0", 0, BST_UNCHECKED}, {"1", 1, BST_CHECKED},           {"2", 2, BST_CHECKED},
      {"16", 16, BST_CHECKED}, {"-1", ~WPARAM{0}, BST_CHECKED},
  };
  const Hwnd box = Nth(OpenEntry(0), "_AOL_Checkbox", 1);
  for (const Case& c : cases) {
    SendMessageA(box, BM_SETCHECK, c.state, 0);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), c.reads) << c.name;
  }
  // BM_SETCHECK makes a button send no BN_CLICKED, so Clicked does not run: nothing is recorded
  // and the room's ignore state stays as it was.
  EXPECT_TRUE(client_.member_checkboxes().empty()) << "a program's BM_SETCHECK is no click";
  EXPECT_FALSE(client_.Ignores("Lobby", "Ann"));
}

// The records of the people list lead to the names as the real client keeps them: NUL-ended
// when shorter than 16 bytes, and a longer name whole, with no NUL among its first 16 bytes.
TEST_F(MemberWindowsTest, EachEntryLeadsToItsNameInCodePage1252) {
  struct Case {
    const char* name;
    std::string person;
    std::string first16;  // the 16 bytes at name block + 6
  };
  // The explicit length keeps the NULs, at which a plain literal would be cut: 15 characters and 1
  // NUL, or 4 characters and 12 NULs, make the 16 bytes compared.
  const Case cases[] = {
      {"15 characters", "Fifteen_Chars15", std::string("Fifteen_Chars15\0", 16)},
      {"16 characters", "SixteenCharsLong", "SixteenCharsLong"},
      {"17 characters", "SeventeenCharsLng", "SeventeenCharsLn"},
      {"code page 1252", "Caf\xE9", std::string("Caf\xE9\0\0\0\0\0\0\0\0\0\0\0\0", 16)},
  };
  for (const Case& c : cases) {
    SimWorld world({.rooms = {{"Den", {c.person}}}});
    const Hwnd list = People("Den");
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    const HANDLE process = OpenProcess(0xF0010, 0, pid);
    // The item data is the address of a record in the client's process. The 4 bytes at offset 24
    // of that record are an address in turn, that of the name block.
    const LRESULT record = SendMessageA(list, LB_GETITEMDATA, 0, 0);
    unsigned char address[4] = {};
    ASSERT_TRUE(
        ReadProcessMemory(process, static_cast<std::uintptr_t>(record) + 24, address, 4, nullptr))
        << c.name;
    // The bytes come lowest first: 78 56 34 12 give 0x12345678. The top byte is widened to
    // unsigned before the shift, as shifting it as an int could reach the sign bit.
    const std::uint32_t block = address[0] | address[1] << 8 | address[2] << 16 |
                                static_cast<std::uint32_t>(address[3]) << 24;
    char name[16];
    // Filled with a letter, so that the NULs compared below can only come from the read.
    std::memset(name, 'z', sizeof name);
    ASSERT_TRUE(ReadProcessMemory(process, block + 6, name, 16, nullptr)) << c.name;
    EXPECT_EQ(std::string(name, 16), c.first16) << c.name;
    char whole[32] = {};
    // One byte more than the name, to fetch its closing NUL too.
    ASSERT_TRUE(ReadProcessMemory(process, block + 6, whole, c.person.size() + 1, nullptr));
    EXPECT_STREQ(whole, c.person.c_str()) << c.name << ": the name whole, NUL-ended";
    CloseHandle(process);
  }
}

TEST_F(MemberWindowsTest, APersonWhoLeavesTakesTheirRecordsWithThem) {
  const Hwnd list = People("Lobby");
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  const HANDLE process = OpenProcess(0xF0010, 0, pid);
  const LRESULT record = SendMessageA(list, LB_GETITEMDATA, 0, 0);
  unsigned char address[4] = {};
  // Shows that the address is readable while Ann is present, so the failure below comes from her
  // leaving.
  ASSERT_TRUE(
      ReadProcessMemory(process, static_cast<std::uintptr_t>(record) + 24, address, 4, nullptr));
  client_.RemovePerson("Lobby", "Ann");
  EXPECT_FALSE(
      ReadProcessMemory(process, static_cast<std::uintptr_t>(record) + 24, address, 4, nullptr));
  CloseHandle(process);
}

// The scenario's people come and go between two reads of the client's memory.
TEST_F(MemberWindowsTest, ScenarioChangesTheRoomAfterTheNthReadOfTheClientsMemory) {
  // Ann leaves at the second read and Cy joins at the third.
  SimWorld world({.rooms = {{"Den", {"Ann", "Bob"}}},
                  .room_changes = {{"Den", "Ann", 2}, {"Den", "Cy", 3, true}}});
  const Hwnd list = People("Den");
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  EXPECT_EQ(pid, world.client_process_id());
  const HANDLE process = OpenProcess(0xF0010, 0, pid);
  std::vector<LRESULT> counts;
  for (int i = 0; i < 4; ++i) {
    char byte = 0;
    ReadProcessMemory(process, 0, &byte, 1, nullptr);  // fails, but counts
    counts.push_back(SendMessageA(list, LB_GETCOUNT, 0, 0));
  }
  // The list starts with 3 entries, one more than the two people named. Read 1 changes nothing,
  // read 2 takes Ann away, read 3 adds Cy and read 4 finds no change left.
  EXPECT_EQ(counts, (std::vector<LRESULT>{3, 2, 3, 3}));
  EXPECT_EQ(world.desktop().MemoryReadsOf(pid), 4u);
  CloseHandle(process);
}

}  // namespace
}  // namespace idle
