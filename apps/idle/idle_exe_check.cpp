// Checks idle.exe from outside, as a person and other programs meet it: it starts idle.exe (from
// its own folder), finds the panel's window, looks at it, clicks it with the system's mouse
// input, reads what it shows, and sees it end. Made for Wine with a display of its own (the
// screen 1024x768 at 96 dots per inch, nothing else on it); every case prints one line, and the
// exit status is the number of failed cases.
//
//   idle_exe_check.exe [--idle PATH] [WORD...]
//
// WORDs choose the cases whose names contain one of them (all without); --idle checks the
// idle.exe at PATH instead of the one beside the checker.

#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// --- What a case records ---------------------------------------------------------------------

std::vector<std::string> failures;  // of the case that runs

void Expect(bool holds, const std::string& what) {
  if (!holds) failures.push_back(what);
}

template <typename T>
void ExpectEq(const T& actual, const T& expected, const std::string& what) {
  if (!(actual == expected)) {
    failures.push_back(what + ": got " + std::to_string(actual) + ", want " +
                       std::to_string(expected));
  }
}

void ExpectText(const std::string& actual, const std::string& expected, const std::string& what) {
  if (actual != expected)
    failures.push_back(what + ": got \"" + actual + "\", want \"" + expected + "\"");
}

// Tests `ready` every 20 ms until it holds or `seconds` have passed.
bool WaitFor(const std::function<bool()>& ready, double seconds) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  for (;;) {
    if (ready()) return true;
    if (::GetTickCount64() >= end) return false;
    ::Sleep(20);
  }
}

// --- Windows and processes -------------------------------------------------------------------

std::string Folder() {
  char path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string idle_exe;  // the program under test

const std::string& IdleExe() { return idle_exe; }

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

// A window's place relative to the panel's client area.
RECT Within(HWND hwnd, HWND panel) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<::POINT*>(&r), 2);
  return r;
}

// idle.exe, started with `args`, and its panel once it shows.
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
          for (HWND hwnd : TopLevel(process_.dwProcessId, "idle panel")) panel_ = hwnd;
          return panel_ != nullptr;
        },
        10);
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
  // Whether it ended within `seconds`, and how.
  bool Ended(double seconds, DWORD* status) const {
    if (process_.hProcess == nullptr ||
        ::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(seconds * 1000)) != 0) {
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
      if (ClassOf(child) == "idle label" && TextOf(child) == caption) return child;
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

// --- The mouse, as a person moves it ---------------------------------------------------------

void Button(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof input);
}

void MoveMouse(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &input, sizeof input);
  ::Sleep(30);
}

