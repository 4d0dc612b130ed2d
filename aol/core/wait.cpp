#include "idle/aol/core/wait.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

// The client changes its windows on its own, outside our events, so a wait also looks again at
// this interval.
constexpr double kPollInterval = 0.05;

// The innermost open operation. One thread, and operations nest as the handlers that open them.
ClientOperation* innermost = nullptr;
std::uint64_t next_budget = 1;

ScopedWaitWatcher* watcher = nullptr;

// Says in the trace that a wait ran out, with the bound and what its operation has waited in
// all: where an operation gave up, and that it gave up in time.
void TraceRanOut(EventScope scope, double limit, double spent) {
  if (!TraceActive()) return;
  char text[64];
  std::snprintf(text, sizeof text, "ran out, %.3f s waited", spent);
  char bound[32];
  std::snprintf(bound, sizeof bound, "bound %g", limit);
  TraceCall(scope == EventScope::kAll ? "WaitFor" : "WaitWithoutEvents", bound, text);
}

}  // namespace

ClientOperation::ClientOperation()
    : outer_(innermost), frame_(ProgramPump().CurrentFrame()), budget_(&own_) {
  if (outer_ != nullptr && outer_->frame_ == frame_) {
    budget_ = outer_->budget_;
  } else {
    own_.limit = WaitLimit();
    own_.id = next_budget++;
  }
  innermost = this;
}

ClientOperation::~ClientOperation() {
  if (innermost != this) {
    std::fprintf(stderr, "idle: client operations ended out of order\n");
    std::abort();
  }
  innermost = outer_;
}

ScopedWaitWatcher::ScopedWaitWatcher(Watcher watcher)
    : watcher_(std::move(watcher)), before_(::idle::watcher) {
  ::idle::watcher = this;
}

ScopedWaitWatcher::~ScopedWaitWatcher() { ::idle::watcher = before_; }

bool WaitFor(const Awaited& what, const std::function<bool()>& ready) {
  return wait_detail::Wait(what, ready, EventScope::kAll);
}

bool WaitFor(const std::function<bool()>& ready) {
  return wait_detail::Wait(Awaited{}, ready, EventScope::kAll);
}

bool WaitWithoutEvents(const Awaited& what, const std::function<bool()>& ready) {
  return wait_detail::Wait(what, ready, EventScope::kOtherProcesses);
}

bool WaitWithoutEvents(const std::function<bool()>& ready) {
  return wait_detail::Wait(Awaited{}, ready, EventScope::kOtherProcesses);
}

bool wait_detail::Wait(const Awaited& what, const std::function<bool()>& ready, EventScope scope) {
  ClientOperation operation;  // the caller's budget, or one of its own outside any operation
  ClientOperation::Budget& budget = *operation.budget_;
  const bool limited = budget.limit > 0;
  Clock& clock = ProgramClock();
  const double start = clock.Now();
  double last_test = 0;
  const auto tell = [&](bool result) {
    const bool ending = !result && ProgramEnding();
    if (!result && !ending) TraceRanOut(scope, budget.limit, budget.spent);
    if (watcher != nullptr) {
      const ScopedWaitWatcher::Watcher heard = watcher->watcher_;
      heard(WaitEnd{result, start, clock.Now(), budget.limit, budget.spent, budget.id, last_test,
                    ending, what});
    }
    return result;
  };
  if (ProgramEnding() || (limited && budget.spent >= budget.limit)) return tell(false);

  EventPump& pump = ProgramPump();
  const double nested_at_start = pump.NestedSeconds();
  // The wait's own time so far: handlers that started inside it ran on their own account.
  const auto used = [&] {
    return budget.spent + (clock.Now() - start) - (pump.NestedSeconds() - nested_at_start);
  };
  const auto finish = [&](bool result) {
    budget.spent = used();
    return tell(result);
  };
  for (;;) {
    DoEvents(scope);
    if (ProgramEnding()) return finish(false);  // the program has ended: nothing more goes out
    const double test_start = clock.Now();
    const bool is_ready = ready();
    last_test = clock.Now() - test_start;
    if (is_ready) return finish(true);
    // What is left of the budget, as a difference of clock readings, may come to less than
    // the clock can add to its reading (a few femtoseconds past 30 s): that counts as spent,
    // or the wait would sleep until an instant that is already now, again and again.
    const double now = clock.Now();
    const double left = budget.limit - used();
    if (limited && !(now + left > now)) {
      budget.spent = std::max(used(), budget.limit);  // the operation's next wait ends at once
      return tell(false);
    }
    double next = now + kPollInterval;
    if (limited) next = std::min(next, now + left);
    WaitUntil(next, scope);
  }
}

}  // namespace idle
