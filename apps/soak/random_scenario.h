#pragma once
// Seeded random scenarios and faults for the soak: every draw follows from the generator's
// seed, so a case found once runs the same again from its seed alone.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "idle/platform/sim/sim_faults.h"
#include "idle/substitute/scenarios.h"

namespace idle::soak {

// The simulated desktop's generator, with the draws the soak makes of it.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : draws_(seed) {}
  std::uint64_t Next() { return draws_.Next(); }
  // 0 to n - 1 (n > 0).
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // True with chance `share`.
  bool Chance(double share);
  // 0 to 1, excluding 1.
  double Unit() { return draws_.NextUnit(); }
  template <typename T>
  const T& Pick(std::span<const T> items) {
    return items[Below(items.size())];
  }
  const std::string& Pick(const std::vector<std::string>& items) {
    return items[Below(items.size())];
  }

 private:
  SplitMix64 draws_;
};

// A scenario of a few rooms, members, mail and settings, drawn from names that include the
// awkward ones (spaces, letter case, characters outside ASCII); signed on most of the time.
Scenario RandomScenario(Rng& rng);

// Faults of every kind, each present in some cases, with values around the waits' bound:
// `bound` seconds (the operation's budget).
ClientFaults RandomFaults(Rng& rng, double bound);

// The names a scenario knows (screen name, people, members, rooms), for arguments that hit.
std::vector<std::string> KnownNames(const Scenario& scenario);

}  // namespace idle::soak
