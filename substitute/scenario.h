#pragma once
// Scenarios on the simulated desktop: a world with the substitute client in the state a test
// or the program wants, made in one line, e.g. SimWorld world({.rooms = {{"Lobby", {"Ann",
// "Bob"}}}}). The world installs its desktop (and host) for its lifetime. This is the one place
// beside the programs that joins the client to a concrete desktop; the client itself knows
// only the host.

#include <memory>

#include "platform/desktop.h"
#include "platform/host.h"
#include "platform/sim/sim_desktop.h"
#include "substitute/client.h"
#include "substitute/scenarios.h"

namespace idle {

class SimWorld {
 public:
  explicit SimWorld(const Scenario& scenario = {});
  ~SimWorld();
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  SimDesktop& desktop() { return *desktop_; }
  bool client_running() const { return client_ != nullptr; }
  // The client; only while it runs.
  SubstituteClient& client() { return *client_; }
  // Starts the client (when it is not running) or stops it.
  void StartClient(const Scenario& scenario);
  void StopClient() { client_.reset(); }

 private:
  std::unique_ptr<SimDesktop> desktop_;
  ScopedDesktop installed_desktop_;
  ScopedHost installed_host_;
  std::unique_ptr<SubstituteClient> client_;
};

}  // namespace idle
