// `idle call` on Windows: the real client, found by its windows as the panel finds it, on the
// real desktop and clock, with the system's own files, settings and sound; or, given a
// scenario, its substitute client on the simulated desktop.

#include "idle/apps/idle/call_client.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/system.h"
#include "idle/platform/win32/scoped_win32.h"
#include "idle/platform/win32/system_win32.h"

namespace idle {
namespace {

class Win32CallClient : public CallClient {
 public:
  // The client is another process with a queue of its own: what the operation posted waits
  // there for it, whether or not this program is still running. Only this program's own
  // pending events are let run.
  void Settle() override { DoEvents(); }
  // The real client keeps no record of what it receives.
  std::optional<std::vector<std::string>> TakeRecordLines() override { return std::nullopt; }
  bool KeepsRecord() const override { return false; }

 private:
  // In the order they go into use; the pump goes last, so that the queue leaves the pump it
  // joined.
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  RealClock clock_;
  ScopedClock scoped_clock_{&clock_};
  ScopedWin32Platform platform_;
  Win32System system_;
  ScopedSystem scoped_system_{&system_};
};

}  // namespace

std::unique_ptr<CallClient> OpenCallClient(const std::optional<Scenario>& scenario) {
  if (scenario) return OpenScenarioCallClient(*scenario, std::make_unique<Win32System>());
  return std::make_unique<Win32CallClient>();
}

}  // namespace idle
