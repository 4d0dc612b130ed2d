#pragma once
// Scenarios: a simulated desktop with the substitute client in the state a test or the program
// wants, made in one line, e.g. SimWorld world({.rooms = {{"Lobby", {"Ann", "Bob"}}}}). The
// world installs its desktop (and host) for its lifetime. This is the one place beside the
// program that joins the client to a concrete desktop; the client itself knows only the host.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/host.h"
#include "platform/sim/sim_desktop.h"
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
  std::map<std::string, std::string> profiles = {};  // members' profiles, by screen name
  bool master_account = true;               // the user's screen name is the account's master
  std::vector<bool> mail_preferences = {};  // stored, box by box ({}: the client's defaults)
  std::vector<MenuSetup> menu_bar = {};     // the frame's menus ({}: the client's own)

  // The program's own: signed on as `screen_name` in the room "Lobby" with a few people, some
  // of them online and taking messages, one not taking them, one signed off.
  static Scenario Lobby(const std::string& screen_name = "Guest");
};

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
