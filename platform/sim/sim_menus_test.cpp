/*
 * Tests the simulated menus from both sides: one simulated process builds menus and opens popups
 * through its Host, and the tests read them back through the platform calls and the desktop's
 * View. Keys are posted, so a popup reacts only when DoEvents runs, and the command that Return
 * posts to the owner takes a second run. The owner's window procedure collects those commands in
 * commands_, which is how a test learns what was chosen. Tables hold the cases that differ only in
 * their input and result.
 */
#include "idle/platform/sim/sim_menus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/platform/sim/sim_test_windows.h"

namespace idle {
namespace {

// The -1 of GetMenuItemID, as the unsigned value it returns.
constexpr UINT kNone = 0xFFFFFFFFu;

// Menus made by another process through its host face and read from outside through the
// platform calls, as the library reads the client's.
class SimMenusTest : public ::testing::Test {
 protected:
  SimMenusTest() {
    owner_ = owner_host_.NewWindow(Spec("Frame", "", 0, [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
      // The whole wParam is kept, so a test compares the id and the notification code at once; the
      // message still goes on to the default handling.
      if (m == WM_COMMAND) commands_.push_back(w);
      return owner_host_.DefaultHandler(h, m, w, l);
    }));
  }

  // A popup menu: "&Read" 1, "&Write" 2, a separator, "&Old" 3, and "E&xtras" opening
  // "&Stationery" 11 and "&Colors" 12.
  HMENU MailMenu() {
    // Built from the inside out, since AppendMenuA takes only a submenu that exists. The positions
    // are 0 to 4, with the separator at 2 and "E&xtras" at 4. Each call makes new menus, so a test
    // can hang one in a bar and show another.
    Host& host = owner_host_;
    const HMENU extras = host.CreatePopupMenu();
    host.AppendMenuA(extras, MF_STRING, 11, "&Stationery");
    host.AppendMenuA(extras, MF_STRING, 12, "&Colors");
    const HMENU menu = host.CreatePopupMenu();
    host.AppendMenuA(menu, MF_STRING, 1, "&Read");
    host.AppendMenuA(menu, MF_STRING, 2, "&Write");
    host.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    host.AppendMenuA(menu, MF_STRING, 3, "&Old");
    host.AppendMenuA(menu, MF_POPUP, extras, "E&xtras");
    return menu;
  }

  // Nothing happens before DoEvents. The key up has no effect on a menu, but comes with a real
  // press and must not count as a second one.
  void Press(Hwnd popup, WPARAM key) {
    PostMessageA(popup, WM_KEYDOWN, key, 0);
    PostMessageA(popup, WM_KEYUP, key, 0);
  }

  // The order matters: each Scoped object takes the address of the member above it, and
  // owner_host_ comes from desktop_. Members are destroyed in reverse, so each outlives what
  // points to it.
  EventPump pump_;
  ScopedPump pump_installed_{&pump_};
  VirtualClock clock_;
  ScopedClock clock_installed_{&clock_};
  SimDesktop desktop_;
  ScopedDesktop installed_{&desktop_};
  Host& owner_host_ = desktop_.NewProcess();
  Hwnd owner_ = 0;
  std::vector<WPARAM> commands_;
};

TEST_F(SimMenusTest, MenuCallsGiveWindowsResults) {
  Host& host = owner_host_;
  // Gives `file` each kind of item: a command at 0, a separator at 1, a submenu at 2 and a command
  // at 3. The cases below go by these positions.
  const HMENU recent = host.CreatePopupMenu();
  host.AppendMenuA(recent, MF_STRING, 111, "One");
  const HMENU file = host.CreatePopupMenu();
  host.AppendMenuA(file, MF_STRING, 101, "&Open...\tCtrl+O");
  host.AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  host.AppendMenuA(file, MF_POPUP, recent, "&Recent");
  host.AppendMenuA(file, MF_STRING, 102, "E&xit");
  const HMENU bar = host.CreateMenu();
  host.AppendMenuA(bar, MF_POPUP, file, "&File");
  ASSERT_TRUE(host.SetMenu(owner_, bar));
  const Hwnd child = host.NewWindow(Spec("Pane", "", owner_));
  const Hwnd plain = host.NewWindow(Spec("Plain"));

  EXPECT_EQ(GetMenu(owner_), bar);
  EXPECT_EQ(GetMenu(plain), 0u);
  EXPECT_EQ(GetMenu(child), 0u) << "a child window has no menu bar";
  EXPECT_EQ(GetMenu(0), 0u);

  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemCount(0), -1);
  // Below the range that menu handles count up from, so it can't be one by chance.
  EXPECT_EQ(GetMenuItemCount(0x12345), -1);

  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetSubMenu(file, 2), recent);
  EXPECT_EQ(GetSubMenu(file, 0), 0u) << "a command opens no submenu";
  EXPECT_EQ(GetSubMenu(bar, 1), 0u);
  EXPECT_EQ(GetSubMenu(bar, -1), 0u);

