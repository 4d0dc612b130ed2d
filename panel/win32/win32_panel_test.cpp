#include "idle/panel/win32/win32_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "idle/aol/core/window_ops.h"
#include "idle/panel/panel_window.h"
#include "idle/panel/win32/win32_screen.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/win32/scoped_win32.h"

// <windows.h> after ours, since it defines many of our names as macros.
// clang-format off
#include <windows.h>
#include "idle/platform/win32/convert_win32.h"
// clang-format on

namespace idle {
namespace {

std::string TextOf(HWND hwnd) {
  char text[256] = {};
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The panel's window in this process, on the real platform and a virtual clock, so that the
// handlers' pauses take no time.
class Win32PanelTest : public ::testing::Test {
 protected:
  explicit Win32PanelTest(Dpi dpi = {96, 96}) : panel_(dpi) {
    panel_.set_on_unload([this] { ++unloads_; });
  }

  HWND window() { return win32::ToHwnd(panel_.form().hWnd()); }

  HWND Label(const char* caption) {
    return ::FindWindowExA(window(), nullptr, kLabelWindowClass, caption);
  }

  // The Edit control that shows the form's text box `box`.
  HWND BoxOf(const PanelTextBox& box) {
    const RECT place{TwipsToPixels(box.left(), panel_.dpi().x),
                     TwipsToPixels(box.top(), panel_.dpi().y), 0, 0};
    for (HWND child = ::GetWindow(window(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      ::GetWindowRect(child, &r);
      ::MapWindowPoints(HWND_DESKTOP, window(), reinterpret_cast<::POINT*>(&r), 2);
      if (r.left == place.left && r.top == place.top) return child;
    }
    return nullptr;
  }

  // Lets the program's events run for `seconds` of the virtual clock.
  void RunFor(double seconds) {
    const double end = clock_.Now() + seconds;
    while (clock_.Now() < end && !ProgramEnding()) {
      DoEvents();
      WaitUntil(end);
    }
    DoEvents();
  }

  // A press and a release of the left button at `x`, `y` of `label`'s client area, as the
  // system delivers them.
  void PressAndRelease(HWND label, int press_x, int release_x) {
    ::SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press_x, 5));
    ::SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(release_x, 5));
  }

  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  ScopedWin32Platform platform_;
  Win32Panel panel_;
  int unloads_ = 0;
};

TEST_F(Win32PanelTest, SetOnTopAndSetNotOnTopActOnTheRealWindow) {
  panel_.form().Load();
  const auto on_top = [&] {
    return (::GetWindowLongPtrA(window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  };
  EXPECT_TRUE(on_top());
  SetNotOnTop(panel_.form());
  EXPECT_FALSE(on_top());
  SetOnTop(panel_.form());
  EXPECT_TRUE(on_top());
  panel_.SetPanelOnTop(false);
  EXPECT_FALSE(on_top());
}

TEST_F(Win32PanelTest, TextBoxesShowTheFormsTextAndTellItWhatIsTyped) {
  Form2& form = panel_.form();
  HWND counter = BoxOf(form.Text1());
  HWND reason = BoxOf(form.Text3());
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(reason, nullptr);
  EXPECT_FALSE(::IsWindowVisible(counter));
  form.Text1().SetText("7");
  EXPECT_EQ(TextOf(counter), "7");
  // Typed in the system's code page, kept in UTF-8.
  for (const char c : Utf8ToAnsi("brb \u00E9")) ::SendMessageA(reason, WM_CHAR, c & 0xFF, 0);
  EXPECT_EQ(form.Text3().Text(), "brb \u00E9");
  form.Text3().SetText("");
  EXPECT_EQ(TextOf(reason), "");
  EXPECT_EQ(form.Text3().Text(), "");
}

// "idle off" sets the stop flag at once: the Click came when the hidden box shows "3".
TEST_F(Win32PanelTest, ALabelClicksOnAReleaseOverItOnly) {
  Form2& form = panel_.form();
  form.Load();
  HWND idle_off = Label("idle off");
  ASSERT_NE(idle_off, nullptr);
  HWND flag = BoxOf(form.Text2());
  ::SendMessageA(idle_off, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  RunFor(5);
  EXPECT_EQ(TextOf(flag), "0") << "a press alone";
  ::SendMessageA(idle_off, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  RunFor(5);
  EXPECT_EQ(TextOf(flag), "0") << "released away from the label";
  PressAndRelease(idle_off, 5, 6);
  RunFor(5);
  EXPECT_EQ(TextOf(flag), "3");
  EXPECT_EQ(form.Text2().Text(), "3");
}

TEST_F(Win32PanelTest, TheProgramsPlacesKeepTheirTwipsAndAMoveFromOutsideIsTold) {
  Form2& form = panel_.form();
  form.SetLeft(6470);  // 431.33 pixels
  RECT r;
  ::GetWindowRect(window(), &r);
  EXPECT_EQ(r.left, 431);
  EXPECT_EQ(form.Left(), 6470) << "not the pixel's twips";
  ::SetWindowPos(window(), nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(form.Left(), 1500);
  EXPECT_EQ(form.Top(), 750);
}

TEST_F(Win32PanelTest, ExitSlidesTheWindowOffAndUnloadsOnce) {
  Form2& form = panel_.form();
  form.Load();
  HWND exit = Label("exit");
  ASSERT_NE(exit, nullptr);
  PressAndRelease(exit, 5, 5);
  RunFor(10);
  EXPECT_TRUE(form.unloaded());
  EXPECT_GT(form.Left(), 1024 * 15) << "past the screen's right edge";
  EXPECT_FALSE(::IsWindow(exit));
  EXPECT_EQ(unloads_, 1);
}

TEST_F(Win32PanelTest, ACloseRequestUnloadsIt) {
  panel_.form().Load();
  ::PostMessageA(window(), WM_CLOSE, 0, 0);
  RunFor(1);
  EXPECT_TRUE(panel_.unloaded());
  EXPECT_EQ(unloads_, 1);
}

struct FitCase {
  std::string name;
  Dpi dpi;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.dpi.x << "x" << c.dpi.y << " dpi"; }

class CaptionFitTest : public Win32PanelTest, public ::testing::WithParamInterface<FitCase> {
 protected:
  CaptionFitTest() : Win32PanelTest(GetParam().dpi) {}
};

// Every label button's caption, and "Reason:", fits its label in the label's font, and the
// font stays one that can be read.
TEST_P(CaptionFitTest, CaptionsFitTheirLabels) {
  const Dpi dpi = panel_.dpi();
  for (const PanelLabel& spec : panel_.form().labels()) {
    if ((!spec.clickable && spec.name != "Label1") || spec.name == "Label10") continue;
    HWND label = Label(spec.caption.c_str());
    ASSERT_NE(label, nullptr) << spec.caption;
    HDC dc = ::GetDC(label);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(label, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr) << spec.caption;
    HGDIOBJ before = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, spec.caption.c_str(), static_cast<int>(spec.caption.size()), &size);
    ::SelectObject(dc, before);
    ::ReleaseDC(label, dc);
    RECT client;
    ::GetClientRect(label, &client);
    EXPECT_EQ(client.right, TwipsToPixels(spec.width, dpi.x)) << spec.caption;
    EXPECT_LE(size.cx, client.right) << spec.caption;
    EXPECT_GE(size.cy, 8 * dpi.y / 96) << spec.caption << ": a font that can be read";
  }
}

INSTANTIATE_TEST_SUITE_P(Dpis, CaptionFitTest,
                         ::testing::Values(FitCase{"TheScreens", ScreenDpi()},
                                           FitCase{"Fewer", {72, 72}},
                                           FitCase{"HalfAsManyAgain", {144, 144}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace idle
