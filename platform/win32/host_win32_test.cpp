#include "idle/platform/win32/host_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/win32/convert_win32.h"
#include "idle/platform/win32/desktop_win32.h"
// clang-format off: <windows.h> last, since it defines many of our names as macros
#include <windows.h>
// clang-format on

namespace idle {
namespace {

// The host's windows, looked at from outside through the platform calls.
class Win32HostTest : public ::testing::Test {
 protected:
  // A child gets a place of 80 by 24 here, which keeps it out of the host's own grid layout; a
  // top-level window is left for the system to place.
  WindowSpec Spec(const char* class_name, const char* caption = "", Hwnd parent = 0,
                  const char* base = "") {
    WindowSpec spec;
    spec.class_name = class_name;
    spec.caption = caption;
    spec.parent = parent;
    spec.base_class = base;
    if (parent != 0) spec.place = {0, 0, 80, 24};
    return spec;
  }

  // A handler that logs the messages in `log` (as "NAME msg") and passes them on.
  WindowHandler Logging(std::string name, std::vector<std::string>* log, UINT only = 0) {
    // The closure copies the name and the filter but keeps only a pointer to the log, so the log
    // must outlive the window, including the messages its destruction sends. A filter of 0 logs
    // every message.
    return [this, name, log, only](Hwnd h, UINT m, WPARAM w, LPARAM l) {
      if (only == 0 || m == only) log->push_back(name + " " + std::to_string(m));
      return host_.DefaultHandler(h, m, w, l);
    };
  }

  static std::string ClassOf(Hwnd hwnd) {
    char name[64] = "";
    ::GetClassNameA(win32::ToHwnd(hwnd), name, sizeof name);
    return name;
  }

  // Runs the events until `done` holds or two seconds have passed.
  static void RunUntil(const std::function<bool()>& done) {
    // Running out of time is silent: the callers check their condition again afterwards, so that a
    // timeout shows as a failed expectation.
    const double until = ProgramClock().Now() + 2;
    while (!done() && ProgramClock().Now() < until) {
      DoEvents();
      // A round waits 10 ms at the most, so that `done` is asked again even when no event comes,
      // and the last wait is cut at the deadline.
      WaitUntil(std::min(until, ProgramClock().Now() + 0.01));
    }
  }

  // The order matters: the pump is installed before the message queue joins it, and the host comes
  // last, so that it is destroyed first, while the queue and the desktop it works with still
  // stand.
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  Win32Desktop desktop_;
  ScopedDesktop scoped_desktop_{&desktop_};
  Win32MessageQueue queue_;
  Win32Host host_;
};

TEST_F(Win32HostTest, ItsClassesAreFoundInTheOrderTheyWereMade) {
  const Hwnd frame = host_.NewWindow(Spec("AOL Frame25", "America Online"));
  ASSERT_NE(frame, 0u);
  struct Child {
    const char* class_name;
    const char* base;
    const char* real_class;  // what Windows calls the class
  };
  // "_AOL_Icon" stands at 0 and 4, so that a search can go on from one to the next. "RICHCNTL" is
  // built on the edit control yet must keep its own name, and "Static" without a base must still
  // be accepted.
  const Child children[] = {
      {"_AOL_Icon", "", "_AOL_Icon"}, {"_AOL_Listbox", "ListBox", "_AOL_Listbox"},
      {"Edit", "Edit", "Edit"},       {"RICHCNTL", "Edit", "RICHCNTL"},
      {"_AOL_Icon", "", "_AOL_Icon"}, {"Static", "", "Static"}};
  std::vector<Hwnd> made;
  for (const Child& c : children) {
    made.push_back(host_.NewWindow(Spec(c.class_name, c.class_name, frame, c.base)));
    ASSERT_NE(made.back(), 0u) << c.class_name;
    EXPECT_EQ(ClassOf(made.back()), c.real_class);
    EXPECT_EQ(host_.Text(made.back()), c.class_name);
  }
  // The lower-case name checks that classes are found without regard to case.
  EXPECT_EQ(FindWindowA("aol frame25", "America Online"), frame);
  EXPECT_EQ(FindWindowExA(frame, 0, "_AOL_Icon", nullptr), made[0]);
  EXPECT_EQ(FindWindowExA(frame, made[0], "_AOL_Icon", nullptr), made[4]);
  EXPECT_EQ(FindWindowExA(frame, 0, "Edit", nullptr), made[2]);
  EXPECT_EQ(FindWindowExA(frame, 0, nullptr, nullptr), made[0]) << "a child goes below the others";
  // The dialog has the frame's caption, so only the class can tell the two apart.
  const Hwnd dialog = host_.NewWindow(Spec("#32770", "America Online"));
  EXPECT_EQ(ClassOf(dialog), "#32770") << "the system's dialog class";
  EXPECT_EQ(FindWindowA("#32770", "America Online"), dialog);

  host_.DestroyWindow(frame);
  EXPECT_FALSE(host_.IsWindow(made[1]));
  EXPECT_EQ(host_.NewWindow(Spec("_AOL_Icon", "", frame)), 0u) << "under a gone parent";
  host_.DestroyWindow(dialog);
  EXPECT_EQ(host_.WindowCount(), 0u);
}

TEST_F(Win32HostTest, StandardControlsBehaveAsWindowsOwn) {
  std::vector<std::pair<WPARAM, LPARAM>> commands;  // WM_COMMAND's wParam and lParam
  WindowSpec parent_spec = Spec("AOL Child", "Room");
  parent_spec.handler = [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) commands.emplace_back(w, l);
    return host_.DefaultHandler(h, m, w, l);
  };
  const Hwnd room = host_.NewWindow(parent_spec);

