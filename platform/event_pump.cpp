#include "idle/platform/event_pump.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "idle/platform/clock.h"

namespace idle {
namespace {

// Shared by every pump, so that an id names one timer or frame in the whole process.
std::atomic<std::uint64_t> next_timer_id{1};
// Both counters start at 1, so 0 is not the id of a timer or frame.
std::atomic<std::uint64_t> next_frame_id{1};

}  // namespace

EventSource::~EventSource() {
  if (pump_ != nullptr) pump_->RemoveSource(this);
}

EventPump::EventPump() : thread_(std::this_thread::get_id()) {
  // The base frame is the program's own level. Its start time is never read, because LeaveFrame
  // refuses to pop it.
  frames_.push_back(Frame{next_frame_id++, 0, 0});
}

EventPump::~EventPump() {
  // A source may outlive the pump; with its pointer cleared, its destructor does not call into a
  // pump that is gone.
  for (EventSource* source : sources_) source->pump_ = nullptr;
}

void EventPump::CheckThread(const char* call) const {
#ifndef NDEBUG
  if (std::this_thread::get_id() != thread_) {
    std::fprintf(stderr, "idle: EventPump::%s called from a thread that is not the pump's\n", call);
    std::abort();
  }
#else
  (void)call;
#endif
}

bool EventPump::Registered(const EventSource* source) const {
  return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
}

void EventPump::AddSource(EventSource* source) {
  CheckThread("AddSource");
  // Adding a source twice changes nothing: it keeps its place in the order and runs once per pass.
  if (source->pump_ == this) return;
  if (source->pump_ != nullptr) source->pump_->RemoveSource(source);
  sources_.push_back(source);
  source->pump_ = this;
}

void EventPump::RemoveSource(EventSource* source) {
  CheckThread("RemoveSource");
  if (source->pump_ != this) return;
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
  source->pump_ = nullptr;
}

std::optional<double> EventPump::EarliestTimer(EventScope scope) const {
  const auto& index = scope == EventScope::kAll ? by_due_ : other_by_due_;
  if (index.empty()) return std::nullopt;
  return index.begin()->first;
}

void EventPump::Index(TimerId id, const Timer& timer) {
  by_due_.emplace(timer.due, id);
  if (timer.other_process) other_by_due_.emplace(timer.due, id);
}

void EventPump::Unindex(TimerId id, const Timer& timer) {
  by_due_.erase({timer.due, id});
  if (timer.other_process) other_by_due_.erase({timer.due, id});
}

void EventPump::RunDueTimers(EventScope scope) {
  // The timers due by now that were started before the pass, in order of their instants. They
  // are taken one at a time, so that a pass costs the same however many are due and however
  // deep the handlers it runs nest; one started during the pass waits for the next.
  const double now = ProgramClock().Now();
  const TimerId started_later = next_timer_id;
  const auto& index = scope == EventScope::kAll ? by_due_ : other_by_due_;
  while (!ending_) {
    auto next = index.begin();
    while (next != index.end() && next->first <= now && next->second >= started_later) ++next;
    if (next == index.end() || next->first > now) return;
    auto it = timers_.find(next->second);
    Timer& timer = it->second;
    Unindex(it->first, timer);
    std::function<void()> callback;
    if (timer.interval > 0) {
      callback = timer.callback;
      while (timer.due <= now) timer.due += timer.interval;
      Index(it->first, timer);
    } else {
      callback = std::move(timer.callback);
      timers_.erase(it);
    }
    HandlerFrame frame(*this);
    callback();
  }
}

bool EventPump::AnythingPending(EventScope scope) const {
  const double now = ProgramClock().Now();
  const auto earliest = EarliestTimer(scope);
  if (earliest && *earliest <= now) return true;
  for (EventSource* source : sources_) {
    if (scope == EventScope::kAll ? source->HasPending() : source->HasOtherProcessesPending()) {
      return true;
    }
  }
  return false;
}

void EventPump::DoEvents(EventScope scope) {
  CheckThread("DoEvents");
  if (ending_) return;
  // Timers go first, and the sources are copied only afterwards, so a source added by a timer's
  // handler still runs in this pass, while one added by another source's handler waits for the
  // next.
  RunDueTimers(scope);
  // A handler may add or remove sources while this runs; walk a copy and skip the removed.
  const std::vector<EventSource*> sources = sources_;
  for (EventSource* source : sources) {
    if (ending_) return;
    // This compares pointers without following them, so it holds even for a source destroyed by an
    // earlier handler.
    if (!Registered(source)) continue;
    HandlerFrame frame(*this);
    if (scope == EventScope::kAll) {
      source->RunPending();
    } else {
      source->RunOtherProcesses();
    }
  }
}

void EventPump::WaitUntil(double deadline, EventScope scope) {
  CheckThread("WaitUntil");
  // When something is pending the virtual clock does not move, so a loop that waits without
  // calling DoEvents makes no progress.
  if (ending_ || AnythingPending(scope)) return;
  Clock& clock = ProgramClock();
  // This instant only moves earlier: with a deadline of 10, a timer due at 4 and a source due at
  // 6, the wait ends at 4.
  double until = deadline;
  if (const auto earliest = EarliestTimer(scope)) until = std::min(until, *earliest);
  EventSource* blocking = nullptr;
  // A wait for other processes alone looks at no source's times and blocks in none: their
  // events for other processes are pending now or not at all, and what a source would wake it
  // for (the toolkit's input) stays pending until the program lets its events run.
  if (scope == EventScope::kAll) {
    for (EventSource* source : sources_) {
      if (const auto due = source->NextDue()) until = std::min(until, *due);
      // A thread can block in one place only, so the first source able to block is chosen; others
      // count only through NextDue.
      if (blocking == nullptr && source->CanBlock()) blocking = source;
    }
  }
  if (clock.IsVirtual()) {
    clock.SleepUntil(until);
    return;
  }
  const double seconds = until - clock.Now();
  if (seconds <= 0) return;
  std::unique_lock lock(mutex_);
  if (blocking != nullptr) {
    // A Wake between here and the block reaches the source, which keeps it for BlockFor.
    if (!woken_) {
      // The source is named under the lock, which is then released so that Wake can take it during
      // the block. A Wake thus either came earlier and set `woken_`, which skips the block, or
      // finds the source here and calls its WakeUp.
      blocked_in_ = blocking;
      lock.unlock();
      blocking->BlockFor(seconds);
      lock.lock();
      blocked_in_ = nullptr;
    }
  } else {
    // The predicate catches a Wake that came before the wait began and ignores spurious wakeups.
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return woken_; });
  }
  // The wake is used up here, so several calls of Wake before one wait end only that wait.
  woken_ = false;
}

