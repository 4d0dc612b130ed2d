// `idle call` here: the substitute client, of the scenario given or the Lobby, with the files
// of this system.

#include <memory>

#include "idle/apps/idle/call_client.h"
#include "idle/platform/posix/posix_system.h"

namespace idle {

std::unique_ptr<CallClient> OpenCallClient(const std::optional<Scenario>& scenario) {
  return OpenScenarioCallClient(scenario.value_or(Scenario::Lobby()),
                                std::make_unique<posix::PosixSystem>());
}

}  // namespace idle
