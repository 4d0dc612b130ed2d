#include "idle/substitute/menus.h"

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

// The client's menus driven from outside, through the platform calls.

using from_outside::Caption;
using from_outside::Commands;
using from_outside::Frame;
using from_outside::MdiArea;
using from_outside::Nth;
using from_outside::PostKey;
using from_outside::RunFor;
using from_outside::ToolbarIcon;

// Reads the item by position, not by id, because an entry that opens a submenu has no id to ask
// with. The buffer leaves room for 99 characters and the ending zero.
std::string ItemText(HMENU menu, int position) {
  char buffer[100] = {};
  GetMenuStringA(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
  return buffer;
}

// The submenu of the bar whose text is `title`, or 0.
HMENU BarMenu(const std::string& title) {
  const HMENU bar = GetMenu(Frame());
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    if (ItemText(bar, i) == title) return GetSubMenu(bar, i);
  }
  return 0;
}

// The id of the item of `menu` whose text is `text`, or 0.
UINT ItemId(HMENU menu, const std::string& text) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // The match is exact, so callers pass the raw text with its & mark and, where there is one,
    // the tab and shortcut.
    if (ItemText(menu, i) == text) return GetMenuItemID(menu, i);
  }
  return 0;
}

class ClientMenusTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
};

TEST_F(ClientMenusTest, TheMenuBarsCommandsAreRecordedAndSomeOpenWindows) {
  SimWorld world;
  SubstituteClient& client = world.client();
  const HMENU bar = GetMenu(Frame());
  ASSERT_GE(GetMenuItemCount(bar), 5);
  EXPECT_EQ(ItemText(bar, 0), "&File");
  const HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(ItemText(file, 2), "&Save\tCtrl+S") << "the client's text, marks and shortcut";
  const HMENU window = BarMenu("&Window");
  ASSERT_NE(window, 0u);
  // The submenu checked here is the last entry of the Window menu. GetMenuItemID answers -1 for an
  // entry that opens a submenu, which is 0xFFFFFFFF as a UINT.
  const int last = GetMenuItemCount(window) - 1;
  EXPECT_NE(GetSubMenu(window, last), 0u) << "a submenu";
  EXPECT_EQ(GetMenuItemID(window, last), 0xFFFFFFFFu);

  SendMessageA(Frame(), WM_COMMAND, ItemId(file, "Save &As..."), 0);
  SendMessageA(Frame(), WM_COMMAND, ItemId(BarMenu("M&embers"), "Get a Member's &Profile\tCtrl+G"),
               0);
  SendMessageA(Frame(), WM_COMMAND, 0xFFFFFFFFu, 0);  // what a position without an item gives
  // A recorded command drops the & mark and everything from the tab on, so "Get a Member's
  // &Profile\tCtrl+G" is expected as "Get a Member's Profile". The id that belongs to no item is
  // recorded too, with an empty text.
  EXPECT_EQ(Commands(client),
            (std::vector<std::string>{"Save As...", "Get a Member's Profile", ""}));
  EXPECT_EQ(client.menu_commands()[2].wparam, 0xFFFFFFFFu);
  EXPECT_EQ(Caption(Nth(MdiArea(), "AOL Child", 1)), "Get a Member's Profile");
  EXPECT_EQ(Nth(MdiArea(), "AOL Child", 3), 0u) << "only the one command opened a window";

  // A control's notice to the frame is no command.
  SendMessageA(Frame(), WM_COMMAND, ItemId(file, "Save &As..."), static_cast<LPARAM>(MdiArea()));
  // The nonzero LPARAM marks the message as coming from a control, so the count stays at the three
  // commands sent above, although the id is that of a real item.
  EXPECT_EQ(client.menu_commands().size(), 3u);
}

