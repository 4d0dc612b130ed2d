#pragma once
// Scenarios on the simulated desktop: a world with the substitute client in the state a test
// or the program wants, made in one line, e.g. SimWorld world({.rooms = {{"Lobby", {"Ann",
// "Bob"}}}}). The world installs its desktop (and host) for its lifetime. This is the one place
// beside the programs that joins the client to a concrete desktop; the client itself knows
// only the host.

#include <cstdint>
#include <memory>
#include <vector>

#include "idle/platform/desktop.h"
#include "idle/platform/host.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/substitute/client.h"
#include "idle/substitute/scenarios.h"

namespace idle {

class SimWorld {
 public:
  explicit SimWorld(const Scenario& scenario = {});
  ~SimWorld();
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  SimDesktop& desktop() { return *desktop_; }
  // False before the client starts, once it stops, and once it has quit by itself.
  bool client_running() const { return client_ != nullptr && client_->running(); }
  // The client, while it runs and, once it has quit by itself, with its records until it
  // starts again or stops.
  SubstituteClient& client() { return *client_; }
  // Starts the client (when it is not running) or stops it. A client's process hangs and loses
  // posted messages as its scenario's faults say, counted from its start.
  void StartClient(const Scenario& scenario);
  void StopClient();
  // The process of the client started last (0 before any).
  DWORD client_process_id() const { return client_process_id_; }

 private:
  void ChangeRooms(std::uint64_t reads);

  std::unique_ptr<SimDesktop> desktop_;
  ScopedDesktop installed_desktop_;
  ScopedHost installed_host_;
  std::unique_ptr<SubstituteClient> client_;
  DWORD client_process_id_ = 0;
  std::vector<RoomChange> room_changes_;  // of the running client
  int read_listener_ = 0;
};

}  // namespace idle
