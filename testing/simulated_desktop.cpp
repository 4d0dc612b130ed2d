#include "idle/testing/simulated_desktop.h"

#include <utility>

#include "idle/platform/sim/sim_desktop.h"

namespace idle {

SimulatedDesktop::SimulatedDesktop() : owned_(std::make_unique<SimDesktop>()), desktop_(*owned_) {
  installed_desktop_.emplace(owned_.get());
  installed_host_.emplace(owned_.get());
}

SimulatedDesktop::SimulatedDesktop(SimDesktop& desktop) : desktop_(desktop) {}

SimulatedDesktop::~SimulatedDesktop() = default;

Hwnd SimulatedDesktop::NewWindow(const WindowSpec& spec) { return desktop_.NewWindow(spec); }
BOOL SimulatedDesktop::DestroyWindow(Hwnd hwnd) { return desktop_.DestroyWindow(hwnd); }
LRESULT SimulatedDesktop::DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return desktop_.DefaultHandler(hwnd, msg, wparam, lparam);
}
LRESULT SimulatedDesktop::SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return desktop_.SendMessageA(hwnd, msg, wparam, lparam);
}
BOOL SimulatedDesktop::PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return desktop_.PostMessageA(hwnd, msg, wparam, lparam);
}
void SimulatedDesktop::SetText(Hwnd hwnd, std::string_view text) { desktop_.SetText(hwnd, text); }
void SimulatedDesktop::AppendText(Hwnd hwnd, std::string_view text) {
  desktop_.AppendText(hwnd, text);
}
std::string SimulatedDesktop::Text(Hwnd hwnd) { return desktop_.Text(hwnd); }
BOOL SimulatedDesktop::IsWindow(Hwnd hwnd) { return desktop_.IsWindow(hwnd); }
BOOL SimulatedDesktop::ShowWindow(Hwnd hwnd, int cmd_show) {
  return desktop_.ShowWindow(hwnd, cmd_show);
}
BOOL SimulatedDesktop::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                                    UINT flags) {
  return desktop_.SetWindowPos(hwnd, insert_after, x, y, cx, cy, flags);
}
HMENU SimulatedDesktop::CreateMenu() { return desktop_.CreateMenu(); }
HMENU SimulatedDesktop::CreatePopupMenu() { return desktop_.CreatePopupMenu(); }
BOOL SimulatedDesktop::AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu,
                                   const char* text) {
  return desktop_.AppendMenuA(menu, flags, id_or_submenu, text);
}
BOOL SimulatedDesktop::SetMenu(Hwnd hwnd, HMENU menu) { return desktop_.SetMenu(hwnd, menu); }
BOOL SimulatedDesktop::DestroyMenu(HMENU menu) { return desktop_.DestroyMenu(menu); }
BOOL SimulatedDesktop::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner) {
  return desktop_.TrackPopupMenu(menu, flags, x, y, owner);
}
DWORD SimulatedDesktop::ProcessId() { return desktop_.ProcessId(); }
std::uint32_t SimulatedDesktop::AllocateMemory(std::size_t size) {
  return desktop_.AllocateMemory(size);
}
bool SimulatedDesktop::WriteMemory(std::uint32_t address, const void* data, std::size_t size) {
  return desktop_.WriteMemory(address, data, size);
}
void SimulatedDesktop::FreeMemory(std::uint32_t address) { desktop_.FreeMemory(address); }
double SimulatedDesktop::Now() { return desktop_.Now(); }
TimerId SimulatedDesktop::StartTimer(double delay, std::function<void()> callback,
                                     double interval) {
  return desktop_.StartTimer(delay, std::move(callback), interval);
}
void SimulatedDesktop::StopTimer(TimerId id) { desktop_.StopTimer(id); }

Host& SimulatedDesktop::NewProcess() { return desktop_.NewProcess(); }

std::size_t SimulatedDesktop::PendingMessages() const { return desktop_.PendingMessages(); }

std::size_t SimulatedDesktop::OpenProcessHandles() const { return desktop_.OpenProcessHandles(); }

std::uint64_t SimulatedDesktop::MemoryReadsOf(DWORD process_id) const {
  return desktop_.MemoryReadsOf(process_id);
}

std::vector<Hwnd> SimulatedDesktop::TopLevelWindows() const {
  std::vector<Hwnd> windows;
  for (const SimWindowView& view : desktop_.Windows()) windows.push_back(view.hwnd);
  return windows;
}

bool SimulatedDesktop::IsTopmost(Hwnd hwnd) const {
  const std::optional<SimWindowView> view = desktop_.View(hwnd);
  return view && view->topmost;
}

}  // namespace idle
