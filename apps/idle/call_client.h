#pragma once
// The client that `idle call` runs an operation against, and `idle session` its steps, installed
// for the lifetime of a CallClient with whatever else the library's calls need (clock, pump,
// files): here the substitute client of a scenario on the simulated desktop and the virtual clock;
// on Windows the real client on the real desktop and clock.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idle/substitute/scenarios.h"

namespace idle {

class System;

class CallClient {
 public:
  virtual ~CallClient() = default;
  // Lets what the operation left pending run, so that the client has handled what was posted
  // to it and answered what it answers after a moment.
  virtual void Settle() = 0;
  // The client's record since the last time it was taken (or the start), one readable line an
  // event (RecordLine), and forgets it; nullopt when the client keeps none that this
  // program can read.
  virtual std::optional<std::vector<std::string>> TakeRecordLines() = 0;
  // Whether it keeps such a record at all.
  virtual bool KeepsRecord() const = 0;
};

// The client of `scenario`; without one, the platform's own: the real client on Windows (found
// by its windows when an operation runs, so that none need be running now), the substitute
// client of the Lobby here.
std::unique_ptr<CallClient> OpenCallClient(const std::optional<Scenario>& scenario);

// The substitute client of `scenario` on the simulated desktop and the virtual clock, with
// `system` installed for the files, settings and sound.
std::unique_ptr<CallClient> OpenScenarioCallClient(const Scenario& scenario,
                                                   std::unique_ptr<System> system);

}  // namespace idle
