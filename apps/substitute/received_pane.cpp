// Our headers first and <windows.h> last, since it defines many of our names as macros.
//
// The pipe is a named one that the pane opens by its name, so that the pane inherits nothing of
// the client's process (its record file among them). The client does not wait for the pane to
// come up: a thread of its own waits for the pane to connect and then hands it the lines that
// came meanwhile; from then on the client's thread writes each line itself.

#include "idle/apps/substitute/received_pane.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "idle/apps/substitute/client_layout.h"

// clang-format off
#include <windows.h>
// clang-format on

// INVALID_HANDLE_VALUE names the handle type, which our namespace has a type of its own for.
static const ::HANDLE kNoHandle = INVALID_HANDLE_VALUE;

namespace idle {

struct ReceivedPane::Pipe {
  std::string name;
  ::HANDLE handle = kNoHandle;
  ::HANDLE waiter = nullptr;  // the thread that waits for the pane to connect
  std::mutex mutex;
  bool connected = false;
  bool gone = false;  // never connected, or closed: lines go nowhere
  std::vector<std::string> waiting;

  // Writes `line` and its line end; a pane that has gone takes nothing more. Call with the
  // mutex held.
  void Write(const std::string& line) {
    const std::string text = line + "\n";
    ::DWORD written = 0;
    if (!::WriteFile(handle, text.data(), static_cast<::DWORD>(text.size()), &written, nullptr)) {
      gone = true;
    }
  }

