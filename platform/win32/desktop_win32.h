#pragma once
// The real window and process functions of Windows behind the Desktop interface, and the
// thread's message queue as the program's event source.

#include <functional>

#include "idle/platform/desktop.h"
#include "idle/platform/event_pump.h"

namespace idle {

// SendMessageA goes out as SendMessageTimeoutA with SMTO_ABORTIFHUNG, so that a client that
// hangs cannot hang the program: a message that is not answered within the send timeout (or at
// once, when Windows takes its window's thread for hung) gives 0, as one to a gone window does,
// and the trace says so.
class Win32Desktop : public Desktop {
 public:
  // Seconds of the send timeout by default.
  static constexpr double kDefaultSendTimeout = 5;

  // The send timeout in seconds; 0 for none (SendMessageA waits as long as the window takes).
  double send_timeout() const { return send_timeout_; }
  void set_send_timeout(double seconds) { send_timeout_ = seconds < 0 ? 0 : seconds; }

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
  int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) override;
  HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) override;
  BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                         std::size_t size, std::size_t* bytes_read) override;
  BOOL CloseHandle(HANDLE handle) override;

 private:
  double send_timeout_ = kDefaultSendTimeout;
};

// The calling thread's message queue: DoEvents dispatches what is queued, and a wait blocks in
// MsgWaitForMultipleObjects, so that input wakes it, and so does an event object that WakeUp
// (another thread waking the pump) sets. Registers itself with the installed pump for its
// lifetime; made on the thread whose queue it runs.
//
// WM_QUIT is the front end's: the queue takes it off without dispatching it, ends that pass,
// keeps its exit code and tells the quit handler, once. Messages that come after it still run.
class Win32MessageQueue : public EventSource {
 public:
  using QuitHandler = std::function<void(int exit_code)>;
  explicit Win32MessageQueue(QuitHandler on_quit = nullptr);
  ~Win32MessageQueue() override;

  bool RunPending() override;
  bool HasPending() const override;
  bool CanBlock() const override { return true; }
  void BlockFor(double real_seconds) override;
  void WakeUp() override;

  // Whether WM_QUIT has come, and the exit code it carried (PostQuitMessage's).
  bool quit_received() const { return quit_received_; }
  int exit_code() const { return exit_code_; }

 private:
  void* wake_event_;  // an auto-reset event: a wake before the block still ends it
  QuitHandler on_quit_;
  bool quit_received_ = false;
  int exit_code_ = 0;
};

}  // namespace idle
