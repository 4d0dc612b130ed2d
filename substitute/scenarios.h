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

#include "idle/platform/host.h"
#include "idle/substitute/client.h"

namespace idle {

// A line said in a room by someone, as the room's view shows it.
struct RoomLine {
  std::string sender;
  std::string text;
  bool operator==(const RoomLine&) const = default;
};

struct RoomSetup {
  std::string name;
  std::vector<std::string> people = {};  // the user follows them in the list when signed on
  bool full = false;                     // the service lets no one more in, whatever the count
  // The lines the room's view shows at the start, in order (an open room's only: a room of the
  // directory shows none until entered). The fields below are an open room's only too.
  std::vector<RoomLine> lines = {};
  std::string input = "";                 // what stands in the input box, not yet sent
  std::vector<std::string> ignored = {};  // people whose lines the view leaves out
  bool with_user = true;                  // the user's own entry is in the list (signed on)
  // Where the user's entry stands among the people, from 0 (none: after them all).
  std::optional<std::uint64_t> user_at = std::nullopt;
  // Entries of the list, from 0 and the user's counted, whose records the client's memory does
  // not hold: a read of their name fails.
  std::vector<std::uint64_t> unreadable = {};
  bool operator==(const RoomSetup&) const = default;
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
  bool operator==(const RoomChange&) const = default;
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
  // Windows open at the start, each list topmost first: mails opened from a list, new mails
  // being written, mails being forwarded, and the reports of mail refused.
  std::vector<MailItem> open_mail = {};
  std::vector<ComposeSetup> write_mail = {};
  std::vector<ComposeSetup> send_now = {};
  std::vector<std::string> error_reports = {};  // each report's text, as its view shows it
  bool operator==(const MailSetup&) const = default;
};

// A "Member Profile" window open at the start, showing `profile` for `name`.
struct ProfileWindowSetup {
  std::string name;
  std::string profile = "";
  bool operator==(const ProfileWindowSetup&) const = default;
};

// Something that happens to the client on its own: when (at a time of the program's clock from
// the client's start, or later by up to `within` seconds drawn from the faults' seed; or right
// after the `count`-th click on one of the client's icons or check boxes, line the user sends
// in a room, or mail removed) and what: a member's instant message, a person joining or leaving
// a room, another person's line in a room, an "America Online" dialog, or the client's window
// of that caption closing.
struct ScenarioEvent {
  enum class When { kAt, kAfterClicks, kAfterLines, kAfterRemovals };
  enum class What { kIm, kJoins, kLeaves, kSays, kDialog, kCloses };
  When when = When::kAt;
  double at = 0;
  double within = 0;
  std::uint64_t count = 0;
  What what = What::kDialog;
  std::string room = "";    // kJoins, kLeaves, kSays
  std::string person = "";  // kIm: the sender; kJoins, kLeaves; kSays: the sender
  std::string text = "";    // kIm, kSays, kDialog; kCloses: the caption
  bool operator==(const ScenarioEvent&) const = default;
};

// Faults of the client, each reproducible from `seed`: a client that is slow, loses what is
// posted to it, refuses, never answers, stops or hangs. A program facing one must still end each
// operation within its bound and send nothing once a wait has run out.
struct ClientFaults {
  std::uint64_t seed = 1;  // the draws of `drop_posted` follow from it, the same on every run
  // Seconds by which every window the client opens in answer to a message, a keyword or a link
  // opens late (the frame and the windows of the scenario's start open at once).
  double window_delay = 0;
  // The share, 0 to 1, of the messages posted to the client's windows that it loses.
  double drop_posted = 0;
  // The remove icons of the mailbox and the saved mail remove nothing.
  bool refuse_mail_removal = false;
  // Captions of windows the client never opens ("Write Mail", "Member Profile", ...): what
  // would open one does nothing.
  std::vector<std::string> never_opens = {};
  // Seconds after the start when the client quits, every window of its gone; negative: never.
  double quit_after = -1;
  // Times when the client hangs: from `at`, for `seconds`, it handles nothing. A message sent
  // to it meanwhile comes back unanswered (0) after the send timeout, as SendMessageTimeout
  // with SMTO_ABORTIFHUNG gives it; what was posted waits until the hang ends.
  struct Hang {
    double at = 0;
    double seconds = 0;
    bool operator==(const Hang&) const = default;
  };
  std::vector<Hang> hangs = {};
  // Each of the client's check boxes lets its first this many clicks go by unchanged.
  std::uint64_t ignored_checkbox_clicks = 0;
  bool operator==(const ClientFaults&) const = default;
};

struct Scenario {
  bool client_running = true;
  bool signed_on = true;
  std::string screen_name = "Guest";
  bool welcome_window = true;         // the signed-on window is open
  std::string keyword_text = "";      // what stands in the keyword box
  std::vector<RoomSetup> rooms = {};  // open rooms, topmost first, above the signed-on window
  std::vector<Member> members = {};   // the members the client knows, online or not
  bool ims_on = true;
  // Windows open at the start, each list topmost first: received instant messages (signed on
  // only), whose senders become members online and taking messages unless known, and the
  // client's dialogs.
  std::vector<ImWindowSetup> ims = {};
  std::vector<DialogSetup> dialogs = {};
  // The service's rooms besides the open ones (which it has too), entered by room links, and
  // the names it refuses. A room holding RoomDirectory::kCapacity people with the user is full.
  std::vector<RoomSetup> room_directory = {};
  std::vector<std::string> refused_room_names = {};
  std::vector<RoomChange> room_changes = {};
  bool client_process_opens = true;  // false: OpenProcess refuses the client's process
  MailSetup mail = {};
  std::map<std::string, std::string> profiles = {};      // members' profiles, by screen name
  std::vector<ProfileWindowSetup> profile_windows = {};  // open at the start, topmost first
  bool master_account = true;  // the user's screen name is the account's master
  // The parental controls dialog's heading in place of the client's own ("": the heading of a
  // master, or of another screen name).
  std::string parental_controls_heading = "";
  std::vector<bool> mail_preferences = {};  // stored, box by box ({}: the client's defaults)
  std::vector<MenuSetup> menu_bar = {};     // the frame's menus ({}: the client's own)
  VersionLayout layout = {};                // the client's own
  std::vector<WindowSetup> windows = {};    // of no family, open at the start
  // The windows of the start (StartWindowNames) in z-order, topmost first, each group of
  // siblings on its own (the MDI area's, the top-level ones); those not named stay below the
  // named ones in the order they open.
  std::vector<std::string> z_order = {};
  std::vector<ScenarioEvent> events = {};
  ClientFaults faults = {};  // none by default

