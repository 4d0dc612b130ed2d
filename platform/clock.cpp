#include "idle/platform/clock.h"

#include <cmath>
#include <thread>
#include <type_traits>

namespace idle {
namespace {

using Steady = std::chrono::steady_clock;
static_assert(std::is_signed_v<Steady::rep> && sizeof(Steady::rep) == sizeof(std::int64_t));

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

// A whole number of ticks held to the range of int64. A double cannot hold 2^63 - 1, and a
// conversion of anything outside the range is undefined, so the test is against 2^63 itself.
std::int64_t HeldToInt64(double whole) {
  constexpr double kPastMost = 9223372036854775808.0;  // 2^63
  if (std::isnan(whole)) return 0;
  if (whole >= kPastMost) return kMost;
  if (whole <= -kPastMost) return kLeast;
  return static_cast<std::int64_t>(whole);
}

// a + b, held to the range of int64.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  if (b > 0 && a > kMost - b) return kMost;
  if (b < 0 && a < kLeast - b) return kLeast;
  return a + b;
}

}  // namespace

RealClock::RealClock() : start_(Steady::now()) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(Steady::now() - start_).count();
}

Steady::time_point RealClock::ToSteady(double seconds) const {
  if (std::isnan(seconds)) return start_;
  // Rounded up, so that a sleep until the instant never ends before it.
  const std::int64_t ticks =
      HeldToInt64(std::ceil(seconds * Steady::period::den / Steady::period::num));
  if (ticks == kMost) return Steady::time_point::max();
  if (ticks == kLeast) return Steady::time_point::min();
  return Steady::time_point(
      Steady::duration(SaturatingAdd(start_.time_since_epoch().count(), ticks)));
}

void RealClock::SleepUntil(double instant) { std::this_thread::sleep_until(ToSteady(instant)); }

VirtualClock::VirtualClock(double start) : nanos_(ToNanos(start)) {}

std::int64_t VirtualClock::ToNanos(double seconds) {
  return HeldToInt64(std::round(seconds * 1e9));
}

void VirtualClock::SleepUntil(double instant) {
  if (!(instant > Now())) return;  // never back, and NaN is no instant
  std::int64_t target = ToNanos(instant);
  // Rounding to whole nanoseconds may land just short of `instant` (0.3 + 0.5 + ... in doubles);
  // a caller that waits while Now() < instant would then wait for ever. At the last instant there
  // is nowhere further to go.
  while (static_cast<double>(target) / 1e9 < instant && target < kMost) ++target;
  if (target > nanos_) nanos_ = target;
}

Clock& ProgramClock() {
  static RealClock real;
  Clock* installed = Installed<Clock>::Get();
  return installed != nullptr ? *installed : real;
}

}  // namespace idle
