/*
 * Builds a simulated client's starting state and its faults from one generator, by picking from
 * small fixed pools and rolling chances. The draws come one after another from the same stream, so
 * adding, removing or moving one shifts what later draws give for the same seed. RunCase draws the
 * scenario first, then the faults, then its calls. Names of a finished scenario are collected
 * afterwards without drawing.
 */
#include "idle/apps/soak/random_scenario.h"

#include <array>

namespace idle::soak {
namespace {

// Code page text, as the client holds it: "Café" is C a f 0xE9.
const std::vector<std::string> kNames = {
    "Ann",     "Bob",    "SunnyDay", "Tech Guy",       "moonbeam", "MoonBeam",
    "Caf\xE9", "Zed 99", "a",        "LongScreenName", "Guest",    "Sleepy head"};
// "Lobby" and "lobby" differ only in case, so one scenario can hold both.
const std::vector<std::string> kRooms = {"Lobby",          "Town Square", "lobby",
                                         "Caf\xE9 Corner", "Chat 2",      "News"};
// Serves as mail subjects and also as the lines said in a room, so a line can be empty or hold a
// tab.
const std::vector<std::string> kSubjects = {"Hello",     "Re: Hello", "",
                                            "Tab\there", "Picnic",    "Caf\xE9 tonight?"};
const std::vector<std::string> kDates = {"05/03/99", "12/31/99", "01/01/00"};
const std::vector<std::string> kNeverOpens = {"Write Mail",
                                              "Member Profile",
                                              "Get a Member's Profile",
                                              "Preferences",
                                              "Mail Preferences",
                                              "Parental Controls",
                                              "Send Instant Message",
                                              "Error",
                                              "America Online",
                                              "Incoming/Saved Mail",
                                              "Lobby"};

// Draws with replacement, so a name can repeat. The + 1 makes `most` itself possible: 6 gives 0 to
// 6 names.
std::vector<std::string> SomeNames(Rng& rng, std::size_t most) {
  std::vector<std::string> names;
  const std::size_t count = rng.Below(most + 1);
  for (std::size_t i = 0; i < count; ++i) names.push_back(rng.Pick(kNames));
  return names;
}

std::vector<MailItem> SomeMail(Rng& rng, std::size_t most) {
  std::vector<MailItem> mail;
  const std::size_t count = rng.Below(most + 1);
  for (std::size_t i = 0; i < count; ++i) {
    mail.push_back(MailOf(rng.Pick(kDates), rng.Pick(kNames), rng.Pick(kSubjects), "text"));
  }
  return mail;
}

// A number of seconds from a few that matter around `bound`: none, a little, near it, past it.
double SomeSeconds(Rng& rng, double bound) {
  // With a bound of 30 the choices are 0, 0.5, 2, 29, 35 and 90, each equally likely.
  const std::array<double, 6> choices = {0, 0.5, 2, bound - 1, bound + 5, bound * 3};
  return choices[rng.Below(choices.size())];
}

}  // namespace

// Unit() stays below 1, so a share of 1 always holds and a share of 0 never does.
bool Rng::Chance(double share) { return Unit() < share; }

Scenario RandomScenario(Rng& rng) {
  Scenario scenario;
  scenario.client_running = !rng.Chance(0.05);
  scenario.signed_on = !rng.Chance(0.1);
  scenario.screen_name = rng.Pick(kNames);
  scenario.welcome_window = !rng.Chance(0.1);
  scenario.ims_on = !rng.Chance(0.2);
  const std::size_t rooms = rng.Below(3);
  for (std::size_t i = 0; i < rooms; ++i) {
    RoomSetup room{rng.Pick(kRooms), SomeNames(rng, 6), rng.Chance(0.1)};
    // The count is drawn once, as the loop starts: 0 to 2 lines.
    for (std::size_t n = rng.Below(3); n > 0; --n) {
      room.lines.push_back({rng.Pick(kNames), rng.Pick(kSubjects)});
    }
    scenario.rooms.push_back(std::move(room));
  }
  for (const std::string& name : SomeNames(rng, 6)) {
    scenario.members.push_back({name, !rng.Chance(0.3), !rng.Chance(0.3)});
  }
  if (rng.Chance(0.5)) scenario.room_directory.push_back({rng.Pick(kRooms), SomeNames(rng, 4)});
  if (rng.Chance(0.3)) scenario.refused_room_names.push_back(rng.Pick(kRooms));
  // The empty test must come first: front() needs a room. Without rooms the chance is not rolled,
  // so that scenario uses fewer draws.
  if (!scenario.rooms.empty() && rng.Chance(0.2)) {
    scenario.room_changes.push_back(
        {scenario.rooms.front().name, rng.Pick(kNames), rng.Below(6), rng.Chance(0.5)});
  }
  scenario.client_process_opens = !rng.Chance(0.1);
  scenario.mail.new_mail = SomeMail(rng, 5);
  scenario.mail.old_mail = SomeMail(rng, 2);
  scenario.mail.sent_mail = SomeMail(rng, 2);
  scenario.mail.saved_mail = SomeMail(rng, 4);
  scenario.mail.mailbox_open = rng.Chance(0.4);
  scenario.mail.saved_mail_open = rng.Chance(0.3);
  scenario.mail.answers = !rng.Chance(0.1);
  scenario.mail.removal_delay = rng.Chance(0.3) ? 1.5 : 0;
  if (rng.Chance(0.3)) scenario.mail.refusals.push_back({rng.Pick(kNames), "is not known"});
  // The name is drawn apart from the members, so the profile may belong to nobody among them.
  if (rng.Chance(0.6)) scenario.profiles[rng.Pick(kNames)] = "Likes: chatting";
  scenario.master_account = !rng.Chance(0.3);
  if (rng.Chance(0.1)) scenario.parental_controls_heading = "Set Parental\r\nControls";
  if (rng.Chance(0.3)) scenario.mail_preferences = {rng.Chance(0.5), rng.Chance(0.5), true};
  return scenario;
}

ClientFaults RandomFaults(Rng& rng, double bound) {
  ClientFaults faults;
  faults.seed = rng.Next();
  if (rng.Chance(0.3)) faults.window_delay = SomeSeconds(rng, bound);
  // When posts are lost at all, half the cases lose every one (1) and the rest a random share.
  if (rng.Chance(0.3)) faults.drop_posted = rng.Chance(0.5) ? 1 : rng.Unit();
  faults.refuse_mail_removal = rng.Chance(0.2);
  if (rng.Chance(0.3)) faults.never_opens.push_back(rng.Pick(kNeverOpens));
  // A drawn 0 still means quitting, at once: the soak reads any value from 0 up as a quit time.
  if (rng.Chance(0.2)) faults.quit_after = SomeSeconds(rng, bound);
  // Start first, then length: {29, 90} hangs at 29 s for 90 s.
  if (rng.Chance(0.3)) faults.hangs.push_back({SomeSeconds(rng, bound), SomeSeconds(rng, bound)});
  return faults;
}

std::vector<std::string> KnownNames(const Scenario& scenario) {
  // Starting with the screen name keeps the list from being empty, which Pick relies on. Repeats
  // stay in, so a name used more often is drawn more often.
  std::vector<std::string> names = {scenario.screen_name};
  for (const RoomSetup& room : scenario.rooms) {
    names.push_back(room.name);
    names.insert(names.end(), room.people.begin(), room.people.end());
  }
  for (const Member& member : scenario.members) names.push_back(member.name);
  return names;
}

}  // namespace idle::soak
