#pragma once
// A simulated desktop for a test's or a benchmark's scope, seen through the platform's host
// face: the windows, messages, menus, memory and timers of the program's own process (the
// desktop's first), further processes of their own, and what a test asks of the desktop as a
// whole (the posted messages waiting, the process handles open, the memory reads, the
// top-level windows' order). Made on its own it installs a fresh desktop as the platform's
// desktop and host until it is gone; a SimulatedClient's is the face of that client's desktop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/desktop.h"
#include "idle/platform/host.h"
#include "idle/platform/types.h"

namespace idle {

class SimDesktop;

class SimulatedDesktop final : public Host {
 public:
  SimulatedDesktop();
  ~SimulatedDesktop() override;
  SimulatedDesktop(const SimulatedDesktop&) = delete;
  SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;

  // Host: for the desktop's first process, the program's own.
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
  HMENU CreateMenu() override;
  HMENU CreatePopupMenu() override;
  BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text) override;
  BOOL SetMenu(Hwnd hwnd, HMENU menu) override;
  BOOL DestroyMenu(HMENU menu) override;
  BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner) override;
  DWORD ProcessId() override;
  std::uint32_t AllocateMemory(std::size_t size) override;
  bool WriteMemory(std::uint32_t address, const void* data, std::size_t size) override;
  void FreeMemory(std::uint32_t address) override;
  double Now() override;
  TimerId StartTimer(double delay, std::function<void()> callback, double interval = 0) override;
  void StopTimer(TimerId id) override;

  // The host face of a further process with its own id and memory, another program such as a
  // client; it lives as long as the desktop.
  Host& NewProcess();

  // Posted messages that wait for DoEvents.
  std::size_t PendingMessages() const;
  // The process handles that OpenProcess gave and CloseHandle has not closed yet.
  std::size_t OpenProcessHandles() const;
  // How many reads of the process's memory there have been.
  std::uint64_t MemoryReadsOf(DWORD process_id) const;
  // The top-level windows in z-order, topmost first.
  std::vector<Hwnd> TopLevelWindows() const;
  // True when the window keeps above the windows that are not (HWND_TOPMOST).
  bool IsTopmost(Hwnd hwnd) const;

 private:
  friend class SimulatedClient;

  // The face of a desktop that another owns and has installed.
  explicit SimulatedDesktop(SimDesktop& desktop);

  std::unique_ptr<SimDesktop> owned_;  // null for the face of another's desktop
  SimDesktop& desktop_;
  // Only for an owned desktop; they end before it goes.
  std::optional<ScopedDesktop> installed_desktop_;
  std::optional<ScopedHost> installed_host_;
};

}  // namespace idle
