// A thin forwarder: every call goes to the user32 or kernel32 function of the same name, but
// SendMessageA, which goes out with a timeout. Our headers come first and <windows.h> last,
// since it defines the message names as macros.

#include "idle/platform/win32/desktop_win32.h"

#include <cstdio>
#include <string>
#include <utility>

#include "idle/platform/trace.h"
#include "idle/platform/win32/convert_win32.h"

namespace idle {
namespace {

using win32::FromHmenu;
using win32::FromHwnd;
using win32::ToHmenu;
using win32::ToHwnd;

::HANDLE ToHandle(idle::HANDLE h) { return reinterpret_cast<::HANDLE>(h); }

// The text starts with 0 because that is what the sender gets back; only this record tells it from
// a window's own answer of 0. The error is passed in as a value, since calls made here could
// replace the thread's last error.
void TraceUnanswered(Hwnd hwnd, idle::UINT msg, ::DWORD error, ::DWORD timeout_ms) {
  char text[96];
  if (error == ERROR_TIMEOUT) {
    std::snprintf(text, sizeof text, "0 timed out after %lu ms, counted as unanswered",
                  static_cast<unsigned long>(timeout_ms));
  } else {
    std::snprintf(text, sizeof text, "0 unanswered, error %lu", static_cast<unsigned long>(error));
  }
  char message[16];
  std::snprintf(message, sizeof message, "0x%04X", msg);
  TraceCall(
      "SendMessageTimeoutA",
      TraceHandle(hwnd) + ", " + message + ", SMTO_ABORTIFHUNG, " + std::to_string(timeout_ms),
      text);
}

}  // namespace

// The leading :: is needed throughout this class, as the bare name would find the member instead
// of the system's function. A null class or window name matches any.
Hwnd Win32Desktop::FindWindowA(const char* class_name, const char* window_name) {
  return FromHwnd(::FindWindowA(class_name, window_name));
}

Hwnd Win32Desktop::FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                                 const char* window_name) {
  // On Windows a parent of 0 searches the top-level windows, as the simulated desktop does.
  return FromHwnd(::FindWindowExA(ToHwnd(parent), ToHwnd(child_after), class_name, window_name));
}

idle::LRESULT Win32Desktop::SendMessageA(Hwnd hwnd, idle::UINT msg, idle::WPARAM wparam,
                                         idle::LPARAM lparam) {
  if (hwnd == 0) return 0;  // 0 would mean nothing; never let it reach a broadcast
  // Without a timeout, a window whose thread hangs holds the caller here for as long as it hangs.
  if (send_timeout_ == 0) {
    return ::SendMessageA(ToHwnd(hwnd), msg, static_cast<::WPARAM>(wparam),
                          static_cast<::LPARAM>(lparam));
  }
  const ::DWORD timeout_ms = win32::Milliseconds(send_timeout_);
  ::DWORD_PTR result = 0;
  ::SetLastError(ERROR_SUCCESS);
  // The return value tells whether the window answered, and the answer itself comes in result, so
  // an answer of 0 does not count as a failure. The last error is cleared beforehand, lest an old
  // one be reported. SMTO_NORMAL lets this thread handle messages sent to its own windows while it
  // waits, so their procedures can run inside this call.
  if (::SendMessageTimeoutA(ToHwnd(hwnd), msg, static_cast<::WPARAM>(wparam),
                            static_cast<::LPARAM>(lparam), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                            timeout_ms, &result) != 0) {
    return static_cast<idle::LRESULT>(result);
  }
  // Read before the trace is touched, as another system call may replace it.
  const ::DWORD error = ::GetLastError();
  if (TraceActive()) TraceUnanswered(hwnd, msg, error, timeout_ms);
  return 0;
}

idle::BOOL Win32Desktop::PostMessageA(Hwnd hwnd, idle::UINT msg, idle::WPARAM wparam,
                                      idle::LPARAM lparam) {
  if (hwnd == 0) return 0;  // 0 would post to the thread's own queue
  return ::PostMessageA(ToHwnd(hwnd), msg, static_cast<::WPARAM>(wparam),
                        static_cast<::LPARAM>(lparam));
}

int Win32Desktop::GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) {
  return ::GetWindowTextA(ToHwnd(hwnd), buffer, max_count);
}

int Win32Desktop::GetWindowTextLengthA(Hwnd hwnd) { return ::GetWindowTextLengthA(ToHwnd(hwnd)); }

int Win32Desktop::GetClassNameA(Hwnd hwnd, char* buffer, int max_count) {
  if (hwnd == 0 || buffer == nullptr || max_count <= 0) return 0;
  return ::GetClassNameA(ToHwnd(hwnd), buffer, max_count);
}

idle::DWORD Win32Desktop::GetWindowThreadProcessId(Hwnd hwnd, idle::DWORD* process_id) {
  ::DWORD pid = 0;
  // pid starts at 0, so the caller does not get a stray value when the window is gone. process_id
  // may be null when only the thread is wanted.
  const ::DWORD thread = ::GetWindowThreadProcessId(ToHwnd(hwnd), &pid);
  if (process_id != nullptr) *process_id = pid;
  return thread;
}

idle::BOOL Win32Desktop::IsWindow(Hwnd hwnd) { return ::IsWindow(ToHwnd(hwnd)); }
idle::BOOL Win32Desktop::IsWindowVisible(Hwnd hwnd) { return ::IsWindowVisible(ToHwnd(hwnd)); }
// The result tells whether the window was visible before, not whether the call worked.
idle::BOOL Win32Desktop::ShowWindow(Hwnd hwnd, int cmd_show) {
  return ::ShowWindow(ToHwnd(hwnd), cmd_show);
}

