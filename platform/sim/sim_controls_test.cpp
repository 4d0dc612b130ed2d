#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_test_windows.h"

namespace idle {
namespace {

// A desktop installed for the test, on a virtual clock.
class SimControlsTest : public ::testing::Test {
 protected:
  VirtualClock clock_;
  ScopedClock clock_installed_{&clock_};
  SimDesktop desktop_;
  ScopedDesktop installed_{&desktop_};
};

TEST_F(SimControlsTest, ListBoxAnswersLbErrOutsideItsItems) {
  const Hwnd list = desktop_.NewWindow(Spec("ListBox"));
  for (const char* item : {"Ann", "Bob", "Cy"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  char buffer[16] = "";
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 1, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "Cy");
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 2, 0x401000), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0x401000);
  struct Case {
    const char* name;
    UINT msg;
    WPARAM index;
  };
  for (const Case& c : {Case{"text length past the end", LB_GETTEXTLEN, 3},
                        Case{"text of -1", LB_GETTEXT, static_cast<WPARAM>(-1)},
                        Case{"select past the end", LB_SETCURSEL, 3},
                        Case{"item data past the end", LB_GETITEMDATA, 3},
                        Case{"set item data of -1", LB_SETITEMDATA, static_cast<WPARAM>(-1)}}) {
    EXPECT_EQ(SendMessageA(list, c.msg, c.index, reinterpret_cast<LPARAM>(buffer)), LB_ERR)
        << c.name;
  }
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "a bad index keeps the selection";
  EXPECT_EQ(SendMessageA(list, LB_RESETCONTENT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 0, 0), LB_ERR);
}

TEST_F(SimControlsTest, ListBoxKeepsItsSelectionOnItsItemAndTellsOfDoubleClicks) {
  std::vector<WPARAM> commands;
  const Hwnd room =
      desktop_.NewWindow(Spec("AOL Child", "Lobby", 0, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND) commands.push_back(w);
        return desktop_.DefaultHandler(h, m, w, l);
      }));
  WindowSpec spec;
  spec.class_name = "_AOL_Listbox";
  spec.base_class = "ListBox";  // a list box of the client's own class
  spec.parent = room;
  spec.id = 7;
  const Hwnd list = desktop_.NewWindow(spec);
  for (const char* item : {"Ann", "Cy"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Bob")), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2) << "still on Cy";
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("Dee")), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "still on Cy";
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "its item is gone";
  EXPECT_EQ(desktop_.View(list)->items, (std::vector<std::string>{"Bob"}));
  PostMessageA(list, WM_LBUTTONDBLCLK, 0, 0);
  DoEvents();
  EXPECT_EQ(commands, (std::vector<WPARAM>{MakeCommandWparam(7, LBN_DBLCLK)}));
}

TEST_F(SimControlsTest, EditBoxTypesCharacters) {
  const Hwnd edit = desktop_.NewWindow(Spec("Edit", "ab"));
  for (WPARAM c : {WPARAM{'c'}, WPARAM{8}, WPARAM{8}, WPARAM{13}, WPARAM{0xE9}, WPARAM{' '}}) {
    SendMessageA(edit, WM_CHAR, c, 0);
  }
  EXPECT_EQ(desktop_.Text(edit), "a\xe9 ") << "backspace takes one, Enter types nothing";
  const Hwnd plain = desktop_.NewWindow(Spec("RICHCNTL", "ab"));
  SendMessageA(plain, WM_CHAR, 'c', 0);
  EXPECT_EQ(desktop_.Text(plain), "ab") << "a plain window types nothing by default";
}

TEST_F(SimControlsTest, ButtonClicksNotifyItsParentAndKeepsItsCheck) {
  std::vector<WPARAM> commands;
  const Hwnd dialog = desktop_.NewWindow(
      Spec("#32770", "America Online", 0, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND) commands.push_back(w);
        return desktop_.DefaultHandler(h, m, w, l);
      }));
  WindowSpec spec;
  spec.class_name = "Button";
  spec.caption = "OK";
  spec.parent = dialog;
  spec.id = 1;
  const Hwnd button = desktop_.NewWindow(spec);
  SendMessageA(button, WM_LBUTTONUP, 0, 0);  // a release alone is no click
  SendMessageA(button, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(button, WM_LBUTTONUP, 0, 0);
  PostMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageA(button, WM_KEYUP, VK_SPACE, 0);
  DoEvents();
  EXPECT_EQ(commands, (std::vector<WPARAM>{MakeCommandWparam(1, BN_CLICKED),
                                           MakeCommandWparam(1, BN_CLICKED)}));
  EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
}  // namespace idle
