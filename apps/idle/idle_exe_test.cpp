// idle.exe from outside, as a person and other programs meet it, under Wine: each test starts
// idle.exe (alone, or beside substitute.exe in place of the client), finds the panel's window,
// looks at it, clicks it with the system's mouse input, reads what it shows, and sees it end.
// The display is Wine's own (1024x768 at 96 dots per inch, nothing else on it). The programs
// under test are the build's, or the ones in the folder that IDLE_PROGRAMS names (the zip's).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "idle/apps/substitute/substitute_process.h"
#include "idle/panel/form2.h"
#include "idle/panel/panel_window.h"
#include "idle/panel/win32/win32_panel.h"

// <windows.h> after ours, and what needs its types after it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
#include "idle/platform/win32/convert_win32.h"
// clang-format on

namespace {

using idle::ClientEvent;
using Kind = ClientEvent::Kind;

// --- Windows and processes -------------------------------------------------------------------

// Tests `ready` every 20 ms until it holds or `seconds` have passed.
bool WaitFor(const std::function<bool()>& ready, double seconds) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  for (;;) {
    if (ready()) return true;
    if (::GetTickCount64() >= end) return false;
    ::Sleep(20);
  }
}

std::string Folder() {
  char path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// A program under test: in IDLE_PROGRAMS when it is set, else where the build puts it.
std::string Program(const char* name, const char* build_folder) {
  if (const char* programs = std::getenv("IDLE_PROGRAMS"); programs != nullptr && *programs) {
    return std::string(programs) + "\\" + name;
  }
  return Folder() + build_folder + name;
}

std::string IdleExe() { return Program("idle.exe", ""); }
// The console companion beside idle.exe, which a Command Prompt finds first.
std::string IdleCom() { return Program("idle.com", ""); }
std::string SubstituteExe() { return Program("substitute.exe", "..\\substitute\\"); }

std::string ClassOf(HWND hwnd) {
  char name[256] = {};
  ::GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  char text[512] = {};
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// A control's own text, which it answers to WM_GETTEXT (GetWindowText of another program's
// window reads only the caption the system keeps).
std::string ControlText(HWND hwnd) {
  char text[512] = {};
  ::SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// The visible top-level windows of class `class_name` that belong to process `pid`.
std::vector<HWND> TopLevel(DWORD pid, const char* class_name) {
  struct Search {
    DWORD pid;
    const char* class_name;
    std::vector<HWND> found;
  } search{pid, class_name, {}};
  ::EnumWindows(
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lparam);
        if (ProcessOf(hwnd) == s->pid && ClassOf(hwnd) == s->class_name &&
            ::IsWindowVisible(hwnd)) {
          s->found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

// A window's place relative to the panel's client area.
RECT Within(HWND hwnd, HWND panel) {
  RECT r = WindowRect(hwnd);
  ::MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<::POINT*>(&r), 2);
  return r;
}

// Rectangles as a test reads them: left, top, width and height.
struct Place {
  long x, y, width, height;
  bool operator==(const Place&) const = default;
};
Place PlaceOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
void PrintTo(const Place& p, std::ostream* out) {
  *out << p.x << ", " << p.y << ", " << p.width << " x " << p.height;
}

// idle.exe, started with `args`, and its panel once it shows; ended by force if it is still
// running at the end.
class Idle {
 public:
  explicit Idle(const std::string& args = "") {
    std::string command = "\"" + IdleExe() + "\"" + (args.empty() ? "" : " " + args);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process_)) {
      process_ = {};
      return;
    }
    WaitFor(
        [this] {
          for (HWND hwnd : TopLevel(process_.dwProcessId, idle::kPanelWindowClass)) panel_ = hwnd;
          return panel_ != nullptr;
        },
        20);
  }
  ~Idle() {
    if (process_.hProcess == nullptr) return;
    if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(process_.hProcess, 99);
      ::WaitForSingleObject(process_.hProcess, 5000);
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  Idle(const Idle&) = delete;
  Idle& operator=(const Idle&) = delete;

  HWND panel() const { return panel_; }
  DWORD pid() const { return process_.dwProcessId; }
  DWORD thread() const { return process_.dwThreadId; }
  // Whether it ended within `seconds`, and how.
  bool Ended(double seconds, DWORD* status) const {
    if (process_.hProcess == nullptr ||
        ::WaitForSingleObject(process_.hProcess, idle::win32::Milliseconds(seconds)) != 0) {
      return false;
    }
    ::GetExitCodeProcess(process_.hProcess, status);
    return true;
  }
  // Waits until the program takes messages again, so that the mouse's next steps come to it
  // in time (Wine without a window manager may take two seconds to hide a closed box).
  bool Settle() const {
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutA(panel_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer) != 0;
  }

  // The panel's label with `caption`, or null.
  HWND Label(const std::string& caption) const {
    for (HWND child : Children(panel_)) {
      if (ClassOf(child) == idle::kLabelWindowClass && TextOf(child) == caption) return child;
    }
    return nullptr;
  }
  // The message box it shows now, or null.
  HWND MessageBox() const {
    const std::vector<HWND> boxes = TopLevel(pid(), "#32770");
    return boxes.empty() ? nullptr : boxes.front();
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND panel_ = nullptr;
};

// --- The mouse and the keys, as a person moves and types ------------------------------------

void Send(DWORD mouse_flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = mouse_flags;
  ::SendInput(1, &input, sizeof input);
}

// The pointer jumps there, and the system hears of it as a move of the mouse.
void MoveMouse(int x, int y) {
  ::SetCursorPos(x, y);
  Send(MOUSEEVENTF_MOVE);
  ::Sleep(30);
}

::POINT CentreOf(HWND hwnd) {
  const RECT r = WindowRect(hwnd);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Press(::POINT at) {
  MoveMouse(at.x, at.y);
  Send(MOUSEEVENTF_LEFTDOWN);
  ::Sleep(50);
}

void Release() {
  Send(MOUSEEVENTF_LEFTUP);
  ::Sleep(50);
}

void ClickAt(::POINT at) {
  Press(at);
  Release();
}

void Type(const std::wstring& text) {
  for (const wchar_t c : text) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = c;
      key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof keys[0]);
    ::Sleep(20);
  }
}

// --- The screen's pixels ---------------------------------------------------------------------

COLORREF PixelAt(int x, int y) {
  HDC screen = ::GetDC(nullptr);
  const COLORREF colour = ::GetPixel(screen, x, y);
  ::ReleaseDC(nullptr, screen);
  return colour;
}

// How many pixels of `hwnd`'s place on the screen have `colour`.
int CountPixels(HWND hwnd, COLORREF colour) {
  const RECT r = WindowRect(hwnd);
  HDC screen = ::GetDC(nullptr);
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) count += ::GetPixel(screen, x, y) == colour;
  }
  ::ReleaseDC(nullptr, screen);
  return count;
}

constexpr COLORREF kPanelRed = RGB(128, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// --- The panel alone -------------------------------------------------------------------------

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(idle_.panel(), nullptr) << "idle.exe shows no panel"; }

  // Clicks the label with `caption`.
  void Click(const char* caption) {
    HWND label = idle_.Label(caption);
    ASSERT_NE(label, nullptr) << caption;
    ClickAt(CentreOf(label));
  }

  Idle idle_;
};

