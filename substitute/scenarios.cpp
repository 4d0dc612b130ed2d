#include "idle/substitute/scenarios.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "idle/platform/ascii.h"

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

// The mail the client keeps and what its service answers; the windows open with the others.
void SetUpMail(SubstituteClient& client, const MailSetup& mail) {
  const std::vector<MailItem>* pages[] = {&mail.new_mail, &mail.old_mail, &mail.sent_mail};
  for (int page = 1; page <= 3; ++page) {
    for (const MailItem& item : *pages[page - 1]) client.AddMail(page, item);
  }
  for (const MailItem& item : mail.saved_mail) client.AddSavedMail(item);
  client.SetMailAnswers(mail.answers);
  client.SetMailRemovalDelay(mail.removal_delay);
  for (const MailRefusal& refusal : mail.refusals) client.RefuseMail(refusal);
}

Hwnd OpenRoomOf(SubstituteClient& client, const RoomSetup& room) {
  const Hwnd window = client.OpenRoom(
      room.name, room.people, room.with_user,
      room.user_at ? static_cast<std::size_t>(*room.user_at) : ChatRooms::kUserLast);
  if (window == 0) return 0;
  for (const RoomLine& line : room.lines) client.SayIn(window, line.sender, line.text);
  // Ignored after the lines, which the view shows as the file gives them.
  for (const std::string& name : room.ignored) client.IgnoreIn(window, name);
  if (!room.input.empty()) client.SetRoomInput(window, room.input);
  for (const std::uint64_t entry : room.unreadable) {
    client.LoseRecord(window, static_cast<std::size_t>(entry));
  }
  return window;
}

// A window the scenario opens at the start: its name (StartWindowNames), whether it is a
// top-level window (else one of the MDI area), and how it opens.
struct StartWindow {
  std::string name;
  bool top;
  std::function<Hwnd(SubstituteClient&)> open;
};

// The windows of the start in the order they open, each on top of those before it. The lists
// of the scenario are topmost first: their last opens first.
std::vector<StartWindow> StartWindows(const Scenario& s) {
  std::vector<StartWindow> windows;
  if (!s.client_running) return windows;
  const auto each = [&windows](const char* key, std::size_t count, bool top,
                               std::function<Hwnd(SubstituteClient&, std::size_t)> open) {
    for (std::size_t i = count; i-- > 0;) {
      windows.push_back({std::string(key) + "[" + std::to_string(i) + "]", top,
                         [open, i](SubstituteClient& client) { return open(client, i); }});
    }
  };
  const bool on = s.signed_on;
  windows.push_back({"frame", true, [](SubstituteClient& client) { return client.frame(); }});
  if (on && s.welcome_window) {
    windows.push_back(
        {"welcome", false, [](SubstituteClient& client) { return client.welcome_window(); }});
  }
  if (on && s.mail.mailbox_open) {
    windows.push_back(
        {"mailbox", false, [](SubstituteClient& client) { return client.OpenMailbox(); }});
  }
  if (s.mail.saved_mail_open) {
    windows.push_back(
        {"saved_mail", false, [](SubstituteClient& client) { return client.OpenSavedMail(); }});
  }
  if (on) {
    each("rooms", s.rooms.size(), false,
         [&s](SubstituteClient& c, std::size_t i) { return OpenRoomOf(c, s.rooms[i]); });
  }
  each("open_mail", s.mail.open_mail.size(), false,
       [&s](SubstituteClient& c, std::size_t i) { return c.OpenMail(s.mail.open_mail[i]); });
  each("write_mail", s.mail.write_mail.size(), false, [&s](SubstituteClient& c, std::size_t i) {
    return c.ShowCompose(s.mail.write_mail[i], false);
  });
  each("send_now", s.mail.send_now.size(), false, [&s](SubstituteClient& c, std::size_t i) {
    return c.ShowCompose(s.mail.send_now[i], true);
  });
  each("error_reports", s.mail.error_reports.size(), false,
       [&s](SubstituteClient& c, std::size_t i) {
         return c.ShowMailErrors(s.mail.error_reports[i]);
       });
  each("profile_windows", s.profile_windows.size(), false,
       [&s](SubstituteClient& c, std::size_t i) {
         return c.ShowProfile(s.profile_windows[i].name, s.profile_windows[i].profile);
       });
  if (on) {
    each("ims", s.ims.size(), false,
         [&s](SubstituteClient& c, std::size_t i) { return c.ShowIm(s.ims[i]); });
  }
  for (const bool top : {false, true}) {
    if (top) {
      each("dialogs", s.dialogs.size(), true,
           [&s](SubstituteClient& c, std::size_t i) { return c.ShowDialog(s.dialogs[i]); });
    }
    const std::string parent = top ? "top" : "";
    for (std::size_t i = s.windows.size(); i-- > 0;) {
      if (s.windows[i].parent != parent) continue;
      windows.push_back(
          {"windows[" + std::to_string(i) + "]", top, [&s, i, top](SubstituteClient& c) {
             return c.OpenWindow(s.windows[i], top ? 0 : c.mdi_client());
           }});
    }
  }
  return windows;
}

