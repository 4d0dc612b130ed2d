#pragma once
// Where the shell commands that read the client (tree, snapshot) find it: where idle call does
// (call_client.h): on Windows, when no scenario is given, on the real desktop, whatever client
// runs there; otherwise the substitute client of the scenario (the Lobby when none is given).

#include <functional>
#include <optional>

#include "idle/substitute/scenarios.h"

namespace idle {

// Runs `body` with the client's backend installed and gives what it gives.
int RunAgainstClient(const std::optional<Scenario>& scenario, const std::function<int()>& body);

}  // namespace idle
