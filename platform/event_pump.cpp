#include "platform/event_pump.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace idle {
namespace {

struct Timer {
  double due = 0;
  double interval = 0;
  std::function<void()> callback;
};

struct Pump {
  std::vector<EventSource*> sources;
  std::map<TimerId, Timer> timers;  // ids grow, so the map's order breaks ties by start order
  TimerId next_id = 1;
  double wait_limit = 30;
  std::mutex mutex;  // guards `woken` only: everything else lives on the program's thread
  std::condition_variable wake;
  bool woken = false;
};

Pump& P() {
  static Pump pump;
  return pump;
}

bool Registered(EventSource* source) {
  const auto& sources = P().sources;
  return std::find(sources.begin(), sources.end(), source) != sources.end();
}

std::optional<double> EarliestTimer() {
  std::optional<double> earliest;
  for (const auto& [id, timer] : P().timers) {
    if (!earliest || timer.due < *earliest) earliest = timer.due;
  }
  return earliest;
}

void RunDueTimers() {
  const double now = ProgramClock().Now();
  std::vector<std::pair<double, TimerId>> due;
  for (const auto& [id, timer] : P().timers) {
    if (timer.due <= now) due.emplace_back(timer.due, id);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [instant, id] : due) {
    auto it = P().timers.find(id);
    if (it == P().timers.end()) continue;  // stopped by a handler that ran before it
    std::function<void()> callback = it->second.callback;
    if (it->second.interval > 0) {
      while (it->second.due <= now) it->second.due += it->second.interval;
    } else {
      P().timers.erase(it);
    }
    callback();
  }
}

bool AnythingPending() {
  const double now = ProgramClock().Now();
  const auto earliest = EarliestTimer();
  if (earliest && *earliest <= now) return true;
  for (EventSource* source : P().sources) {
    if (source->HasPending()) return true;
  }
  return false;
}

}  // namespace

void AddEventSource(EventSource* source) {
  if (!Registered(source)) P().sources.push_back(source);
}

void RemoveEventSource(EventSource* source) {
  auto& sources = P().sources;
  sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

void DoEvents() {
  RunDueTimers();
  // A handler may add or remove sources while this runs; walk a copy and skip the removed.
  const std::vector<EventSource*> sources = P().sources;
  for (EventSource* source : sources) {
    if (Registered(source)) source->RunPending();
  }
}

void WaitUntil(double deadline) {
  if (AnythingPending()) return;
  Clock& clock = ProgramClock();
  double until = deadline;
  if (const auto earliest = EarliestTimer()) until = std::min(until, *earliest);
  EventSource* blocking = nullptr;
  for (EventSource* source : P().sources) {
    if (const auto due = source->NextDue()) until = std::min(until, *due);
    if (blocking == nullptr && source->CanBlock()) blocking = source;
  }
  if (clock.IsVirtual()) {
    clock.SleepUntil(until);
    return;
  }
  const double seconds = until - clock.Now();
  if (seconds <= 0) return;
  if (blocking != nullptr) {
    blocking->BlockFor(seconds);
    return;
  }
  std::unique_lock lock(P().mutex);
  P().wake.wait_for(lock, std::chrono::duration<double>(seconds), [] { return P().woken; });
  P().woken = false;
}

void WakeEventPump() {
  {
    std::lock_guard lock(P().mutex);
    P().woken = true;
  }
  P().wake.notify_all();
}

TimerId StartTimer(double due, std::function<void()> callback, double interval) {
  const TimerId id = P().next_id++;
  P().timers[id] = Timer{due, interval, std::move(callback)};
  return id;
}

void StopTimer(TimerId id) { P().timers.erase(id); }

double WaitLimit() { return P().wait_limit; }
void SetWaitLimit(double seconds) { P().wait_limit = seconds < 0 ? 0 : seconds; }

void ResetEventPump() {
  P().timers.clear();
  P().wait_limit = 30;
}

}  // namespace idle
