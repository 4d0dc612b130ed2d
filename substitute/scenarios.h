#pragma once
// Scenarios: the substitute client in the state a test or a program wants, described in one
// line, e.g. Scenario{.rooms = {{"Lobby", {"Ann", "Bob"}}}}, and started on a host face. The
// program's own scenarios have names, so that a program can take one from its command line. A
// scenario on the simulated desktop is a SimWorld (scenario.h).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "substitute/client.h"

namespace idle {

struct RoomSetup {
  std::string name;
  std::vector<std::string> people = {};  // the user follows them in the list when signed on
};

struct Scenario {
  bool client_running = true;
  bool signed_on = true;
  std::string screen_name = "Guest";
  bool welcome_window = true;         // the signed-on window is open
  std::vector<RoomSetup> rooms = {};  // open rooms, topmost first, above the signed-on window
  std::vector<Member> members = {};   // the members the client knows, online or not
  bool ims_on = true;

  // The program's own: signed on as `screen_name` in the room "Lobby" with a few people, some
  // of them online and taking messages, one not taking them, one signed off.
  static Scenario Lobby(const std::string& screen_name = "Guest");
};

// Starts the client of `scenario` on `host`, its rooms open and its members known. Whether the
// scenario has a client running at all is the caller's to look at.
std::unique_ptr<SubstituteClient> StartScenario(Host& host, const Scenario& scenario);

// The named scenarios, whatever the letter case of the name: "Lobby" (Scenario::Lobby),
// "SignedOn" (signed on, no room open) and "SignedOff", each with `screen_name`; none for
// another name.
std::optional<Scenario> ScenarioNamed(std::string_view name,
                                      const std::string& screen_name = "Guest");
// Their names, the program's own first.
std::vector<std::string> ScenarioNames();

}  // namespace idle
