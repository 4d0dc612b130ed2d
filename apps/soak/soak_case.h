#pragma once
// One case of the soak: a seeded random scenario with random faults, one to three of the
// library's operations with random arguments against it on the virtual clock, one after
// another, and the checks that hold whatever the client does: every wait ends within its
// bound, nothing goes to the client once a wait of the call has run out, every call ends, and
// a client that was only slow ends up with what a quick one gets.

#include <cstdint>
#include <string>
#include <vector>

#include "idle/apps/operations/operations.h"
#include "idle/substitute/scenarios.h"

namespace idle {
class System;
}

namespace idle::soak {

struct SoakSettings {
  double bound = 30;         // the operations' bound, seconds
  std::string folder;        // where the file operations' paths lead (a folder of the soak's own)
  System* system = nullptr;  // files, settings and sound, installed for each case
};

// One call of an operation, with its arguments.
struct Call {
  const Operation* operation = nullptr;
  std::vector<Argument> arguments = {};
};

// A case: a few calls, one after another, against one client.
struct SoakCase {
  std::uint64_t seed = 0;
  std::vector<std::string> operations;  // their names, in order
  std::string call;                     // the calls, as `idle call` takes them, separated by "; "
  std::string faults;                   // the client's faults, in a few words
  std::vector<std::string> findings;
  double seconds = 0;    // of the program's clock, the calls' runs
  bool ran_out = false;  // a wait of a call ran out
  double overrun = 0;    // seconds past the bound at which the latest wait to run out ended
  std::size_t sent = 0;  // messages the calls sent or posted to the client
};

// The case of `seed`: its scenario, faults, operation and arguments drawn from it.
SoakCase RunCase(std::uint64_t seed, const SoakSettings& settings);

// The same checks of one given call, `warm_up` seconds after the client of `scenario` started.
SoakCase CheckOneCall(const Scenario& scenario, double warm_up, const Operation& operation,
                      const std::vector<Argument>& arguments, const SoakSettings& settings);

// The same checks of given calls, one after another against one client.
SoakCase CheckGivenCalls(const Scenario& scenario, double warm_up, const std::vector<Call>& calls,
                         const SoakSettings& settings);

}  // namespace idle::soak