// A draw from 0 to 1 (not 1) that follows from the seed and the event's place alone.
double Draw(std::uint64_t seed, std::size_t index) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15u * (index + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 9007199254740992.0;  // 2^53
}

void RunEvent(SubstituteClient& client, const ScenarioEvent& event) {
  switch (event.what) {
    case ScenarioEvent::What::kIm:
      client.ReceiveIm(event.person, event.text);
      break;
    case ScenarioEvent::What::kJoins:
      client.AddPerson(event.room, event.person);
      break;
    case ScenarioEvent::What::kLeaves:
      client.RemovePerson(event.room, event.person);
      break;
    case ScenarioEvent::What::kSays:
      client.Say(event.room, event.person, event.text);
      break;
    case ScenarioEvent::What::kDialog:
      client.ShowDialog(event.text);
      break;
    case ScenarioEvent::What::kCloses:
      client.CloseWindowOf(event.text);
      break;
  }
}

void ScheduleEvents(SubstituteClient& client, const std::vector<ScenarioEvent>& events,
                    std::uint64_t seed) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const ScenarioEvent& event = events[i];
    const auto run = [&client, event] { RunEvent(client, event); };
    if (event.when == ScenarioEvent::When::kAt) {
      client.After(event.at + event.within * Draw(seed, i), run);
      continue;
    }
    const Happening counted = event.when == ScenarioEvent::When::kAfterClicks ? Happening::kClick
                              : event.when == ScenarioEvent::When::kAfterLines
                                  ? Happening::kLine
                                  : Happening::kRemoval;
    // Right after the count-th, once: the count only grows.
    client.OnCount([run, counted, count = event.count](Happening what, std::uint64_t n) {
      if (what == counted && n == count) run();
    });
  }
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
  settings.layout = scenario.layout;
  auto client = std::make_unique<SubstituteClient>(host, std::move(settings));
  for (const Member& member : scenario.members) client->SetMember(member);
  for (const std::vector<RoomSetup>* rooms : {&scenario.rooms, &scenario.room_directory}) {
    for (const RoomSetup& room : *rooms) client->ListRoom({room.name, room.people, room.full});
  }
  for (const std::string& name : scenario.refused_room_names) client->RefuseRoomName(name);
  SetUpMail(*client, scenario.mail);
  for (const auto& [name, profile] : scenario.profiles) client->SetProfile(name, profile);
  client->SetMasterAccount(scenario.master_account);
  client->SetParentalControlsHeading(scenario.parental_controls_heading);
  client->SetMailPreferences(scenario.mail_preferences);
  if (!scenario.menu_bar.empty()) client->SetMenuBar(scenario.menu_bar);
  if (!scenario.keyword_text.empty()) client->SetKeywordText(scenario.keyword_text);

  std::map<std::string, Hwnd> opened;
  for (const StartWindow& window : StartWindows(scenario))
    opened[window.name] = window.open(*client);
  // The windows of no family that stand in another window, once that one is there.
  for (std::size_t i = 0; i < scenario.windows.size(); ++i) {
    const WindowSetup& window = scenario.windows[i];
    if (window.parent.empty() || window.parent == "top") continue;
    const auto parent = opened.find(window.parent);
    if (parent != opened.end() && parent->second != 0) {
      opened["windows[" + std::to_string(i) + "]"] = client->OpenWindow(window, parent->second);
    }
  }
  for (auto name = scenario.z_order.rbegin(); name != scenario.z_order.rend(); ++name) {
    const auto window = opened.find(*name);
    if (window != opened.end() && window->second != 0) host.BringToTop(window->second);
  }

  // What happens later, and the faults of its own, once the windows of the start are open.
  // Those of the system (hangs, losses) are the desktop's to make.
  const ClientFaults& faults = scenario.faults;
  ScheduleEvents(*client, scenario.events, faults.seed);
  client->SetFaults(OwnFaults{faults.window_delay, faults.never_opens, faults.refuse_mail_removal,
                              faults.quit_after, faults.ignored_checkbox_clicks});
  return client;
}

std::vector<std::string> StartWindowNames(const Scenario& scenario) {
  std::vector<std::string> mdi, top;
  for (const StartWindow& window : StartWindows(scenario)) {
    (window.top ? top : mdi).insert((window.top ? top : mdi).begin(), window.name);
  }
  mdi.insert(mdi.end(), top.begin(), top.end());
  return mdi;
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
