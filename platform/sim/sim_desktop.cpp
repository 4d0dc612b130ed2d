/*
 * Joins the parts of the simulated desktop and decides for which process each call is made.
 * Platform calls and the desktop's own host face act as the first process, while a ProcessHost
 * forwards the same calls for a further process under its own id. Sends and posts meet in SendFrom
 * and PostFrom, which compare the caller with the window's owner and apply hangs and losses only
 * across processes, before the window table or the queue gets the message. Time comes from
 * ProgramClock, so a send to a hung process moves the same clock that timers use. The constructor
 * ties the parts with callbacks and references, which makes the order of the members matter.
 */
#include "idle/platform/sim/sim_desktop.h"

#include <algorithm>

#include "idle/platform/clock.h"

namespace idle {

// The host face of one further process: the desktop's, with that process's id and memory.
class SimDesktop::ProcessHost : public Host {
 public:
  // Keeps a reference to the desktop, so the host must not be used once the desktop is gone.
  ProcessHost(SimDesktop& desktop, DWORD id) : desktop_(desktop), id_(id) {}
  // Goes to the window table and not to desktop_.NewWindow, which would enter the first process as
  // the owner. The owner recorded here is what SendFrom and PostFrom later compare with the
  // caller.
  Hwnd NewWindow(const WindowSpec& spec) override { return desktop_.windows_.NewWindow(id_, spec); }
  // Window handles are valid across the whole desktop, so calls that need only a handle pass on
  // unchanged. Only calls that depend on who makes them carry id_.
  BOOL DestroyWindow(Hwnd hwnd) override { return desktop_.DestroyWindow(hwnd); }
  LRESULT DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    return desktop_.DefaultHandler(hwnd, msg, wparam, lparam);
  }
  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    return desktop_.SendFrom(id_, hwnd, msg, wparam, lparam);
  }
  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    return desktop_.PostFrom(id_, hwnd, msg, wparam, lparam);
  }
  void SetText(Hwnd hwnd, std::string_view text) override { desktop_.SetText(hwnd, text); }
  void AppendText(Hwnd hwnd, std::string_view text) override { desktop_.AppendText(hwnd, text); }
  std::string Text(Hwnd hwnd) override { return desktop_.Text(hwnd); }
  BOOL IsWindow(Hwnd hwnd) override { return desktop_.IsWindow(hwnd); }
  BOOL ShowWindow(Hwnd hwnd, int cmd_show) override { return desktop_.ShowWindow(hwnd, cmd_show); }
  BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                    UINT flags) override {
    return desktop_.SetWindowPos(hwnd, insert_after, x, y, cx, cy, flags);
  }
  HMENU CreateMenu() override { return desktop_.CreateMenu(); }
  HMENU CreatePopupMenu() override { return desktop_.CreatePopupMenu(); }
  BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text) override {
    return desktop_.AppendMenuA(menu, flags, id_or_submenu, text);
  }
  BOOL SetMenu(Hwnd hwnd, HMENU menu) override { return desktop_.SetMenu(hwnd, menu); }
  BOOL DestroyMenu(HMENU menu) override { return desktop_.DestroyMenu(menu); }
  BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner) override {
    return desktop_.TrackPopupMenu(menu, flags, x, y, owner);
  }
  DWORD ProcessId() override { return id_; }
  std::uint32_t AllocateMemory(std::size_t size) override {
    return desktop_.processes_.AllocateMemory(id_, size);
  }
  bool WriteMemory(std::uint32_t address, const void* data, std::size_t size) override {
    return desktop_.processes_.WriteMemory(id_, address, data, size);
  }
  void FreeMemory(std::uint32_t address) override { desktop_.processes_.FreeMemory(id_, address); }
  double Now() override { return desktop_.Now(); }
  // Another process's timers run even while the program lets none of its own events run; they
  // wait while the process hangs.
  TimerId StartTimer(double delay, std::function<void()> callback, double interval) override {
    // Turns the delay into an instant on the program's clock; a negative delay counts as 0. At 10
    // seconds a delay of 2 is due at 12, and a delay of -3 at 10. The process id goes along so
    // that a hang of this process can hold the timer back.
    return desktop_.faults_.StartTimer(id_, desktop_.Now() + std::max(0.0, delay),
                                       std::move(callback), interval);
  }
  void StopTimer(TimerId id) override { desktop_.faults_.StopTimer(id); }

 private:
  SimDesktop& desktop_;
  DWORD id_;
};

