#include "idle/testing/simulated_client.h"

#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"

namespace idle {

struct SimulatedClient::OwnTime {
  EventPump pump;
  ScopedPump scoped_pump{&pump};
  VirtualClock clock;
  ScopedClock scoped_clock{&clock};
};

SimulatedClient::SimulatedClient(const Scenario& scenario, ClientTime time)
    : time_(time == ClientTime::kVirtual ? std::make_unique<OwnTime>() : nullptr),
      world_(std::make_unique<SimWorld>(scenario)),
      desktop_(new SimulatedDesktop(world_->desktop())) {}

// The world goes before the face of its desktop: the windows' handlers that a test gave may
// call the face (its DefaultHandler, say) while the client closes its windows and the desktop
// destroys the rest.
SimulatedClient::~SimulatedClient() { world_.reset(); }

bool SimulatedClient::client_running() const { return world_->client_running(); }
SubstituteClient& SimulatedClient::client() { return world_->client(); }
void SimulatedClient::StartClient(const Scenario& scenario) { world_->StartClient(scenario); }
void SimulatedClient::StopClient() { world_->StopClient(); }
DWORD SimulatedClient::client_process_id() const { return world_->client_process_id(); }

}  // namespace idle
