#include "idle/platform/sim/sim_message_queue.h"

#include <utility>

#include "idle/platform/clock.h"
#include "idle/platform/sim/sim_window_table.h"

namespace idle {

SimMessageQueue::SimMessageQueue(SimWindowTable& windows,
                                 std::function<bool(DWORD process_id)> other_process,
                                 std::function<bool(DWORD process_id)> hangs)
    : windows_(windows), other_process_(std::move(other_process)), hangs_(std::move(hangs)) {
  AddEventSource(this);
}

SimMessageQueue::~SimMessageQueue() { RemoveEventSource(this); }

BOOL SimMessageQueue::PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (windows_.Find(hwnd) == nullptr) return 0;
  queue_.push_back(Posted{next_sequence_++, hwnd, msg, wparam, lparam});
  return 1;
}

bool SimMessageQueue::ForOtherProcess(const Posted& message) const {
  const SimWindow* window = windows_.Find(message.hwnd);
  return window != nullptr && other_process_(window->process_id);
}

bool SimMessageQueue::Held(const Posted& message) const {
  const SimWindow* window = windows_.Find(message.hwnd);
  return window != nullptr && hangs_(window->process_id);
}

bool SimMessageQueue::RunPass(bool other_processes_only) {
  // The messages queued before the pass began. A nested pass inside a handler takes the next
  // ones, so the order stays that of posting; each search starts again at the front, since a
  // handler may post and run passes. Messages for gone windows are dropped on the way.
  const std::uint64_t limit = next_sequence_;
  bool ran = false;
  for (;;) {
    auto it = queue_.begin();
    while (it != queue_.end() && it->sequence < limit) {
      if (windows_.Find(it->hwnd) == nullptr) {
        it = queue_.erase(it);  // gone since it was posted
        continue;
      }
      if (!Held(*it) && (!other_processes_only || ForOtherProcess(*it))) break;
      ++it;
    }
    if (it == queue_.end() || it->sequence >= limit) return ran;
    const Posted message = *it;
    queue_.erase(it);
    ran = true;
    windows_.SendMessageA(message.hwnd, message.msg, message.wparam, message.lparam);
  }
}

bool SimMessageQueue::RunPending() { return RunPass(false); }

bool SimMessageQueue::RunOtherProcesses() { return RunPass(true); }

bool SimMessageQueue::HasPending() const {
  for (const Posted& message : queue_) {
    if (!Held(message)) return true;
  }
  return false;
}

bool SimMessageQueue::HasOtherProcessesPending() const {
  for (const Posted& message : queue_) {
    if (ForOtherProcess(message) && !Held(message)) return true;
  }
  return false;
}

std::optional<double> SimMessageQueue::NextDue() const {
  if (!HasPending()) return std::nullopt;
  return ProgramClock().Now();
}

}  // namespace idle
