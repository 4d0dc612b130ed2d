#include "aol/core/wait.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/event_pump.h"

namespace idle {
namespace {

// The client changes its windows on its own, outside our events, so a wait also looks again at
// this interval.
constexpr double kPollInterval = 0.05;

}  // namespace

bool WaitFor(const std::function<bool()>& ready) {
  Clock& clock = ProgramClock();
  const double limit = WaitLimit();
  const double deadline = clock.Now() + limit;
  for (;;) {
    DoEvents();
    if (ProgramEnding()) return false;  // the program has ended: nothing more goes out
    if (ready()) return true;
    const double now = clock.Now();
    if (limit > 0 && now >= deadline) return false;
    double next = now + kPollInterval;
    if (limit > 0) next = std::min(next, deadline);
    WaitUntil(next);
  }
}

}  // namespace idle
