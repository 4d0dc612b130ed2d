#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/platform/sim/sim_test_windows.h"

namespace idle {
namespace {

// A desktop installed for the test.
class SimObserverTest : public ::testing::Test {
 protected:
  SimDesktop desktop_;
  // Declared after desktop_, so it is destroyed first, while the desktop it points to still
  // exists.
  ScopedDesktop installed_{&desktop_};
};

TEST_F(SimObserverTest, ObserverSeesTheTreeAndEveryChange) {
  int calls = 0;
  const int listener = desktop_.AddChangeListener([&] { ++calls; });
  const Hwnd frame = desktop_.NewWindow(Spec("AOL Frame25", "America Online"));
  const Hwnd list = desktop_.NewWindow(Spec("_AOL_Listbox", "", frame));
  const Hwnd people = desktop_.NewWindow(Spec("ListBox", "", frame));
  SendMessageA(people, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Ann"));
  ShowWindow(list, SW_HIDE);
  const std::uint64_t count = desktop_.ChangeCount();
  // Three windows made, one item added and one window hidden: 3 + 1 + 1 = 5.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(count, 5u);

  const auto windows = desktop_.Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].class_name, "AOL Frame25");
  EXPECT_EQ(windows[0].text, "America Online");
  ASSERT_EQ(windows[0].children.size(), 2u);
  EXPECT_FALSE(windows[0].children[0].visible);
  EXPECT_EQ(windows[0].children[1].items, (std::vector<std::string>{"Ann"}));

  desktop_.RemoveChangeListener(listener);
  desktop_.DestroyWindow(frame);
  // The destruction moves the count on, but the removed listener stays at 5.
  EXPECT_EQ(calls, 5);
  EXPECT_GT(desktop_.ChangeCount(), count);
  EXPECT_FALSE(desktop_.View(frame).has_value());
}

}  // namespace
}  // namespace idle
