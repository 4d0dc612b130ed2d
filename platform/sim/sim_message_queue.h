#pragma once
// The posted-message queue of the simulated desktop, an event source of the pump: PostMessageA
// queues, and each pass of DoEvents sends the messages that were queued before it began, in the
// order of posting. A message to a window gone since it was posted is dropped.
//
// The messages for windows of other processes than the program's (the client's) are other
// processes' events: a pass that lets none of the program's own events run sends them alone,
// and those for the program's windows wait, in their order, for the next full pass.
//
// The messages for the windows of a process that hangs stay in the queue, in their order, and
// run in the first pass after the hang; the others pass them meanwhile, as each thread of
// Windows has a queue of its own. What wakes the waits as the hang ends is the hang's (a timer).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"

namespace idle {

class SimWindowTable;

class SimMessageQueue : public EventSource {
 public:
  // Registers with the event pump for its lifetime. `other_process` tells whether a process
  // id is another process than the program's, `hangs` whether a process hangs now.
  SimMessageQueue(SimWindowTable& windows, std::function<bool(DWORD process_id)> other_process,
                  std::function<bool(DWORD process_id)> hangs);
  ~SimMessageQueue() override;
  SimMessageQueue(const SimMessageQueue&) = delete;
  SimMessageQueue& operator=(const SimMessageQueue&) = delete;

  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  std::size_t Pending() const { return queue_.size(); }

  // EventSource
  bool RunPending() override;
  bool HasPending() const override;
  std::optional<double> NextDue() const override;
  bool RunOtherProcesses() override;
  bool HasOtherProcessesPending() const override;

 private:
  struct Posted {
    std::uint64_t sequence = 0;
    Hwnd hwnd = 0;
    UINT msg = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
  };

  // Whether the message's window lives and belongs to another process.
  bool ForOtherProcess(const Posted& message) const;
  // Whether the message's window lives and belongs to a process that hangs.
  bool Held(const Posted& message) const;
  // One pass over the messages queued before it began (those for other processes alone, when
  // `other_processes_only`), held ones passed over.
  bool RunPass(bool other_processes_only);

  SimWindowTable& windows_;
  std::function<bool(DWORD)> other_process_;
  std::function<bool(DWORD)> hangs_;
  std::deque<Posted> queue_;
  std::uint64_t next_sequence_ = 0;
};

}  // namespace idle
