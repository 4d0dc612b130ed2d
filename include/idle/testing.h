#pragma once
// The simulated client, for tests and programs that try the library without the real client
// (idle::testing): idle::SimulatedClient installs a simulated desktop with the substitute client
// of a Scenario for its lifetime, on the installed clock and pump or on a virtual clock of its
// own (ClientTime::kVirtual), and shows what the client received (client().chat_lines(), ...).
// A Scenario is written in code or read from a scenario file (LoadScenarioFile). With the
// library of <idle/idle.h>.

#include "idle/idle.h"                       // IWYU pragma: export
#include "idle/substitute/scenario_file.h"   // IWYU pragma: export
#include "idle/testing/scenario.h"           // IWYU pragma: export
#include "idle/testing/simulated_client.h"   // IWYU pragma: export
#include "idle/testing/simulated_desktop.h"  // IWYU pragma: export
