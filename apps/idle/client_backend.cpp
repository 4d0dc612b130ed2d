#include "idle/apps/idle/client_backend.h"

#include <memory>

#include "idle/apps/idle/call_client.h"

namespace idle {

int RunAgainstClient(const std::optional<Scenario>& scenario, const std::function<int()>& body) {
  // The client that idle call works on, installed the same way.
  const std::unique_ptr<CallClient> client = OpenCallClient(scenario);
  return body();
}

}  // namespace idle
