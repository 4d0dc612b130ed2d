#pragma once
// Scenarios: a simulated desktop with the substitute client in the state a test or the program
// wants, made in one line, e.g. SimWorld world({.rooms = {{"Lobby", {"Ann", "Bob"}}}}). The
// world installs its desktop (and host) for its lifetime. This is the one place beside the
// program that joins the client to a concrete desktop; the client itself knows only the host.

#include <cstdint>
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
  bool full = false;                     // the service lets no one more in, whatever the count
};

// A person who joins or leaves an open room while a program reads the client's memory: right
// after the client's memory has been read `after_reads` times (ReadProcessMemory calls since the
// client started), as if between two of the reader's calls. A person who leaves takes their
// entry and its records in the client's memory with them.
struct RoomChange {
  std::string room;
  std::string person;
  std::uint64_t after_reads = 0;
  bool joins = false;  // otherwise leaves
};

// The client's mail. The windows open only while signed on, the saved mail's at any time.
struct MailSetup {
  std::vector<MailItem> new_mail = {};    // the mailbox's page 1
  std::vector<MailItem> old_mail = {};    // page 2
  std::vector<MailItem> sent_mail = {};   // page 3
  std::vector<MailItem> saved_mail = {};  // "Incoming/Saved Mail"
  bool mailbox_open = false;
  bool saved_mail_open = false;            // above the mailbox when both are open
  bool answers = true;                     // false: the service answers no removal and no mail sent
  double removal_delay = 0;                // seconds the service takes to make a removal
  std::vector<MailRefusal> refusals = {};  // addresses refused beside "*" and unknown names
};

struct Scenario {
  bool client_running = true;
  bool signed_on = true;
  std::string screen_name = "Guest";
  bool welcome_window = true;         // the signed-on window is open
  std::vector<RoomSetup> rooms = {};  // open rooms, topmost first, above the signed-on window
  std::vector<Member> members = {};   // the members the client knows, online or not
  bool ims_on = true;
  // The service's rooms besides the open ones (which it has too), entered by room links, and
  // the names it refuses. A room holding RoomDirectory::kCapacity people with the user is full.
  std::vector<RoomSetup> room_directory = {};
  std::vector<std::string> refused_room_names = {};
  std::vector<RoomChange> room_changes = {};
  bool client_process_opens = true;  // false: OpenProcess refuses the client's process
  MailSetup mail = {};
  std::map<std::string, std::string> profiles = {};  // members' profiles, by screen name
  bool master_account = true;               // the user's screen name is the account's master
  std::vector<bool> mail_preferences = {};  // stored, box by box ({}: the client's defaults)
  std::vector<MenuSetup> menu_bar = {};     // the frame's menus ({}: the client's own)

  // The program's own: signed on as `screen_name` in the room "Lobby" with a few people, some
  // of them online and taking messages, one not taking them, one signed off, and a little mail
  // in the mailbox, which the toolbar's first icon opens.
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