// Members are built in the order the header declares them, not as written here. The callbacks of
// windows_ and queue_ reach menus_, observer_ and first_process_id_, which are built later, so
// neither part may call back while it is being constructed. For the same reason observer_ may only
// keep its reference to menus_. processes_ has to stand before first_process_id_, whose value
// comes from AddProcess.
SimDesktop::SimDesktop()
    : windows_([this] {
        // The menus hear of the change first, so that the observer, which reads them as well as
        // the windows, finds them up to date when it tells its listeners.
        menus_.WindowsChanged();
        observer_.Changed();
      }),
      observer_(windows_, menus_),
      queue_(
          windows_, [this](DWORD process_id) { return process_id != first_process_id_; },
          [this](DWORD process_id) { return Hangs(process_id); }),
      menus_(windows_, queue_, screen_),
      first_process_id_(processes_.AddProcess()) {}

SimDesktop::~SimDesktop() = default;

Host& SimDesktop::NewProcess() {
  // The hosts are held by pointer, so a reference returned earlier stays good when the vector
  // grows for a later process.
  process_hosts_.push_back(std::make_unique<ProcessHost>(*this, processes_.AddProcess()));
  return *process_hosts_.back();
}

void SimDesktop::SetScreenSize(int width, int height) { screen_.SetSize(width, height); }

// ---- Desktop ----

Hwnd SimDesktop::FindWindowA(const char* class_name, const char* window_name) {
  // Parent 0 means the top level and child_after 0 means from the start, so this gives the topmost
  // match.
  return windows_.FindWindowExA(0, 0, class_name, window_name);
}
Hwnd SimDesktop::FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                               const char* window_name) {
  return windows_.FindWindowExA(parent, child_after, class_name, window_name);
}
// The program's messages come from the desktop's first process.
LRESULT SimDesktop::SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return SendFrom(first_process_id_, hwnd, msg, wparam, lparam);
}
BOOL SimDesktop::PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return PostFrom(first_process_id_, hwnd, msg, wparam, lparam);
}

// Sends within one process skip the fault check and reach the handler at once, even while that
// process hangs. Between processes the hang is measured once, at the moment of sending. With a
// timeout of 5, a send at 2 to a process that hangs until 6 sleeps to 6 and is handled; if the
// hang lasts until 20, the send sleeps to 7, is recorded as unanswered and gives 0.
LRESULT SimDesktop::SendFrom(DWORD caller, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const SimWindow* window = windows_.Find(hwnd);
  // A window that is gone or never was gives 0 without waiting and without an entry among the
  // unanswered sends.
  if (window == nullptr) return 0;
  if (window->process_id != caller) {
    Clock& clock = ProgramClock();
    const double now = clock.Now();
    if (const auto end = faults_.HangEnd(window->process_id, now)) {
      // A timeout of 0 switches this branch off, so the send waits out the whole hang. The
      // comparison is strict: a hang that ends exactly when the timeout does still gets its
      // message handled.
      if (send_timeout_ > 0 && *end > now + send_timeout_) {
        // Recorded before the sleep with `now`, so the entry carries the time of sending and not
        // that of giving up.
        unanswered_sends_.push_back(LostMessage{hwnd, msg, wparam, lparam, now});
        clock.SleepUntil(now + send_timeout_);
        return 0;  // never handled
      }
      clock.SleepUntil(*end);  // handled as the hang ends
    }
  }
  // Looks the window up again by its handle; the pointer found above serves only for the owner's
  // id.
  return windows_.SendMessageA(hwnd, msg, wparam, lparam);
}

BOOL SimDesktop::PostFrom(DWORD caller, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const SimWindow* window = windows_.Find(hwnd);
  if (window == nullptr) return 0;
  // The order of the tests matters: faults_ is asked only for posts that cross processes, so a
  // process's posts to its own windows are never lost and do not count towards the share.
  if (window->process_id != caller && faults_.Loses(window->process_id)) {
    lost_posts_.push_back(LostMessage{hwnd, msg, wparam, lparam, Now()});
    // Reports success as a post that arrives would, so the caller can't tell the loss; only
    // lost_posts shows it.
    return 1;
  }
  // A hang is not checked here. The message is queued in its place, and the queue's own callback
  // holds it until the owner answers again.
  return queue_.PostMessageA(hwnd, msg, wparam, lparam);
}

bool SimDesktop::Hangs(DWORD process_id) const {
  // Asks about the present instant only: a hang set for later does not count yet, and one that has
  // run out no longer does.
  return faults_.HangEnd(process_id, ProgramClock().Now()).has_value();
}
// The platform calls come from the program: the desktop's first process.
int SimDesktop::GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) {
  return windows_.GetWindowTextA(first_process_id_, hwnd, buffer, max_count);
}
int SimDesktop::GetWindowTextLengthA(Hwnd hwnd) {
  return windows_.GetWindowTextLengthA(first_process_id_, hwnd);
}
int SimDesktop::GetClassNameA(Hwnd hwnd, char* buffer, int max_count) {
  const SimWindow* window = windows_.Find(hwnd);
  // Without a window the buffer is left untouched and the answer is 0; otherwise CopyText cuts the
  // name to max_count.
  return window == nullptr ? 0 : CopyText(window->class_name, buffer, max_count);
}
DWORD SimDesktop::GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) {
  return windows_.GetWindowThreadProcessId(hwnd, process_id);
}
BOOL SimDesktop::IsWindow(Hwnd hwnd) { return windows_.IsWindow(hwnd); }
BOOL SimDesktop::IsWindowVisible(Hwnd hwnd) { return windows_.IsWindowVisible(hwnd); }
BOOL SimDesktop::ShowWindow(Hwnd hwnd, int cmd_show) { return windows_.ShowWindow(hwnd, cmd_show); }
BOOL SimDesktop::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                              UINT flags) {
  return windows_.SetWindowPos(hwnd, insert_after, x, y, cx, cy, flags);
}