idle::BOOL Win32Desktop::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                                      idle::UINT flags) {
  return ::SetWindowPos(ToHwnd(hwnd), ToHwnd(insert_after), x, y, cx, cy, flags);
}

idle::BOOL Win32Desktop::ReleaseCapture() { return ::ReleaseCapture(); }

idle::BOOL Win32Desktop::GetCursorPos(idle::POINT* point) {
  ::POINT p{};
  const ::BOOL ok = ::GetCursorPos(&p);
  // On failure the caller's point keeps its old values.
  if (ok && point != nullptr) {
    point->x = p.x;
    point->y = p.y;
  }
  return ok;
}

idle::BOOL Win32Desktop::SetCursorPos(int x, int y) { return ::SetCursorPos(x, y); }
int Win32Desktop::GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }
idle::HMENU Win32Desktop::GetMenu(Hwnd hwnd) { return FromHmenu(::GetMenu(ToHwnd(hwnd))); }
idle::HMENU Win32Desktop::GetSubMenu(idle::HMENU menu, int position) {
  return FromHmenu(::GetSubMenu(ToHmenu(menu), position));
}
int Win32Desktop::GetMenuItemCount(idle::HMENU menu) { return ::GetMenuItemCount(ToHmenu(menu)); }
// An item that opens a submenu has no id and gives 0xFFFFFFFF.
idle::UINT Win32Desktop::GetMenuItemID(idle::HMENU menu, int position) {
  return ::GetMenuItemID(ToHmenu(menu), position);
}
int Win32Desktop::GetMenuStringA(idle::HMENU menu, idle::UINT item, char* buffer, int max_count,
                                 idle::UINT flags) {
  return ::GetMenuStringA(ToHmenu(menu), item, buffer, max_count, flags);
}

idle::HANDLE Win32Desktop::OpenProcess(idle::DWORD desired_access, idle::BOOL inherit_handle,
                                       idle::DWORD process_id) {
  // The caller owns the handle and gives it back through CloseHandle; 0 means the process could
  // not be opened.
  return reinterpret_cast<idle::HANDLE>(::OpenProcess(desired_access, inherit_handle, process_id));
}

idle::BOOL Win32Desktop::ReadProcessMemory(idle::HANDLE process, std::uintptr_t base_address,
                                           void* buffer, std::size_t size,
                                           std::size_t* bytes_read) {
  SIZE_T read = 0;
  const ::BOOL ok = ::ReadProcessMemory(ToHandle(process), reinterpret_cast<LPCVOID>(base_address),
                                        buffer, size, &read);
  if (bytes_read != nullptr) *bytes_read = read;
  return ok;
}

idle::BOOL Win32Desktop::CloseHandle(idle::HANDLE handle) {
  return handle == 0 ? 0 : ::CloseHandle(ToHandle(handle));
}

Win32MessageQueue::Win32MessageQueue(QuitHandler on_quit)
    : wake_event_(::CreateEventA(nullptr, FALSE, FALSE, nullptr)), on_quit_(std::move(on_quit)) {
  // Registered last, when the event and the handler are in place, since the pump may call this
  // object from then on.
  AddEventSource(this);
}

Win32MessageQueue::~Win32MessageQueue() {
  // Unregistered before the event is closed, so that a wake through the pump does not meet a
  // closed handle.
  RemoveEventSource(this);
  if (wake_event_ != nullptr) ::CloseHandle(wake_event_);
}

bool Win32MessageQueue::RunPending() {
  // One pass over what is queued now, as a caller of DoEvents expects.
  bool ran = false;
  ::MSG msg;
  // The budget bounds a pass when messages keep coming: with 300 queued, 256 run now and 44 stay
  // for the next pass.
  for (int budget = 256; budget > 0 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); --budget) {
    ran = true;
    if (msg.message == WM_QUIT) {
      // Windows gives WM_QUIT only once the queue is otherwise empty; it ends the pass.
      const bool first = !quit_received_;
      // Both values are set before the handler runs, so it can read them, and a WM_QUIT met in a
      // pass nested inside it does not call it again. A later WM_QUIT still replaces the exit
      // code.
      quit_received_ = true;
      exit_code_ = static_cast<int>(msg.wParam);
      if (first && on_quit_) on_quit_(exit_code_);
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return ran;
}

// The high word holds the kinds of input in the queue now. The low word holds only those added
// since the last look, and would miss messages that a pass left behind.
bool Win32MessageQueue::HasPending() const { return ::GetQueueStatus(QS_ALLINPUT) >> 16 != 0; }

// Dispatches nothing: what ends the wait is left for RunPending. Without an event the count is 0,
// and only input or the time ends it.
void Win32MessageQueue::BlockFor(double real_seconds) {
  ::HANDLE event = wake_event_;
  // MWMO_INPUTAVAILABLE: input already queued (more than one pass took) ends the wait too.
  ::MsgWaitForMultipleObjectsEx(event != nullptr ? 1 : 0, &event, win32::Milliseconds(real_seconds),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Win32MessageQueue::WakeUp() {
  // Several wakes before a wait count as one, as the event is either set or not.
  if (wake_event_ != nullptr) ::SetEvent(wake_event_);
}

}  // namespace idle
