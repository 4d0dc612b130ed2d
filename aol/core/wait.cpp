#include "aol/core/wait.h"

#include <algorithm>

#include "platform/api.h"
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
    if (ready()) return true;
    const double now = clock.Now();
    if (limit > 0 && now >= deadline) return false;
    double next = now + kPollInterval;
    if (limit > 0) next = std::min(next, deadline);
    WaitUntil(next);
  }
}

Hwnd NthChild(Hwnd parent, const char* class_name, int n) {
  Hwnd child = 0;
  for (int i = 0; i < n; ++i) child = FindWindowExA(parent, child, class_name, nullptr);
  return child;
}

Hwnd FindMdiArea() {
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  return FindWindowExA(frame, 0, "MDIClient", nullptr);
}

}  // namespace idle
