/*
 * Finds scenarios by name and starts a substitute client from one. A name is looked up in a table
 * whose entries build a Scenario for a screen name; StartScenario turns a Scenario into the
 * client's settings and then into calls on the new client. The order of those calls counts:
 * people, rooms, mail and preferences are made known first, then the rooms open, and the faults
 * come last. Lookup and listing walk the same table, so an entry added there is both found and
 * listed.
 */
#include "substitute/scenarios.h"

#include <utility>

#include "platform/ascii.h"

namespace idle {
namespace {

struct NamedScenario {
  const char* name;
  Scenario (*build)(const std::string& screen_name);
};

// The order here is the order of ScenarioNames, with "Lobby" first. The lambdas capture nothing,
// which lets them convert to the plain function pointer.
constexpr NamedScenario kNamed[] = {
    {"Lobby", &Scenario::Lobby},
    {"SignedOn",
     [](const std::string& screen_name) { return Scenario{.screen_name = screen_name}; }},
    {"SignedOff",
     [](const std::string& screen_name) {
       // Designated initializers must follow the order in which Scenario declares its fields;
       // those not named keep their defaults.
       return Scenario{.signed_on = false, .screen_name = screen_name};
     }},
};

void SetUpMail(SubstituteClient& client, const MailSetup& mail) {
  // Pages count from 1 and the array from 0, so page 3, the sent mail, is pages[2].
  const std::vector<MailItem>* pages[] = {&mail.new_mail, &mail.old_mail, &mail.sent_mail};
  for (int page = 1; page <= 3; ++page) {
    for (const MailItem& item : *pages[page - 1]) client.AddMail(page, item);
  }
  for (const MailItem& item : mail.saved_mail) client.AddSavedMail(item);
  client.SetMailAnswers(mail.answers);
  client.SetMailRemovalDelay(mail.removal_delay);
  for (const MailRefusal& refusal : mail.refusals) client.RefuseMail(refusal);
  // The windows open once their mail is in place, the mailbox first, since the saved mail lies
  // above it when both are open.
  if (mail.mailbox_open) client.OpenMailbox();
  if (mail.saved_mail_open) client.OpenSavedMail();
}

}  // namespace

Scenario Scenario::Lobby(const std::string& screen_name) {
  Scenario scenario;
  scenario.screen_name = screen_name;
  scenario.rooms = {{"Lobby", {"SunnyDay", "TechGuy42", "Moonbeam"}}};
  // The three people in the room are online; Sleepyhead is known to the client but signed off, and
  // so is in no room.
  scenario.members = {{"SunnyDay", true, true},
                      {"TechGuy42", true, true},
                      {"Moonbeam", true, false},
                      {"Sleepyhead", false, true}};
  scenario.mail.new_mail = {
      MailOf("05/03/99", "SunnyDay", "Picnic on Saturday?", "Bring snacks!"),
      MailOf("05/04/99", "TechGuy42", "Your modem question", "Try the other port.")};
  scenario.mail.old_mail = {MailOf("04/28/99", "Moonbeam", "Welcome back", "Good to see you.")};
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
  // The service has the open rooms as well as those of the directory, so both lists are made known
  // to it, even when signed off.
  for (const std::vector<RoomSetup>* rooms : {&scenario.rooms, &scenario.room_directory}) {
    for (const RoomSetup& room : *rooms) client->ListRoom({room.name, room.people, room.full});
  }
  for (const std::string& name : scenario.refused_room_names) client->RefuseRoomName(name);
  SetUpMail(*client, scenario.mail);
  for (const auto& [name, profile] : scenario.profiles) client->SetProfile(name, profile);
  client->SetMasterAccount(scenario.master_account);
  client->SetParentalControlsHeading(scenario.parental_controls_heading);
  client->SetMailPreferences(scenario.mail_preferences);
  // An empty list stands for the client's own menus and is not passed on.
  if (!scenario.menu_bar.empty()) client->SetMenuBar(scenario.menu_bar);
  if (scenario.signed_on) {
    // Each room opens on top of the ones before: open the lowest first.
    for (auto room = scenario.rooms.rbegin(); room != scenario.rooms.rend(); ++room) {
      client->OpenRoom(room->name, room->people);
      for (const RoomLine& line : room->lines) client->Say(room->name, line.sender, line.text);
    }
  }
  // The faults of its own, once the windows of the start are open. Those of the system (hangs,
  // losses) are the desktop's to make.
  const ClientFaults& faults = scenario.faults;
  // The values are given by position, in the order of OwnFaults, which differs from that of
  // ClientFaults.
  client->SetFaults(OwnFaults{faults.window_delay, faults.never_opens, faults.refuse_mail_removal,
                              faults.quit_after});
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
