#pragma once
// The host face on real windows, for a program that shows its windows to other programs (the
// substitute client as a Windows program). Every class the program names is registered, with a
// window procedure that calls the window's handler. A class based on a standard control
// ("ListBox", "Button", "Edit", "Static") is a superclass of the real control, and a window of
// the control's own class, or of the system's dialog class "#32770", is the real one with the
// handler put in front of its procedure: DefaultHandler is then Windows' own behaviour of that
// control, and DefWindowProcA for a plain window.
//
// So that a person sees them, windows made without a place are placed here: a top-level one
// where the system puts new windows, a child in a grid over its parent with its siblings that
// have no place either, in z-order, laid out again when the parent's size changes, until the
// program sizes it itself. A program that knows its windows lays them out itself instead
// (Win32Layout). A plain window shows its text, or, without one, the tool tip of its spec
// drawn on a button's face (an icon); a plain child takes the keyboard focus when clicked.
//
// Timers are the thread's (SetTimer), dispatched by its message queue, so that they run inside
// the event pump's DoEvents (Win32MessageQueue) and in the system's modal loops alike; Now is
// the program's clock. Memory comes from VirtualAlloc, at addresses below 4 GiB, so that the
// 32-bit addresses the program writes into its memory lead where they say.
//
// One thread: make the host, and call it, on the thread whose message queue runs its windows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/host.h"

namespace idle {

// The layout of a program's windows on the real desktop, in place of the host's grid: it
// places the windows made without a place, with the system's calls (SetWindowPos, and the
// styles of a window's frame), and may read what it likes of them; it keeps their z-order.
class Win32Layout {
 public:
  virtual ~Win32Layout() = default;
  // `unplaced` are the children of `parent` made without a place and not placed by the program
  // since, topmost first: called when one is made or gets its first caption, and when the
  // parent's size changes. With `parent` 0, a top-level window made without a place, once made.
  virtual void Arrange(Hwnd parent, const std::vector<Hwnd>& unplaced) = 0;
};

class Win32Host final : public Host {
 public:
  Win32Host();
  // Destroys the windows still open, stops the timers and frees the memory.
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  Hwnd NewWindow(const WindowSpec& spec) override;
  BOOL DestroyWindow(Hwnd hwnd) override;
  LRESULT DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  void SetText(Hwnd hwnd, std::string_view text) override;
  void AppendText(Hwnd hwnd, std::string_view text) override;
  std::string Text(Hwnd hwnd) override;
  BOOL IsWindow(Hwnd hwnd) override;
  BOOL ShowWindow(Hwnd hwnd, int cmd_show) override;
  BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                    UINT flags) override;

  DWORD ProcessId() override;
  std::uint32_t AllocateMemory(std::size_t size) override;
  bool WriteMemory(std::uint32_t address, const void* data, std::size_t size) override;
  void FreeMemory(std::uint32_t address) override;

  double Now() override;
  TimerId StartTimer(double delay, std::function<void()> callback, double interval = 0) override;
  void StopTimer(TimerId id) override;

  // Menus are the system's own: its menu bars, and its popup menus, whose window is the
  // system's "#32768". TrackPopupMenu returns when the menu has closed.
  HMENU CreateMenu() override;
  HMENU CreatePopupMenu() override;
  BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text) override;
  BOOL SetMenu(Hwnd hwnd, HMENU menu) override;
  BOOL DestroyMenu(HMENU menu) override;
  BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner) override;

  // The windows made here and not yet destroyed.
  std::size_t WindowCount() const { return windows_.size(); }

  // Lays out the windows made from now on (and their children) with `layout` instead of the
  // grid; null: the grid again. The layout must outlive the host's use of it.
  void SetLayout(Win32Layout* layout) { layout_ = layout; }

 private:
  struct Window;
  struct Timer {
    std::function<void()> callback;
    double interval = 0;
    bool repeating = false;  // the timer runs at its interval now, after its first delay
  };

  // The window procedures (host_win32.cpp): every window's, and the timers'.
  friend class Win32HostProcedures;

  // The registered class of this name, based on the standard control `base` ("" for a plain
  // window); false when it cannot be registered.
  bool RegisterClassFor(const std::string& class_name, const std::string& base);
  // The window being made (`pending_`) meets its first message: from now on it is known.
  Window* Bind(void* hwnd);
  void Forget(Hwnd hwnd);
  // Lays out the children of `parent` that have no place of their own.
  void PlaceChildren(Hwnd parent);
  void RunTimer(TimerId id);

  void* instance_;      // the module, whose classes these are
  void* timer_window_;  // a message-only window that receives the timers' WM_TIMER
  std::map<std::string, void*> class_bases_;  // by lower-case class name: the base's procedure
  std::map<Hwnd, std::unique_ptr<Window>> windows_;
  std::unique_ptr<Window> pending_;  // made, not yet bound to its window
  std::set<Hwnd> top_level_;
  std::map<TimerId, Timer> timers_;
  TimerId next_timer_ = 1;
  std::map<std::uint32_t, std::size_t> regions_;  // address, size
  Win32Layout* layout_ = nullptr;
};

}  // namespace idle
