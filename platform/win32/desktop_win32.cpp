// A thin forwarder: every call goes to the user32 or kernel32 function of the same name. Our
// headers come first and <windows.h> last, since it defines the message names as macros.

#include "platform/win32/desktop_win32.h"

#include <windows.h>

namespace idle {
namespace {

// Window and menu handles keep their meaning in 32 bits, even in 64-bit processes.
HWND ToHwnd(Hwnd h) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h)); }
Hwnd FromHwnd(HWND h) { return static_cast<Hwnd>(reinterpret_cast<std::uintptr_t>(h)); }
::HMENU ToHmenu(idle::HMENU h) { return reinterpret_cast<::HMENU>(static_cast<std::uintptr_t>(h)); }
idle::HMENU FromHmenu(::HMENU h) {
  return static_cast<idle::HMENU>(reinterpret_cast<std::uintptr_t>(h));
}
::HANDLE ToHandle(idle::HANDLE h) { return reinterpret_cast<::HANDLE>(h); }

HWND InsertAfter(Hwnd h) {
  // Our HWND_TOPMOST and HWND_NOTOPMOST: (HWND)-1 and (HWND)-2 cut to 32 bits.
  if (h == 0xFFFFFFFFu) return reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
  if (h == 0xFFFFFFFEu) return reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2));
  return ToHwnd(h);
}

}  // namespace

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
  return ::SendMessageA(ToHwnd(hwnd), msg, static_cast<::WPARAM>(wparam),
                        static_cast<::LPARAM>(lparam));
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

int Win32Desktop::GetWindowTextLengthA(Hwnd hwnd) {
  return ::GetWindowTextLengthA(ToHwnd(hwnd));
}

idle::DWORD Win32Desktop::GetWindowThreadProcessId(Hwnd hwnd, idle::DWORD* process_id) {
  ::DWORD pid = 0;
  const ::DWORD thread = ::GetWindowThreadProcessId(ToHwnd(hwnd), &pid);
  if (process_id != nullptr) *process_id = pid;
  return thread;
}

idle::BOOL Win32Desktop::IsWindow(Hwnd hwnd) { return ::IsWindow(ToHwnd(hwnd)); }
idle::BOOL Win32Desktop::IsWindowVisible(Hwnd hwnd) { return ::IsWindowVisible(ToHwnd(hwnd)); }
idle::BOOL Win32Desktop::ShowWindow(Hwnd hwnd, int cmd_show) {
  return ::ShowWindow(ToHwnd(hwnd), cmd_show);
}

idle::BOOL Win32Desktop::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                                      idle::UINT flags) {
  return ::SetWindowPos(ToHwnd(hwnd), InsertAfter(insert_after), x, y, cx, cy, flags);
}

idle::BOOL Win32Desktop::ReleaseCapture() { return ::ReleaseCapture(); }

idle::BOOL Win32Desktop::GetCursorPos(idle::POINT* point) {
  ::POINT p{};
  const ::BOOL ok = ::GetCursorPos(&p);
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
int Win32Desktop::GetMenuItemCount(idle::HMENU menu) {
  return ::GetMenuItemCount(ToHmenu(menu));
}
idle::UINT Win32Desktop::GetMenuItemID(idle::HMENU menu, int position) {
  return ::GetMenuItemID(ToHmenu(menu), position);
}
int Win32Desktop::GetMenuStringA(idle::HMENU menu, idle::UINT item, char* buffer, int max_count,
                                 idle::UINT flags) {
  return ::GetMenuStringA(ToHmenu(menu), item, buffer, max_count, flags);
}

idle::HANDLE Win32Desktop::OpenProcess(idle::DWORD desired_access, idle::BOOL inherit_handle,
                                       idle::DWORD process_id) {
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

Win32MessageQueue::Win32MessageQueue()
    : wake_event_(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  AddEventSource(this);
}

Win32MessageQueue::~Win32MessageQueue() {
  RemoveEventSource(this);
  if (wake_event_ != nullptr) ::CloseHandle(wake_event_);
}

bool Win32MessageQueue::RunPending() {
  // One pass over what is queued now, as a caller of DoEvents expects.
  bool ran = false;
  ::MSG msg;
  for (int budget = 256; budget > 0 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); --budget) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    ran = true;
  }
  return ran;
}

bool Win32MessageQueue::HasPending() const { return ::GetQueueStatus(QS_ALLINPUT) >> 16 != 0; }

void Win32MessageQueue::BlockFor(double real_seconds) {
  const ::DWORD ms = real_seconds <= 0 ? 0 : static_cast<::DWORD>(real_seconds * 1000 + 0.5);
  ::HANDLE event = wake_event_;
  ::MsgWaitForMultipleObjects(event != nullptr ? 1 : 0, &event, FALSE, ms, QS_ALLINPUT);
}

void Win32MessageQueue::WakeUp() {
  if (wake_event_ != nullptr) ::SetEvent(wake_event_);
}

}  // namespace idle
