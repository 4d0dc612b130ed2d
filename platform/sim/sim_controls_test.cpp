/*
 * Drives list boxes, edit boxes and buttons on a simulated desktop and checks the answers to their
 * messages, the state read back and what the parent hears. The fixture's dialog stores each
 * WM_COMMAND in commands_, and Told hands over the codes and empties that record, so what one step
 * leaves unread turns up in the next. Press, Release and Click send their messages, which take
 * effect before the call returns; posted messages wait for DoEvents.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/platform/sim/sim_test_windows.h"

namespace idle {
namespace {

// A desktop installed for the test, on a virtual clock, with a dialog that records what its
// controls tell it.
class SimControlsTest : public ::testing::Test {
 protected:
  // A control of the standard class `base` in the dialog, with id 7, made by the program.
  Hwnd Control(const char* base, const char* text = "", DWORD style = 0) {
    WindowSpec spec = Spec(base, text, dialog_);
    spec.style = style;
    // Told expects this id with each notification.
    spec.id = 7;
    // The size decides which releases count as over the control: x from 0 to 119 and y from 0 to
    // 79.
    spec.place = {10, 10, 120, 80};
    return desktop_.NewWindow(spec);
  }

  // The notification codes the dialog heard from `control` since the last call.
  std::vector<WPARAM> Told(Hwnd control) {
    std::vector<WPARAM> codes;
    // WM_COMMAND carries the control's id in the low 16 bits of wParam, the code in the bits above
    // them and the sender's window in lParam.
    for (const auto& [wparam, from] : commands_) {
      EXPECT_EQ(from, static_cast<LPARAM>(control)) << "told by another window";
      EXPECT_EQ(wparam & 0xFFFF, 7u) << "with another id";
      codes.push_back(wparam >> 16);
    }
    // Emptied here, so that a test that reuses the dialog for its next case starts with a clear
    // record.
    commands_.clear();
    return codes;
  }

  // The window's text through the platform calls, as the library reads it.
  static std::string TextOf(Hwnd hwnd) {
    char buffer[64] = "";
    SendMessageA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }

  // Members are made in this order, and the order matters: the clock is installed before the
  // desktop is built, the desktop is installed before it has windows, and commands_ exists before
  // the dialog whose handler fills it.
  VirtualClock clock_;
  ScopedClock clock_installed_{&clock_};
  SimDesktop desktop_;
  ScopedDesktop installed_{&desktop_};
  std::vector<std::pair<WPARAM, LPARAM>> commands_;  // WM_COMMAND's wParam and lParam
  const Hwnd dialog_ =
      desktop_.NewWindow(Spec("#32770", "Dialog", 0, [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND) commands_.emplace_back(w, l);
        // Recorded or not, the message goes on to the default handler.
        return desktop_.DefaultHandler(h, m, w, l);
      }));
};

// A press and release by the mouse at a place of the control.
void Press(Hwnd button, int x = 5, int y = 5) {
  SendMessageA(button, WM_LBUTTONDOWN, 0, MakePointLparam(x, y));
}
// The place may lie outside the control, with negative coordinates too, to let go of a press
// elsewhere.
void Release(Hwnd button, int x = 5, int y = 5) {
  SendMessageA(button, WM_LBUTTONUP, 0, MakePointLparam(x, y));
}
// Both at (5, 5), which lies inside the controls clicked here and, in a list box, on the first
// item.
void Click(Hwnd button) {
  Press(button);
  Release(button);
}

// Reads and changes a list of three items within its range, then sends indexes just outside it,
// which must be refused and leave the selection alone.
TEST_F(SimControlsTest, ListBoxAnswersLbErrOutsideItsItems) {
  const Hwnd list = desktop_.NewWindow(Spec("ListBox"));
  for (const char* item : {"Ann", "Bob", "Cy"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  char buffer[16] = "";
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  // Sent to the desktop directly, not through the platform's function as on the lines around it;
  // the control answers the same way.
  EXPECT_EQ(desktop_.SendMessageA(list, LB_GETTEXTLEN, 1, 0), 3);
  // The 2 in the answer is the length of "Cy" without its closing null, not the index, which
  // happens to be 2 as well.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "Cy");
  // Adding items selects none of them.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 2, 0x401000), 1) << "TRUE, not LB_OKAY (0)";
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0x401000);
  struct Case {
    const char* name;
    UINT msg;
    WPARAM index;
  };
  // With three items, 3 is the first index past the end. -1 travels as the largest WPARAM and must
  // not pass for an index.
  for (const Case& c : {Case{"text length past the end", LB_GETTEXTLEN, 3},
                        Case{"text of -1", LB_GETTEXT, static_cast<WPARAM>(-1)},
                        Case{"select past the end", LB_SETCURSEL, 3},
                        Case{"item data past the end", LB_GETITEMDATA, 3},
                        Case{"set item data of -1", LB_SETITEMDATA, static_cast<WPARAM>(-1)}}) {
    // The buffer goes along with each message, but LB_GETTEXT alone would write to it;
    // LB_SETITEMDATA would take its address as the data.
    EXPECT_EQ(SendMessageA(list, c.msg, c.index, reinterpret_cast<LPARAM>(buffer)), LB_ERR)
        << c.name;
  }
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "a bad index keeps the selection";
  // The selection goes with the items, and then even index 0 is out of range.
  EXPECT_EQ(SendMessageA(list, LB_RESETCONTENT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 0, 0), LB_ERR);
}

TEST_F(SimControlsTest, ListBoxKeepsItsSelectionOnItsItemAndTellsOfDoubleClicksIfAsked) {
  // Keeps the whole wParam, id and code together, unlike Told, which splits them.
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
  spec.style = LBS_NOTIFY;
  const Hwnd list = desktop_.NewWindow(spec);
  for (const char* item : {"Ann", "Cy"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // Cy is item 1 here. The insert before it makes it 2, the delete before it makes it 1 again, and
  // deleting item 1 then removes Cy itself and with it the selection.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Bob")), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2) << "still on Cy";
  // Past the end of three items: Dee is not added, and so the delete that follows answers 2, for
  // Bob and Cy.
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("Dee")), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "still on Cy";
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "its item is gone";
  EXPECT_EQ(desktop_.View(list)->items, (std::vector<std::string>{"Bob"}));
  // Both lists have the id 7 and the same parent, so a single command in the record shows that the
  // one without LBS_NOTIFY kept silent.
  PostMessageA(list, WM_LBUTTONDBLCLK, 0, 0);
  spec.style = 0;
  PostMessageA(desktop_.NewWindow(spec), WM_LBUTTONDBLCLK, 0, 0);  // without LBS_NOTIFY
  DoEvents();
  EXPECT_EQ(commands, (std::vector<WPARAM>{MakeCommandWparam(7, LBN_DBLCLK)}));
}

// Three items, as the dialog's list box shows them: 16 pixels high each, from the top.
TEST_F(SimControlsTest, ListBoxPressSelectsTheItemUnderIt) {
  struct Case {
    const char* name;
    DWORD style;
    int selected;  // before the click, by LB_SETCURSEL
    int y;         // of the press and the release
    LRESULT after;
    int told;  // LBN_SELCHANGE
  };
  // A press at y falls on item y / 16: 20 and 31 on item 1, 0 on item 0 and 40 on item 2. 48 is
  // the first pixel below the three items, so it selects nothing and the earlier selection stays.
  const Case cases[] = {
      {"an item, told once, when let go", LBS_NOTIFY, -1, 20, 1, 1},
      {"the selected item, told when let go", LBS_NOTIFY, 1, 31, 1, 1},
      {"the first item, by its top pixel", LBS_NOTIFY, 2, 0, 0, 1},
      {"below the items: nothing", LBS_NOTIFY, 2, 48, 2, 0},
      {"without LBS_NOTIFY: selected, not told", 0, -1, 40, 2, 0},
  };
  for (const Case& c : cases) {
    const Hwnd list = Control("ListBox", "", c.style);
    // The y values in the table count on this height. With another one they would fall on other
    // items, so the test stops here.
    ASSERT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 16);
    for (const char* item : {"Ann", "Bob", "Cy"}) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
    PostMessageA(list, WM_LBUTTONDOWN, 0, MakePointLparam(5, c.y));
    PostMessageA(list, WM_LBUTTONUP, 0, MakePointLparam(5, c.y));
    DoEvents();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.after == -1 ? LB_ERR : c.after) << c.name;
    std::vector<WPARAM> told = {LBN_SETFOCUS};  // as the press takes the focus, notify or not
    // Adds the code `told` times: with 0, the focus is all that the dialog hears of.
    told.insert(told.end(), c.told, LBN_SELCHANGE);
    EXPECT_EQ(Told(list), told) << c.name;
    // The list still has the focus from the press, so its end is told as well. Told has to take
    // that code now, or the next case would find it and report it as coming from another window.
    desktop_.DestroyWindow(list);
    EXPECT_EQ(Told(list), std::vector<WPARAM>{LBN_KILLFOCUS}) << c.name << ": gone with it";
  }
  const Hwnd empty = Control("ListBox", "", LBS_NOTIFY);
  // The press finds no item under it: it takes the focus, and its release has no selection to tell
  // of.
  Click(empty);
  EXPECT_EQ(Told(empty), std::vector<WPARAM>{LBN_SETFOCUS}) << "an empty list tells no more";
  desktop_.DestroyWindow(empty);
  EXPECT_EQ(Told(empty), std::vector<WPARAM>{LBN_KILLFOCUS});

  const Hwnd held = Control("ListBox", "", LBS_NOTIFY);
  for (const char* item : {"Ann", "Bob"}) {
    SendMessageA(held, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // At y 20 the press is on Bob, item 1. No release follows, which is when LBN_SELCHANGE would be
  // told.
  SendMessageA(held, WM_LBUTTONDOWN, 0, MakePointLparam(5, 20));
  EXPECT_EQ(SendMessageA(held, LB_GETCURSEL, 0, 0), 1) << "a press selects";
  EXPECT_EQ(Told(held), std::vector<WPARAM>{LBN_SETFOCUS})
      << "a press not yet let go tells of the focus alone";
}

// The keyboard focus of a process is on one window at most: a press gives it to the list box,
// edit box or button pressed, and the control that had it hears of its loss first.
TEST_F(SimControlsTest, APressGivesTheFocusAndTheControlThatHadItTellsOfItsLoss) {
  // Gives each control an id of its own, as here several controls speak to one parent and the id
  // tells them apart. The host is a parameter so that the other process can make its list in the
  // same way.
  auto make = [&](Host& host, Hwnd parent, const char* base, int id, DWORD style) {
    WindowSpec spec = Spec(base, "", parent);
    spec.id = id;
    spec.style = style;
    spec.place = {0, 0, 100, 40};
    return host.NewWindow(spec);
  };
  const Hwnd list = make(desktop_, dialog_, "ListBox", 1, LBS_NOTIFY);
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Ann"));
  const Hwnd edit = make(desktop_, dialog_, "Edit", 2, 0);
  const Hwnd button = make(desktop_, dialog_, "Button", 3, BS_PUSHBUTTON);
  // A press on this process's list must neither take the focus from the dialog's controls nor be
  // heard by the dialog.
  Host& other = desktop_.NewProcess();  // a focus of its own
  std::vector<WPARAM> other_heard;
  const Hwnd other_window =
      other.NewWindow(Spec("#32770", "", 0, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND) other_heard.push_back(w);
        return other.DefaultHandler(h, m, w, l);
      }));
  const Hwnd other_list = make(other, other_window, "ListBox", 4, 0);

  // Takes the dialog's record in order and empties it. Unlike Told it accepts more than one
  // sender, since a step can make one control tell of its loss and another of its gain.
  auto heard = [&] {
    std::vector<WPARAM> codes;
    for (const auto& [wparam, from] : commands_) codes.push_back(wparam);
    commands_.clear();
    return codes;
  };
  auto told = [](int id, WPARAM code) { return MakeCommandWparam(id, code); };
  struct Step {
    const char* name;
    Hwnd pressed;
    std::vector<WPARAM> heard;  // by the dialog, in order
  };
  // The steps depend on their order: each starts with the focus where the step before left it. The
  // second press on the list tells of no focus, because the first one already gave it.
  const Step steps[] = {
      {"the list takes it, before it tells of the click",
       list,
       {told(1, LBN_SETFOCUS), told(1, LBN_SELCHANGE)}},
      {"the list has it already", list, {told(1, LBN_SELCHANGE)}},
      {"the edit box takes it from the list", edit, {told(1, LBN_KILLFOCUS), told(2, EN_SETFOCUS)}},
      {"the button takes it, silently", button, {told(2, EN_KILLFOCUS), told(3, BN_CLICKED)}},
      {"another process's list takes its own", other_list, {}},
      {"the edit box takes it from the button", edit, {told(2, EN_SETFOCUS)}},
  };
  for (const Step& step : steps) {
    Click(step.pressed);
    EXPECT_EQ(heard(), step.heard) << step.name;
  }
  // Its own parent heard of the focus once and of nothing else, as this list has neither
  // LBS_NOTIFY nor items.
  EXPECT_EQ(other_heard, std::vector<WPARAM>{told(4, LBN_SETFOCUS)});
  // The focus is on the edit box by now. Selecting in the list by message must not move it, and
  // typing tells of the text alone.
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  SendMessageA(edit, WM_CHAR, 'a', 1);
  EXPECT_EQ(heard(), (std::vector<WPARAM>{told(2, EN_UPDATE), told(2, EN_CHANGE)}))
      << "only a press moves it";
  // The edit box still has the focus, so it tells of the loss as it is destroyed.
  desktop_.DestroyWindow(edit);
  EXPECT_EQ(heard(), std::vector<WPARAM>{told(2, EN_KILLFOCUS)}) << "it goes with its window";
  // No control has the focus now, so the list tells of its gain with no loss heard before it.
  Click(list);
  EXPECT_EQ(heard(), (std::vector<WPARAM>{told(1, LBN_SETFOCUS), told(1, LBN_SELCHANGE)}));
}

TEST_F(SimControlsTest, ListBoxSetSelOnASingleSelectionListSelectsTheItem) {
  struct Case {
    const char* name;
    WPARAM select;
    LPARAM index;
    LRESULT answer;
    LRESULT selected;
  };
  // LB_SETSEL takes the flag in wParam and the index in lParam. The second case sends flag 0 with
  // index 2, and item 2 is selected all the same. The last case is refused and keeps item 0, which
  // LB_SETCURSEL chose before it.
  const Case cases[] = {
      {"an item", 1, 1, 0, 1},
      {"an item, even to clear it", 0, 2, 0, 2},
      {"-1 clears the selection", 1, -1, 0, LB_ERR},
      {"past the end", 1, 3, LB_ERR, 0},
  };
  for (const Case& c : cases) {
    const Hwnd list = Control("ListBox", "", LBS_NOTIFY);
    for (const char* item : {"Ann", "Bob", "Cy"}) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, c.select, c.index), c.answer) << c.name;
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selected) << c.name;
    // LB_ERR stands for no selection and is no index to ask LB_GETSEL about.
    if (c.selected >= 0) {
      EXPECT_EQ(SendMessageA(list, LB_GETSEL, c.selected, 0), 1) << c.name;
    }
    EXPECT_TRUE(Told(list).empty()) << c.name << ": a program's change is not told";
  }
}

TEST_F(SimControlsTest, ListBoxAddsItemsInOrderWhenSorted) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<LRESULT> positions;
    std::vector<std::string> items;
  };
  // A position is the index at the time of adding, not the final one. Sorted: bob 0, Ann 0 before
  // it, cy 2, ann 0 before its equal Ann, the null text 0, the accented name 5 at the end, then
  // zoe 5, which pushes that name to 6.
  const Case cases[] = {
      {"sorted, letter case aside; a null text is an empty item",
       LBS_SORT,
       {0, 0, 2, 0, 0, 5, 5},
       {"", "ann", "Ann", "bob", "cy", "zoe", "\xc3\x89mile"}},
      {"unsorted, at the end",
       0,
       {0, 1, 2, 3, 4, 5, 6},
       {"bob", "Ann", "cy", "ann", "", "\xc3\x89mile", "zoe"}},
  };
  for (const Case& c : cases) {
    const Hwnd list = Control("ListBox", "", c.style);
    std::vector<LRESULT> positions;
    for (const char* item :
         {"bob", "Ann", "cy", "ann", static_cast<const char*>(nullptr), "\xc3\x89mile", "zoe"}) {
      positions.push_back(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item)));
    }
    // The answers and the final order are checked apart, since an item can be put in the right
    // place and the wrong index reported.
    EXPECT_EQ(positions, c.positions) << c.name;
    EXPECT_EQ(desktop_.View(list)->items, c.items) << c.name;
  }
  const Hwnd list = Control("ListBox", "", LBS_SORT);
  for (const char* item : {"b", "c"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // At index 0, z stands before b and c although the list is sorted, and it stays there.
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
  EXPECT_EQ(desktop_.View(list)->items, (std::vector<std::string>{"z", "b", "c"}))
      << "LB_INSERTSTRING puts it where it is told";
}

TEST_F(SimControlsTest, EditBoxTypesAtItsCaretAndTellsOfEachChange) {
  struct Case {
    const char* name;
    DWORD style;
    const char* created;
    const char* set;    // sent with WM_SETTEXT first, unless null
    const char* typed;  // each byte a WM_CHAR
    const char* expected;
    int changes;  // told as EN_UPDATE then EN_CHANGE
  };
  // A WM_SETTEXT counts as a change in a single-line box: the first case has it and the x, 2 in
  // all. In the second, the backspace at the start takes nothing and tells nothing, which leaves
  // 1. In the fourth, a, b, the backspace and c make 4.
  const Case cases[] = {
      {"typing after WM_SETTEXT goes in front", 0, "", "abc", "x", "xabc", 2},
      {"a backspace after WM_SETTEXT takes nothing", 0, "", "abc", "\b", "abc", 1},
      {"the caret starts at the start of the created text", 0, "ab", nullptr, "c", "cab", 1},
      {"the caret follows what is typed", 0, "", nullptr, "ab\bc", "ac", 4},
      {"a code page letter is one character", 0, "", nullptr, "\xe9z\b", "\xc3\xa9", 3},
      {"Enter, Tab and Escape type nothing, tell nothing", 0, "ab", nullptr, "\r\t\x1b", "ab", 0},
      {"a multiline box tells nothing of WM_SETTEXT", ES_MULTILINE, "", "abc", "x", "xabc", 1},
  };
  for (const Case& c : cases) {
    const Hwnd edit = Control("Edit", c.created, c.style);
    // Leaves the caret at the start, so what is typed next goes in front of this text.
    if (c.set != nullptr) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.set));
    for (const char* typed = c.typed; *typed != '\0'; ++typed) {
      // Through unsigned char, so that the byte E9 arrives as 0xE9 and is not sign-extended where
      // char is signed.
      EXPECT_EQ(SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*typed), 0), 1)
          << c.name << ": an edit box answers every character with 1";
    }
    // The text is read back as UTF-8: the one byte E9 that was typed comes out as C3 A9.
    EXPECT_EQ(TextOf(edit), c.expected) << c.name;
    std::vector<WPARAM> told;
    // The two codes come as a pair for each change, in this order, and not as all updates followed
    // by all changes.
    for (int i = 0; i < c.changes; ++i) told.insert(told.end(), {EN_UPDATE, EN_CHANGE});
    EXPECT_EQ(Told(edit), told) << c.name;
  }

  // RICHCNTL is none of the names that MakeControl knows, so no control is there to take the
  // character.
  const Hwnd plain = Control("RICHCNTL", "ab");
  SendMessageA(plain, WM_CHAR, 'c', 0);
  EXPECT_EQ(TextOf(plain), "ab") << "a plain window types nothing by default";
  EXPECT_TRUE(Told(plain).empty());
}

TEST_F(SimControlsTest, ButtonClicksWhenLetGoOverItself) {
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, WPARAM>> posted;  // the mouse at (5, 5) unless the key says
    int clicks;
  };
  // Where another key is let go, the button ignores that release and stays pressed. Each case has
  // a new button, so the press does not reach the next one.
  const Case cases[] = {
      {"press and release", {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}}, 1},
      {"a release alone", {{WM_LBUTTONUP, 0}}, 0},
      {"the space key down and up", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}, 1},
      {"another key let go", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_RETURN}}, 0},
      {"one press, two releases", {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {WM_LBUTTONUP, 0}}, 1},
  };
  for (const Case& c : cases) {
    const Hwnd button = Control("Button", "OK");
    for (const auto& [msg, key] : c.posted) {
      // A key of 0 marks a mouse message, which needs a place in lParam.
      PostMessageA(button, msg, key, key == 0 ? MakePointLparam(5, 5) : 0);
    }
    DoEvents();
    EXPECT_EQ(Told(button), std::vector<WPARAM>(c.clicks, BN_CLICKED)) << c.name;
  }

  const Hwnd button = Control("Button", "OK");  // 120 by 80
  // The first places outside the button on the right, on the left and below. The coordinates are
  // read as signed 16-bit numbers, so -1 is left of the button and not far to its right.
  for (const auto& [x, y] : {std::pair{120, 5}, std::pair{-1, 5}, std::pair{5, 80}}) {
    Press(button);
    // Let go outside, the press is over all the same: the next round begins with a button that is
    // not pressed.
    Release(button, x, y);
    EXPECT_TRUE(Told(button).empty()) << "let go at " << x << ", " << y;
  }
  Press(button);
  // With a size of 120 by 80, (119, 79) is the last place that still counts as over the button.
  Release(button, 119, 79);
  EXPECT_EQ(Told(button), std::vector<WPARAM>{BN_CLICKED}) << "let go at its last pixel";
}

TEST_F(SimControlsTest, ButtonsCheckAsTheirKindSays) {
  // Steps: 'c' a click, 'k' the space key, 'o' a press let go outside, a digit or '-' a
  // BM_SETCHECK of that value or of -1. After each, BM_GETCHECK gives the next of `checks`.
  struct Case {
    const char* name;
    DWORD style;
    const char* steps;
    std::vector<LRESULT> checks;
  };
  // BM_SETCHECK takes the lesser of the value and the highest state, compared unsigned: 2 and -1
  // both give 1 on a check box, while -1 gives 2 on a 3-state box. A click on the plain check box
  // changes no check but still counts as a click.
  const Case cases[] = {
      {"an automatic check box checks and clears", BS_AUTOCHECKBOX, "ckc", {1, 0, 1}},
      {"let go outside, it stays", BS_AUTOCHECKBOX, "o", {0}},
      {"2 and -1 check a two-state box", BS_AUTOCHECKBOX, "20-", {1, 0, 1}},
      {"a plain check box: only its owner checks it", BS_CHECKBOX, "c12c", {0, 1, 1, 1}},
      {"an automatic 3-state box goes round", BS_AUTO3STATE, "cccc", {1, 2, 0, 1}},
      {"-1 makes a 3-state box indeterminate", BS_3STATE, "-1", {2, 1}},
      {"an automatic radio button checks, and stays", BS_AUTORADIOBUTTON, "cc", {1, 1}},
      {"a push button keeps no check", BS_PUSHBUTTON, "1c", {0, 0}},
  };
  for (const Case& c : cases) {
    const Hwnd button = Control("Button", c.name, c.style);
    std::vector<LRESULT> checks;
    // Counts the steps that the parent must hear of. A press let go outside and a BM_SETCHECK add
    // nothing to it.
    int clicks = 0;
    for (const char* step = c.steps; *step != '\0'; ++step) {
      if (*step == 'c') {
        Click(button);
        ++clicks;
      } else if (*step == 'k') {
        SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
        ++clicks;
      } else if (*step == 'o') {
        Press(button);
        // Far to the right of a button that is 120 wide.
        Release(button, 500, 5);
      } else {
        const WPARAM value = *step == '-' ? static_cast<WPARAM>(-1) : WPARAM(*step - '0');
        EXPECT_EQ(SendMessageA(button, BM_SETCHECK, value, 0), 0) << c.name;
      }
      checks.push_back(SendMessageA(button, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(checks, c.checks) << c.name;
    EXPECT_EQ(Told(button), std::vector<WPARAM>(clicks, BN_CLICKED)) << c.name;
    // What an observer sees has to agree with the last BM_GETCHECK.
    EXPECT_EQ(desktop_.View(button)->check, c.checks.back()) << c.name;
  }
}

TEST_F(SimControlsTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroup) {
  // Two groups: a, b, c (and a check box among them), then d, e.
  const Hwnd a = Control("Button", "a", BS_AUTORADIOBUTTON | WS_GROUP);
  // The order in which these are made counts: ClearGroup walks the parent's children from the
  // nearest WS_GROUP at or before the button up to the next one.
  const Hwnd b = Control("Button", "b", BS_AUTORADIOBUTTON);
  // Inside the first group, but not an automatic radio button, so the clearing has to pass it
  // over.
  const Hwnd box = Control("Button", "box", BS_AUTOCHECKBOX);
  const Hwnd c = Control("Button", "c", BS_AUTORADIOBUTTON);
  const Hwnd d = Control("Button", "d", BS_AUTORADIOBUTTON | WS_GROUP);
  const Hwnd e = Control("Button", "e", BS_AUTORADIOBUTTON);
  // One mark for each control, in the order a, b, box, c, d, e.
  auto checked = [&] {
    std::string marks;
    for (Hwnd h : {a, b, box, c, d, e}) marks += SendMessageA(h, BM_GETCHECK, 0, 0) ? 'x' : '.';
    return marks;
  };
  Click(box);
  Click(a);
  Click(d);
  // a, the check box and d are checked. The click on d left a alone, since d begins a group of its
  // own.
  EXPECT_EQ(checked(), "x.x.x.");
  Click(c);
  EXPECT_EQ(checked(), "..xxx.") << "a cleared, the check box and the next group kept";
  // No click is needed: the clearing is part of BM_SETCHECK, so d loses its check while c in the
  // first group keeps its own.
  SendMessageA(e, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(checked(), "..xx.x") << "checked by its owner, it clears its group too";
}

}  // namespace
}  // namespace idle