TEST_F(PanelTest, AtItsPlaceAndSize) {
  EXPECT_EQ(PlaceOf(WindowRect(idle_.panel())), (Place{431, 373, 203, 73}));
  EXPECT_EQ(TextOf(idle_.panel()), "dezere vivi");
}

TEST_F(PanelTest, ABorderlessToolWindowOnTop) {
  const LONG_PTR style = ::GetWindowLongPtrA(idle_.panel(), GWL_STYLE);
  const LONG_PTR ex_style = ::GetWindowLongPtrA(idle_.panel(), GWL_EXSTYLE);
  EXPECT_NE(style & WS_POPUP, 0) << "a popup";
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0) << "no border, title or menu";
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(ex_style & WS_EX_TOPMOST, 0);
  EXPECT_NE(ex_style & WS_EX_TOOLWINDOW, 0) << "no task bar button";
  EXPECT_EQ(ex_style & WS_EX_APPWINDOW, 0);
  EXPECT_TRUE(::IsWindowVisible(idle_.panel()));
}

// The labels as a person sees them: caption, place in the panel in pixels at 96 dots per inch.
struct LabelCase {
  const char* caption;
  Place place;
};

TEST_F(PanelTest, LabelsWithTheirCaptionsAndPlaces) {
  const LabelCase labels[] = {
      {"                        dezeRe Vivi", {0, 0, 201, 17}},
      {"Help", {8, 24, 33, 17}},
      {"Reason:", {0, 40, 41, 17}},
      {"toviK", {152, 16, 33, 17}},
      {"adv", {144, 40, 25, 17}},
      {"exit", {168, 40, 25, 17}},
      {"idle off", {8, 56, 41, 17}},
      {"idle on", {48, 56, 41, 17}},
      {"ims off", {96, 56, 41, 17}},
      {"ims on", {136, 56, 41, 17}},
      {"Anything Below Here Should Be Invisible While the Bot Is Running", {0, 80, 321, 33}},
  };
  std::set<std::string> seen;
  for (HWND child : Children(idle_.panel())) {
    if (ClassOf(child) == idle::kLabelWindowClass) seen.insert(TextOf(child));
  }
  EXPECT_EQ(seen.size(), std::size(labels));
  for (const LabelCase& label : labels) {
    HWND hwnd = idle_.Label(label.caption);
    ASSERT_NE(hwnd, nullptr) << label.caption;
    EXPECT_EQ(PlaceOf(Within(hwnd, idle_.panel())), label.place) << label.caption;
  }
}

TEST_F(PanelTest, TextBoxesAreEditControlsTheHiddenOnesHidden) {
  std::vector<HWND> shown, hidden;
  for (HWND child : Children(idle_.panel())) {
    if (ClassOf(child) == "Edit") (::IsWindowVisible(child) ? shown : hidden).push_back(child);
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(PlaceOf(Within(shown[0], idle_.panel())), (Place{56, 24, 73, 19}));
  EXPECT_EQ(ControlText(shown[0]), "");
  std::multiset<std::string> texts;
  for (HWND box : hidden) texts.insert(ControlText(box));
  EXPECT_EQ(texts, (std::multiset<std::string>{"", "0", "1"}));
}

TEST_F(PanelTest, WhiteOnDarkRedWithLinesAcrossTheLabels) {
  const RECT r = WindowRect(idle_.panel());
  HWND help = idle_.Label("Help");
  ASSERT_NE(help, nullptr);
  // Once the panel has been drawn: right of the frame's right edge (at 200) the panel's own
  // background shows; the rule under the title strip runs at 16, across the strip's last row.
  const auto drawn = [&] {
    return PixelAt(r.left + 202, r.top + 30) == kPanelRed &&
           PixelAt(r.left + 200, r.top + 30) == kBlack &&
           PixelAt(r.left + 30, r.top + 16) == kBlack && CountPixels(help, kWhite) > 10;
  };
  EXPECT_TRUE(WaitFor(drawn, 5));
  EXPECT_EQ(PixelAt(r.left + 202, r.top + 30), kPanelRed) << "the background";
  EXPECT_EQ(PixelAt(r.left + 200, r.top + 30), kBlack) << "the frame's right edge";
  EXPECT_EQ(PixelAt(r.left + 30, r.top + 16), kBlack) << "the rule across the title strip";
  EXPECT_GT(CountPixels(help, kWhite), 10) << "white letters";
  EXPECT_GT(CountPixels(help, kPanelRed), 200) << "on dark red";
}

TEST_F(PanelTest, StaysAboveAnotherProgramsWindow) {
  HWND other = ::CreateWindowExA(0, "Static", "another program's window", WS_POPUP | WS_VISIBLE, 0,
                                 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
  ::SetForegroundWindow(other);
  ::Sleep(200);
  const HWND under = ::WindowFromPoint(CentreOf(idle_.panel()));
  EXPECT_EQ(ProcessOf(under), idle_.pid());
  ::DestroyWindow(other);
}

TEST_F(PanelTest, ALabelClicksWhenTheButtonIsReleasedOverIt) {
  HWND help = idle_.Label("Help");
  ASSERT_NE(help, nullptr);
  Press(CentreOf(help));
  ::Sleep(300);
  EXPECT_EQ(idle_.MessageBox(), nullptr) << "no box while the button is down";
  Release();
  ASSERT_TRUE(WaitFor([&] { return idle_.MessageBox() != nullptr; }, 5)) << "a box on release";
  ::PostMessageA(idle_.MessageBox(), WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return idle_.MessageBox() == nullptr; }, 5));
  ASSERT_TRUE(idle_.Settle());

  // Pressed over the label and released away from it: no Click.
  Press(CentreOf(help));
  MoveMouse(600, 600);
  Release();
  EXPECT_FALSE(WaitFor([&] { return idle_.MessageBox() != nullptr; }, 0.5));
}

