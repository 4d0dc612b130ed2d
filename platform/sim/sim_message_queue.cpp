#include "platform/sim/sim_message_queue.h"

#include "platform/clock.h"
#include "platform/sim/sim_window_table.h"

namespace idle {

SimMessageQueue::SimMessageQueue(SimWindowTable& windows) : windows_(windows) {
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

std::optional<double> SimMessageQueue::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return ProgramClock().Now();
}

}  // namespace idle
