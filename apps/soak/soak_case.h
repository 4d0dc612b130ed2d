#pragma once
// One case of the soak: a seeded random scenario with random faults, one of the library's
// operations with random arguments against it on the virtual clock, and the checks that hold
// whatever the client does: every wait of the operation ends within its bound, nothing goes to
// the client once a wait has run out, and the operation ends.

#include <cstdint>
#include <string>
#include <vector>

#include "apps/idle/operations.h"
#include "substitute/scenarios.h"

namespace idle {
class System;
}

namespace idle::soak {

struct SoakSettings {
  double bound = 30;   // the operations' bound, seconds
  std::string folder;  // where the file operations' paths lead (a folder of the soak's own)
  System* system = nullptr;  // files, settings and sound, installed for each case
};

struct SoakCase {
  std::uint64_t seed = 0;
  std::string operation;  // its name
  std::string call;       // the operation and its arguments, as `idle call` takes them
  std::string faults;  // the client's faults, in a few words
  std::vector<std::string> findings;
  double seconds = 0;  // of the program's clock, the operation's run
  bool ran_out = false;     // a wait of the operation ran out
  double overrun = 0;       // seconds past the bound at which its latest wait to run out ended
  std::size_t sent = 0;     // messages the operation sent or posted to the client
};

// The case of `seed`: its scenario, faults, operation and arguments drawn from it.
SoakCase RunCase(std::uint64_t seed, const SoakSettings& settings);

// The same checks of one given call, `warm_up` seconds after the client of `scenario` started.
SoakCase CheckOneCall(const Scenario& scenario, double warm_up, const Operation& operation,
                      const std::vector<Argument>& arguments, const SoakSettings& settings);

}  // namespace idle::soak
