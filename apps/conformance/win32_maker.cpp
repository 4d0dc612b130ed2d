// Our headers come first and <windows.h> last, since it defines the message names as macros.

#include "idle/apps/conformance/win32_maker.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "idle/platform/codepage.h"

// clang-format off: <windows.h> stays last
#include <windows.h>
// clang-format on

namespace idle::conformance {
namespace {

// What the windows of our class heard, by window: one maker per process.
std::map<HWND, std::vector<WindowMaker::Notification>>& Heard() {
  // The window procedure is a free function without a maker at hand, so the record is shared by
  // the whole process.
  static std::map<HWND, std::vector<WindowMaker::Notification>> heard;
  return heard;
}

LRESULT CALLBACK PlainWindowProc(HWND hwnd, ::UINT msg, ::WPARAM wparam, ::LPARAM lparam) {
  if (msg == WM_COMMAND) {
    Heard()[hwnd].push_back({static_cast<int>(LOWORD(wparam)), HIWORD(wparam)});
  } else if (msg == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message a window gets. Windows may reuse a handle, and a later
    // window must not inherit what this one heard.
    Heard().erase(hwnd);
  }
  return ::DefWindowProcA(hwnd, msg, wparam, lparam);
}

void Register(const std::string& class_name) {
  static std::set<std::string> registered;
  // A class name can be registered once per process; a second RegisterClassA with it would fail.
  if (!registered.insert(class_name).second) return;
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = PlainWindowProc;
  window_class.hInstance = ::GetModuleHandleA(nullptr);
  window_class.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // A system colour in place of a brush is given as its index plus one, which keeps index 0 apart
  // from a null brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = class_name.c_str();  // RegisterClassA copies it
  ::RegisterClassA(&window_class);
}

// HWND is a pointer and Hwnd a number, so both directions pass through uintptr_t, which can hold a
// pointer.
HWND ToHwnd(Hwnd h) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h)); }
Hwnd FromHwnd(HWND h) { return static_cast<Hwnd>(reinterpret_cast<std::uintptr_t>(h)); }

// Runs what is queued for this thread's windows, the messages other processes send included.
void RunQueued() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace

Win32Maker::Win32Maker(std::string program) : program_(std::move(program)) {}

// WM_CLOSE reaches DefWindowProcA in the second process, which destroys the window and so ends the
// loop of RunOtherProcess. The process gets ten seconds for that before it is terminated. A null
// handle means that none was started.
Win32Maker::~Win32Maker() {
  if (other_process_ == nullptr) return;
  if (other_) ::PostMessageA(ToHwnd(other_->window), WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(other_process_, 10000) != WAIT_OBJECT_0) {
    ::TerminateProcess(other_process_, 1);
  }
  ::CloseHandle(other_process_);
}

Hwnd Win32Maker::Make(const WindowRequest& request) {
  // The calls below are the ANSI ones, so the UTF-8 caption is converted first.
  const std::string caption = Utf8ToAnsi(request.caption);
  ::DWORD style = request.visible ? WS_VISIBLE : 0;
  if (!IsStandardControl(request.class_name)) {
    Register(request.class_name);
    // A top-level window is a popup: one with a caption is left to the window manager, and
    // without one (under Xvfb) Wine waits for it at each hiding.
    style |= request.parent != 0 ? WS_CHILD : WS_POPUP;
  } else {
    // The requested style is used for standard controls alone; windows of our own class get only
    // the styles chosen here.
    style |= WS_CHILD | request.style;
  }
  const WindowRect& place = request.place;
  // For a child the menu argument carries its id, which comes back in the low word of WM_COMMAND.
  // For a top-level window it would be taken as a menu handle, so it is null there.
  HWND hwnd = ::CreateWindowExA(
      0, request.class_name.c_str(), caption.c_str(), style, place.x, place.y, place.width,
      place.height, ToHwnd(request.parent),
      request.parent != 0 ? reinterpret_cast<::HMENU>(static_cast<std::intptr_t>(request.id))
                          : nullptr,
      ::GetModuleHandleA(nullptr), nullptr);
  return FromHwnd(hwnd);
}

void Win32Maker::Destroy(Hwnd hwnd) { ::DestroyWindow(ToHwnd(hwnd)); }

bool Win32Maker::SetMenuBar(Hwnd hwnd, const std::vector<MenuRequest>& menus) {
  ::HMENU bar = ::CreateMenu();
  bool made = bar != nullptr;
  for (const MenuRequest& menu : menus) {
    ::HMENU popup = ::CreatePopupMenu();
    for (const auto& [text, id] : menu.items) {
      made = made &&
             (text.empty() ? ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr)
                           : ::AppendMenuA(popup, MF_STRING, id, Utf8ToAnsi(text).c_str())) != 0;
    }
    made = made && ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<::UINT_PTR>(popup),
                                 Utf8ToAnsi(menu.text).c_str()) != 0;
  }
  return made && ::SetMenu(ToHwnd(hwnd), bar) != 0;
}

