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
// program sizes it itself. A plain window shows its text.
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

#include "platform/host.h"

namespace idle {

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

  // Menus, once the host face has them, are the system's own: CreateMenu, AppendMenuA and
  // SetMenu for a window's menu bar, TrackPopupMenu for a popup menu, whose window is the
  // system's "#32768". They go here.

  // The windows made here and not yet destroyed.
  std::size_t WindowCount() const { return windows_.size(); }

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
};

}  // namespace idle
