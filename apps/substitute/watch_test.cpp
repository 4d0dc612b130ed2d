// substitute.exe as a person watches it, under Wine: its windows laid out over the screen to
// be read, the same windows as the simulated client's to the library, and the pane of what it
// received, a window of another process.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/keyword.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/core/window_tree.h"
#include "idle/aol/mail/mailbox.h"
#include "idle/apps/substitute/received_pane.h"
#include "idle/apps/substitute/substitute_process.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/win32/scoped_win32.h"
#include "idle/substitute/record_lines.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/scenarios.h"

// <windows.h> after ours, since it defines many of our names as macros.
// clang-format off
#include <windows.h>
#include "idle/platform/win32/convert_win32.h"
// clang-format on

namespace idle {
namespace {

using Kind = ClientEvent::Kind;
using win32::ToHwnd;

constexpr char kScreenName[] = "Zo\u00EB";

RECT ScreenRect(Hwnd hwnd) {
  RECT r{};
  ::GetWindowRect(ToHwnd(hwnd), &r);
  return r;
}

long Width(const RECT& r) { return r.right - r.left; }
long Height(const RECT& r) { return r.bottom - r.top; }

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return ::IntersectRect(&both, &a, &b) != 0;
}

// The client area of `hwnd` on the screen.
RECT ClientArea(Hwnd hwnd) {
  RECT r{};
  ::GetClientRect(ToHwnd(hwnd), &r);
  ::MapWindowPoints(ToHwnd(hwnd), HWND_DESKTOP, reinterpret_cast<::POINT*>(&r), 2);
  return r;
}

std::vector<Hwnd> Children(Hwnd parent, const char* class_name) {
  return WindowsOf(parent, class_name, nullptr);
}

// A window tree as the library reads it, without what differs from one run to the next (the
// handles and the process ids): classes, captions, visibility, texts, items and checks, the
// children in z-order. A control whose text the library reads shows that text in place of its
// caption, which Wine leaves empty for another process's edit box (the conformance case
// other.lengths_of_edit). The windows that the system gives every program ("IME") are left out.
void AppendShape(const WindowNode& node, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.class_name;
  out += node.text ? " text \"" + *node.text + "\"" : " \"" + node.caption + "\"";
  if (!node.visible) out += " hidden";
  if (node.check) out += " check " + std::to_string(*node.check);
  if (node.items) {
    for (const std::string& item : *node.items) out += " [" + item + "]";
  }
  out += "\n";
  for (const WindowNode& child : node.children) AppendShape(child, depth + 1, out);
}

std::string Shape(const std::vector<WindowNode>& windows) {
  std::string out;
  for (const WindowNode& window : windows) {
    if (window.class_name != "IME") AppendShape(window, 0, out);
  }
  return out;
}

// What a person does in both tests of the tree: a keyword that opens a send window, and a
// click on the toolbar's first icon, which opens the mailbox.
void OpenWindows() {
  RunKeyword("aol://9293:SunnyDay");
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const Hwnd bar =
      FindWindowExA(FindWindowExA(frame, 0, "AOL Toolbar", nullptr), 0, "_AOL_Toolbar", nullptr);
  const Hwnd icon = NthChild(bar, "_AOL_Icon", 1);
  PostMessageA(icon, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(icon, WM_LBUTTONUP, 0, 0);
  WaitFor([] {
    return FindMailbox() != 0 &&
           FindWindowExA(FindMdiArea(), 0, "AOL Child", "Send Instant Message") != 0;
  });
}

// The client of the Lobby on the simulated desktop, as the library sees it, before and after
// OpenWindows.
std::vector<std::string> SimulatedShapes() {
  VirtualClock clock;
  ScopedClock scoped_clock(&clock);
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  std::optional<Scenario> lobby = ScenarioNamed("Lobby", Utf8ToAnsi(kScreenName));
  SimWorld world(*lobby);
  std::vector<std::string> shapes = {Shape(ReadTopLevelWindows(false))};
  OpenWindows();
  shapes.push_back(Shape(ReadTopLevelWindows(false)));
  return shapes;
}

class WatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWaitLimit(5);
    ASSERT_TRUE(substitute_.Start("Lobby", kScreenName)) << "substitute.exe shows no frame";
    frame_ = substitute_.frame();
  }
  void TearDown() override { EXPECT_TRUE(substitute_.Close(5)); }

  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  ScopedWin32Platform platform_;
  SubstituteProcess substitute_;
  Hwnd frame_ = 0;
};

// Its classes, captions, texts, items, parents and z-order are those of the simulated client of
// the same scenario, at the start and as windows open: the layout moves windows and nothing
// else.
TEST_F(WatchTest, TheLibraryFindsTheSimulatedClientsWindows) {
  const std::string at_start = Shape(ReadTopLevelWindows(false));
  OpenWindows();
  const std::string opened = Shape(ReadTopLevelWindows(false));
  const std::vector<std::string> simulated = SimulatedShapes();
  EXPECT_EQ(at_start, simulated[0]);
  EXPECT_EQ(opened, simulated[1]);
}

