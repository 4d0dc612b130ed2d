#pragma once
// The substitute client of a scenario on a simulated desktop of its own, both installed for its
// lifetime: what the library's tests and benchmarks drive, made in one line, e.g.
// SimulatedClient world({.rooms = {{"Lobby", {"Ann", "Bob"}}}}). It runs on the clock and the
// event pump installed when it is made (a fixture's virtual clock, say, or the real clock of a
// program), or on a virtual clock and an event pump of its own (ClientTime::kVirtual). The
// client is another process of the desktop: its messages and timers run in the pump's DoEvents
// and in every wait of the program.

#include <memory>

#include "idle/platform/types.h"
#include "idle/testing/scenario.h"
#include "idle/testing/simulated_desktop.h"

namespace idle {

class SimWorld;

enum class ClientTime {
  kInstalled,  // the clock and the event pump installed when the client is made
  kVirtual,    // a virtual clock from 0 and an event pump of its own, for its lifetime
};

class SimulatedClient {
 public:
  // Starts the client unless the scenario says it is not running.
  explicit SimulatedClient(const Scenario& scenario = {}, ClientTime time = ClientTime::kInstalled);
  ~SimulatedClient();
  SimulatedClient(const SimulatedClient&) = delete;
  SimulatedClient& operator=(const SimulatedClient&) = delete;

  SimulatedDesktop& desktop() { return *desktop_; }
  // False before the client starts, once it stops, and once it has quit by itself.
  bool client_running() const;
  // The client, while it runs and, once it has quit by itself, with its records until it
  // starts again or stops.
  SubstituteClient& client();
  // Starts the client (when it is not running) or stops it. A client's process hangs and loses
  // posted messages as its scenario's faults say, counted from its start.
  void StartClient(const Scenario& scenario);
  void StopClient();
  // The process of the client started last (0 before any).
  DWORD client_process_id() const;

 private:
  struct OwnTime;

  // Made in this order; the world goes first, then the face of its desktop, then the time,
  // which stands before the desktop (that joins its pump) and goes after it.
  std::unique_ptr<OwnTime> time_;  // null on the installed clock and pump
  std::unique_ptr<SimWorld> world_;
  std::unique_ptr<SimulatedDesktop> desktop_;  // the face of the world's desktop
};

}  // namespace idle
