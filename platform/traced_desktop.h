#pragma once
// The tracing backend of the window, menu and process calls: a Desktop around another that
// forwards each call to it unchanged and, once the call returns, writes its trace record
// (trace.h) while the trace is active and tells the call observers (call_watch.h). The call
// layer (api.h) puts one around its UTF-8 face of the installed desktop whenever the calls are
// watched, so that each call of the program makes one record, its texts as the caller gave and
// got them; a program or test installs none of its own.

#include <cstddef>
#include <cstdint>
#include <string>

#include "idle/platform/call_watch.h"
#include "idle/platform/desktop.h"

namespace idle {

class TracedDesktop final : public Desktop {
 public:
  // `inner` must outlive this one.
  explicit TracedDesktop(Desktop* inner) : inner_(inner) {}

  Hwnd FindWindowA(const char* class_name, const char* window_name) override;
  Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                     const char* window_name) override;
  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) override;
  int GetWindowTextLengthA(Hwnd hwnd) override;
  int GetClassNameA(Hwnd hwnd, char* buffer, int max_count) override;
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
  // A call for the length (no buffer, or no room) copies no text; while the trace is active the
  // menu's text is read once more from `inner` for the record.
  int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) override;
  HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) override;
  BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                         std::size_t size, std::size_t* bytes_read) override;
  BOOL CloseHandle(HANDLE handle) override;

 private:
  Desktop* inner_;
};

// The arguments of a SendMessageA or PostMessageA as its record writes them:
// "0x00000010, WM_SETTEXT, 0, \"hello\"". The text of a sent WM_SETTEXT, LB_ADDSTRING or
// LB_INSERTSTRING is read from `call.lparam`, which must still point at it.
std::string TraceMessageArguments(const DesktopCall& call);

}  // namespace idle
