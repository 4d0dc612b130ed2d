#pragma once
// The program's event pump, an object installed for the process or a test's scope like the
// clock (ScopedPump); until one is installed, a process-wide pump serves. One thread: DoEvents
// runs what is pending once (timers, posted messages, the toolkit's events); a handler started
// inside it runs to its end before the caller goes on, so handlers nest. Waits hand their
// remaining time to WaitUntil, which sleeps until something becomes due or the deadline passes
// (real clock), or moves the virtual clock to the next due instant. A wait never spins.
//
// Once the program ends (End), every wait returns at once and DoEvents runs nothing more, so
// that the handlers still suspended in waits unwind by their normal paths.
//
// Other processes. The client is a program of its own: on Windows it handles what is posted to
// it on its own thread while the program waits, even in a wait that lets none of the program's
// own events run. The pump therefore knows which events are other processes' (the timers
// started with StartOtherProcessTimer, and what a source runs in RunOtherProcesses: a simulated
// desktop's messages for the windows of its other processes), and a pass or a wait of scope
// kOtherProcesses runs those alone. Such a wait still moves the virtual clock and sleeps on the
// real one; it never blocks in a source, whose events it would not run.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "idle/platform/installed.h"

namespace idle {

class EventPump;

// What a pass of the pump runs, or what a wait wakes for.
enum class EventScope {
  kAll,             // every event: the program's own (its panel, its timers) and other processes'
  kOtherProcesses,  // only other processes' events: the program's own stay pending
};

// Something that has events: the simulated desktop's message queue, a toolkit. A source is
// removed from the pump it was added to when it goes, if its owner has not removed it before.
class EventSource {
 public:
  EventSource() = default;
  virtual ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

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
  // Makes a BlockFor under way, or the next one, return at once. Called from any thread.
  virtual void WakeUp() {}
  // The events of other processes that the source carries, which run in a pass of scope
  // kOtherProcesses too; they are pending now or not at all. A source of the program's own
  // (a toolkit) has none. RunPending runs them as well.
  virtual bool RunOtherProcesses() { return false; }
  virtual bool HasOtherProcessesPending() const { return false; }

  // The pump it was added to, or null.
  EventPump* pump() const { return pump_; }

 private:
  friend class EventPump;
  EventPump* pump_ = nullptr;  // the pump it was added to
};

using TimerId = std::uint64_t;

class EventPump {
 public:
  // The thread that makes the pump is its thread: in a debug build, a call from another one
  // (but Wake) stops the program with a message that names the call.
  EventPump();
  // Sources still added are let go; the timers go with the pump.
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // A source belongs to one pump at a time; adding it to this one takes it from another.
  void AddSource(EventSource* source);
  void RemoveSource(EventSource* source);

  // Lets the pending events run, once: the timers that are due, the posted messages queued
  // before the call, the toolkit's events. Each timer and each source runs in a dispatch frame.
  // With kOtherProcesses, only other processes' timers and events run.
  void DoEvents(EventScope scope = EventScope::kAll);

  // Lets time pass until `deadline` on the program's clock, or until something of the scope
  // becomes due, whichever is first. Returns at once when something of it is pending already.
  void WaitUntil(double deadline, EventScope scope = EventScope::kAll);

  // Wakes a WaitUntil on the real clock, or the next one. The one call safe from any thread.
  void Wake();

  // Timers on the program's clock. A timer fires inside DoEvents once its instant has come; a
  // repeating one is set again `interval` after the instant it fired for. Ids are never reused,
  // not even by another pump, so stopping a timer of a pump gone stops nothing.
  TimerId StartTimer(double due, std::function<void()> callback, double interval = 0);
  // A timer of another process (the simulated client's): it runs in passes of either scope.
  TimerId StartOtherProcessTimer(double due, std::function<void()> callback, double interval = 0);
  void StopTimer(TimerId id);

  // The bound on every wait for a client window that would otherwise have no limit: seconds of
  // the program's clock, 30 by default, 0 for none.
  double WaitLimit() const;
  void SetWaitLimit(double seconds);

  // The end of the program: from now on every wait returns at once and DoEvents runs nothing.
  void End();
  bool Ending() const;

  // Dispatch frames: the program's own level, and one more for each handler running nested
  // inside it. DoEvents runs every timer and every source in a frame of its own; a toolkit
  // that runs the program's handlers while it blocks opens one around each (HandlerFrame).
  // The id of the innermost frame, unique in the process.
  std::uint64_t CurrentFrame() const;
  // The seconds of the program's clock that handlers started in the innermost frame have run
  // so far, those that run now not yet counted: a wait subtracts what this grew by during it.
  double NestedSeconds() const;
  void EnterFrame();
  void LeaveFrame();

 private:
  struct Timer {
    double due = 0;
    double interval = 0;
    std::function<void()> callback;
    bool other_process = false;
  };
  struct Frame {
    std::uint64_t id = 0;
    double started = 0;
    double nested = 0;
  };

  void CheckThread(const char* call) const;
  bool Registered(const EventSource* source) const;
  TimerId AddTimer(Timer timer);
  // Takes the timer out of the instant's indexes, or puts it in.
  void Unindex(TimerId id, const Timer& timer);
  void Index(TimerId id, const Timer& timer);
  std::optional<double> EarliestTimer(EventScope scope) const;
  void RunDueTimers(EventScope scope);
  bool AnythingPending(EventScope scope) const;

  std::thread::id thread_;
  std::vector<EventSource*> sources_;
  std::map<TimerId, Timer> timers_;
  // The timers by their instant, ties in the order they were started (ids grow): every timer,
  // and other processes' alone. A pass takes the first due one at a time.
  std::set<std::pair<double, TimerId>> by_due_;
  std::set<std::pair<double, TimerId>> other_by_due_;
  double wait_limit_ = 30;
  bool ending_ = false;
  std::vector<Frame> frames_;

  std::mutex mutex_;  // guards `woken_` and `blocked_in_`, which other threads reach through Wake
  std::condition_variable wake_;
  bool woken_ = false;
  EventSource* blocked_in_ = nullptr;
};

// The pump the program uses. Until one is installed, a process-wide one.
EventPump& ProgramPump();

// Installs `pump` for its lifetime and puts the one before back afterwards. Declare it before
// the sources (a simulated desktop) that should register with it.
class ScopedPump : public ScopedInstall<EventPump> {
 public:
  using ScopedInstall::ScopedInstall;
};

// Runs a handler of the program in a dispatch frame of the pump's for its lifetime.
class HandlerFrame {
 public:
  explicit HandlerFrame(EventPump& pump = ProgramPump()) : pump_(pump) { pump_.EnterFrame(); }
  ~HandlerFrame() { pump_.LeaveFrame(); }
  HandlerFrame(const HandlerFrame&) = delete;
  HandlerFrame& operator=(const HandlerFrame&) = delete;

 private:
  EventPump& pump_;
};

// The same calls on the installed pump (ProgramPump).
void AddEventSource(EventSource* source);
// Removes `source` from the pump it was added to, whichever is installed now.
void RemoveEventSource(EventSource* source);
void DoEvents(EventScope scope = EventScope::kAll);
void WaitUntil(double deadline, EventScope scope = EventScope::kAll);
// Wakes the installed pump; from another thread, only while that pump stays installed.
void WakeEventPump();
TimerId StartTimer(double due, std::function<void()> callback, double interval = 0);
TimerId StartOtherProcessTimer(double due, std::function<void()> callback, double interval = 0);
void StopTimer(TimerId id);
double WaitLimit();
void SetWaitLimit(double seconds);
void EndProgram();
bool ProgramEnding();

}  // namespace idle
