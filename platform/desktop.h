#pragma once
// The backend behind the window and process calls of api.h: the simulated desktop here, the
// real user32 and kernel32 on Windows. It speaks the ANSI code page, as the real functions do;
// the call layer converts. Install one with ScopedDesktop; without one every call finds nothing
// and does nothing.

#include <cstddef>
#include <cstdint>

#include "idle/platform/api.h"
#include "idle/platform/installed.h"

namespace idle {

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual Hwnd FindWindowA(const char* class_name, const char* window_name) = 0;
  virtual Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                             const char* window_name) = 0;
  virtual LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;
  virtual BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;
  virtual int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) = 0;
  virtual int GetWindowTextLengthA(Hwnd hwnd) = 0;
  virtual int GetClassNameA(Hwnd hwnd, char* buffer, int max_count) = 0;
  virtual DWORD GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) = 0;
  virtual BOOL IsWindow(Hwnd hwnd) = 0;
  virtual BOOL IsWindowVisible(Hwnd hwnd) = 0;
  virtual BOOL ShowWindow(Hwnd hwnd, int cmd_show) = 0;
  virtual BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                            UINT flags) = 0;
  virtual BOOL ReleaseCapture() = 0;
  virtual BOOL GetCursorPos(POINT* point) = 0;
  virtual BOOL SetCursorPos(int x, int y) = 0;
  virtual int GetSystemMetrics(int index) = 0;
  virtual HMENU GetMenu(Hwnd hwnd) = 0;
  virtual HMENU GetSubMenu(HMENU menu, int position) = 0;
  virtual int GetMenuItemCount(HMENU menu) = 0;
  virtual UINT GetMenuItemID(HMENU menu, int position) = 0;
  virtual int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) = 0;
  virtual HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) = 0;
  virtual BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                                 std::size_t size, std::size_t* bytes_read) = 0;
  virtual BOOL CloseHandle(HANDLE handle) = 0;
};

// The installed desktop, or null.
Desktop* InstalledDesktop();

// Installs `desktop` for its lifetime and puts the one before back afterwards.
class ScopedDesktop : public ScopedInstall<Desktop> {
 public:
  using ScopedInstall::ScopedInstall;
};

}  // namespace idle
