#pragma once
// The program's one clock, injected. It reads seconds since an arbitrary start and never goes
// back. RealClock follows the system's monotonic clock; VirtualClock moves only when told, so
// that a test of an hour of idle mode runs in milliseconds. Both count whole nanoseconds in 64
// bits (some 292 years); an instant beyond that, infinity included, is held at the end of the
// range, so that a far deadline is a long wait and never a wrapped-around one. NaN is no instant.

#include <chrono>
#include <cstdint>
#include <limits>

#include "idle/platform/installed.h"

namespace idle {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on this clock.
  virtual double Now() const = 0;
  // Lets time pass until `instant`: the real clock sleeps (a call that returns early is
  // allowed, callers test again); the virtual clock jumps there.
  virtual void SleepUntil(double instant) = 0;
  virtual bool IsVirtual() const = 0;
};

class RealClock : public Clock {
 public:
  RealClock();
  double Now() const override;
  void SleepUntil(double instant) override;
  bool IsVirtual() const override { return false; }
  // The instant of the monotonic clock that this clock calls `seconds`, held to the monotonic
  // clock's range (NaN: the start).
  std::chrono::steady_clock::time_point ToSteady(double seconds) const;

 private:
  std::chrono::steady_clock::time_point start_;
};

class VirtualClock : public Clock {
 public:
  // Starts at `start`, held to [-kLatest, kLatest] (NaN: 0).
  explicit VirtualClock(double start = 0);
  double Now() const override { return static_cast<double>(nanos_) / 1e9; }
  // Jumps to `instant`, or to the last instant it can hold when `instant` is later still; an
  // earlier instant or NaN leaves it where it is.
  void SleepUntil(double instant) override;
  bool IsVirtual() const override { return true; }
  void Advance(double seconds) { SleepUntil(Now() + seconds); }

  // The last instant the clock can hold, about 9.2e9 s: a clock sent later stops there.
  static constexpr double kLatest =
      static_cast<double>(std::numeric_limits<std::int64_t>::max()) / 1e9;

 private:
  static std::int64_t ToNanos(double seconds);
  std::int64_t nanos_;  // kept whole, so that sums of tenths stay exact
};

// The clock the program reads. Until one is installed, a process-wide RealClock.
Clock& ProgramClock();

// Installs `clock` for its lifetime and puts the one before back afterwards.
class ScopedClock : public ScopedInstall<Clock> {
 public:
  using ScopedInstall::ScopedInstall;
};

}  // namespace idle