::POINT CentreOf(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Press(::POINT at) {
  MoveMouse(at.x, at.y);
  Button(MOUSEEVENTF_LEFTDOWN);
  ::Sleep(50);
}

void Release() {
  Button(MOUSEEVENTF_LEFTUP);
  ::Sleep(50);
}

void ClickAt(::POINT at) {
  Press(at);
  Release();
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
  RECT r;
  ::GetWindowRect(hwnd, &r);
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

// --- The cases -------------------------------------------------------------------------------

// The labels as a person sees them: caption, place in the panel in pixels at 96 dots per inch.
struct LabelCase {
  const char* caption;
  RECT place;
};
const LabelCase kLabels[] = {
    {"                        dezeRe Vivi", {0, 0, 201, 17}},
    {"Help", {8, 24, 41, 41}},
    {"Reason:", {0, 40, 41, 57}},
    {"toviK", {152, 16, 185, 33}},
    {"adv", {144, 40, 169, 57}},
    {"exit", {168, 40, 193, 57}},
    {"idle off", {8, 56, 49, 73}},
    {"idle on", {48, 56, 89, 73}},
    {"ims off", {96, 56, 137, 73}},
    {"ims on", {136, 56, 177, 73}},
    {"Anything Below Here Should Be Invisible While the Bot Is Running", {0, 80, 321, 113}},
};

void PanelAtItsPlace(Idle& idle) {
  RECT r{};
  ::GetWindowRect(idle.panel(), &r);
  ExpectEq(static_cast<int>(r.left), 431, "left");
  ExpectEq(static_cast<int>(r.top), 373, "top");
  ExpectEq(static_cast<int>(r.right - r.left), 203, "width");
  ExpectEq(static_cast<int>(r.bottom - r.top), 73, "height");
  ExpectText(TextOf(idle.panel()), "dezere vivi", "caption");
}

void PanelIsAToolWindowOnTop(Idle& idle) {
  const LONG_PTR style = ::GetWindowLongPtrA(idle.panel(), GWL_STYLE);
  const LONG_PTR ex_style = ::GetWindowLongPtrA(idle.panel(), GWL_EXSTYLE);
  Expect((style & WS_POPUP) != 0, "a popup");
  Expect((style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) == 0, "no border, title or menu");
  Expect((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0, "no minimize or maximize box");
  Expect((ex_style & WS_EX_TOPMOST) != 0, "on top");
  Expect((ex_style & WS_EX_TOOLWINDOW) != 0, "a tool window");
  Expect((ex_style & WS_EX_APPWINDOW) == 0, "no task bar button asked for");
  Expect(::IsWindowVisible(idle.panel()), "shown");
}

void LabelsWithTheirCaptionsAndPlaces(Idle& idle) {
  std::set<std::string> seen;
  for (HWND child : Children(idle.panel())) {
    if (ClassOf(child) == "idle label") seen.insert(TextOf(child));
  }
  ExpectEq(seen.size(), std::size(kLabels), "labels");
  for (const LabelCase& label : kLabels) {
    HWND hwnd = idle.Label(label.caption);
    if (hwnd == nullptr) {
      Expect(false, std::string("a label \"") + label.caption + "\"");
      continue;
    }
    const RECT r = Within(hwnd, idle.panel());
    Expect(::EqualRect(&r, &label.place), std::string("the place of \"") + label.caption + "\"");
  }
}

void TextBoxesAreEditControls(Idle& idle) {
  std::vector<HWND> shown, hidden;
  for (HWND child : Children(idle.panel())) {
    if (ClassOf(child) != "Edit") continue;
    (::IsWindowVisible(child) ? shown : hidden).push_back(child);
  }
  ExpectEq(shown.size(), size_t{1}, "boxes shown");
  ExpectEq(hidden.size(), size_t{3}, "boxes hidden");
  if (shown.size() == 1) {
    const RECT r = Within(shown[0], idle.panel());
    const RECT want{56, 24, 129, 43};
    Expect(::EqualRect(&r, &want), "the reason box's place");
    ExpectText(ControlText(shown[0]), "", "the reason box's text");
  }
  std::multiset<std::string> texts;
  for (HWND box : hidden) texts.insert(ControlText(box));
  Expect(texts == std::multiset<std::string>{"", "0", "1"},
         "the hidden boxes hold \"1\", \"0\", \"\"");
}

void ColoursAndLines(Idle& idle) {
  RECT r;
  ::GetWindowRect(idle.panel(), &r);
  // Right of the frame's right edge (at 200) the panel's own background shows.
  ExpectEq(PixelAt(r.left + 202, r.top + 30), kPanelRed, "the background");
  // The rule under the title strip runs at 16 across the labels too, the strip's last row.
  ExpectEq(PixelAt(r.left + 30, r.top + 16), kBlack, "the rule across the title strip");
  ExpectEq(PixelAt(r.left + 200, r.top + 30), kBlack, "the frame's right edge");
  HWND help = idle.Label("Help");
  Expect(help != nullptr && CountPixels(help, kWhite) > 10, "white letters on \"Help\"");
  Expect(help != nullptr && CountPixels(help, kPanelRed) > 200, "dark red behind \"Help\"");
}

void StaysAboveAnotherWindow(Idle& idle) {
  HWND other = ::CreateWindowExA(0, "Static", "another program's window", WS_POPUP | WS_VISIBLE, 0,
                                 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
  ::SetForegroundWindow(other);
  ::Sleep(200);
  const HWND under = ::WindowFromPoint(CentreOf(idle.panel()));
  Expect(under != nullptr && ProcessOf(under) == idle.pid(), "the panel above the other");
  ::DestroyWindow(other);
}

void ClickOnRelease(Idle& idle) {
  HWND help = idle.Label("Help");
  if (help == nullptr) return Expect(false, "a label \"Help\"");
  Press(CentreOf(help));
  ::Sleep(300);
  Expect(idle.MessageBox() == nullptr, "no box while the button is down");
  Release();
  Expect(WaitFor([&] { return idle.MessageBox() != nullptr; }, 5), "the Help box on release");
  if (HWND box = idle.MessageBox()) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  Expect(WaitFor([&] { return idle.MessageBox() == nullptr; }, 5), "the box answered");
  Expect(idle.Settle(), "the program takes messages again");

  // Pressed over the label and released away from it: no Click.
  Press(CentreOf(help));
  MoveMouse(600, 600);
  Release();
  Expect(!WaitFor([&] { return idle.MessageBox() != nullptr; }, 0.5),
         "no box for a release away from the label");
}

void HelpBox(Idle& idle) {
  HWND help = idle.Label("Help");
  if (help == nullptr) return Expect(false, "a label \"Help\"");
  ClickAt(CentreOf(help));
  if (!WaitFor([&] { return idle.MessageBox() != nullptr; }, 5)) {
    return Expect(false, "a box");
  }
  HWND box = idle.MessageBox();
  ExpectText(TextOf(box), "idle", "the title");
  std::vector<std::string> buttons;
  bool text = false, icon = false;
  for (HWND child : Children(box)) {
    if (!::IsWindowVisible(child)) continue;
    const std::string kind = ClassOf(child);
    if (kind == "Button") buttons.push_back(TextOf(child));
    const LONG_PTR style = ::GetWindowLongPtrA(child, GWL_STYLE);
    if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
        ::SendMessageA(child, STM_GETICON, 0, 0) != 0) {
      icon = true;
    }
    if (kind == "Static" && TextOf(child).rfind("email me at ", 0) == 0) text = true;
  }
  Expect(text, "the text \"email me at ...\"");
  Expect(buttons == std::vector<std::string>{"OK"}, "an OK button only");
  Expect(!icon, "no icon");
  Expect(!::IsWindowEnabled(idle.panel()), "modal to the panel");
  ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  Expect(WaitFor([&] { return idle.MessageBox() == nullptr; }, 5), "the box answered");
  Expect(WaitFor([&] { return ::IsWindowEnabled(idle.panel()) != FALSE; }, 5), "the panel again");
  Expect(idle.Settle(), "the program takes messages again");
}

void TitleStripDragsThePanel(Idle& idle) {
  RECT before;
  ::GetWindowRect(idle.panel(), &before);
  // The Click comes on the release; from then on the panel follows the mouse until the next
  // click.
  ClickAt({before.left + 100, before.top + 8});
  ::Sleep(200);
  for (int step = 1; step <= 4; ++step)
    MoveMouse(before.left + 100 + 10 * step, before.top + 8 + 20 * step);
  ClickAt({before.left + 140, before.top + 88});
  RECT after;
  Expect(WaitFor(
             [&] {
               ::GetWindowRect(idle.panel(), &after);
               return after.left != before.left;
             },
             3),
         "the panel moved");
  ExpectEq(static_cast<int>(after.left), static_cast<int>(before.left + 40), "left after the drag");
  ExpectEq(static_cast<int>(after.top), static_cast<int>(before.top + 80), "top after the drag");
}

void ExitSlidesOffAndEnds(Idle& idle) {
  RECT start;
  ::GetWindowRect(idle.panel(), &start);
  HWND exit = idle.Label("exit");
  if (exit == nullptr) return Expect(false, "a label \"exit\"");
  ClickAt(CentreOf(exit));
  // Two pauses of a second, then the slide to the right from where the panel is now.
  int rightmost = start.left;
  bool same_row = true;
  DWORD status = 1;
  const bool ended = WaitFor(
      [&] {
        RECT r;
        if (::GetWindowRect(idle.panel(), &r)) {
          if (r.left > rightmost) rightmost = r.left;
          if (r.top != start.top) same_row = false;
        }
        return idle.Ended(0, &status);
      },
      10);
  Expect(ended, "the program ended");
  ExpectEq(static_cast<int>(status), 0, "its exit status");
  Expect(rightmost > start.left + 100, "the panel slid to the right");
  Expect(same_row, "along its row");
  Expect(!::IsWindow(idle.panel()), "its window gone");
}

void CloseRequestEnds() {
  Idle idle;
  if (idle.panel() == nullptr) return Expect(false, "a panel");
  ::PostMessageA(idle.panel(), WM_CLOSE, 0, 0);
  DWORD status = 1;
  Expect(idle.Ended(5, &status), "ended on a close request");
  ExpectEq(static_cast<int>(status), 0, "its exit status");
}

// --- The commands that print ----------------------------------------------------------------

struct Output {
  bool ran = false;
  DWORD status = 0;
  std::string out, err;
};

// Reads all of `pipe` on a thread of its own, so that a full pipe never holds the program.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe) : pipe_(pipe) {
    thread_ = ::CreateThread(nullptr, 0, Read, this, 0, nullptr);
  }
  ~PipeReader() { ::CloseHandle(thread_); }
  std::string Finish() {
    ::WaitForSingleObject(thread_, 10000);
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

// idle.exe with `args` (UTF-16, as typed), its standard streams redirected to pipes.
Output RunRedirected(const std::wstring& args, const std::string& input = "") {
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
  wchar_t exe[MAX_PATH];
  ::MultiByteToWideChar(CP_ACP, 0, IdleExe().c_str(), -1, exe, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(exe) + L"\" " + args;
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
  output.out = out.Finish();
  output.err = err.Finish();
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

void CommandsPrintToRedirectedStreams() {
  const CommandCase cases[] = {
      {"version", L"--version", "", 0, "idle 1.00 (dezerevivi)\n", ""},
      // The screen name, typed in UTF-16, reaches the client as the user typed it.
      {"rehearsal", L"--rehearse \"0 type brb; 0.5 click idle on; 3 end\" --screen-name Zo\u00EB",
       "", 0,
       "0.5 chat <font face=\"wingdings>L</font><font face=\"tahoma><B> t</b>oviKs Idle\n"
       "1.0 chat <font face=\"wingdings>L</font><font face=\"tahoma> Zo\xC3\xAB Is Now Idle\n"
       "2.0 chat <font face=\"wingdings>L</font><font face=\"tahoma> Reason:</font></font> brb\n"
       "3.0 end\n",
       ""},
      {"decoration", L"--decorate StyleOverlines1", "\\_/ \xC2\xAF\xC2\xAF\xC2\xAF |hi|", 0,
       "\\_/ \xC2\xBA\xC2\xB0\xC2\xB0\xC2\xB0' |hi|", ""},
      {"unknown option", L"--bogus", "", 2, "", "idle: unknown option \"--bogus\""},
  };
  for (const CommandCase& c : cases) {
    const Output output = RunRedirected(c.args, c.input);
    if (!output.ran) {
      Expect(false, std::string(c.name) + ": ran and ended");
      continue;
    }
    ExpectEq(static_cast<int>(output.status), static_cast<int>(c.status),
             std::string(c.name) + ": exit status");
    ExpectText(output.out, WithCrLf(c.out), std::string(c.name) + ": output");
    Expect(output.err.rfind(c.err, 0) == 0,
           std::string(c.name) + ": errors \"" + output.err + "\"");
  }
}

// Started from a console with nothing redirected, a command prints to that console.
void CommandsPrintToTheirConsole() {
  ::FreeConsole();
  if (!::AllocConsole()) return Expect(false, "a console of our own");
  HANDLE screen =
      ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  std::string command = "\"" + IdleExe() + "\" --version";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
    Expect(::WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0, "ended");
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  } else {
    Expect(false, "started");
  }
  char shown[81] = {};
  DWORD got = 0;
  ::ReadConsoleOutputCharacterA(screen, shown, 80, COORD{0, 0}, &got);
  std::string line(shown, got);
  line.erase(line.find_last_not_of(' ') + 1);
  ExpectText(line, "idle 1.00 (dezerevivi)", "the console's first line");
  ::CloseHandle(screen);
  ::FreeConsole();
}

// The version record and the icons that Explorer shows.
void VersionRecordAndIcon() {
  const std::string exe = IdleExe();
  HICON large = nullptr, small = nullptr;
  ExpectEq(::ExtractIconExA(exe.c_str(), -1, nullptr, nullptr, 0), 1u, "icons");
  ExpectEq(::ExtractIconExA(exe.c_str(), 0, &large, &small, 1), 2u, "a large and a small icon");
  for (HICON icon : {large, small}) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
  DWORD ignored = 0;
  std::vector<char> record(::GetFileVersionInfoSizeA(exe.c_str(), &ignored));
  if (record.empty() || !::GetFileVersionInfoA(exe.c_str(), 0, record.size(), record.data())) {
    return Expect(false, "a version record");
  }
  const struct {
    const char* key;
    const char* value;
  } values[] = {{"ProductName", "idle"},
                {"ProductVersion", "1.00"},
                {"FileVersion", "1.00"},
                {"InternalName", "dezerevivi"},
                {"OriginalFilename", "dezerevivi.exe"}};
  for (const auto& v : values) {
    char* text = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + v.key;
    const bool found =
        ::VerQueryValueA(record.data(), path.c_str(), reinterpret_cast<void**>(&text), &length);
    ExpectText(found ? std::string(text) : "(none)", v.value, v.key);
  }
}

// The screen's dots per inch for programs started from now on.
bool SetScreenDpi(DWORD dpi) {
  return ::RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD,
                           &dpi, sizeof dpi) == ERROR_SUCCESS;
}

// At 120 dots per inch the panel is laid out anew from its twips: 12 to a pixel.
void LaidOutAt120Dpi() {
  if (!SetScreenDpi(120)) return Expect(false, "the screen at 120 dots per inch");
  {
    Idle idle;
    if (idle.panel() == nullptr) {
      Expect(false, "a panel");
    } else {
      RECT r{};
      ::GetWindowRect(idle.panel(), &r);
      const RECT window{539, 466, 539 + 254, 466 + 91};
      Expect(::EqualRect(&r, &window), "the window at 539, 466, 254 x 91");
      const RECT help = Within(idle.Label("Help"), idle.panel());
      const RECT want{10, 30, 51, 51};
      Expect(::EqualRect(&help, &want), "\"Help\" at 10, 30, 41 x 21");
    }
  }
  SetScreenDpi(96);
}

using Run = std::function<void(const char* name, const std::function<void()>& check)>;

// The panel's cases, in the order a person might meet them, on one idle.exe; exit is last.
void PanelCases(const Run& run) {
  Idle idle;
  const auto with_panel = [&](const char* name, void (*check)(Idle&)) {
    run(name, [&] {
      if (idle.panel() == nullptr) return Expect(false, "no panel");
      check(idle);
    });
  };
  with_panel("panel at its place and size", PanelAtItsPlace);
  with_panel("panel is a borderless tool window on top", PanelIsAToolWindowOnTop);
  with_panel("labels with their captions and places", LabelsWithTheirCaptionsAndPlaces);
  with_panel("text boxes are edit controls, the hidden ones hidden", TextBoxesAreEditControls);
  with_panel("white on dark red, lines across the labels", ColoursAndLines);
  with_panel("panel stays above another window", StaysAboveAnotherWindow);
  with_panel("a label clicks on release over it", ClickOnRelease);
  with_panel("Help box: title idle, OK only, no icon", HelpBox);
  with_panel("title strip drags the panel", TitleStripDragsThePanel);
  with_panel("exit slides the panel off and ends the program", ExitSlidesOffAndEnds);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  idle_exe = Folder() + "idle.exe";
  if (words.size() >= 2 && words[0] == "--idle") {
    idle_exe = words[1];
    words.erase(words.begin(), words.begin() + 2);
  }
  int ran = 0, failed = 0;
  const Run run = [&](const char* name, const std::function<void()>& check) {
    if (!words.empty()) {
      bool chosen = false;
      for (const std::string& word : words) chosen |= std::strstr(name, word.c_str()) != nullptr;
      if (!chosen) return;
    }
    failures.clear();
    check();
    ++ran;
    if (failures.empty()) {
      std::printf("[  OK  ] %s\n", name);
    } else {
      ++failed;
      std::printf("[ FAIL ] %s\n", name);
      for (const std::string& failure : failures) std::printf("         %s\n", failure.c_str());
    }
    std::fflush(stdout);
  };
  PanelCases(run);
  run("a close request ends the program", CloseRequestEnds);
  run("laid out at 120 dots per inch", LaidOutAt120Dpi);
  run("commands print to redirected streams", CommandsPrintToRedirectedStreams);
  run("version record and icon", VersionRecordAndIcon);
  run("commands print to the console they were started from", CommandsPrintToTheirConsole);
  std::printf("idle.exe: %d cases, %d failed\n", ran, failed);
  return failed;
}