BOOL SimDesktop::ReleaseCapture() { return screen_.ReleaseCapture(); }
BOOL SimDesktop::GetCursorPos(POINT* point) { return screen_.GetCursorPos(point); }
BOOL SimDesktop::SetCursorPos(int x, int y) { return screen_.SetCursorPos(x, y); }
int SimDesktop::GetSystemMetrics(int index) { return screen_.GetSystemMetrics(index); }

HMENU SimDesktop::GetMenu(Hwnd hwnd) { return menus_.GetMenu(hwnd); }
HMENU SimDesktop::GetSubMenu(HMENU menu, int position) { return menus_.GetSubMenu(menu, position); }
int SimDesktop::GetMenuItemCount(HMENU menu) { return menus_.GetMenuItemCount(menu); }
UINT SimDesktop::GetMenuItemID(HMENU menu, int position) {
  return menus_.GetMenuItemID(menu, position);
}
int SimDesktop::GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) {
  return menus_.GetMenuStringA(menu, item, buffer, max_count, flags);
}

HANDLE SimDesktop::OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) {
  return processes_.OpenProcess(desired_access, inherit_handle, process_id);
}
BOOL SimDesktop::ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                                   std::size_t size, std::size_t* bytes_read) {
  return processes_.ReadProcessMemory(process, base_address, buffer, size, bytes_read);
}
BOOL SimDesktop::CloseHandle(HANDLE handle) { return processes_.CloseHandle(handle); }

// ---- Host, for the first process ----

Hwnd SimDesktop::NewWindow(const WindowSpec& spec) {
  return windows_.NewWindow(first_process_id_, spec);
}
BOOL SimDesktop::DestroyWindow(Hwnd hwnd) { return windows_.DestroyWindow(hwnd); }
LRESULT SimDesktop::DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return windows_.DefaultHandler(hwnd, msg, wparam, lparam);
}
void SimDesktop::SetText(Hwnd hwnd, std::string_view text) { windows_.SetText(hwnd, text); }
void SimDesktop::AppendText(Hwnd hwnd, std::string_view text) { windows_.AppendText(hwnd, text); }
std::string SimDesktop::Text(Hwnd hwnd) { return windows_.Text(hwnd); }

HMENU SimDesktop::CreateMenu() { return menus_.CreateMenu(); }
HMENU SimDesktop::CreatePopupMenu() { return menus_.CreatePopupMenu(); }
BOOL SimDesktop::AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text) {
  return menus_.AppendMenuA(menu, flags, id_or_submenu, text);
}
BOOL SimDesktop::SetMenu(Hwnd hwnd, HMENU menu) { return menus_.SetMenu(hwnd, menu); }
BOOL SimDesktop::DestroyMenu(HMENU menu) { return menus_.DestroyMenu(menu); }
BOOL SimDesktop::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner) {
  return menus_.TrackPopupMenu(menu, flags, x, y, owner);
}

DWORD SimDesktop::ProcessId() { return first_process_id_; }
std::uint32_t SimDesktop::AllocateMemory(std::size_t size) {
  // Memory belongs to a process, so the id goes with each allocation, write and release; the same
  // address in another process is a different place.
  return processes_.AllocateMemory(first_process_id_, size);
}
bool SimDesktop::WriteMemory(std::uint32_t address, const void* data, std::size_t size) {
  return processes_.WriteMemory(first_process_id_, address, data, size);
}
void SimDesktop::FreeMemory(std::uint32_t address) {
  processes_.FreeMemory(first_process_id_, address);
}

double SimDesktop::Now() { return ProgramClock().Now(); }

TimerId SimDesktop::StartTimer(double delay, std::function<void()> callback, double interval) {
  // The leading :: is needed, since the plain name would find this member and not the free
  // function. The timer starts without passing faults_, unlike those of a ProcessHost, and a
  // negative delay is due at once.
  return ::idle::StartTimer(ProgramClock().Now() + std::max(0.0, delay), std::move(callback),
                            interval);
}

// The timers of a ProcessHost are stopped through faults_ too, so it has to take ids from both
// ways of starting one.
void SimDesktop::StopTimer(TimerId id) { faults_.StopTimer(id); }

}  // namespace idle
