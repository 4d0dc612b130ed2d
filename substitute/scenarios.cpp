#include "substitute/scenarios.h"

#include <utility>

#include "platform/ascii.h"

namespace idle {
namespace {

struct NamedScenario {
  const char* name;
  Scenario (*build)(const std::string& screen_name);
};

constexpr NamedScenario kNamed[] = {
    {"Lobby", &Scenario::Lobby},
    {"SignedOn",
     [](const std::string& screen_name) { return Scenario{.screen_name = screen_name}; }},
    {"SignedOff",
     [](const std::string& screen_name) {
       return Scenario{.signed_on = false, .screen_name = screen_name};
     }},
};

}  // namespace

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

std::unique_ptr<SubstituteClient> StartScenario(Host& host, const Scenario& scenario) {
  ClientSettings settings;
  settings.screen_name = scenario.screen_name;
  settings.signed_on = scenario.signed_on;
  settings.welcome_window = scenario.welcome_window;
  settings.ims_on = scenario.ims_on;
  auto client = std::make_unique<SubstituteClient>(host, std::move(settings));
  for (const Member& member : scenario.members) client->SetMember(member);
  if (!scenario.signed_on) return client;
  // Each room opens on top of the ones before: open the lowest first.
  for (auto room = scenario.rooms.rbegin(); room != scenario.rooms.rend(); ++room) {
    client->OpenRoom(room->name, room->people);
  }
  return client;
}

std::optional<Scenario> ScenarioNamed(std::string_view name, const std::string& screen_name) {
  for (const NamedScenario& named : kNamed) {
    if (ascii::EqualsNoCase(name, named.name)) return named.build(screen_name);
  }
  return std::nullopt;
}

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const NamedScenario& named : kNamed) names.emplace_back(named.name);
  return names;
}

}  // namespace idle