void EventPump::Wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  // WakeUp runs with the mutex held, so WaitUntil cannot clear the pointer and return meanwhile.
  // An implementation of WakeUp must not call Wake, which would lock the same mutex again.
  if (blocked_in_ != nullptr) blocked_in_->WakeUp();
  wake_.notify_all();
}

TimerId EventPump::StartTimer(double due, std::function<void()> callback, double interval) {
  CheckThread("StartTimer");
  return AddTimer(Timer{due, interval, std::move(callback), false});
}

TimerId EventPump::StartOtherProcessTimer(double due, std::function<void()> callback,
                                          double interval) {
  CheckThread("StartOtherProcessTimer");
  return AddTimer(Timer{due, interval, std::move(callback), true});
}

TimerId EventPump::AddTimer(Timer timer) {
  const TimerId id = next_timer_id++;
  Index(id, timer);
  timers_[id] = std::move(timer);
  return id;
}

void EventPump::StopTimer(TimerId id) {
  CheckThread("StopTimer");
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Unindex(id, it->second);
  timers_.erase(it);
}

double EventPump::WaitLimit() const {
  CheckThread("WaitLimit");
  return wait_limit_;
}

void EventPump::SetWaitLimit(double seconds) {
  CheckThread("SetWaitLimit");
  // A negative limit is stored as 0, which means no limit.
  wait_limit_ = seconds < 0 ? 0 : seconds;
}

void EventPump::End() {
  CheckThread("End");
  ending_ = true;
}

bool EventPump::Ending() const {
  CheckThread("Ending");
  return ending_;
}

std::uint64_t EventPump::CurrentFrame() const {
  CheckThread("CurrentFrame");
  return frames_.back().id;
}

double EventPump::NestedSeconds() const {
  CheckThread("NestedSeconds");
  return frames_.back().nested;
}

void EventPump::EnterFrame() {
  CheckThread("EnterFrame");
  frames_.push_back(Frame{next_frame_id++, ProgramClock().Now(), 0});
}

void EventPump::LeaveFrame() {
  CheckThread("LeaveFrame");
  // The base frame must stay, since CurrentFrame and NestedSeconds read the last element
  // unchecked. This test aborts in release builds too.
  if (frames_.size() < 2) {
    std::fprintf(stderr, "idle: EventPump::LeaveFrame without a frame entered\n");
    std::abort();
  }
  // The time includes handlers nested deeper, and each level passes its total one level down. A
  // handler that ran 5 s, 2 s of them in an inner handler, adds 5 to the frame below it, not 7.
  const double ran = ProgramClock().Now() - frames_.back().started;
  frames_.pop_back();
  frames_.back().nested += ran;
}

EventPump& ProgramPump() {
  EventPump* installed = Installed<EventPump>::Get();
  if (installed != nullptr) return *installed;
  // Built on the first call that finds no pump installed; the thread making that call becomes the
  // pump's thread.
  static EventPump process_pump;
  return process_pump;
}

void AddEventSource(EventSource* source) { ProgramPump().AddSource(source); }

void RemoveEventSource(EventSource* source) {
  // Goes by the source's own pointer, since another pump may have been installed after the source
  // was added. A source that is in no pump is left alone.
  if (source->pump() != nullptr) source->pump()->RemoveSource(source);
}

void DoEvents(EventScope scope) { ProgramPump().DoEvents(scope); }
void WaitUntil(double deadline, EventScope scope) { ProgramPump().WaitUntil(deadline, scope); }
void WakeEventPump() { ProgramPump().Wake(); }

TimerId StartTimer(double due, std::function<void()> callback, double interval) {
  return ProgramPump().StartTimer(due, std::move(callback), interval);
}

TimerId StartOtherProcessTimer(double due, std::function<void()> callback, double interval) {
  return ProgramPump().StartOtherProcessTimer(due, std::move(callback), interval);
}

void StopTimer(TimerId id) { ProgramPump().StopTimer(id); }
double WaitLimit() { return ProgramPump().WaitLimit(); }
void SetWaitLimit(double seconds) { ProgramPump().SetWaitLimit(seconds); }
void EndProgram() { ProgramPump().End(); }
bool ProgramEnding() { return ProgramPump().Ending(); }

}  // namespace idle
