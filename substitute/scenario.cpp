#include "substitute/scenario.h"

namespace idle {

SimWorld::SimWorld(const Scenario& scenario)
    : desktop_(std::make_unique<SimDesktop>()),
      installed_desktop_(desktop_.get()),
      installed_host_(desktop_.get()) {
  if (scenario.client_running) StartClient(scenario);
}

SimWorld::~SimWorld() { client_.reset(); }  // the client closes its windows on the desktop

void SimWorld::StartClient(const Scenario& scenario) {
  // The client is a program of its own, with its own process and memory.
  if (client_ == nullptr) client_ = StartScenario(desktop_->NewProcess(), scenario);
}

}  // namespace idle