TEST_F(PanelTest, HelpBoxTitledIdleWithOkOnlyAndNoIcon) {
  Click("Help");
  ASSERT_TRUE(WaitFor([&] { return idle_.MessageBox() != nullptr; }, 5));
  HWND box = idle_.MessageBox();
  EXPECT_EQ(TextOf(box), "idle");
  std::vector<std::string> buttons;
  std::string text;
  bool icon = false;
  for (HWND child : Children(box)) {
    if (!::IsWindowVisible(child)) continue;
    const std::string kind = ClassOf(child);
    const LONG_PTR style = ::GetWindowLongPtrA(child, GWL_STYLE);
    if (kind == "Button") buttons.push_back(TextOf(child));
    if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
      icon = icon || ::SendMessageA(child, STM_GETICON, 0, 0) != 0;
    } else if (kind == "Static" && !TextOf(child).empty()) {
      text = TextOf(child);
    }
  }
  EXPECT_EQ(text, idle::kHelpText);
  EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
  EXPECT_FALSE(icon);
  EXPECT_FALSE(::IsWindowEnabled(idle_.panel())) << "modal to the panel";
  ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return idle_.MessageBox() == nullptr; }, 5));
  EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(idle_.panel()) != FALSE; }, 5));
}

TEST_F(PanelTest, TitleStripDragsThePanel) {
  const RECT before = WindowRect(idle_.panel());
  // The Click comes on the release; from then on the panel follows the mouse until the next
  // click.
  ClickAt({before.left + 100, before.top + 8});
  ::Sleep(200);
  for (int step = 1; step <= 4; ++step) {
    MoveMouse(before.left + 100 + 10 * step, before.top + 8 + 20 * step);
    ::Sleep(100);  // a person's pace: the system's move takes each step as it comes
  }
  ClickAt({before.left + 140, before.top + 88});
  RECT after{};
  EXPECT_TRUE(WaitFor(
      [&] {
        after = WindowRect(idle_.panel());
        return after.left != before.left;
      },
      3));
  EXPECT_EQ(after.left, before.left + 40);
  EXPECT_EQ(after.top, before.top + 80);
}

