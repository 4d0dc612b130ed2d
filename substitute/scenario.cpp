#include "idle/substitute/scenario.h"

namespace idle {

SimWorld::SimWorld(const Scenario& scenario)
    : desktop_(std::make_unique<SimDesktop>()),
      installed_desktop_(desktop_.get()),
      installed_host_(desktop_.get()) {
  if (scenario.client_running) StartClient(scenario);
}

SimWorld::~SimWorld() { StopClient(); }  // the client closes its windows on the desktop

void SimWorld::StopClient() {
  if (read_listener_ != 0) desktop_->RemoveReadListener(read_listener_);
  read_listener_ = 0;
  room_changes_.clear();
  client_.reset();
}

// The people come and go as the client's memory is read: the hook is the desktop's, since no
// process learns when another reads its memory.
void SimWorld::ChangeRooms(std::uint64_t reads) {
  if (client_ == nullptr) return;
  for (const RoomChange& change : room_changes_) {
    if (change.after_reads != reads) continue;
    if (change.joins) {
      client_->AddPerson(change.room, change.person);
    } else {
      client_->RemovePerson(change.room, change.person);
    }
  }
}

void SimWorld::StartClient(const Scenario& scenario) {
  if (client_running()) return;
  StopClient();  // what is left of one that quit
  // The client is a program of its own, with its own process and memory.
  Host& process = desktop_->NewProcess();
  client_process_id_ = process.ProcessId();
  const double start = desktop_->Now();
  for (const ClientFaults::Hang& hang : scenario.faults.hangs) {
    desktop_->HangProcess(client_process_id_, start + hang.at, start + hang.at + hang.seconds);
  }
  desktop_->LosePosted(client_process_id_, scenario.faults.drop_posted, scenario.faults.seed);
  client_ = StartScenario(process, scenario);
  if (!scenario.client_process_opens) desktop_->RefuseOpening(client_process_id_, true);
  room_changes_ = scenario.room_changes;
  if (!room_changes_.empty()) {
    read_listener_ = desktop_->AddReadListener([this](DWORD process_id, std::uint64_t reads) {
      if (process_id == client_process_id_) ChangeRooms(reads);
    });
  }
}

}  // namespace idle
