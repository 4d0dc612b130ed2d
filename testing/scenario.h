#pragma once
// The substitute client's own types, for the library's tests and benchmarks: the Scenario that
// describes the client's state (its rooms, people, mail, faults), the client itself and what it
// recorded (chat lines, instant messages, mail sent and removed, windows closed). A
// SimulatedClient (testing/simulated_client.h) runs a client of a scenario.

#include "idle/substitute/client.h"     // IWYU pragma: export
#include "idle/substitute/scenarios.h"  // IWYU pragma: export
