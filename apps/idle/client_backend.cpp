#include "apps/idle/client_backend.h"

#include "apps/idle/client_session.h"

#ifdef _WIN32
#include "platform/win32/scoped_win32.h"
#endif

namespace idle {

int RunAgainstClient(const std::optional<Scenario>& scenario, const std::function<int()>& body) {
#ifdef _WIN32
  if (!scenario) {
    // The real client runs on its own: reading its windows waits for nothing, so the clock and
    // the pump the process has are enough; the texts convert in the system's code page.
    const ScopedWin32Platform platform;
    return body();
  }
#endif
  ClientSession session(scenario.value_or(Scenario::Lobby()));
  return body();
}

}  // namespace idle
