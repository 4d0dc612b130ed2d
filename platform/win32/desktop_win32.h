#pragma once
// The real window and process functions of Windows behind the Desktop interface, and the
// thread's message queue as the program's event source.

#include "platform/desktop.h"
#include "platform/event_pump.h"

namespace idle {

class Win32Desktop : public Desktop {
 public:
  Hwnd FindWindowA(const char* class_name, const char* window_name) override;
  Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                     const char* window_name) override;
  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) override;
  int GetWindowTextLengthA(Hwnd hwnd) override;
  DWORD GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) override;
  BOOL IsWindow(Hwnd hwnd) override;
  BOOL IsWindowVisible(Hwnd hwnd) override;
  BOOL ShowWindow(Hwnd hwnd, int cmd_show) override;
  BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                    UINT flags) override;
  BOOL ReleaseCapture() override;
  BOOL GetCursorPos(POINT* point) override;
  BOOL SetCursorPos(int x, int y) override;
  int GetSystemMetrics(int index) override;
  HMENU GetMenu(Hwnd hwnd) override;
  HMENU GetSubMenu(HMENU menu, int position) override;
  int GetMenuItemCount(HMENU menu) override;
  UINT GetMenuItemID(HMENU menu, int position) override;
  int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) override;
  HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) override;
  BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                         std::size_t size, std::size_t* bytes_read) override;
  BOOL CloseHandle(HANDLE handle) override;
};

// The calling thread's message queue: DoEvents dispatches what is queued, and a wait blocks in
// MsgWaitForMultipleObjects, so that input wakes it, and so does an event object that WakeUp
// (another thread waking the pump) sets. Registers itself with the installed pump for its
// lifetime; made on the thread whose queue it runs.
class Win32MessageQueue : public EventSource {
 public:
  Win32MessageQueue();
  ~Win32MessageQueue() override;

  bool RunPending() override;
  bool HasPending() const override;
  bool CanBlock() const override { return true; }
  void BlockFor(double real_seconds) override;
  void WakeUp() override;

 private:
  void* wake_event_;  // an auto-reset event: a wake before the block still ends it
};

}  // namespace idle