  // A separator's 0 is a result of its own: kNone stands for a submenu, a position outside the
  // menu, or no menu.
  const struct {
    const char* name;
    HMENU menu;
    int position;
    UINT id;
  } ids[] = {
      {"a command", file, 0, 101},      {"a separator", file, 1, 0},
      {"a submenu", file, 2, kNone},    {"the last", file, 3, 102},
      {"past the end", file, 4, kNone}, {"before the start", file, -1, kNone},
      {"no menu", 0, 0, kNone},
  };
  for (const auto& c : ids) EXPECT_EQ(GetMenuItemID(c.menu, c.position), c.id) << c.name;

  // Filled with a known letter, so that one byte written past the NUL shows up in the comparison.
  const std::string untouched(100, 'x');
  // Results count the characters without the NUL: a size of 6 leaves room for the five of "&Open".
  // Sizes 1 and 0 differ: 1 copies no character but writes the NUL and gives 0, while 0 writes
  // nothing and gives the full length, 15.
  const struct {
    const char* name;
    UINT item;
    UINT flags;
    int size;  // the buffer's size handed over
    int result;
    std::optional<std::string> copied;  // the text copied with its NUL; none: buffer untouched
  } strings[] = {
      {"by command", 101, MF_BYCOMMAND, 100, 15, "&Open...\tCtrl+O"},
      {"by position", 3, MF_BYPOSITION, 100, 5, "E&xit"},
      {"by command in a submenu", 111, MF_BYCOMMAND, 100, 3, "One"},
      {"a submenu by position", 2, MF_BYPOSITION, 100, 7, "&Recent"},
      {"cut to the buffer less one", 101, MF_BYCOMMAND, 6, 5, "&Open"},
      {"a buffer of one", 101, MF_BYCOMMAND, 1, 0, ""},
      {"no room: the length", 101, MF_BYCOMMAND, 0, 15, std::nullopt},
      {"no such command", 999, MF_BYCOMMAND, 100, 0, std::nullopt},
      {"the separator", 1, MF_BYPOSITION, 100, 0, std::nullopt},
      {"past the end", 4, MF_BYPOSITION, 100, 0, std::nullopt},
  };
  for (const auto& c : strings) {
    std::string buffer = untouched;
    EXPECT_EQ(GetMenuStringA(file, c.item, buffer.data(), c.size, c.flags), c.result) << c.name;
    std::string expected = untouched;
    // Text and NUL replace as many letters as they take: for "&Open" bytes 0 to 5, with the rest
    // still 'x'. For the empty text only byte 0 changes.
    if (c.copied) expected.replace(0, c.copied->size() + 1, *c.copied + '\0');
    EXPECT_EQ(buffer, expected) << c.name << ": the NUL within the buffer, the rest as it was";
  }
  EXPECT_EQ(GetMenuStringA(file, 101, nullptr, 100, MF_BYCOMMAND), 15) << "no buffer: the length";
}

TEST_F(SimMenusTest, AWindowsMenuGoesWithItAndADestroyedMenuTakesItsSubmenus) {
  Host& host = owner_host_;
  const HMENU sub = host.CreatePopupMenu();
  host.AppendMenuA(sub, MF_STRING, 7, "Seven");
  const HMENU bar = host.CreateMenu();
  host.AppendMenuA(bar, MF_POPUP, sub, "&Numbers");
  const Hwnd window = host.NewWindow(Spec("Frame"));
  host.SetMenu(window, bar);
  EXPECT_FALSE(host.AppendMenuA(sub, MF_POPUP, bar, "Loop")) << "a menu never hangs under itself";

  host.DestroyWindow(window);
  // The submenu is asked for first on purpose: its lookup has to climb to the bar, find the window
  // gone and destroy both.
  EXPECT_EQ(GetMenuItemCount(sub), -1);
  EXPECT_EQ(GetMenuItemCount(bar), -1);

  const HMENU other = MailMenu();
  // Fetched while the menu lives, as its handle can't be had from the menu afterwards.
  const HMENU extras = GetSubMenu(other, 4);
  EXPECT_TRUE(host.DestroyMenu(other));
  EXPECT_EQ(GetMenuItemCount(extras), -1);
  EXPECT_FALSE(host.DestroyMenu(other));
}

