#include "platform/sim/sim_message_queue.h"

#include <utility>

#include "platform/clock.h"
#include "platform/sim/sim_window_table.h"

namespace idle {

SimMessageQueue::SimMessageQueue(SimWindowTable& windows,
                                 std::function<bool(DWORD process_id)> other_process)
    : windows_(windows), other_process_(std::move(other_process)) {
  AddEventSource(this);
}

SimMessageQueue::~SimMessageQueue() { RemoveEventSource(this); }

BOOL SimMessageQueue::PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (windows_.Find(hwnd) == nullptr) return 0;
  queue_.push_back(Posted{next_sequence_++, hwnd, msg, wparam, lparam});
  return 1;
}

bool SimMessageQueue::RunPending() {
  // One pass: the messages queued before it began. A nested pass inside a handler takes the
  // next ones from the front, so the order stays that of posting.
  const std::uint64_t limit = next_sequence_;
  bool ran = false;
  while (!queue_.empty() && queue_.front().sequence < limit) {
    const Posted message = queue_.front();
    queue_.pop_front();
    if (windows_.Find(message.hwnd) == nullptr) continue;  // gone since it was posted
    ran = true;
    windows_.SendMessageA(message.hwnd, message.msg, message.wparam, message.lparam);
  }
  return ran;
}

bool SimMessageQueue::ForOtherProcess(const Posted& message) const {
  const SimWindow* window = windows_.Find(message.hwnd);
  return window != nullptr && other_process_(window->process_id);
}

bool SimMessageQueue::RunOtherProcesses() {
  // One pass as above, over the other processes' messages alone: the program's keep their
  // places. Each search starts again at the front, since a handler may post and run passes.
  const std::uint64_t limit = next_sequence_;
  bool ran = false;
  for (;;) {
    auto it = queue_.begin();
    while (it != queue_.end() && it->sequence < limit && windows_.Find(it->hwnd) != nullptr &&
           !ForOtherProcess(*it)) {
      ++it;
    }
    if (it == queue_.end() || it->sequence >= limit) return ran;
    const Posted message = *it;
    queue_.erase(it);
    if (windows_.Find(message.hwnd) == nullptr) continue;  // gone since it was posted
    ran = true;
    windows_.SendMessageA(message.hwnd, message.msg, message.wparam, message.lparam);
  }
}

bool SimMessageQueue::HasOtherProcessesPending() const {
  for (const Posted& message : queue_) {
    if (ForOtherProcess(message)) return true;
  }
  return false;
}

std::optional<double> SimMessageQueue::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return ProgramClock().Now();
}

}  // namespace idle