// Posted as a program posts them: the click on the icon, then each key as a press.
TEST_F(ClientMenusTest, ToolbarIconsOpenTheirPopupMenuBelowThem) {
  // The three downs with icon 3 left out would prove little, so the mail cases stop at different
  // depths: two downs give "Write Mail", four "Sent Mail" and five "Address Book".
  const struct {
    const char* name;
    int icon;
    std::vector<WPARAM> keys;
    std::string command;
    const char* opens;  // the window the command opens, if any
  } cases[] = {
      {"settings: down three times",
       6,
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       "Preferences",
       "Preferences"},
      {"people: up twice",
       10,
       {VK_UP, VK_UP, VK_RETURN},
       "Get a Member's Profile",
       "Get a Member's Profile"},
      {"mail: down five times",
       3,
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       "Address Book",
       nullptr},
      {"mail: down four times",
       3,
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       "Sent Mail",
       nullptr},
      {"mail: down twice", 3, {VK_DOWN, VK_DOWN, VK_RETURN}, "Write Mail", nullptr},
      {"mail: up, right", 3, {VK_UP, VK_RIGHT, VK_RETURN}, "Stationery", nullptr},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps the records to that case's single command.
    SimWorld world;
    PostMessageA(ToolbarIcon(c.icon), WM_LBUTTONDOWN, 0, 0);
    PostMessageA(ToolbarIcon(c.icon), WM_LBUTTONUP, 0, 0);
    DoEvents();
    // "#32768" is the system's window class for popup menus, so the search needs no caption.
    const Hwnd popup = FindWindowA("#32768", nullptr);
    ASSERT_TRUE(IsWindowVisible(popup)) << c.name;
    for (WPARAM key : c.keys) PostKey(popup, key);
    RunFor(0.1);
    EXPECT_EQ(FindWindowA("#32768", nullptr), 0u) << c.name << ": the menu has closed";
    EXPECT_EQ(Commands(world.client()), std::vector<std::string>{c.command}) << c.name;
    if (c.opens != nullptr) {
      EXPECT_EQ(Caption(Nth(MdiArea(), "AOL Child", 1)), c.opens) << c.name;
    }
  }
}

TEST_F(ClientMenusTest, OnlyThreeIconsHaveMenusEachBelowItsIcon) {
  SimWorld world;
  std::vector<int> lefts;
  for (int icon = 1; icon <= ClientFrame::kToolbarIcons; ++icon) {
    PostMessageA(ToolbarIcon(icon), WM_LBUTTONDOWN, 0, 0);
    PostMessageA(ToolbarIcon(icon), WM_LBUTTONUP, 0, 0);
    DoEvents();
    const Hwnd popup = FindWindowA("#32768", nullptr);
    // An icon without a menu adds nothing to lefts, so the list holds one x for each menu, in icon
    // order.
    if (popup == 0) continue;
    lefts.push_back(world.desktop().View(popup)->place.x);
    // The menu must be gone before the next icon is tried, or the search by class could find it
    // again.
    PostKey(popup, VK_ESCAPE);
    DoEvents();
  }
  ASSERT_EQ(lefts.size(), 3u) << "icons 3, 6 and 10";
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
  EXPECT_TRUE(Commands(world.client()).empty()) << "escape chose nothing";
}

TEST_F(ClientMenusTest, AScenarioGivesAMenuBarOfItsOwn) {
  // The empty braces stand for a separator. "&Tools" therefore has "&Save As..." at 0, the
  // separator at 1 and the submenu "&More" at 2.
  SimWorld world({.menu_bar = {{"&Tools", {{"&Save As..."}, {}, {"&More", {{"&Deep"}}}}},
                               {"&Help", {{"&About\tF1"}}}}});
  const HMENU bar = GetMenu(Frame());
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  const HMENU tools = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemCount(tools), 3);
  EXPECT_EQ(GetMenuItemID(tools, 1), 0u) << "a separator";
  // Position 2 of "&Tools" is "&More", whose item 0 is "&Deep"; the id comes from the menu, as the
  // scenario names none.
  SendMessageA(Frame(), WM_COMMAND, GetMenuItemID(GetSubMenu(tools, 2), 0), 0);
  SendMessageA(Frame(), WM_COMMAND, GetMenuItemID(GetSubMenu(bar, 1), 0), 0);
  EXPECT_EQ(Commands(world.client()), (std::vector<std::string>{"Deep", "About"}));
}

}  // namespace
}  // namespace idle
