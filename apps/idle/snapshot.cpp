#include "apps/idle/snapshot.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "aol/core/chat.h"
#include "aol/core/client_tree.h"
#include "aol/core/window_ops.h"
#include "aol/core/window_tree.h"
#include "aol/mail/mailbox.h"
#include "aol/mail/saved_mail.h"
#include "aol/rooms/room_people.h"
#include "apps/operations/quoted.h"
#include "platform/codepage.h"

namespace idle {
namespace {

// The client keeps a person's name in 16 bytes of its code page, and the reader gives no more.
constexpr std::size_t kNameBytes = 16;

std::vector<MailItem> MailOfLines(const std::vector<std::string>& lines) {
  std::vector<MailItem> items;
  for (const std::string& line : lines) items.push_back({Utf8ToAnsi(line)});
  return items;
}

// The room's people in the code page, without the user's own entry: the last one that reads as
// the screen name does (cut as the memory holds it).
std::vector<std::string> PeopleOf(Hwnd room, const std::string& own_ansi) {
  std::vector<std::string> people;
  for (const std::string& name : ReadRoomPeopleIn(room).value_or(std::vector<std::string>{})) {
    people.push_back(Utf8ToAnsi(name));
  }
  if (!own_ansi.empty()) {
    const std::string own = own_ansi.substr(0, kNameBytes);
    const auto last = std::find(people.rbegin(), people.rend(), own);
    if (last != people.rend()) people.erase(std::next(last).base());
  }
  return people;
}

}  // namespace

Scenario SnapshotScenario() {
  Scenario scenario;
  scenario.client_running = ClientProcessId() != 0;
  if (!scenario.client_running) {
    scenario.signed_on = false;
    scenario.welcome_window = false;
    return scenario;
  }
  const std::string own = Utf8ToAnsi(GetUserScreenName());
  scenario.welcome_window = !own.empty();
  if (!own.empty()) scenario.screen_name = own;

  std::set<std::string> seen;
  for (const Hwnd room : FindChatRooms()) {
    RoomSetup setup{Utf8ToAnsi(GetWindowCaption(room)), PeopleOf(room, own)};
    for (const std::string& person : setup.people) {
      if (seen.insert(person).second) scenario.members.push_back({person});
    }
    scenario.rooms.push_back(std::move(setup));
  }

  MailSetup& mail = scenario.mail;
  mail.mailbox_open = FindMailbox() != 0;
  if (mail.mailbox_open) {
    mail.new_mail = MailOfLines(ReadMailPageItems(1));
    mail.old_mail = MailOfLines(ReadMailPageItems(2));
    mail.sent_mail = MailOfLines(ReadMailPageItems(3));
  }
  mail.saved_mail_open = FindSavedMail() != 0;
  if (mail.saved_mail_open) mail.saved_mail = MailOfLines(ReadSavedMailItems());

  scenario.signed_on = scenario.welcome_window || !scenario.rooms.empty() || mail.mailbox_open;
  return scenario;
}

std::vector<std::string> SnapshotLeftOut() {
  std::vector<std::string> left_out;
  const auto name = [&](Hwnd window) {
    char class_name[256] = "";
    const int n = GetClassNameA(window, class_name, sizeof class_name);
    left_out.push_back(Quoted(std::string_view(class_name, n > 0 ? n : 0)) + " " +
                       Quoted(GetWindowCaption(window)));
  };
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  DWORD client = 0;
  GetWindowThreadProcessId(frame, &client);
  if (frame == 0) return left_out;
  for (const Hwnd top : WindowsOf(0, nullptr, nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(top, &process);
    if (top != frame && process == client) name(top);
  }
  const std::vector<Hwnd> rooms = FindChatRooms();
  const Hwnd mailbox = FindMailbox();
  const Hwnd saved = FindSavedMail();
  for (const Hwnd child : WindowsOf(FindMdiArea(), nullptr, nullptr)) {
    const bool known = std::find(rooms.begin(), rooms.end(), child) != rooms.end() ||
                       child == mailbox || child == saved ||
                       GetWindowCaption(child).rfind("Welcome, ", 0) == 0;
    if (!known) name(child);
  }
  return left_out;
}

}  // namespace idle
