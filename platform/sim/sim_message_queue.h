#pragma once
// The posted-message queue of the simulated desktop, an event source of the pump: PostMessageA
// queues, and each pass of DoEvents sends the messages that were queued before it began, in the
// order of posting. A message to a window gone since it was posted is dropped.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/api.h"
#include "platform/event_pump.h"

namespace idle {

class SimWindowTable;

class SimMessageQueue : public EventSource {
 public:
  // Registers with the event pump for its lifetime.
  explicit SimMessageQueue(SimWindowTable& windows);
  ~SimMessageQueue() override;
  SimMessageQueue(const SimMessageQueue&) = delete;
  SimMessageQueue& operator=(const SimMessageQueue&) = delete;

  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  std::size_t Pending() const { return queue_.size(); }

  // EventSource
  bool RunPending() override;
  bool HasPending() const override { return !queue_.empty(); }
  std::optional<double> NextDue() const override;

 private:
  struct Posted {
    std::uint64_t sequence = 0;
    Hwnd hwnd = 0;
    UINT msg = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
  };

  SimWindowTable& windows_;
  std::deque<Posted> queue_;
  std::uint64_t next_sequence_ = 0;
};

}  // namespace idle