  // The program's own: signed on as `screen_name` in the room "Lobby" with a few people, some
  // of them online and taking messages, one not taking them, one signed off, and a little mail
  // in the mailbox, which the toolbar's first icon opens.
  static Scenario Lobby(const std::string& screen_name = "Guest");

  bool operator==(const Scenario&) const = default;
};

// Starts the client of `scenario` on `host`, its rooms and the other windows of the start open
// in their z-order, its members, rooms, mail, profiles and settings known, its events to come,
// and its own faults (delays, windows that never open, refused removals, quitting, check boxes
// that let clicks go by) in force. Whether the scenario has a client running at all, the people who
// come and go as its memory is read, a process that cannot be opened, and the faults of the
// system (hangs, lost posted messages) are the desktop's, and so the caller's, to look at.
std::unique_ptr<SubstituteClient> StartScenario(Host& host, const Scenario& scenario);

// The names of the windows the scenario opens at the start, in the z-order they open in,
// topmost first: first those of the MDI area ("welcome", "rooms[0]", "ims[0]", "mailbox",
// "saved_mail", "open_mail[0]", "write_mail[0]", "send_now[0]", "error_reports[0]",
// "profile_windows[0]", "windows[0]" for one of Scenario::windows there), then the top-level
// ones ("dialogs[0]", "windows[0]" of parent "top", "frame"). Scenario::z_order names these.
// A window that the scenario gives but that cannot open (signed off, say) is not named.
std::vector<std::string> StartWindowNames(const Scenario& scenario);

// The named scenarios, whatever the letter case of the name: "Lobby" (Scenario::Lobby),
// "SignedOn" (signed on, no room open) and "SignedOff", each with `screen_name`; none for
// another name.
std::optional<Scenario> ScenarioNamed(std::string_view name,
                                      const std::string& screen_name = "Guest");
// Their names, the program's own first.
std::vector<std::string> ScenarioNames();

}  // namespace idle
