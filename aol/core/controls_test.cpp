#include "idle/aol/core/controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "idle/aol/core/wait.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/testing/simulated_desktop.h"

namespace idle {
namespace {

// Windows of another program, made by hand, some of them late.
class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() { SetWaitLimit(5); }

  Hwnd Make(const std::string& cls, const std::string& caption, Hwnd parent,
            const std::string& base = "", DWORD style = 0) {
    WindowSpec spec;
    spec.class_name = cls;
    spec.caption = caption;
    spec.parent = parent;
    spec.base_class = base;
    spec.style = style;
    return other_.NewWindow(spec);
  }

  Hwnd MakeList(const std::string& cls, const std::string& base,
                const std::vector<std::string>& items) {
    const Hwnd list = Make(cls, "", top_, base);
    const UINT add = base == "ComboBox" ? CB_ADDSTRING : LB_ADDSTRING;
    // The other program speaks the code page; the call layer gives the program UTF-8.
    for (const std::string& item : items) {
      const std::string ansi = Utf8ToAnsi(item);
      other_.SendMessageA(list, add, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
    }
    return list;
  }

  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  SimulatedDesktop desktop_;
  Host& other_ = desktop_.NewProcess();
  Hwnd top_ = Make("Main", "Another program", 0);
};

TEST_F(ControlsTest, WaitForWindowGivesTheWindowOnceItComesWhereItWasAskedFor) {
  const Hwnd other_top = Make("Main", "A third", 0);
  struct Case {
    const char* name;
    Hwnd parent;  // 0: the top; else where the late window comes, or elsewhere
    const char* cls;
    const char* caption;
    Hwnd late_parent;
    bool found;
  };
  const Case cases[] = {
      {"at the top, by class and caption", 0, "Dialog", "Hello", 0, true},
      {"under a parent", top_, "Dialog", "Hello", top_, true},
      {"any caption", top_, "Dialog", "", top_, true},
      {"any class", top_, "", "Hello", top_, true},
      {"under another parent: not there", top_, "Dialog", "Hello", other_top, false},
      {"another caption: not there", 0, "Dialog", "Goodbye", 0, false},
  };
  for (const Case& c : cases) {
    std::optional<Hwnd> late;
    const double start = clock_.Now();
    StartTimer(start + 2, [&] { late = Make("Dialog", "Hello", c.late_parent); });
    const Hwnd found = WaitForWindow(c.parent, c.cls, c.caption);
    ASSERT_TRUE(late.has_value()) << c.name;
    if (c.found) {
      EXPECT_EQ(found, *late) << c.name;
      EXPECT_NEAR(clock_.Now() - start, 2, 0.06) << c.name;
    } else {
      EXPECT_EQ(found, 0u) << c.name;
      EXPECT_NEAR(clock_.Now() - start, 5, 1e-6) << c.name << ": at the bound";
    }
    other_.DestroyWindow(*late);
  }
}

TEST_F(ControlsTest, AWindowThatNeverComesIsNamedToTheWatcherOfTheWaits) {
  std::vector<std::string> awaited;
  ScopedWaitWatcher watching([&](const WaitEnd& end) {
    if (!end.ready) {
      awaited.push_back(std::string(end.what.class_name) + "|" + std::string(end.what.caption));
    }
  });
  EXPECT_EQ(WaitForWindow(top_, "Dialog", "Never"), 0u);
  EXPECT_EQ(awaited, std::vector<std::string>{"Dialog|Never"});
}

TEST_F(ControlsTest, ListItemsOfListAndComboBoxes) {
  const std::vector<std::string> items = {"Ann", "b\u00E9a", "", "Cy"};
  EXPECT_EQ(GetListItems(MakeList("_AOL_Listbox", "ListBox", items)), items);
  EXPECT_EQ(GetListItems(MakeList("ListBox", "ListBox", {})), std::vector<std::string>{});
  EXPECT_EQ(GetListItems(MakeList("_AOL_Combobox", "ComboBox", items)), items);
  EXPECT_EQ(GetListItems(MakeList("ComboBox", "ComboBox", {"x"})), std::vector<std::string>{"x"});
  EXPECT_EQ(GetListItems(0), std::vector<std::string>{});
  EXPECT_EQ(GetListItems(Make("Static", "not a list", top_)), std::vector<std::string>{});
}

TEST_F(ControlsTest, CheckStateOfEachKindOfButton) {
  const struct {
    const char* name;
    DWORD style;
    LRESULT set;
    int reads;
  } cases[] = {
      {"check box, checked", BS_AUTOCHECKBOX, BST_CHECKED, 1},
      {"check box, unchecked", BS_CHECKBOX, BST_UNCHECKED, 0},
      {"3-state box, indeterminate", BS_AUTO3STATE, BST_INDETERMINATE, 2},
      {"radio button", BS_AUTORADIOBUTTON, BST_CHECKED, 1},
      {"push button: no check", BS_PUSHBUTTON, BST_CHECKED, 0},
  };
  for (const auto& c : cases) {
    const Hwnd button = Make("Button", c.name, top_, "Button", c.style);
    SendMessageA(button, BM_SETCHECK, static_cast<WPARAM>(c.set), 0);
    EXPECT_EQ(GetCheckState(button), c.reads) << c.name;
  }
  EXPECT_EQ(GetCheckState(0), 0);
}

TEST_F(ControlsTest, SelectListItemPrefersTheExactTextThenAnyLetterCase) {
  const std::vector<std::string> items = {"Ann", "BOB", "Bob", "\u00C9mile"};
  const struct {
    const char* text;
    int index;  // -1: none, and the selection stays
  } cases[] = {
      {"Bob", 2}, {"BOB", 1}, {"bob", 1}, {"ann", 0}, {"\u00E9MILE", 3}, {"Bo", -1}, {"", -1},
  };
  for (const char* base : {"ListBox", "ComboBox"}) {
    const bool combo = std::string(base) == "ComboBox";
    const Hwnd list = MakeList(combo ? "_AOL_Combobox" : "_AOL_Listbox", base, items);
    SendMessageA(list, combo ? CB_SETCURSEL : LB_SETCURSEL, 3, 0);
    int selected = 3;
    for (const auto& c : cases) {
      EXPECT_EQ(SelectListItem(list, c.text), c.index) << base << " " << c.text;
      if (c.index >= 0) selected = c.index;
      EXPECT_EQ(SendMessageA(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0), selected)
          << base << " " << c.text;
    }
  }
  EXPECT_EQ(SelectListItem(0, "Ann"), -1);
}

}  // namespace
}  // namespace idle
