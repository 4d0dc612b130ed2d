#include "substitute/scenario.h"

#include <utility>

namespace idle {

Scenario Scenario::Lobby(const std::string& screen_name) {
  Scenario scenario;
  scenario.screen_name = screen_name;
  scenario.rooms = {{"Lobby", {"SunnyDay", "TechGuy42", "Moonbeam"}}};
  scenario.members = {{"SunnyDay", true, true},
                      {"TechGuy42", true, true},
                      {"Moonbeam", true, false},
                      {"Sleepyhead", false, true}};
  return scenario;
}

SimWorld::SimWorld(const Scenario& scenario)
    : desktop_(std::make_unique<SimDesktop>()),
      installed_desktop_(desktop_.get()),
      installed_host_(desktop_.get()) {
  if (scenario.client_running) StartClient(scenario);
}

SimWorld::~SimWorld() { client_.reset(); }  // the client closes its windows on the desktop

void SimWorld::StartClient(const Scenario& scenario) {
  if (client_ != nullptr) return;
  ClientSettings settings;
  settings.screen_name = scenario.screen_name;
  settings.signed_on = scenario.signed_on;
  settings.welcome_window = scenario.welcome_window;
  settings.ims_on = scenario.ims_on;
  // The client is a program of its own, with its own process and memory.
  client_ = std::make_unique<SubstituteClient>(desktop_->NewProcess(), std::move(settings));
  for (const Member& member : scenario.members) client_->SetMember(member);
  for (const auto& [name, profile] : scenario.profiles) client_->SetProfile(name, profile);
  client_->SetMasterAccount(scenario.master_account);
  client_->SetMailPreferences(scenario.mail_preferences);
  if (!scenario.menu_bar.empty()) client_->SetMenuBar(scenario.menu_bar);
  if (!scenario.signed_on) return;
  // Each room opens on top of the ones before: open the lowest first.
  for (auto room = scenario.rooms.rbegin(); room != scenario.rooms.rend(); ++room) {
    client_->OpenRoom(room->name, room->people);
  }
}

}  // namespace idle
