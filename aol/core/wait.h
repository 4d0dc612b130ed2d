#pragma once
// Waiting for the client's windows, with one bound for each operation.
//
// An operation on the client gets one budget of waiting time: the process-wide bound
// (WaitLimit, seconds of the program's clock; 0 means without limit) as it stands when the
// operation starts. Every WaitFor inside it, and inside the operations it calls, draws on that
// budget for the time it spends (its polling and sleeping, and whatever else runs in its loop);
// the operation's own pauses outside WaitFor do not count. Once the budget is spent, every
// further WaitFor of the operation gives false at once, so that the operation ends with its
// empty result and sends nothing more.
//
// Every public operation of the library that waits for the client's windows, directly or
// through the operations it calls, opens a ClientOperation at its start:
//
//   bool IsOnline(const std::string& screen_name) {
//     ClientOperation operation;
//     ...  // RunKeyword, then WaitFor, WaitFor, WaitFor: one budget for them all
//   }
//
// The outermost ClientOperation open in a handler owns the budget; those it opens through the
// operations it calls share it. A handler that starts inside a wait (a click during the pause of
// a polling loop) is a dispatch frame of its own: its operations start with budgets of their
// own, and the time it runs is not charged to the wait it interrupted. A WaitFor outside any
// ClientOperation is an operation of its own. Once the program ends (EndProgram), every WaitFor
// gives false at once.
//
// A wait that gives false because the budget is spent says so in the trace (platform/trace.h):
// "WaitFor" or "WaitWithoutEvents", "bound B", "ran out, S s waited" with what the operation
// has waited in all, so that IDLE_TRACE shows where an operation gave up.
//
// WaitWithoutEvents is the same wait for the one place that must let none of the program's own
// events run (its panel, its timers): the client, another process, still handles what was
// posted to it and runs its timers meanwhile (EventScope::kOtherProcesses), and the wait draws
// on the same budget and ends at the same bound.
//
// A wait may say what it waits for (Awaited): the class and caption of the window and what it
// must do. It costs nothing unless a watcher listens, which hears it with the wait's end, so
// that a command can name the window that did not come.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "idle/platform/event_pump.h"

namespace idle {

// What a wait waits for, as a person would name it: a window of the client by its class and
// caption ("" for any), and what it must do ("to open", "to close", "to show its answer").
// The texts must outlive the wait.
struct Awaited {
  std::string_view class_name;
  std::string_view caption;
  std::string_view until = "to open";
};

namespace wait_detail {
// Both waits: the pump's passes and sleeps of `scope`.
bool Wait(const Awaited& what, const std::function<bool()>& ready, EventScope scope);
}  // namespace wait_detail

class ClientOperation {
 public:
  ClientOperation();
  ~ClientOperation();
  ClientOperation(const ClientOperation&) = delete;
  ClientOperation& operator=(const ClientOperation&) = delete;

 private:
  friend bool wait_detail::Wait(const Awaited& what, const std::function<bool()>& ready,
                                EventScope scope);
  struct Budget {
    double limit = 0;  // 0: without limit
    double spent = 0;
    std::uint64_t id = 0;
  };

  ClientOperation* outer_;  // the one open when this one opened, in any frame
  std::uint64_t frame_;     // the pump's dispatch frame it was opened in
  Budget own_;
  Budget* budget_;  // own_, or the outermost one's of the same frame
};

// Lets the pending events run, then tests `ready`; repeats until it holds (true) or the
// operation's budget is spent or the program ends (false). Sleeps between tests.
bool WaitFor(const Awaited& what, const std::function<bool()>& ready);
// The same for a wait that names nothing (Awaited{}: any window).
bool WaitFor(const std::function<bool()>& ready);

// WaitFor that lets only other processes' events run (the client's posted messages and
// timers), none of the program's own. The pending ones wait for the next wait that lets them.
bool WaitWithoutEvents(const Awaited& what, const std::function<bool()>& ready);
bool WaitWithoutEvents(const std::function<bool()>& ready);

// How a wait ended, for a watcher of the waits (a test, a soak of the operations): whether
// what it waited for came, when it started and ended on the program's clock, and the budget of
// its operation: the limit (0: none) and what the operation had spent of it once the wait
// ended. `operation` tells the budgets apart: the waits of one operation, and of those it calls
// in the same handler, share it; it is unique in the process.
struct WaitEnd {
  bool ready = false;  // false: the budget ran out, or the program ended
  double started = 0;
  double ended = 0;
  double limit = 0;
  double spent = 0;
  std::uint64_t operation = 0;
  // What its last test of the client took: a wait tests once more only while the budget lasts,
  // but a test may take its time (each message it sends to a hung client up to the send
  // timeout), so a wait that runs out may end past the bound by as much as its last test took.
  double last_test = 0;
  // Not ready because the program is ending (EndProgram): the wait did not run out.
  bool ending = false;
  // What it waited for; its texts hold only while the watcher is called.
  Awaited what = {};
};

// Hears of every wait's end, right as it ends and before the operation goes on, for its
// lifetime; the one installed before hears nothing meanwhile and is put back afterwards.
class ScopedWaitWatcher {
 public:
  using Watcher = std::function<void(const WaitEnd&)>;
  explicit ScopedWaitWatcher(Watcher watcher);
  ~ScopedWaitWatcher();
  ScopedWaitWatcher(const ScopedWaitWatcher&) = delete;
  ScopedWaitWatcher& operator=(const ScopedWaitWatcher&) = delete;

 private:
  friend bool wait_detail::Wait(const Awaited& what, const std::function<bool()>& ready,
                                EventScope scope);
  Watcher watcher_;
  ScopedWaitWatcher* before_;
};

}  // namespace idle