// What a popup menu does with keys posted to it (a press: key down, then key up).
TEST_F(SimMenusTest, PopupMenuKeysAsWindowsHandlesThem) {
  // The highlight runs over positions 0, 1, 3 and 4. Five Downs give 0, 1, 3, 4, 0, which is
  // command 1; Down, Up, Up gives 0, 4, 3, which is command 3. When a submenu closes, the
  // highlight below it is still on 4, so Up then Return chooses 3 as well.
  const struct {
    const char* name;
    std::vector<WPARAM> keys;
    std::optional<int> chosen;  // the command the owner hears, if any
    bool still_open;
  } cases[] = {
      {"down highlights the first", {VK_DOWN, VK_RETURN}, 1, false},
      {"down skips the separator", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 3, false},
      {"down wraps to the first",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       1,
       false},
      {"up highlights the last, then the one before", {VK_UP, VK_UP, VK_RETURN}, 3, false},
      {"up wraps to the last", {VK_DOWN, VK_UP, VK_UP, VK_RETURN}, 3, false},
      {"right opens the submenu at its first", {VK_UP, VK_RIGHT, VK_RETURN}, 11, false},
      {"return opens a submenu too", {VK_UP, VK_RETURN, VK_DOWN, VK_RETURN}, 12, false},
      {"left goes back", {VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, 3, false},
      {"escape closes the submenu alone", {VK_UP, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN}, 3, false},
      {"right on a command does nothing", {VK_DOWN, VK_RIGHT, VK_RETURN}, 1, false},
      {"escape closes the menu", {VK_DOWN, VK_ESCAPE, VK_RETURN}, std::nullopt, false},
      {"nothing highlighted: return does nothing", {VK_RETURN}, std::nullopt, true},
  };
  // One menu serves all cases, because the highlight belongs to the open popup and not to the
  // menu: each TrackPopupMenu starts with none.
  const HMENU menu = MailMenu();
  for (const auto& c : cases) {
    commands_.clear();
    ASSERT_TRUE(owner_host_.TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, owner_));
    const Hwnd popup = FindWindowA("#32768", nullptr);
    // All keys go to the first window, even those meant for a submenu, which shows that they act
    // on the innermost level.
    for (WPARAM key : c.keys) Press(popup, key);
    DoEvents();
    DoEvents();  // the command posted to the owner
    if (c.chosen) {
      ASSERT_EQ(commands_.size(), 1u) << c.name;
      EXPECT_EQ(commands_[0], MakeCommandWparam(*c.chosen, 0)) << c.name;
    } else {
      EXPECT_TRUE(commands_.empty()) << c.name;
    }
    EXPECT_EQ(FindWindowA("#32768", nullptr) != 0, c.still_open) << c.name;
    // Closes the menu that the last case leaves open.
    Press(FindWindowA("#32768", nullptr), VK_ESCAPE);
    DoEvents();
  }
}

TEST_F(SimMenusTest, APopupIsAVisibleTopmostWindowOfItsOwnersProcessNearThePoint) {
  const HMENU menu = MailMenu();
  const Hwnd other = desktop_.NewWindow(Spec("Panel"));
  // The flags keep place and size, so the zeros aren't used and the call only makes the window
  // topmost.
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  owner_host_.TrackPopupMenu(menu, 0, 300, 200, owner_);
  const Hwnd popup = FindWindowA("#32768", nullptr);
  ASSERT_NE(popup, 0u);
  // Without a class or a title the search gives the first window from the top, whichever it is.
  EXPECT_EQ(FindWindowExA(0, 0, nullptr, nullptr), popup) << "above the topmost window made before";
  EXPECT_TRUE(IsWindowVisible(popup));
  DWORD process = 0, owners = 0;
  GetWindowThreadProcessId(popup, &process);
  GetWindowThreadProcessId(owner_, &owners);
  EXPECT_EQ(process, owners);
  EXPECT_EQ(desktop_.View(popup)->place.x, 300);
  EXPECT_EQ(desktop_.View(popup)->place.y, 200);
  EXPECT_EQ(desktop_.View(popup)->items,
            (std::vector<std::string>{"&Read", "&Write", "", "&Old", "E&xtras"}));

  // The owner's process takes the keys while the program lets none of its own events run.
  Press(popup, VK_DOWN);
  Press(popup, VK_RETURN);
  // The first run lets the popup take both keys and post the command, the second brings the
  // command to the owner.
  DoEvents(EventScope::kOtherProcesses);
  DoEvents(EventScope::kOtherProcesses);
  EXPECT_EQ(commands_, (std::vector<WPARAM>{1}));
  EXPECT_FALSE(IsWindow(popup)) << "the menu's window goes with it";

  // Near the screen's corner, the menu stays on the screen.
  owner_host_.TrackPopupMenu(menu, 0, 5000, 5000, owner_);
  const WindowRect place = desktop_.View(FindWindowA("#32768", nullptr))->place;
  // The point lies far outside, so the menu is moved back until its right and bottom edges meet
  // the screen's.
  EXPECT_EQ(place.x + place.width, SimDesktop::kDefaultScreenWidth);
  EXPECT_EQ(place.y + place.height, SimDesktop::kDefaultScreenHeight);

  // A second popup ends the first.
  const HMENU second = owner_host_.CreatePopupMenu();
  owner_host_.AppendMenuA(second, MF_STRING, 50, "Fifty");
  owner_host_.TrackPopupMenu(second, 0, 10, 10, owner_);
  // Counts all visible menu windows, so a first popup left open would make it 2.
  int visible = 0;
  for (Hwnd w = FindWindowA("#32768", nullptr); w != 0;
       w = FindWindowExA(0, w, "#32768", nullptr)) {
    visible += IsWindowVisible(w);
  }
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(desktop_.View(FindWindowA("#32768", nullptr))->items,
            (std::vector<std::string>{"Fifty"}));
}

