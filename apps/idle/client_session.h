#pragma once
// What the commands that work on the client from the shell (call, tree, snapshot) run against:
// here, the substitute client of a scenario on the simulated desktop, on the virtual clock, with
// a pump of its own. The session installs them for its lifetime; the library's calls made
// meanwhile reach that client.

#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/scenarios.h"

namespace idle {

class ClientSession {
 public:
  explicit ClientSession(const Scenario& scenario);
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  SimWorld& world() { return world_; }
  VirtualClock& clock() { return clock_; }

 private:
  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  EventPump pump_;  // before the desktop, which registers with it
  ScopedPump scoped_pump_{&pump_};
  SimWorld world_;
};

}  // namespace idle
