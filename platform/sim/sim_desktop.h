#pragma once
// The simulated desktop: windows with class, text, parent, children in z-order (topmost first),
// visibility, place and owning process; messages sent at once or posted to a queue that the
// event pump runs; the standard controls' default behaviour; processes with memory that
// ReadProcessMemory reads; the cursor and the screen. It is the backend of the platform calls
// (Desktop) and the host face of the windows' owners (Host) at once, and lets a viewer watch it.
//
// One thread. Handlers run inside SendMessageA and DoEvents and may nest, send, post, create and
// destroy windows. Handles are 32-bit, never 0 for a live window, never reused. The owners of
// windows (the substitute client) must be gone before the desktop is.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop.h"
#include "platform/event_pump.h"
#include "platform/host.h"

namespace idle {

// A window as an observer sees it. Texts are UTF-8.
struct SimWindowView {
  Hwnd hwnd = 0;
  std::string class_name;
  std::string text;
  bool visible = false;  // its own flag; IsWindowVisible also asks its ancestors
  bool topmost = false;
  DWORD process_id = 0;
  WindowRect place;
  std::vector<std::string> items;       // a list box's items
  LRESULT check = BST_UNCHECKED;        // a button's check state
  std::vector<SimWindowView> children;  // in z-order, topmost first
};

class SimDesktop : public Desktop, public Host {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 1024;

  // Registers its message queue with the event pump for its lifetime.
  SimDesktop();
  ~SimDesktop() override;
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  // Desktop: the platform calls, ANSI.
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

  // Host: for the desktop's first process. NewProcess gives the host face of another one.
  Hwnd NewWindow(const WindowSpec& spec) override;
  BOOL DestroyWindow(Hwnd hwnd) override;
  LRESULT DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  void SetText(Hwnd hwnd, std::string_view text) override;
  std::string Text(Hwnd hwnd) override;
  DWORD ProcessId() override;
  std::uint32_t AllocateMemory(std::size_t size) override;
  bool WriteMemory(std::uint32_t address, const void* data, std::size_t size) override;
  void FreeMemory(std::uint32_t address) override;
  double Now() override;
  TimerId StartTimer(double delay, std::function<void()> callback, double interval = 0) override;
  void StopTimer(TimerId id) override;

  // A further simulated process with its own id and memory; it lives as long as the desktop.
  Host& NewProcess();

  // The screen's size in pixels (GetSystemMetrics); the cursor stays on it.
  void SetScreenSize(int width, int height);

  // The observer face. Windows gives the top-level windows in z-order with their trees; View
  // one window. Every change of a window (created, destroyed, text, visibility, z-order, place,
  // items, check) counts once and calls the listeners afterwards; a listener may read the
  // desktop but should change nothing.
  std::vector<SimWindowView> Windows() const;
  std::optional<SimWindowView> View(Hwnd hwnd) const;
  std::uint64_t ChangeCount() const { return change_count_; }
  using ChangeListener = std::function<void()>;
  int AddChangeListener(ChangeListener listener);
  void RemoveChangeListener(int id);

  // Posted messages that wait for DoEvents.
  std::size_t PendingMessages() const { return queue_.size(); }

 private:
  class Queue;
  class ProcessHost;
  enum class Kind { kPlain, kListBox, kButton, kEdit, kStatic };
  struct Item {
    std::string text;
    LPARAM data = 0;
  };
  struct Window {
    Hwnd hwnd = 0;
    std::string class_name;
    std::string text;
    Hwnd parent = 0;
    std::vector<Hwnd> children;  // topmost first
    bool visible = true;
    bool topmost = false;
    bool destroying = false;
    DWORD process_id = 0;
    WindowRect place;
    int id = 0;
    Kind kind = Kind::kPlain;
    std::shared_ptr<WindowHandler> handler;  // shared: a handler may destroy its own window
    std::vector<Item> items;
    int current = -1;  // a list box's selected item
    LRESULT check = BST_UNCHECKED;
    bool mouse_down = false;  // a button pressed by the mouse or the space key, not yet let go
    bool space_down = false;
  };
  struct Region {
    std::vector<std::uint8_t> bytes;
  };
  struct Process {
    DWORD id = 0;
    std::map<std::uint32_t, Region> regions;  // by base address
    std::uint64_t next_address = 0;
  };
  struct ProcessHandle {
    DWORD process_id = 0;
    DWORD access = 0;
  };
  struct Posted {
    std::uint64_t sequence = 0;
    Hwnd hwnd = 0;
    UINT msg = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
  };

  Window* Find(Hwnd hwnd);
  const Window* Find(Hwnd hwnd) const;
  std::vector<Hwnd>* Siblings(const Window& window);
  Process* FindProcess(DWORD id);
  Process& AddProcess();
  Hwnd NewWindowOf(DWORD process_id, const WindowSpec& spec);
  std::uint32_t AllocateIn(DWORD process_id, std::size_t size);
  bool WriteIn(DWORD process_id, std::uint32_t address, const void* data, std::size_t size);
  void FreeIn(DWORD process_id, std::uint32_t address);
  bool PlaceInZOrder(Window& window, Hwnd insert_after);
  LRESULT ListBoxMessage(Window& window, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT ButtonMessage(Window& window, UINT msg, WPARAM wparam, LPARAM lparam);
  void NotifyParent(Hwnd hwnd, WPARAM code);
  bool RunPosted();
  SimWindowView ViewOf(const Window& window) const;
  void Changed();

  std::unordered_map<Hwnd, std::unique_ptr<Window>> windows_;
  std::vector<Hwnd> top_level_;  // topmost first
  Hwnd next_hwnd_ = 0x10;
  std::deque<Posted> queue_;
  std::uint64_t next_sequence_ = 0;
  std::unique_ptr<Queue> queue_source_;
  std::map<DWORD, Process> processes_;
  std::vector<std::unique_ptr<ProcessHost>> process_hosts_;
  DWORD next_process_id_ = 0x1000;
  DWORD first_process_id_ = 0;
  std::map<HANDLE, ProcessHandle> process_handles_;
  HANDLE next_process_handle_ = 0x100;
  int screen_width_ = kDefaultScreenWidth;
  int screen_height_ = kDefaultScreenHeight;
  POINT cursor_;
  std::uint64_t change_count_ = 0;
  std::map<int, ChangeListener> listeners_;
  int next_listener_ = 1;
};

}  // namespace idle