  // A list box of the client's own class keeps items and their data as Windows' own does.
  const Hwnd list = host_.NewWindow(Spec("_AOL_Listbox", "", room, "ListBox"));
  for (const char* item : {"Ann", "Bob"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  // Index 1 is "Bob", the second item added.
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 1, 0x401000), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 0x401000);
  char item[16] = "";
  SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, "Bob");

  // An edit box types at its caret, which setting its text puts at the start.
  const Hwnd edit = host_.NewWindow(Spec("Edit", "", room, "Edit"));
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
  SendMessageA(edit, WM_CHAR, 'x', 0);
  EXPECT_EQ(host_.Text(edit), "xabc");

  // A button tells its parent of a click and of the space key, with its id.
  WindowSpec button_spec = Spec("Button", "OK", room, "Button");
  button_spec.id = 7;
  const Hwnd button = host_.NewWindow(button_spec);
  commands.clear();  // the edit box's own notices
  SendMessageA(button, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(button, WM_LBUTTONUP, 0, 0);
  SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
  // WM_COMMAND carries the id in the low word and the notice in the high one; BN_CLICKED is 0, so
  // wParam is 7. The mouse and the space key must give the same pair.
  const std::pair<WPARAM, LPARAM> clicked{MakeCommandWparam(7, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(win32::ToHwnd(button))};
  EXPECT_EQ(commands, (std::vector<std::pair<WPARAM, LPARAM>>{clicked, clicked}));

  WindowSpec check_spec = Spec("Button", "Keep", room, "Button");
  // This style flips its own mark, so one click from unchecked gives BST_CHECKED without help from
  // the parent.
  check_spec.style = BS_AUTOCHECKBOX;
  const Hwnd check = host_.NewWindow(check_spec);
  SendMessageA(check, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(check, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  host_.DestroyWindow(room);
}

TEST_F(Win32HostTest, AHandlerComesBeforeTheControlsOwnBehaviour) {
  std::vector<std::string> typed;
  const Hwnd frame = host_.NewWindow(Spec("AOL Frame25"));
  WindowSpec spec = Spec("Edit", "", frame, "Edit");
  spec.handler = [&](Hwnd h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CHAR && w == 13) {  // Enter takes what stands in the box
      typed.push_back(host_.Text(h));
      // Returning without DefaultHandler keeps Enter from the edit control.
      return 0;
    }
    return host_.DefaultHandler(h, m, w, l);
  };
  const Hwnd box = host_.NewWindow(spec);
  SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("keyword"));
  SendMessageA(box, WM_CHAR, ' ', 0);
  SendMessageA(box, WM_CHAR, 13, 0);
  // The space goes in at the caret, before "keyword", and is there by the time Enter reads the
  // text.
  EXPECT_EQ(typed, std::vector<std::string>{" keyword"});
  host_.DestroyWindow(frame);
}

TEST_F(Win32HostTest, DestroyingTellsTheWindowThenItsChildren) {
  std::vector<std::string> log;
  WindowSpec top = Spec("AOL Child", "top");
  top.handler = Logging("top", &log, WM_DESTROY);
  const Hwnd window = host_.NewWindow(top);
  WindowSpec child = Spec("_AOL_Icon", "", window);
  child.handler = [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) {
      log.push_back("child " + std::to_string(m));
      // The window is already being destroyed here, so a second request must fail and not start
      // the destruction again.
      log.push_back(host_.DestroyWindow(h) ? "destroyed again" : "already going");
    }
    return host_.DefaultHandler(h, m, w, l);
  };
  const Hwnd icon = host_.NewWindow(child);
  EXPECT_TRUE(host_.DestroyWindow(window));
  const std::string destroy = std::to_string(WM_DESTROY);
  EXPECT_EQ(log, (std::vector<std::string>{"top " + destroy, "child " + destroy, "already going"}));
  EXPECT_FALSE(host_.DestroyWindow(window));
  EXPECT_FALSE(host_.IsWindow(icon));
  EXPECT_EQ(host_.WindowCount(), 0u);
}

TEST_F(Win32HostTest, AWindowMayBeDestroyedByItsOwnHandler) {
  WindowSpec spec = Spec("AOL Child", "Send Instant Message");
  spec.handler = [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CLOSE) {
      // The handler runs while its own window goes, so the host must keep the closure alive until
      // this call returns.
      host_.DestroyWindow(h);
      return LRESULT{0};
    }
    return host_.DefaultHandler(h, m, w, l);
  };
  const Hwnd window = host_.NewWindow(spec);
  host_.NewWindow(Spec("RICHCNTL", "", window));
  // A posted message waits in the thread's queue, so nothing is destroyed until RunUntil runs the
  // events.
  EXPECT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
  RunUntil([&] { return !host_.IsWindow(window); });
  EXPECT_FALSE(host_.IsWindow(window));
  EXPECT_EQ(host_.WindowCount(), 0u);
}

