#pragma once
// Faults of the simulated processes that the system shows, as a program facing a client that
// misbehaves meets them: a process that hangs for a while, and one that loses a share of what
// other processes post to it.
//
// A hung process handles nothing. A message sent to one of its windows from another process
// waits for the hang to end, at most the send timeout, as SendMessageTimeout with
// SMTO_ABORTIFHUNG does: the desktop holds that part of the queue, the posted messages for the
// hung process's windows, and its timers, which run once the hang ends (a repeating one goes on
// from there at its interval).
//
// The losses are drawn, one draw for each message posted to the process from outside, from a
// generator of the desktop's own seeded by the caller, so that the same seed loses the same
// messages on every run and on every platform.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"

namespace idle {

// splitmix64: small, fast, and the same sequence from the same seed everywhere.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A draw in [0, 1), from the top 53 bits of the next value.
  double NextUnit();

 private:
  std::uint64_t state_;
};

class SimFaults {
 public:
  SimFaults() = default;
  // Stops the pump's timers it started.
  ~SimFaults();
  SimFaults(const SimFaults&) = delete;
  SimFaults& operator=(const SimFaults&) = delete;

  // The process hangs from `from` until `until`, instants of the program's clock. Nothing for an
  // empty span. Hangs that overlap or touch make one.
  void Hang(DWORD process_id, double from, double until);
  // When the process hangs at `now`, the instant its hang ends; else nothing.
  std::optional<double> HangEnd(DWORD process_id, double now) const;

  // The process loses `share` (0 to 1) of the messages other processes post to it, the draws
  // following from `seed`. A share of 0 ends the losses.
  void LosePosted(DWORD process_id, double share, std::uint64_t seed);
  // Whether the message being posted to the process from outside is lost: one draw.
  bool Loses(DWORD process_id);

  // The process's timers, held while it hangs. The ids are the pump's.
  TimerId StartTimer(DWORD process_id, double due, std::function<void()> callback, double interval);
  void StopTimer(TimerId id);

 private:
  struct Span {
    double from;
    double until;
  };
  struct Losses {
    double share = 0;
    SplitMix64 draws{0};
  };
  struct Timer {
    TimerId key = 0;  // the id the process was given
    DWORD process_id = 0;
    std::function<void()> callback;
    double interval = 0;
    TimerId current = 0;  // the pump's timer that runs it next
    bool held = false;    // `current` is the one-off run at a hang's end
  };

  void Fire(const std::shared_ptr<Timer>& timer);
  void Arm(const std::shared_ptr<Timer>& timer, double due, bool held);

  std::map<DWORD, std::vector<Span>> hangs_;
  std::map<DWORD, Losses> losses_;
  std::map<TimerId, std::shared_ptr<Timer>> timers_;  // by the id given to the process
  std::vector<TimerId> wake_timers_;                  // one at the end of each hang
};

}  // namespace idle