// What an observer sees: a frame's menu bar with its submenus, ids and separators, and a popup
// menu's items with the highlight as the keys move it, a submenu's window its own.
TEST_F(SimMenusTest, AnObserverSeesMenuBarsAndThePopupsHighlight) {
  const HMENU bar = owner_host_.CreateMenu();
  owner_host_.AppendMenuA(bar, MF_POPUP, MailMenu(), "&Mail");
  owner_host_.AppendMenuA(bar, MF_STRING, 7, "&Help");
  EXPECT_TRUE(desktop_.View(owner_)->menu.empty()) << "not yet the window's";
  ASSERT_TRUE(owner_host_.SetMenu(owner_, bar));

  const std::vector<SimMenuItemView> shown = desktop_.View(owner_)->menu;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "&Mail");
  EXPECT_TRUE(shown[0].opens_submenu);
  // The submenu's handle, which names the item for GetMenuStringA, isn't shown as an id.
  EXPECT_EQ(shown[0].id, 0u);
  EXPECT_EQ(shown[1].text, "&Help");
  EXPECT_EQ(shown[1].id, 7u);
  // Refers into `shown`, a copy of the view, so the calls that follow don't change it.
  const std::vector<SimMenuItemView>& mail = shown[0].submenu;
  ASSERT_EQ(mail.size(), 5u);
  EXPECT_EQ(mail[1].id, 2u);
  EXPECT_TRUE(mail[2].separator);
  EXPECT_EQ(mail[2].text, "");
  ASSERT_EQ(mail[4].submenu.size(), 2u);
  EXPECT_EQ(mail[4].submenu[1].text, "&Colors");
  EXPECT_EQ(mail[4].submenu[1].id, 12u);

  const Hwnd child = desktop_.NewWindow(Spec("Child", "", owner_));
  EXPECT_TRUE(desktop_.View(child)->menu.empty()) << "a child window has no menu bar";
  // In code page 1252 é is the one byte E9, in UTF-8 the two bytes C3 A9. Setting this bar takes
  // the first one off the window, which is why one item is left and not three.
  const HMENU accented = owner_host_.CreateMenu();
  owner_host_.AppendMenuA(accented, MF_STRING, 9, "Caf\xE9");
  owner_host_.SetMenu(owner_, accented);
  ASSERT_EQ(desktop_.View(owner_)->menu.size(), 1u);
  EXPECT_EQ(desktop_.View(owner_)->menu[0].text, "Caf\xC3\xA9") << "UTF-8, as the other texts";

  owner_host_.TrackPopupMenu(MailMenu(), 0, 100, 100, owner_);
  const Hwnd popup = FindWindowA("#32768", nullptr);
  EXPECT_EQ(desktop_.View(popup)->highlighted, -1);
  EXPECT_EQ(desktop_.View(popup)->menu.size(), 5u);
  // The steps are cumulative. The third Down goes from 1 to 3 and the first Up back to 1, each
  // over the separator; the last Up wraps from 0 to 4.
  const struct {
    WPARAM key;
    int highlighted;
  } kKeys[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 3}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 4}};
  for (const auto& k : kKeys) {
    // Read anew before each key, so that every move has to raise the count itself.
    const std::uint64_t changes = desktop_.ChangeCount();
    Press(popup, k.key);
    DoEvents();
    EXPECT_EQ(desktop_.View(popup)->highlighted, k.highlighted) << "after key " << k.key;
    EXPECT_GT(desktop_.ChangeCount(), changes) << "an observer hears of the highlight";
  }
  // Works because the last key above left the highlight on 4, the item that opens a submenu.
  Press(popup, VK_RIGHT);
  DoEvents();
  const Hwnd submenu = FindWindowA("#32768", nullptr);  // above the menu it opened from
  ASSERT_NE(submenu, popup);
  EXPECT_EQ(desktop_.View(submenu)->items, (std::vector<std::string>{"&Stationery", "&Colors"}));
  EXPECT_EQ(desktop_.View(submenu)->highlighted, 0);
  EXPECT_EQ(desktop_.View(popup)->highlighted, 4) << "the item that opened it";
}

}  // namespace
}  // namespace idle
