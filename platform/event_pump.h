#pragma once
// The program's event pump. One thread: DoEvents runs what is pending once (posted messages,
// timers, the toolkit's events); a handler started inside it runs to its end before the caller
// goes on, so handlers nest. Waits hand their remaining time to WaitUntil, which sleeps until
// something becomes due or the deadline passes (real clock), or moves the virtual clock to the
// next due instant. A wait never spins.

#include <cstdint>
#include <functional>
#include <optional>

namespace idle {

// Something that has events: the simulated desktop's message queue, a toolkit.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Runs what is pending now, once. Returns true when it ran anything.
  virtual bool RunPending() = 0;
  // True when RunPending would run something now.
  virtual bool HasPending() const = 0;
  // The earliest instant on the program's clock at which something becomes pending, if known.
  virtual std::optional<double> NextDue() const { return std::nullopt; }
  // A source that receives events from outside the program (a toolkit's display connection)
  // blocks here until one arrives or `real_seconds` have passed; others do nothing.
  virtual bool CanBlock() const { return false; }
  virtual void BlockFor(double real_seconds) {}
};

void AddEventSource(EventSource* source);
void RemoveEventSource(EventSource* source);

// Lets the pending events run, once: the timers that are due, the posted messages queued before
// the call, the toolkit's events.
void DoEvents();

// Lets time pass until `deadline` on the program's clock, or until something becomes due,
// whichever is first. Returns at once when something is pending already.
void WaitUntil(double deadline);

// Wakes a WaitUntil on the real clock from another thread (one that is not blocked in a
// toolkit's source, which wakes for its own events).
void WakeEventPump();

// Timers on the program's clock. A timer fires inside DoEvents once its instant has come; a
// repeating one is set again `interval` after the instant it fired for.
using TimerId = std::uint64_t;
TimerId StartTimer(double due, std::function<void()> callback, double interval = 0);
void StopTimer(TimerId id);

// The bound on every wait for a client window that would otherwise have no limit: seconds of
// the program's clock, 30 by default, 0 for none.
double WaitLimit();
void SetWaitLimit(double seconds);

// Forgets every timer and puts the wait limit back to its default, so that a test begins
// afresh. Event sources stay: each belongs to an object that removes it when it goes.
void ResetEventPump();

}  // namespace idle
