#pragma once
// The simulated desktop: windows with class, text, parent, children in z-order (topmost first),
// visibility, place and owning process; messages sent at once or posted to a queue that the
// event pump runs; the standard controls' default behaviour; processes with memory that
// ReadProcessMemory reads; the cursor and the screen. It is the backend of the platform calls
// (Desktop) and the host face of the windows' owners (Host) at once, and lets a viewer watch it.
// The platform calls are the program's, made from the desktop's first process; the client runs
// in another one (NewProcess).
// Each of these is a part of its own (sim_window_table.h, sim_message_queue.h, sim_controls.h,
// sim_processes.h, sim_screen.h, sim_menus.h, sim_observer.h); this class joins them.
//
// The desktop's first process is the program's own (its panel's window); every further one
// (NewProcess) is another program, such as the client. As on Windows, where another process
// runs on its own, the messages posted to the other processes' windows and their timers run
// even in a wait that lets none of the program's own events run (EventScope::kOtherProcesses).
//
// One thread. Handlers run inside SendMessageA and DoEvents and may nest, send, post, create and
// destroy windows. Handles are 32-bit, never 0 for a live window, never reused. The owners of
// windows (the substitute client) must be gone before the desktop is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "idle/platform/desktop.h"
#include "idle/platform/host.h"
#include "idle/platform/sim/sim_faults.h"
#include "idle/platform/sim/sim_menus.h"
#include "idle/platform/sim/sim_message_queue.h"
#include "idle/platform/sim/sim_observer.h"
#include "idle/platform/sim/sim_processes.h"
#include "idle/platform/sim/sim_screen.h"
#include "idle/platform/sim/sim_window_table.h"

namespace idle {

class SimDesktop : public Desktop, public Host {
 public:
  static constexpr int kDefaultScreenWidth = SimScreen::kDefaultWidth;
  static constexpr int kDefaultScreenHeight = SimScreen::kDefaultHeight;
  // Seconds of the send timeout by default, as on Windows.
  static constexpr double kDefaultSendTimeout = 5;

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

  // Host: for the desktop's first process. NewProcess gives the host face of another one.
  Hwnd NewWindow(const WindowSpec& spec) override;
  BOOL DestroyWindow(Hwnd hwnd) override;
  LRESULT DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  void SetText(Hwnd hwnd, std::string_view text) override;
  void AppendText(Hwnd hwnd, std::string_view text) override;
  std::string Text(Hwnd hwnd) override;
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

  // A further simulated process with its own id and memory; it lives as long as the desktop.
  // Its timers and the messages posted to its windows are another process's events.
  Host& NewProcess();

  // The screen's size in pixels (GetSystemMetrics); the cursor stays on it.
  void SetScreenSize(int width, int height);

  // The observer face (sim_observer.h). Windows gives the top-level windows in z-order with
  // their trees; View one window. Every change of a window counts once and calls the listeners
  // afterwards; a listener may read the desktop but should change nothing.
  std::vector<SimWindowView> Windows() const { return observer_.Windows(); }
  std::optional<SimWindowView> View(Hwnd hwnd) const { return observer_.View(hwnd); }
  std::uint64_t ChangeCount() const { return observer_.ChangeCount(); }
  using ChangeListener = SimObserver::ChangeListener;
  int AddChangeListener(ChangeListener listener) {
    return observer_.AddChangeListener(std::move(listener));
  }
  void RemoveChangeListener(int id) { observer_.RemoveChangeListener(id); }

  // The processes as the system sees them (sim_processes.h): the process handles open now,
  // the reads of a process's memory with listeners that hear of each, and a process that
  // refuses OpenProcess.
  std::size_t OpenProcessHandles() const { return processes_.OpenHandles(); }
  std::uint64_t MemoryReadsOf(DWORD process_id) const { return processes_.ReadsOf(process_id); }
  using ReadListener = SimProcesses::ReadListener;
  int AddReadListener(ReadListener listener) {
    return processes_.AddReadListener(std::move(listener));
  }
  void RemoveReadListener(int id) { processes_.RemoveReadListener(id); }
  void RefuseOpening(DWORD process_id, bool refuse) {
    processes_.RefuseOpening(process_id, refuse);
  }

  // Posted messages that wait for DoEvents.
  std::size_t PendingMessages() const { return queue_.Pending(); }

  // Faults of processes (sim_faults.h). A process hangs from `from` until `until` (instants of
  // the program's clock): a message sent to one of its windows from another process waits
  // until the hang ends or the send timeout runs out, whichever is first, and is handled then
  // with its answer coming back, or is never handled and gives 0, as SendMessageTimeout with
  // SMTO_ABORTIFHUNG gives it. The waiting moves the virtual clock (the real one sleeps), and
  // nothing runs meanwhile: as on Windows, a thread blocked in a send runs none of its posted
  // messages, and what comes due during the wait runs in the next pass of the pump, late.
  // What is posted to the process and its timers wait until the hang ends.
  void HangProcess(DWORD process_id, double from, double until) {
    faults_.Hang(process_id, from, until);
  }
  bool Hangs(DWORD process_id) const;
  // The process loses `share` (0 to 1) of what other processes post to its windows, drawn from
  // `seed`: PostMessageA succeeds, and the message never arrives.
  void LosePosted(DWORD process_id, double share, std::uint64_t seed) {
    faults_.LosePosted(process_id, share, seed);
  }
  // The send timeout in seconds (kDefaultSendTimeout at first); 0 for none, when a send waits
  // for a hang to end however long it lasts.
  double send_timeout() const { return send_timeout_; }
  void set_send_timeout(double seconds) { send_timeout_ = seconds > 0 ? seconds : 0; }
  // What the faults swallowed, in order, so that a watcher can tell what was sent from what
  // arrived: the posted messages lost, and the sends that timed out unanswered (`time`: when
  // the message went out).
  struct LostMessage {
    Hwnd hwnd = 0;
    UINT msg = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    double time = 0;
  };
  const std::vector<LostMessage>& lost_posts() const { return lost_posts_; }
  const std::vector<LostMessage>& unanswered_sends() const { return unanswered_sends_; }

 private:
  class ProcessHost;

  // A message from a window of process `caller`, as a hung owner answers it or does not.
  LRESULT SendFrom(DWORD caller, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  BOOL PostFrom(DWORD caller, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  SimWindowTable windows_;
  SimObserver observer_;
  SimFaults faults_;
  SimMessageQueue queue_;
  SimProcesses processes_;
  SimScreen screen_;
  SimMenus menus_;
  DWORD first_process_id_ = 0;
  std::vector<std::unique_ptr<ProcessHost>> process_hosts_;
  double send_timeout_ = kDefaultSendTimeout;
  std::vector<LostMessage> lost_posts_;
  std::vector<LostMessage> unanswered_sends_;
};

}  // namespace idle