// Exit slides the panel off to the right from wherever it is now (here, where another program
// put it), along its row, and ends the program. The slide has no timer between its steps; the
// test looks at the window every millisecond and sees some of them.
TEST_F(PanelTest, ExitSlidesThePanelOffFromWhereItIsAndEndsTheProgram) {
  ::SetWindowPos(idle_.panel(), nullptr, 300, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(idle_.Settle());
  Click("exit");
  std::set<std::pair<long, long>> seen;
  DWORD status = 1;
  const ULONGLONG end = ::GetTickCount64() + 10000;
  while (!idle_.Ended(0, &status) && ::GetTickCount64() < end) {
    RECT r;
    if (::GetWindowRect(idle_.panel(), &r)) seen.insert({r.left, r.top});
    ::Sleep(1);
  }
  EXPECT_EQ(status, 0u);
  EXPECT_FALSE(::IsWindow(idle_.panel()));
  // About half the steps show in a run under Wine.
  ASSERT_GE(seen.size(), 5u) << "the panel moved in steps";
  for (const auto& [left, top] : seen) {
    EXPECT_EQ(top, 500) << "along its row";
    EXPECT_EQ((left - 300) % 20, 0) << left << ": steps of 300 twips";
  }
}

struct EndCase {
  const char* name;
  std::function<void(const Idle&)> request;
  DWORD status;
};

class PanelEndTest : public ::testing::TestWithParam<EndCase> {};

// Other programs may end idle.exe too: a close request for its window, or WM_QUIT.
TEST_P(PanelEndTest, EndsOnRequest) {
  Idle idle;
  ASSERT_NE(idle.panel(), nullptr);
  GetParam().request(idle);
  DWORD status = 1;
  ASSERT_TRUE(idle.Ended(5, &status));
  EXPECT_EQ(status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PanelEndTest,
    ::testing::Values(
        EndCase{"CloseRequest",
                [](const Idle& idle) { ::PostMessageA(idle.panel(), WM_CLOSE, 0, 0); }, 0},
        EndCase{"QuitWithItsCode",
                [](const Idle& idle) { ::PostThreadMessageA(idle.thread(), WM_QUIT, 3, 0); }, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen's dots per inch for programs started from now on.
bool SetScreenDpi(DWORD dpi) {
  return ::RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD,
                           &dpi, sizeof dpi) == ERROR_SUCCESS;
}

// At 120 dots per inch the panel is laid out anew from its twips, 12 to a pixel.
TEST(PanelDpiTest, LaidOutAt120DotsPerInch) {
  ASSERT_TRUE(SetScreenDpi(120));
  {
    Idle idle;
    SetScreenDpi(96);
    ASSERT_NE(idle.panel(), nullptr);
    EXPECT_EQ(PlaceOf(WindowRect(idle.panel())), (Place{539, 466, 254, 91}));
    HWND help = idle.Label("Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(PlaceOf(Within(help, idle.panel())), (Place{10, 30, 41, 21}));
  }
}

// --- The commands that print -----------------------------------------------------------------

struct Output {
  bool ran = false;
  DWORD status = 0;
  std::string out, err;
  bool streams_ended = false;  // both output pipes reached their end
};

// Reads all of `pipe` on a thread of its own, so that a full pipe never holds the program.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe) : pipe_(pipe) {
    thread_ = ::CreateThread(nullptr, 0, Read, this, 0, nullptr);
  }
  ~PipeReader() { ::CloseHandle(thread_); }
  // What was read, once the pipe has ended or 10 s have passed; `ended` says which.
  std::string Finish(bool* ended) {
    *ended = ::WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0;
    return text_;
  }

 private:
  static DWORD WINAPI Read(void* self) {
    auto* reader = static_cast<PipeReader*>(self);
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(reader->pipe_, chunk, sizeof chunk, &got, nullptr) && got > 0) {
      reader->text_.append(chunk, got);
    }
    return 0;
  }
  HANDLE pipe_;
  HANDLE thread_;
  std::string text_;
};

std::wstring Wide(const std::string& ansi) {
  wchar_t wide[MAX_PATH];
  ::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, MAX_PATH);
  return wide;
}

// `program` (idle.exe by default) with `args` (UTF-16, as typed), its standard streams
// redirected to pipes.
Output RunRedirected(const std::wstring& args, const std::string& input,
                     const std::string& program = IdleExe()) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
  ::CreatePipe(&in_read, &in_write, &inherit, 0);
  ::CreatePipe(&out_read, &out_write, &inherit, 0);
  ::CreatePipe(&err_read, &err_write, &inherit, 0);
  for (HANDLE ours : {in_write, out_read, err_read}) {
    ::SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  std::wstring command = L"\"" + Wide(program) + L"\" " + args;
  PROCESS_INFORMATION process{};
  Output output;
  output.ran = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &process) != 0;
  for (HANDLE theirs : {in_read, out_write, err_write}) ::CloseHandle(theirs);
  PipeReader out(out_read), err(err_read);
  DWORD written = 0;
  ::WriteFile(in_write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  ::CloseHandle(in_write);
  if (output.ran) {
    output.ran = ::WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    ::GetExitCodeProcess(process.hProcess, &output.status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  bool out_ended = false, err_ended = false;
  output.out = out.Finish(&out_ended);
  output.err = err.Finish(&err_ended);
  output.streams_ended = out_ended && err_ended;
  ::CloseHandle(out_read);
  ::CloseHandle(err_read);
  return output;
}

struct CommandCase {
  const char* name;
  std::wstring args;
  std::string input;
  DWORD status;
  std::string out;  // exactly, each line ending in CR LF as text does on Windows
  std::string err;  // what it begins with
};

std::string WithCrLf(const std::string& text) {
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

class CommandTest : public ::testing::TestWithParam<CommandCase> {};

// idle.exe itself, and idle.com, which runs it with the same streams and gives its status.
TEST_P(CommandTest, PrintsToRedirectedStreams) {
  const CommandCase& c = GetParam();
  for (const std::string& program : {IdleExe(), IdleCom()}) {
    SCOPED_TRACE(program);
    const Output output = RunRedirected(c.args, c.input, program);
    ASSERT_TRUE(output.ran);
    EXPECT_EQ(output.status, c.status);
    EXPECT_EQ(output.out, WithCrLf(c.out));
    EXPECT_EQ(output.err.substr(0, c.err.size()), c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTest,
    ::testing::Values(
        CommandCase{"Version", L"--version", "", 0, "idle 1.00 (dezerevivi)\n", ""},
        // The screen name, typed in UTF-16, reaches the client as the user typed it.
        CommandCase{
            "Rehearsal",
            L"--rehearse \"0 type brb; 0.5 click idle on; 3 end\" --screen-name Zo\u00EB", "", 0,
            "0.5 chat <font face=\"wingdings>L</font><font face=\"tahoma><B> t</b>oviKs Idle\n"
            "1.0 chat <font face=\"wingdings>L</font><font face=\"tahoma> Zo\xC3\xAB Is Now Idle\n"
            "2.0 chat <font face=\"wingdings>L</font><font face=\"tahoma> Reason:</font></font> "
            "brb\n"
            "3.0 end\n",
            ""},
        CommandCase{"Decoration", L"--decorate StyleOverlines1",
                    "\\_/ \xC2\xAF\xC2\xAF\xC2\xAF |hi|", 0,
                    "\\_/ \xC2\xBA\xC2\xB0\xC2\xB0\xC2\xB0' |hi|", ""},
        CommandCase{"UnknownOption", L"--bogus", "", 2, "", "idle: unknown option \"--bogus\""},
        // idle call with no client running: the outcome no client, and the operation does not
        // run; a text typed in UTF-16 goes through an operation that needs no client and comes
        // out in UTF-8; a wait for a window that never comes runs out at the bound given.
        CommandCase{"CallWithoutAClient", L"call GetUserScreenName", "", 3, "",
                    "idle: GetUserScreenName: no client: no window of class \"AOL Frame25\" is "
                    "open\r\n"},
        CommandCase{"CallRanOut", L"call --wait-limit=0.5 WaitForWindow 0 Dialog Never", "", 3,
                    "0\n",
                    "idle: WaitForWindow: ran out: waited 0.5 s for the window of class "
                    "\"Dialog\" \"Never\" to open\r\n"},
        // A session of steps on standard input, against the client that runs: none here.
        CommandCase{"SessionWithoutAClient", L"session", "MirrorText ab\nGetUserScreenName\n", 3,
                    "ba\n", "idle: line 2: GetUserScreenName: no client"},
        CommandCase{"SessionRecordOfTheRealClient", L"session --json", "record\n", 2,
                    "{\"line\":1,\"operation\":\"record\",\"arguments\":[],\"result\":null,"
                    "\"outcome\":\"error\",\"message\":\"this client keeps no record that idle can "
                    "read (the real client keeps none)\"}\n",
                    "idle: line 1: this client keeps no record"},

        CommandCase{"CallText", L"call MirrorText \"(h\u00E9 ]\"", "", 0, "[ \xC3\xA9h)\n", ""},
        CommandCase{"CallUnknownOperation", L"call GetUserScreenNam", "", 2, "",
                    "idle: no operation \"GetUserScreenNam\"; the nearest is GetUserScreenName"},
        CommandCase{"CallShowWithoutARecord", L"call --show ImsOn", "", 2, "", "idle: --show"},
        // With a scenario, the substitute client of it on the simulated desktop.
        CommandCase{"CallScenarioMissing", L"call --scenario missing.json ImsOn", "", 2, "",
                    "idle: missing.json: cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// Given a scenario file, idle call works on its substitute client, as here on every platform,
// with the file's texts in the system's code page.
TEST(CallScenarioTest, WorksOnTheSubstituteClientOfTheFile) {
  const std::string file = ::testing::TempDir() + "idle_call_scenario.json";
  {
    std::ofstream out(file, std::ios::binary);
    out << "{\"screen_name\": \"Zo\xC3\xAB\", \"rooms\": [{\"name\": \"Caf\xC3\xA9\", "
           "\"people\": [\"Ann\"]}]}";
  }
  const std::wstring path(file.begin(), file.end());
  const Output name = RunRedirected(L"call --scenario \"" + path + L"\" GetUserScreenName", "");
  ASSERT_TRUE(name.ran);
  EXPECT_EQ(name.status, 0u) << name.err;
  EXPECT_EQ(name.out, WithCrLf("Zo\xC3\xAB\n"));
  const Output people = RunRedirected(L"call --scenario \"" + path + L"\" ListRoomPeople true", "");
  EXPECT_EQ(people.out, WithCrLf("Ann\nZo\xC3\xAB\n")) << people.err;
  std::remove(file.c_str());
}

// --- In a console ----------------------------------------------------------------------------

// A console of the test's own, as a Command Prompt's window is, in which programs are started
// with nothing redirected; what they print is read back off its screen. The test's own output
// still goes where it went.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
    screen_ = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    if (screen_ != INVALID_HANDLE_VALUE) ::CloseHandle(screen_);
    ::FreeConsole();
  }

  // Runs `command` in the console, in `folder` (the test's own when empty), and gives its
  // exit status once it has ended, or nothing.
  std::optional<DWORD> Run(std::wstring command, const std::wstring& folder = L"") {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
      return std::nullopt;
    }
    std::optional<DWORD> status;
    DWORD code = 0;
    if (::WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process.hProcess, &code)) {
      status = code;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
  }

  // Puts `keys` into the console's input, as a person types them; a program reads them later.
  void Type(const std::wstring& keys) {
    HANDLE input =
        ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<INPUT_RECORD> records;
    for (const wchar_t key : keys) {
      for (const BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
        record.Event.KeyEvent.uChar.UnicodeChar = key;
        records.push_back(record);
      }
    }
    DWORD written = 0;
    ::WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written);
    ::CloseHandle(input);
  }

  // The lines on the screen down to the cursor's, in UTF-8, without their trailing blanks.
  std::vector<std::string> Screen() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(screen_, &info);
    std::vector<std::string> lines;
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD got = 0;
      ::ReadConsoleOutputCharacterW(screen_, row.data(), info.dwSize.X, COORD{0, y}, &got);
      std::wstring line = row.substr(0, got);
      line.erase(line.find_last_not_of(L' ') + 1);
      char utf8[1024] = {};
      ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
      lines.push_back(utf8);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

 private:
  HANDLE screen_ = INVALID_HANDLE_VALUE;
};

struct ConsoleCase {
  const char* name;
  // The command: "{exe}" and "{com}" stand for the programs, "{bat}" for a batch file of the
  // lines `batch`, which the Command Prompt runs in the programs' folder.
  std::wstring command;
  const char* batch;
  std::vector<std::string> screen;
  DWORD status;
};

class ConsoleCommandTest : public ConsoleTest, public ::testing::WithParamInterface<ConsoleCase> {};

std::wstring Replaced(std::wstring text, const std::wstring& token, const std::wstring& by) {
  for (std::size_t at = text.find(token); at != std::wstring::npos;
       at = text.find(token, at + by.size())) {
    text.replace(at, token.size(), by);
  }
  return text;
}

TEST_P(ConsoleCommandTest, PrintsInTheConsoleAndGivesItsStatus) {
  const ConsoleCase& c = GetParam();
  const std::string exe = IdleExe();
  const std::wstring folder = Wide(exe.substr(0, exe.find_last_of("\\/")));
  std::wstring command = Replaced(c.command, L"{exe}", L"\"" + Wide(exe) + L"\"");
  command = Replaced(command, L"{com}", L"\"" + Wide(IdleCom()) + L"\"");
  const std::string batch = ::testing::TempDir() + "idle_console_" + c.name + ".bat";
  if (c.batch != nullptr) {
    std::ofstream(batch, std::ios::binary) << "@echo off\r\n" << c.batch;
    command = Replaced(command, L"{bat}", L"\"" + Wide(batch) + L"\"");
  }
  const std::optional<DWORD> status = Run(command, folder);
  ASSERT_TRUE(status.has_value()) << "it ended";
  EXPECT_EQ(*status, c.status);
  EXPECT_EQ(Screen(), c.screen);
  if (c.batch != nullptr) std::remove(batch.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    InAConsole, ConsoleCommandTest,
    ::testing::Values(
        ConsoleCase{"Exe", L"{exe} --version", nullptr, {"idle 1.00 (dezerevivi)"}, 0},
        ConsoleCase{"Companion", L"{com} --version", nullptr, {"idle 1.00 (dezerevivi)"}, 0},
        // The console shows what idle prints in UTF-8 as the characters it means.
        ConsoleCase{"CompanionText",
                    L"{com} call MirrorText \"(h\u00E9 \u20AC]\"",
                    nullptr,
                    {"[\xE2\x82\xAC \xC3\xA9h)"},
                    0},
        ConsoleCase{"CompanionStatus",
                    L"{com} --bogus",
                    nullptr,
                    {"idle: unknown option \"--bogus\" (idle --help lists the options)"},
                    2},
        // In a batch file, "idle" is idle.com as at the prompt; the status, pipes and
        // redirection work as with any console program.
        ConsoleCase{"BatchErrorLevel",
                    L"cmd /c {bat}",
                    "idle --bogus\r\necho status %ERRORLEVEL%\r\n"
                    "idle call ReverseText abc\r\necho status %ERRORLEVEL%\r\n",
                    {"idle: unknown option \"--bogus\" (idle --help lists the options)", "status 2",
                     "cba", "status 0"},
                    0},
        ConsoleCase{
            "BatchPipeAndRedirection",
            L"cmd /c {bat}",
            "idle call --list | find \"MirrorText\"\r\n"
            "idle --version > \"%TEMP%\\idle_version.txt\"\r\n"
            "echo written\r\n"
            "type \"%TEMP%\\idle_version.txt\"\r\n"
            "echo hi| idle --decorate MirrorText\r\n"
            // idle.exe itself into a file, as before its companion came.
            "idle.exe call MirrorText abc > \"%TEMP%\\idle_exe_call.txt\"\r\n"
            "type \"%TEMP%\\idle_exe_call.txt\"\r\n"
            "del \"%TEMP%\\idle_version.txt\" \"%TEMP%\\idle_exe_call.txt\"\r\n",
            {"MirrorText text:text -> text", "written", "idle 1.00 (dezerevivi)", "ih", "cba"},
            0}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed at the Command Prompt, "idle" is idle.com: the prompt waits for it, what it prints
// shows there, and %ERRORLEVEL% is its status. (idle.exe, a windowed program, the prompt would
// not wait for: the status would be 0 and the output would come after the next prompt.)
TEST_F(ConsoleTest, TypedAtThePromptIdleRunsInTheConsole) {
  const std::string exe = IdleExe();
  Type(
      L"idle call MirrorText \"(h\u00E9 ]\"\r"
      L"echo status %ERRORLEVEL%\r"
      L"idle --bogus\r"
      L"echo status %ERRORLEVEL%\r"
      L"exit\r");
  const std::optional<DWORD> status =
      Run(L"cmd /k prompt $g", Wide(exe.substr(0, exe.find_last_of("\\/"))));
  ASSERT_TRUE(status.has_value()) << "the prompt ended";
  std::vector<std::string> shown;
  for (const std::string& line : Screen()) {
    if (!line.empty() && line[0] != '>') shown.push_back(line);  // not a prompt's line
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{
                "[ \xC3\xA9h)", "status 0",
                "idle: unknown option \"--bogus\" (idle --help lists the options)", "status 2"}));
}

// The top-level panel windows of any process.
std::vector<HWND> Panels() {
  std::vector<HWND> found;
  ::EnumWindows(
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        if (ClassOf(hwnd) == idle::kPanelWindowClass && ::IsWindowVisible(hwnd)) {
          reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Without arguments idle.com starts the panel and ends at once; the panel keeps none of its
// handles (the pipes end with idle.com) and has no console.
TEST(CompanionTest, WithoutArgumentsStartsThePanelAndEndsAtOnce) {
  ASSERT_TRUE(Panels().empty());
  const Output output = RunRedirected(L"", "", IdleCom());
  ASSERT_TRUE(output.ran);
  EXPECT_TRUE(output.streams_ended) << "the panel holds idle.com's standard handles";
  EXPECT_EQ(output.status, 0u);
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err, "");
  std::vector<HWND> panels;
  ASSERT_TRUE(WaitFor([&] { return !(panels = Panels()).empty(); }, 20)) << "no panel";
  ASSERT_EQ(panels.size(), 1u);
  const DWORD pid = ProcessOf(panels[0]);
  ::FreeConsole();
  EXPECT_FALSE(::AttachConsole(pid)) << "the panel has a console";
  ::FreeConsole();
  ::PostMessageA(panels[0], WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([] { return Panels().empty(); }, 10));
}

// The version record and the icons that Explorer shows.
TEST(ProgramFileTest, VersionRecordAndIcon) {
  const std::string exe = IdleExe();
  HICON large = nullptr, small = nullptr;
  EXPECT_EQ(::ExtractIconExA(exe.c_str(), -1, nullptr, nullptr, 0), 1u);
  EXPECT_EQ(::ExtractIconExA(exe.c_str(), 0, &large, &small, 1), 2u) << "a large and a small";
  for (HICON icon : {large, small}) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
  DWORD ignored = 0;
  std::vector<char> record(::GetFileVersionInfoSizeA(exe.c_str(), &ignored));
  ASSERT_FALSE(record.empty());
  ASSERT_TRUE(::GetFileVersionInfoA(exe.c_str(), 0, record.size(), record.data()));
  const std::pair<const char*, const char*> values[] = {{"ProductName", "idle"},
                                                        {"ProductVersion", "1.00"},
                                                        {"FileVersion", "1.00"},
                                                        {"InternalName", "dezerevivi"},
                                                        {"OriginalFilename", "dezerevivi.exe"}};
  for (const auto& [key, value] : values) {
    char* text = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
    ASSERT_TRUE(
        ::VerQueryValueA(record.data(), path.c_str(), reinterpret_cast<void**>(&text), &length))
        << key;
    EXPECT_STREQ(text, value) << key;
  }
}

// --- The panel beside substitute.exe ---------------------------------------------------------

// substitute.exe signed on in the room "Lobby" as the client, then idle.exe beside it. Both
// run on the real clock; what reaches the client is read from substitute.exe's record.
class BesideTheClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    idle::SetWaitLimit(10);
    ASSERT_TRUE(substitute_.Start("Lobby", kScreenName, SubstituteExe()))
        << "substitute.exe shows no frame";
    idle_ = std::make_unique<Idle>();
    ASSERT_NE(idle_->panel(), nullptr) << "idle.exe shows no panel";
  }

  void Click(const char* caption) {
    HWND label = idle_->Label(caption);
    ASSERT_NE(label, nullptr) << caption;
    ClickAt(CentreOf(label));
  }

  // The texts of the chat lines in the room, once there are `count` of them.
  std::vector<ClientEvent> AwaitLines(std::size_t count) const {
    return substitute_.AwaitRecords(Kind::kChatLine, count);
  }

  static constexpr char kScreenName[] = "Zo\u00EB";
  idle::SubstituteProcess substitute_;
  std::unique_ptr<Idle> idle_;
};

std::string Bullet(const std::string& rest) { return std::string(idle::ChatBullet) + rest; }

TEST_F(BesideTheClientTest, PanelAtItsPlaceAboveTheClient) {
  EXPECT_EQ(PlaceOf(WindowRect(idle_->panel())), (Place{431, 373, 203, 73}));
  const HWND frame = idle::win32::ToHwnd(substitute_.frame());
  ::SetForegroundWindow(frame);
  ::Sleep(200);
  EXPECT_EQ(ProcessOf(::WindowFromPoint(CentreOf(idle_->panel()))), idle_->pid());
}

bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// A person's click on the client activates it; the panel stays first in the window order,
// topmost, and the window under its middle. Wine (without a window manager, and in its own
// virtual desktop alike) then draws the client over the panel all the same: it raises the
// clicked window on the display whatever the windows' order, and lowers it only when the
// panel's place in the order changes. On Windows the screen shows the panel, which the pixel
// below checks there.
TEST_F(BesideTheClientTest, StaysFirstInTheWindowOrderWhenTheClientIsClicked) {
  const HWND frame = idle::win32::ToHwnd(substitute_.frame());
  const HWND panel = idle_->panel();
  const RECT client = WindowRect(frame);
  ClickAt({client.left + 60, client.top + 8});  // on its caption, away from the panel
  ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == frame; }, 5))
      << "the click activated the client";
  EXPECT_NE(::GetWindowLongPtrA(panel, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  std::vector<HWND> order;
  for (HWND w = ::GetTopWindow(nullptr); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (w == panel || w == frame) order.push_back(w);
  }
  EXPECT_EQ(order, (std::vector<HWND>{panel, frame})) << "the panel before the client";
  EXPECT_EQ(ProcessOf(::WindowFromPoint(CentreOf(panel))), idle_->pid());
  const RECT r = WindowRect(panel);
  if (!UnderWine()) {
    EXPECT_TRUE(WaitFor([&] { return PixelAt(r.left + 202, r.top + 30) == kPanelRed; }, 2))
        << "the client is drawn over the panel";
  }
}

TEST_F(BesideTheClientTest, AdvPostsItsTwoLinesIntoTheRoomASecondApart) {
  Click("adv");
  const std::vector<ClientEvent> lines = AwaitLines(2);
  ASSERT_EQ(lines.size(), 2u);
  for (const ClientEvent& line : lines) {
    EXPECT_EQ(line.room, "Lobby");
    EXPECT_EQ(line.who, kScreenName);
  }
  EXPECT_EQ(lines[0].text, Bullet(" t<b>o</b>viks <b>i</b>dle"));
  EXPECT_EQ(lines[1].text, Bullet(" <b></b>b<b>y:</b> <b>t</b>oviK"));
  // A pause of a second on the real clock: from half a second less to half a second more.
  EXPECT_GE(lines[1].time - lines[0].time, 0.4);
  EXPECT_LE(lines[1].time - lines[0].time, 1.7);
}

// A reason typed into the panel goes out with the announcement; exit during idle mode posts the
// farewell and ends idle.exe, and no idle line follows; the client, closed, ends too.
TEST_F(BesideTheClientTest, IdleOnWithAReasonThenExitEndsIdleModeAndBothPrograms) {
  HWND reason = nullptr;
  for (HWND child : Children(idle_->panel())) {
    if (ClassOf(child) == "Edit" && ::IsWindowVisible(child)) reason = child;
  }
  ASSERT_NE(reason, nullptr);
  ClickAt(CentreOf(reason));
  Type(L"lunch \u00E0 deux");
  ASSERT_TRUE(WaitFor([&] { return ControlText(reason) == "lunch \xE0 deux"; }, 5));
  Click("idle on");
  const std::vector<ClientEvent> announced = AwaitLines(3);
  ASSERT_EQ(announced.size(), 3u);
  EXPECT_EQ(announced[0].text, Bullet("<B> t</b>oviKs Idle"));
  EXPECT_EQ(announced[1].text, Bullet(" Zo\xC3\xAB Is Now Idle"));
  EXPECT_EQ(announced[2].text, Bullet(" Reason:</font></font> lunch \xC3\xA0 deux"));

  Click("exit");
  DWORD status = 1;
  ASSERT_TRUE(idle_->Ended(10, &status));
  EXPECT_EQ(status, 0u);
  const std::vector<ClientEvent> lines = AwaitLines(6);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3].text, Bullet(" t<b>o</b>viks <b>i</b>dle"));
  EXPECT_EQ(lines[4].text, Bullet("<b></b>b<b>y:</b> <b>t</b>oviK"));
  EXPECT_EQ(lines[5].text, Bullet("<b>unloaded"));
  unsigned long client_status = 1;
  ::PostMessageA(idle::win32::ToHwnd(substitute_.frame()), WM_CLOSE, 0, 0);
  ASSERT_TRUE(substitute_.Ended(5, &client_status));
  EXPECT_EQ(client_status, 0u);
  const std::vector<ClientEvent> records = substitute_.Records();
  EXPECT_EQ(
      std::count_if(records.begin(), records.end(),
                    [](const ClientEvent& e) { return e.kind == ClientEvent::Kind::kChatLine; }),
      6)
      << "nothing said after the farewell";
}

// idle call on the client that runs (substitute.exe in its place), on the real clock: what
// the operation reads comes from the client's windows and memory, what it sends reaches it.
class CallBesideTheClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    idle::SetWaitLimit(10);
    ASSERT_TRUE(substitute_.Start("Lobby", kScreenName, SubstituteExe()))
        << "substitute.exe shows no frame";
  }

  static constexpr char kScreenName[] = "Zo\u00EB";
  idle::SubstituteProcess substitute_;
};

TEST_F(CallBesideTheClientTest, ReadsAndSendsThroughTheClientsWindows) {
  const struct {
    std::wstring args;
    std::string out;
  } cases[] = {
      {L"call GetUserScreenName", "Zo\xC3\xAB\n"},
      {L"call ListRoomPeople true", "SunnyDay\nTechGuy42\nMoonbeam\nZo\xC3\xAB\n"},
      {L"call IsOnline SunnyDay", "true\n"},
      {L"call ChatSend \"h\u00E9llo there\"", ""},
  };
  for (const auto& c : cases) {
    const Output output = RunRedirected(c.args, "");
    ASSERT_TRUE(output.ran);
    EXPECT_EQ(output.status, 0u) << output.err;
    EXPECT_EQ(output.out, WithCrLf(c.out));
  }
  const std::vector<ClientEvent> lines = substitute_.AwaitRecords(Kind::kChatLine, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].who, kScreenName);
  EXPECT_EQ(lines[0].text, "h\xC3\xA9llo there");
}

// A session of steps against substitute.exe on the real clock: what one step changes the next
// sees, and a wait that runs out says so.
TEST_F(CallBesideTheClientTest, ASessionCarriesTheClientsStateFromStepToStep) {
  const Output output = RunRedirected(L"session --json",
                                      "GetUserScreenName\n"
                                      "EnterRoom2 Garden\n"
                                      "WaitForRoom Garden\n"
                                      "ReadRoomPeople\n"
                                      "ChatSend 'in the garden'\n"
                                      "limit 1\n"
                                      "WaitForRoom Nowhere\n");
  ASSERT_TRUE(output.ran);
  EXPECT_EQ(output.status, 3u) << output.err;
  const std::vector<std::string> expected = {
      "{\"line\":1,\"operation\":\"GetUserScreenName\",\"arguments\":[],\"result\":\"Zo\xC3\xAB\","
      "\"outcome\":\"done\"}",
      "{\"line\":2,\"operation\":\"EnterRoom2\",\"arguments\":[\"Garden\"],\"result\":null,"
      "\"outcome\":\"done\"}",
      "{\"line\":3,\"operation\":\"WaitForRoom\",\"arguments\":[\"Garden\"],\"result\":null,"
      "\"outcome\":\"done\"}",
      "{\"line\":4,\"operation\":\"ReadRoomPeople\",\"arguments\":[],\"result\":[\"Zo\xC3\xAB\"],"
      "\"outcome\":\"done\"}",
      "{\"line\":5,\"operation\":\"ChatSend\",\"arguments\":[\"in the garden\"],\"result\":null,"
      "\"outcome\":\"done\"}",
      "{\"line\":6,\"operation\":\"limit\",\"arguments\":[\"1\"],\"result\":null,"
      "\"outcome\":\"done\"}",
      "{\"line\":7,\"operation\":\"WaitForRoom\",\"arguments\":[\"Nowhere\"],\"result\":null,"
      "\"outcome\":\"ran out\",\"message\":\"waited 1 s for the window of class \\\"AOL "
      "Child\\\" \\\"Nowhere\\\" to open (or the client's dialog)\"}",
  };
  std::string want;
  for (const std::string& line : expected) want += line + "\n";
  EXPECT_EQ(output.out, WithCrLf(want));
  EXPECT_EQ(output.err.rfind("idle: line 7: WaitForRoom: ran out: waited 1 s", 0), 0u)
      << output.err;
  const std::vector<ClientEvent> lines = substitute_.AwaitRecords(Kind::kChatLine, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].room, "Garden") << "the room the session entered";
  EXPECT_EQ(lines[0].text, "in the garden");
}

