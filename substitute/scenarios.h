#pragma once
// Scenarios: the substitute client in the state a test or a program wants, described in one
// line, e.g. Scenario{.rooms = {{"Lobby", {"Ann", "Bob"}}}}, and started on a host face. The
// program's own scenarios have names, so that a program can take one from its command line. A
// scenario on the simulated desktop is a SimWorld (scenario.h).

#include <cstdint>
#include <map>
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

// Starts the client of `scenario` on `host`, its rooms open and its members, rooms, mail,
// profiles and settings known. Whether the scenario has a client running at all, the people who
// come and go as its memory is read and a process that cannot be opened are the desktop's, and
// so the caller's, to look at.
std::unique_ptr<SubstituteClient> StartScenario(Host& host, const Scenario& scenario);

// The named scenarios, whatever the letter case of the name: "Lobby" (Scenario::Lobby),
// "SignedOn" (signed on, no room open) and "SignedOff", each with `screen_name`; none for
// another name.
std::optional<Scenario> ScenarioNamed(std::string_view name,
                                      const std::string& screen_name = "Guest");
// Their names, the program's own first.
std::vector<std::string> ScenarioNames();

}  // namespace idle