std::vector<WindowMaker::Notification> Win32Maker::TakeHeard(Hwnd hwnd) {
  std::vector<Notification> heard;
  // Looks up with find, since operator[] would add an entry for a window that has heard nothing or
  // is already destroyed.
  const auto it = Heard().find(ToHwnd(hwnd));
  if (it != Heard().end()) heard.swap(it->second);
  return heard;
}

void Win32Maker::Pump() { RunQueued(); }

idle::DWORD Win32Maker::ProcessId() { return ::GetCurrentProcessId(); }

std::uint64_t Win32Maker::Allocate(std::string_view bytes) {
  void* memory = ::VirtualAlloc(nullptr, bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (memory == nullptr) return 0;
  std::memcpy(memory, bytes.data(), bytes.size());
  return reinterpret_cast<std::uintptr_t>(memory);
}

// Starts this same program again with kOtherProcessFlag and learns its scene from the one line it
// prints into a pipe.
const OtherScene& Win32Maker::Other() {
  if (other_) return *other_;
  // Set before the first step that can fail: after a failure later calls return this empty scene
  // and do not start another process.
  other_ = OtherScene{};
  // Lets the child inherit the write end as its output. The read end is made with the same
  // attributes and then taken out of the inheritance, as it is for this process alone.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  ::HANDLE read_end = nullptr;
  ::HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) return *other_;
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  // The quotes keep a path with spaces together as argv[0], so that the flag arrives as argv[1].
  // CreateProcessA wants a writable buffer, hence data() on a string of our own.
  std::string command = "\"" + program_ + "\" " + kOtherProcessFlag;
  PROCESS_INFORMATION info = {};
  const BOOL started = ::CreateProcessA(program_.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &info);
  ::CloseHandle(write_end);
  if (started) {
    ::CloseHandle(info.hThread);
    other_process_ = info.hProcess;
    std::string line;
    char c;
    ::DWORD got = 0;
    // Reads a byte at a time up to the line feed, because the child keeps its output open while it
    // runs and waiting for the end of the pipe would block. Our copy of the write end is closed by
    // now, so if the child exits early the read fails and the loop ends.
    while (line.size() < 512 && ::ReadFile(read_end, &c, 1, &got, nullptr) && got == 1 &&
           c != '\n') {
      line += c;
    }
    unsigned long pid = 0, window = 0, edit = 0, button = 0, label = 0, list = 0;
    unsigned long long memory = 0;
    // All seven fields must be read, or the scene stays empty. The format has to match the printf
    // in RunOtherProcess.
    if (std::sscanf(line.c_str(), "scene %lu %lx %lx %lx %lx %lx %llx", &pid, &window, &edit,
                    &button, &label, &list, &memory) == 7) {
      *other_ = {static_cast<DWORD>(pid),
                 static_cast<Hwnd>(window),
                 static_cast<Hwnd>(edit),
                 static_cast<Hwnd>(button),
                 static_cast<Hwnd>(label),
                 static_cast<Hwnd>(list),
                 memory};
    }
  }
  ::CloseHandle(read_end);
  return *other_;
}

// Makes the scene first and prints it after, so the windows and the memory exist by the time the
// first process learns of them.
int RunOtherProcess() {
  Win32Maker maker("");
  const OtherScene scene = MakeOtherScene(maker);
  std::printf("scene %lu %lx %lx %lx %lx %lx %llx\n", static_cast<unsigned long>(scene.process_id),
              static_cast<unsigned long>(scene.window), static_cast<unsigned long>(scene.edit),
              static_cast<unsigned long>(scene.button), static_cast<unsigned long>(scene.label),
              static_cast<unsigned long>(scene.list),
              static_cast<unsigned long long>(scene.memory));
  // Output to a pipe is buffered; without the flush the line would stay here while the first
  // process waits for it.
  std::fflush(stdout);
  // Runs the windows, which other processes send messages to, until the window is closed.
  const ULONGLONG deadline = ::GetTickCount64() + 5 * 60 * 1000;
  // The deadline of five minutes ends this process even if nobody closes its window. The wait
  // returns after at most 100 ms, so both conditions are looked at again while no messages come.
  while (::IsWindow(ToHwnd(scene.window)) && ::GetTickCount64() < deadline) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    RunQueued();
  }
  return 0;
}

}  // namespace idle::conformance