  static ::DWORD WINAPI WaitForThePane(void* self) {
    auto* pipe = static_cast<Pipe*>(self);
    const bool connected =
        ::ConnectNamedPipe(pipe->handle, nullptr) != 0 || ::GetLastError() == ERROR_PIPE_CONNECTED;
    const std::lock_guard<std::mutex> lock(pipe->mutex);
    pipe->connected = connected && !pipe->gone;
    if (!pipe->connected) pipe->gone = true;
    for (const std::string& line : pipe->waiting) {
      if (!pipe->gone) pipe->Write(line);
    }
    pipe->waiting.clear();
    return 0;
  }
};

ReceivedPane::ReceivedPane(const std::string& program) : pipe_(new Pipe) {
  pipe_->name = "\\\\.\\pipe\\idle-substitute-received-" + std::to_string(::GetCurrentProcessId()) +
                "-" + std::to_string(::GetTickCount64());
  pipe_->handle = ::CreateNamedPipeA(pipe_->name.c_str(), PIPE_ACCESS_OUTBOUND,
                                     PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 0, 0, nullptr);
  if (pipe_->handle == kNoHandle) {
    pipe_->gone = true;
    return;
  }
  std::string command = "\"" + program + "\" " + kReceivedPaneFlag + " " + pipe_->name;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
    pipe_->gone = true;
    return;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  pipe_->waiter = ::CreateThread(nullptr, 0, &Pipe::WaitForThePane, pipe_, 0, nullptr);
  if (pipe_->waiter == nullptr) pipe_->gone = true;
}

ReceivedPane::~ReceivedPane() {
  if (pipe_->waiter != nullptr) {
    {
      const std::lock_guard<std::mutex> lock(pipe_->mutex);
      if (!pipe_->connected) pipe_->gone = true;
    }
    // A pane that never came leaves the thread in its wait: a connection of our own ends it.
    ::HANDLE self =
        ::CreateFileA(pipe_->name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ::WaitForSingleObject(pipe_->waiter, 5000);
    if (self != kNoHandle) ::CloseHandle(self);
    ::CloseHandle(pipe_->waiter);
  }
  if (pipe_->handle != kNoHandle) ::CloseHandle(pipe_->handle);
  delete pipe_;
}

void ReceivedPane::Show(const std::string& line) {
  const std::lock_guard<std::mutex> lock(pipe_->mutex);
  if (pipe_->gone) return;
  if (pipe_->connected) {
    pipe_->Write(line);
  } else {
    pipe_->waiting.push_back(line);
  }
}

// ---- the pane's process ----

namespace {

constexpr ::UINT kLineMessage = WM_APP + 1;  // lParam: the line, a std::wstring
constexpr int kMostLines = 10000;

std::wstring Wide(const std::string& utf8) {
  const int n =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

struct PaneWindow {
  HWND window = nullptr;
  HWND list = nullptr;
  int widest = 0;  // the widest line yet, in pixels, for the list's horizontal scrolling
};

PaneWindow pane;

void AddLine(const std::wstring& line) {
  // Time, kind, room, who, text and outcome in columns, in dialog units.
  if (::SendMessageW(pane.list, LB_GETCOUNT, 0, 0) >= kMostLines) {
    ::SendMessageW(pane.list, LB_DELETESTRING, 0, 0);
  }
  const ::LRESULT at =
      ::SendMessageW(pane.list, LB_ADDSTRING, 0, reinterpret_cast<::LPARAM>(line.c_str()));
  HDC dc = ::GetDC(pane.list);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(pane.list, WM_GETFONT, 0, 0)));
  const ::DWORD extent =
      ::GetTabbedTextExtentW(dc, line.c_str(), static_cast<int>(line.size()), 0, nullptr);
  ::SelectObject(dc, old);
  ::ReleaseDC(pane.list, dc);
  // Tab stops widen the line beyond what GetTabbedTextExtent measures at its own stops.
  pane.widest = std::max<int>(pane.widest, LOWORD(extent) + 200);
  ::SendMessageW(pane.list, LB_SETHORIZONTALEXTENT, static_cast<::WPARAM>(pane.widest), 0);
  ::SendMessageW(pane.list, LB_SETTOPINDEX, static_cast<::WPARAM>(at), 0);
}

::LRESULT CALLBACK PaneProcedure(HWND hwnd, ::UINT msg, ::WPARAM wparam, ::LPARAM lparam) {
  switch (msg) {
    case WM_SIZE:
      if (pane.list != nullptr) ::MoveWindow(pane.list, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case kLineMessage:
      AddLine(*reinterpret_cast<const std::wstring*>(lparam));
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

// Reads the pipe on a thread of its own and hands each line to the window; when the pipe ends
// (the client has ended), the window closes.
::DWORD WINAPI ReadLines(void* pipe) {
  std::string pending;
  char chunk[4096];
  ::DWORD got = 0;
  while (::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    pending.append(chunk, got);
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::wstring line = Wide(pending.substr(0, end));
      pending.erase(0, end + 1);
      ::SendMessageW(pane.window, kLineMessage, 0, reinterpret_cast<::LPARAM>(&line));
    }
  }
  ::PostMessageW(pane.window, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

int RunReceivedPane(const std::string& pipe_name) {
  ::HANDLE pipe = kNoHandle;
  for (int i = 0; i < 50 && pipe == kNoHandle; ++i) {
    pipe = ::CreateFileA(pipe_name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe == kNoHandle) ::WaitNamedPipeA(pipe_name.c_str(), 100);
  }
  if (pipe == kNoHandle) return 1;

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = PaneProcedure;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = ::GetSysColorBrush(COLOR_WINDOW);
  const std::wstring class_name = Wide(kReceivedPaneClass);
  window_class.lpszClassName = class_name.c_str();
  if (::RegisterClassExW(&window_class) == 0) return 1;
  const WindowRect place = ShareTheScreen().pane;
  pane.window =
      ::CreateWindowExW(0, class_name.c_str(), L"What the substitute client received",
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.x, place.y, place.width,
                        place.height, nullptr, nullptr, window_class.hInstance, nullptr);
  if (pane.window == nullptr) return 1;
  RECT area{};
  ::GetClientRect(pane.window, &area);
  pane.list = ::CreateWindowExW(0, L"ListBox", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL |
                                    LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_NOSEL,
                                0, 0, area.right, area.bottom, pane.window, nullptr,
                                window_class.hInstance, nullptr);
  ::SendMessageW(pane.list, WM_SETFONT,
                 reinterpret_cast<::WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  INT stops[] = {36, 100, 160, 220, 480};
  ::SendMessageW(pane.list, LB_SETTABSTOPS, std::size(stops), reinterpret_cast<::LPARAM>(stops));
  ::ShowWindow(pane.window, SW_SHOWNOACTIVATE);

  ::HANDLE reader = ::CreateThread(nullptr, 0, ReadLines, pipe, 0, nullptr);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // The reader may still wait in the pipe (the window was closed by hand): it goes with the
  // process.
  if (reader != nullptr) ::CloseHandle(reader);
  return 0;
}

}  // namespace idle