// The lines of `idle tree` without their handles and process ids, which differ between a
// client on the real desktop and one on the simulated desktop.
std::string WithoutHandles(const std::string& tree) {
  return std::regex_replace(std::regex_replace(tree, std::regex("0x[0-9A-F]{8} "), ""),
                            std::regex(" pid [0-9]+"), "");
}

// idle.exe snapshot of substitute.exe, a client on the real desktop with many windows open,
// writes a file whose substitute client on the simulated desktop (the one the Linux build
// starts of it) shows the same tree.
TEST(SnapshotBesideTheClientTest, TheFileReadBackShowsTheClientsTree) {
  idle::SetWaitLimit(10);
  const std::string state = ::testing::TempDir() + "idle_snapshot_state.json";
  const std::string written = ::testing::TempDir() + "idle_snapshot_written.json";
  {
    std::ofstream out(state, std::ios::binary);
    out << R"({"base": "Lobby",
      "keyword_text": "aol://2719:2-2-Den",
      "rooms": [{"name": "Café", "people": ["Ann", "Bob"], "lines": [
        {"sender": "Ann", "text": "hi"}], "input": "half a li"}],
      "ims": [{"sender": "SunnyDay", "messages": [{"text": "Still there?"}], "reply": "yes"}],
      "dialogs": [{"text": "Stay signed on?", "buttons": ["&Yes", "&No"]}],
      "mail": {"mailbox_open": true, "write_mail": [{"to": "Ann", "subject": "Hi"}],
               "error_reports": [{"refused": [{"name": "Zed", "reason": "Gone"}]}]},
      "windows": [{"class": "AOL Child", "caption": "Look-alike", "children": [
        {"class": "_AOL_Listbox", "items": ["one", "two"]}, {"class": "_AOL_Icon"}]}]})";
  }
  idle::SubstituteProcess substitute;
  ASSERT_TRUE(substitute.Start(state, "Zo\u00EB", SubstituteExe()))
      << "substitute.exe shows no frame";
  const Output seen = RunRedirected(L"tree", "");
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.status, 0u) << seen.err;
  const std::wstring path(written.begin(), written.end());
  const Output snapshot = RunRedirected(L"snapshot -o \"" + path + L"\"", "");
  ASSERT_TRUE(snapshot.ran);
  EXPECT_EQ(snapshot.status, 0u) << snapshot.err;
  const Output back = RunRedirected(L"tree --scenario \"" + path + L"\"", "");
  ASSERT_TRUE(back.ran);
  EXPECT_EQ(back.status, 0u) << back.err;
  EXPECT_NE(seen.out.find("Look-alike"), std::string::npos) << seen.out;
  EXPECT_EQ(WithoutHandles(back.out), WithoutHandles(seen.out));
  // The client's own windows in their families' words, as a file of one's own would give them.
  std::ifstream file(written, std::ios::binary);
  const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const char* key : {"\"keyword_text\"", "\"rooms\"", "\"input\"", "\"dialogs\"",
                          "\"mailbox_open\"", "\"write_mail\"", "\"error_reports\""}) {
    EXPECT_NE(json.find(key), std::string::npos) << key << "\n" << json;
  }
  file.close();
  std::remove(state.c_str());
  std::remove(written.c_str());
}

}  // namespace
