#include "idle/platform/sim/sim_faults.h"

#include <algorithm>
#include <utility>

#include "idle/platform/clock.h"

namespace idle {

std::uint64_t SplitMix64::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double SplitMix64::NextUnit() {
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);  // 2^-53
}

SimFaults::~SimFaults() {
  for (const auto& [id, timer] : timers_) ::idle::StopTimer(timer->current);
  for (TimerId id : wake_timers_) ::idle::StopTimer(id);
}

void SimFaults::Hang(DWORD process_id, double from, double until) {
  if (!(until > from)) return;
  hangs_[process_id].push_back(Span{from, until});
  // What the hang holds back becomes due as it ends: a timer of the process's own wakes the
  // waits of either scope then, and the pass that follows runs it.
  wake_timers_.push_back(StartOtherProcessTimer(until, [] {}));
}

std::optional<double> SimFaults::HangEnd(DWORD process_id, double now) const {
  auto it = hangs_.find(process_id);
  if (it == hangs_.end()) return std::nullopt;
  // The end moves on through every span that holds it, so that spans that overlap or touch
  // make one hang; it only grows, so this ends.
  double at = now;
  bool hangs = false;
  for (bool grew = true; grew;) {
    grew = false;
    for (const Span& span : it->second) {
      if (span.from <= at && at < span.until) {
        at = span.until;
        hangs = grew = true;
      }
    }
  }
  if (!hangs) return std::nullopt;
  return at;
}

void SimFaults::LosePosted(DWORD process_id, double share, std::uint64_t seed) {
  if (!(share > 0)) {
    losses_.erase(process_id);
    return;
  }
  Losses& losses = losses_[process_id];
  losses.share = share;
  losses.draws = SplitMix64(seed);
}

bool SimFaults::Loses(DWORD process_id) {
  auto it = losses_.find(process_id);
  if (it == losses_.end()) return false;
  return it->second.draws.NextUnit() < it->second.share;
}

TimerId SimFaults::StartTimer(DWORD process_id, double due, std::function<void()> callback,
                              double interval) {
  auto timer = std::make_shared<Timer>();
  timer->process_id = process_id;
  timer->callback = std::move(callback);
  timer->interval = std::max(0.0, interval);
  Arm(timer, due, false);
  // The process keeps the pump's first id, whatever runs the timer later.
  timer->key = timer->current;
  timers_[timer->key] = timer;
  return timer->key;
}

void SimFaults::Arm(const std::shared_ptr<Timer>& timer, double due, bool held) {
  timer->held = held;
  timer->current = StartOtherProcessTimer(
      due, [this, weak = std::weak_ptr<Timer>(timer)] { Fire(weak.lock()); },
      held ? 0 : timer->interval);
}

void SimFaults::StopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    ::idle::StopTimer(id);
    return;
  }
  ::idle::StopTimer(it->second->current);
  timers_.erase(it);
}

void SimFaults::Fire(const std::shared_ptr<Timer>& timer) {
  if (timer == nullptr) return;  // stopped
  const double now = ProgramClock().Now();
  if (const auto end = HangEnd(timer->process_id, now)) {
    // Held: it runs as the hang ends. A repeating one was set again by the pump; stop that.
    if (timer->interval > 0 && !timer->held) ::idle::StopTimer(timer->current);
    Arm(timer, *end, true);
    return;
  }
  if (timer->interval <= 0) {
    timers_.erase(timer->key);
  } else if (timer->held) {
    Arm(timer, now + timer->interval, false);  // goes on at its interval from here
  }
  const std::function<void()> callback = timer->callback;  // it may stop its own timer
  callback();
}

}  // namespace idle