TEST_F(Win32HostTest, MemoryLiesBelowFourGiBForAnotherProcessToRead) {
  std::vector<std::uint32_t> regions;
  for (std::size_t size : {32, 6 + 16, 100000}) {
    const std::uint32_t address = host_.AllocateMemory(size);
    ASSERT_NE(address, 0u) << size;
    regions.push_back(address);
  }
  const std::uint32_t name = regions[1];
  EXPECT_TRUE(host_.WriteMemory(name + 6, "Ann", 4));
  // The region has 22 bytes and this write would end at 24. The system hands out whole pages, so
  // the refusal has to come from the size the host recorded.
  EXPECT_FALSE(host_.WriteMemory(name + 20, "Ann", 4)) << "past its end";
  EXPECT_FALSE(host_.WriteMemory(regions[2] + 100000, "x", 1));

  // Read as the library reads another process's memory.
  const HANDLE process = OpenProcess(PROCESS_VM_READ, 0, host_.ProcessId());
  ASSERT_NE(process, 0u);
  // The filler shows that the zeros found later were really read: six zero bytes, then "Ann" with
  // its terminator, make up the ten.
  char text[10] = "#########";
  std::size_t read = 0;
  EXPECT_TRUE(ReadProcessMemory(process, name, text, sizeof text, &read));
  EXPECT_EQ(read, sizeof text);
  EXPECT_EQ(std::string(text, 6), std::string(6, '\0')) << "new memory is zeroed";
  EXPECT_STREQ(text + 6, "Ann");
  CloseHandle(process);

  host_.FreeMemory(name);
  EXPECT_FALSE(host_.WriteMemory(name + 6, "Bob", 4)) << "a freed region";
}

TEST_F(Win32HostTest, TimersRunInsideDoEvents) {
  int once = 0, repeated = 0, stopped = 0;
  host_.StartTimer(0.02, [&] { ++once; });
  // Declared before the timer because the callback reads it by reference; the id is assigned
  // before any event runs.
  TimerId repeating = 0;
  repeating = host_.StartTimer(
      0.02,
      [&] {
        // The third run stops the timer from inside its own callback, which the host must survive.
        if (++repeated == 3) host_.StopTimer(repeating);
      },
      0.02);
  host_.StopTimer(host_.StartTimer(0.01, [&] { ++stopped; }));
  RunUntil([&] { return once == 1 && repeated == 3; });
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  // A tenth of a second is five intervals of 0.02, time enough for a run too many to show.
  const double settle = ProgramClock().Now() + 0.1;
  RunUntil([&] { return ProgramClock().Now() >= settle; });
  EXPECT_EQ(once, 1) << "a timer without interval runs once";
  EXPECT_EQ(repeated, 3) << "a stopped timer runs no more";
  EXPECT_EQ(stopped, 0);
}

}  // namespace
}  // namespace idle
