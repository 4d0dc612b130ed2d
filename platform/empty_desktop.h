#pragma once
// A desktop with no windows, menus or processes, for the platform's own tests and benchmarks:
// every call finds nothing and does nothing. A fake derives from it and answers only the calls
// it needs.

#include <cstddef>
#include <cstdint>

#include "idle/platform/desktop.h"

namespace idle {

class EmptyDesktop : public Desktop {
 public:
  Hwnd FindWindowA(const char*, const char*) override { return 0; }
  Hwnd FindWindowExA(Hwnd, Hwnd, const char*, const char*) override { return 0; }
  LRESULT SendMessageA(Hwnd, UINT, WPARAM, LPARAM) override { return 0; }
  BOOL PostMessageA(Hwnd, UINT, WPARAM, LPARAM) override { return 0; }
  int GetWindowTextA(Hwnd, char*, int) override { return 0; }
  int GetWindowTextLengthA(Hwnd) override { return 0; }
  int GetClassNameA(Hwnd, char*, int) override { return 0; }
  DWORD GetWindowThreadProcessId(Hwnd, DWORD*) override { return 0; }
  BOOL IsWindow(Hwnd) override { return 0; }
  BOOL IsWindowVisible(Hwnd) override { return 0; }
  BOOL ShowWindow(Hwnd, int) override { return 0; }
  BOOL SetWindowPos(Hwnd, Hwnd, int, int, int, int, UINT) override { return 0; }
  BOOL ReleaseCapture() override { return 0; }
  BOOL GetCursorPos(POINT*) override { return 0; }
  BOOL SetCursorPos(int, int) override { return 0; }
  int GetSystemMetrics(int) override { return 0; }
  HMENU GetMenu(Hwnd) override { return 0; }
  HMENU GetSubMenu(HMENU, int) override { return 0; }
  int GetMenuItemCount(HMENU) override { return -1; }
  UINT GetMenuItemID(HMENU, int) override { return 0xFFFFFFFFu; }
  int GetMenuStringA(HMENU, UINT, char*, int, UINT) override { return 0; }
  HANDLE OpenProcess(DWORD, BOOL, DWORD) override { return 0; }
  BOOL ReadProcessMemory(HANDLE, std::uintptr_t, void*, std::size_t, std::size_t*) override {
    return 0;
  }
  BOOL CloseHandle(HANDLE) override { return 0; }
};

}  // namespace idle
