#include "platform/clock.h"

#include <cmath>
#include <thread>

namespace idle {
RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::chrono::steady_clock::time_point RealClock::ToSteady(double seconds) const {
  return start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(seconds));
}

void RealClock::SleepUntil(double instant) { std::this_thread::sleep_until(ToSteady(instant)); }

std::int64_t VirtualClock::ToNanos(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

void VirtualClock::SleepUntil(double instant) {
  std::int64_t target = ToNanos(instant);
  // Rounding to whole nanoseconds may land just short of `instant` (0.3 + 0.5 + ... in doubles);
  // a caller that waits while Now() < instant would then wait for ever.
  while (static_cast<double>(target) / 1e9 < instant) ++target;
  if (target > nanos_) nanos_ = target;
}

Clock& ProgramClock() {
  static RealClock real;
  Clock* installed = Installed<Clock>::Get();
  return installed != nullptr ? *installed : real;
}

}  // namespace idle