// The frame spans the screen's work area above the pane; the toolbar's icons, wide enough for
// their names, stand in a row with the keyword box after them; the room's view, input and
// people list are wide enough to read and lie inside the room, the people beside the view; the
// windows that open lie inside the MDI area.
TEST_F(WatchTest, LaidOutOverTheScreenToBeRead) {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const RECT frame = ScreenRect(frame_);
  EXPECT_EQ(frame.left, work.left);
  EXPECT_EQ(frame.top, work.top);
  EXPECT_EQ(Width(frame), Width(work));
  EXPECT_GT(Height(frame), Height(work) / 2);

  const Hwnd tools =
      FindWindowExA(FindWindowExA(frame_, 0, "AOL Toolbar", nullptr), 0, "_AOL_Toolbar", nullptr);
  const std::vector<Hwnd> icons = Children(tools, "_AOL_Icon");
  ASSERT_EQ(icons.size(), 12u);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const RECT icon = ScreenRect(icons[i]);
    EXPECT_GE(Width(icon), 56) << i;
    EXPECT_TRUE(Inside(icon, ClientArea(tools))) << i;
    if (i > 0) {
      EXPECT_GE(icon.left, ScreenRect(icons[i - 1]).right) << i << ": in a row";
    }
  }
  const RECT keyword = ScreenRect(FindWindowExA(tools, 0, "_AOL_Combobox", nullptr));
  EXPECT_GE(keyword.left, ScreenRect(icons.back()).right);
  EXPECT_GE(Width(keyword), 150);
  EXPECT_TRUE(Inside(keyword, ClientArea(tools)));

  const Hwnd room = FindChatRoom();
  const std::vector<Hwnd> views = Children(room, "RICHCNTL");
  const Hwnd people = FindWindowExA(room, 0, "_AOL_Listbox", nullptr);
  ASSERT_EQ(views.size(), 2u);
  const RECT view = ScreenRect(views[0]), input = ScreenRect(views[1]);
  const RECT list = ScreenRect(people);
  EXPECT_GE(Width(view), 300);
  EXPECT_GE(Height(view), 150);
  EXPECT_GE(input.top, view.bottom) << "the input below the view";
  EXPECT_GE(Width(list), 120);
  EXPECT_GE(list.left, view.right) << "the people beside the view";
  for (const RECT& r : {view, input, list}) EXPECT_TRUE(Inside(r, ClientArea(room)));
  for (const Hwnd icon : Children(room, "_AOL_Icon")) {
    EXPECT_TRUE(Inside(ScreenRect(icon), ClientArea(room)));
    EXPECT_FALSE(Overlap(ScreenRect(icon), view));
  }

  OpenWindows();
  const RECT area = ClientArea(FindMdiArea());
  for (const Hwnd window : Children(FindMdiArea(), "AOL Child")) {
    const RECT place = ScreenRect(window);
    EXPECT_TRUE(Inside(place, area)) << GetWindowCaption(window);
    EXPECT_GE(Width(place), 300) << GetWindowCaption(window);
  }
}

// How many pixels inside `r` (its edges aside) have `colour` on the screen.
int CountPixels(const RECT& r, COLORREF colour) {
  HDC screen = ::GetDC(nullptr);
  int count = 0;
  for (long y = r.top + 3; y < r.bottom - 3; ++y) {
    for (long x = r.left + 3; x < r.right - 3; ++x) count += ::GetPixel(screen, x, y) == colour;
  }
  ::ReleaseDC(nullptr, screen);
  return count;
}

// Each icon has what it does written across it: letters on a button's face, not a blank square.
TEST_F(WatchTest, IconsShowWhatTheyDo) {
  const Hwnd tools =
      FindWindowExA(FindWindowExA(frame_, 0, "AOL Toolbar", nullptr), 0, "_AOL_Toolbar", nullptr);
  std::vector<Hwnd> icons = Children(tools, "_AOL_Icon");
  const std::vector<Hwnd> room_icons = Children(FindChatRoom(), "_AOL_Icon");
  icons.insert(icons.end(), room_icons.begin(), room_icons.end());
  ASSERT_EQ(icons.size(), 17u);
  const COLORREF letters = ::GetSysColor(COLOR_BTNTEXT);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (const Hwnd icon : icons) {
    const RECT r = ScreenRect(icon);
    EXPECT_TRUE(WaitFor([&] { return CountPixels(r, letters) > 20; }))
        << r.left << "," << r.top << ": no letters";
    EXPECT_GT(CountPixels(r, face), Width(r) * Height(r) / 3) << r.left << "," << r.top;
  }
}

// The pane is a window of another process, which the library's reading of the client's windows
// never meets; it lists what the record holds, a line each, and goes when the client ends.
TEST_F(WatchTest, ThePaneListsWhatTheClientReceivedFromAProcessOfItsOwn) {
  RunKeyword("aol://9293:SunnyDay");
  ASSERT_EQ(substitute_.AwaitRecords(Kind::kWindowOpened, 1).size(), 1u);
  const std::vector<ClientEvent> records = substitute_.Records();
  Hwnd pane = 0, list = 0;
  ASSERT_TRUE(WaitFor([&] {
    pane = FindWindowA(kReceivedPaneClass, nullptr);
    list = FindWindowExA(pane, 0, "ListBox", nullptr);
    return SendMessageA(list, LB_GETCOUNT, 0, 0) == static_cast<LRESULT>(records.size());
  })) << "the pane shows "
      << SendMessageA(list, LB_GETCOUNT, 0, 0) << " lines";
  DWORD pid = 0;
  GetWindowThreadProcessId(pane, &pid);
  EXPECT_NE(pid, substitute_.pid());
  for (const WindowNode& top : ReadTopLevelWindows(false)) {
    EXPECT_NE(top.class_name, kReceivedPaneClass);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    char line[1024] = {};
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
    const std::optional<ClientEvent> shown = ParseRecordLine(AnsiToUtf8(line));
    ASSERT_TRUE(shown.has_value()) << line;
    EXPECT_EQ(RecordLine(*shown), RecordLine(records[i])) << i;
  }
  ASSERT_TRUE(substitute_.Close(5));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(pane); })) << "the pane outlives the client";
}

}  // namespace
}  // namespace idle
