#include "idle/apps/idle/snapshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/instant_message.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/core/window_tree.h"
#include "idle/aol/mail/compose.h"
#include "idle/aol/mail/mailbox.h"
#include "idle/aol/rooms/menus.h"
#include "idle/aol/rooms/room_entry.h"
#include "idle/apps/idle/client_session.h"
#include "idle/apps/idle/command_line.h"
#include "idle/apps/idle/snapshot_command.h"
#include "idle/platform/posix/test_support.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

std::vector<std::string> Lines(const std::vector<MailItem>& items) {
  std::vector<std::string> lines;
  for (const MailItem& item : items) lines.push_back(item.line);
  return lines;
}

std::vector<std::string> Names(const std::vector<Member>& members) {
  std::vector<std::string> names;
  for (const Member& member : members) names.push_back(member.name);
  return names;
}

// Every field a snapshot fills, one a line, so that two scenarios compare as a whole and a
// difference shows where it is.
std::string Seen(const Scenario& s) {
  // std::to_string turns a bool into 0 or 1, so the expected texts below read "running 1" and not
  // "running true".
  std::string out = "running " + std::to_string(s.client_running) + "\nsigned on " +
                    std::to_string(s.signed_on) + "\nscreen name " + s.screen_name + "\nwelcome " +
                    std::to_string(s.welcome_window) + "\n";
  for (const RoomSetup& room : s.rooms) {
    out += "room " + room.name + ":";
    for (const std::string& person : room.people) out += " " + person;
    out += "\n";
  }
  for (const Member& m : s.members) {
    // The two flags stand side by side without a space, so 11 means that both are set.
    out +=
        "member " + m.name + " " + std::to_string(m.online) + std::to_string(m.accepts_ims) + "\n";
  }
  const MailSetup& mail = s.mail;
  out += "mailbox " + std::to_string(mail.mailbox_open) + " saved " +
         std::to_string(mail.saved_mail_open) + "\n";
  const std::vector<MailItem>* lists[] = {&mail.new_mail, &mail.old_mail, &mail.sent_mail,
                                          &mail.saved_mail};
  for (const std::vector<MailItem>* list : lists) {
    out += "mail:";
    for (const std::string& line : Lines(*list)) out += " [" + line + "]";
    out += "\n";
  }
  return out;
}

Scenario SnapshotOf(const Scenario& scenario) {
  // The session has to outlive the reading; the returned scenario is built before the session is
  // destroyed.
  ClientSession session(scenario);
  return SnapshotScenario();
}

// Rooms with people (one in the code page's own letters, one who is the user's namesake), mail
// on every page and saved mail, both windows open, and what no reader sees (an offline member,
// instant messages off).
Scenario Busy() {
  Scenario s;
  s.screen_name = "Tovi";
  // The client adds the user's own entry at the end, so Attic lists Bob, Tovi, Tovi. PeopleOf
  // drops only the last Tovi, and the namesake stays.
  s.rooms = {{"Den", {"Ann", "Ren\xE9"}}, {"Attic", {"Bob", "Tovi"}}};
  // Zed is in no room, so a snapshot has no place to find this member.
  s.members = {{"Zed", false, false}};
  s.ims_on = false;
  s.mail.new_mail = {MailOf("05/03/99", "Ann", "Picnic", "Bring snacks!")};
  // The second item is a raw line without the tabs that separate the parts of the others; it must
  // come back whole all the same.
  s.mail.old_mail = {MailOf("04/28/99", "Bob", "Caf\xE9", ""), {"no tabs at all"}};
  s.mail.sent_mail = {MailOf("05/01/99", "Ann, Bob", "Re: Picnic")};
  s.mail.saved_mail = {MailOf("01/01/99", "Cy", "Kept")};
  s.mail.mailbox_open = true;
  s.mail.saved_mail_open = true;
  return s;
}

TEST(Snapshot, ASnapshotStartsAClientThatSnapshotsTheSameAndAgreesWithWhatTheReadersSee) {
  const Scenario original = Busy();
  // The first snapshot is compared with the second, not with the original, since Busy holds things
  // that a snapshot drops, such as Zed. After that first loss nothing more may change.
  const Scenario s2 = SnapshotOf(original);
  const Scenario s3 = SnapshotOf(s2);
  EXPECT_EQ(ScenarioToJson(s3), ScenarioToJson(s2));
  EXPECT_EQ(Seen(s3), Seen(s2));

  EXPECT_TRUE(s2.client_running);
  EXPECT_TRUE(s2.signed_on);
  EXPECT_TRUE(s2.welcome_window);
  EXPECT_EQ(s2.screen_name, "Tovi");
  // ASSERT stops the test here on a wrong count, because the loop below indexes two rooms.
  ASSERT_EQ(s2.rooms.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(s2.rooms[i].name, original.rooms[i].name);
    EXPECT_EQ(s2.rooms[i].people, original.rooms[i].people) << "the user's own entry left out";
  }
  // Each name once, in the order first met: Den gives Ann and Ren\xE9, then Attic gives Bob and
  // the namesake Tovi.
  EXPECT_EQ(Names(s2.members), (std::vector<std::string>{"Ann", "Ren\xE9", "Bob", "Tovi"}));
  EXPECT_TRUE(s2.mail.mailbox_open);
  EXPECT_TRUE(s2.mail.saved_mail_open);
  EXPECT_EQ(Lines(s2.mail.new_mail), Lines(original.mail.new_mail));
  EXPECT_EQ(Lines(s2.mail.old_mail), Lines(original.mail.old_mail));
  EXPECT_EQ(Lines(s2.mail.sent_mail), Lines(original.mail.sent_mail));
  EXPECT_EQ(Lines(s2.mail.saved_mail), Lines(original.mail.saved_mail));
  // No reader sees these: they keep the defaults.
  EXPECT_TRUE(s2.ims_on);
  EXPECT_TRUE(s2.room_directory.empty());
}

TEST(Snapshot, WhatNoOpenWindowShowsIsNotInTheSnapshot) {
  struct Case {
    const char* name;
    Scenario scenario;
    std::string seen;
  };
  Scenario closed = Busy();
  closed.mail.mailbox_open = closed.mail.saved_mail_open = false;
  Scenario signed_off = Busy();
  signed_off.signed_on = false;  // the saved mail opens all the same
  Scenario no_welcome = Busy();
  no_welcome.rooms.clear();
  no_welcome.welcome_window = false;
  no_welcome.mail.saved_mail_open = false;
  const Case cases[] = {
      {"mail windows closed", closed,
       "running 1\nsigned on 1\nscreen name Tovi\nwelcome 1\nroom Den: Ann Ren\xE9\n"
       "room Attic: Bob Tovi\nmember Ann 11\nmember Ren\xE9 11\nmember Bob 11\n"
       "member Tovi 11\nmailbox 0 saved 0\nmail:\nmail:\nmail:\nmail:\n"},
      {"signed off, saved mail open", signed_off,
       "running 1\nsigned on 0\nscreen name Guest\nwelcome 0\nmailbox 0 saved 1\n"
       "mail:\nmail:\nmail:\nmail: [01/01/99\tCy\tKept]\n"},
      {"only the mailbox: signed on, the name its caption's", no_welcome,
       "running 1\nsigned on 1\nscreen name Tovi\nwelcome 0\nmailbox 1 saved 0\n"
       "mail: [05/03/99\tAnn\tPicnic]\nmail: [04/28/99\tBob\tCaf\xE9] [no tabs at all]\n"
       "mail: [05/01/99\tAnn, Bob\tRe: Picnic]\nmail:\n"},
      {"no client", Scenario{.client_running = false},
       "running 0\nsigned on 0\nscreen name Guest\nwelcome 0\nmailbox 0 saved 0\n"
       "mail:\nmail:\nmail:\nmail:\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Seen(SnapshotOf(c.scenario)), c.seen) << c.name;
}

// ---- the round trip: what a snapshot shows read back ----

// The client's windows as a snapshot must give them back.
std::string Shape() { return TreeShape(ReadTopLevelWindows(false)); }

// The names of the snapshot's windows in z-order: its own, or the one a scenario opens in.
std::vector<std::string> WrittenAs(const Scenario& s) {
  return s.z_order.empty() ? StartWindowNames(s) : s.z_order;
}

struct RoundTrip {
  std::string shape;       // of the client
  Snapshot first;          // of the client
  std::string shape_back;  // of the client of the first snapshot
  Snapshot again;          // of that client
};

// The client of `scenario` after `steps`, each followed by the client's answers, its snapshot,
// and the same of the snapshot's client.
RoundTrip RoundTripOf(const Scenario& scenario, const std::vector<std::function<void()>>& steps) {
  RoundTrip trip;
  ClientSession session(scenario);
  for (const auto& step : steps) {
    step();
    Pause(3);  // the client answers, and what happens on its clock happens
  }
  trip.shape = Shape();
  trip.first = TakeSnapshot();
  ClientSession back(trip.first.scenario);
  trip.shape_back = Shape();
  trip.again = TakeSnapshot();
  return trip;
}

Hwnd Child(const char* caption) { return FindWindowExA(FindMdiArea(), 0, "AOL Child", caption); }

TEST(SnapshotRoundTrip, ReadBackShowsTheSameTreeAndSnapshotsTheSameFile) {
  struct Case {
    const char* name;
    Scenario scenario;
    std::vector<std::function<void()>> steps;
    std::vector<std::string> written;  // the windows in z-order, by their names in the file
  };
  Scenario lobby_mail = Scenario::Lobby("Tovi");
  lobby_mail.mail.mailbox_open = true;
  Scenario im = Scenario::Lobby();
  im.events = {{.at = 1, .what = ScenarioEvent::What::kIm, .person = "SunnyDay", .text = "hi"}};
  Scenario full_room = Scenario::Lobby();
  full_room.room_directory = {{"Attic", {}, true}};
  Scenario no_welcome = Scenario::Lobby("Tovi");
  no_welcome.welcome_window = false;
  Scenario one_name = Scenario::Lobby("Tovi");
  one_name.rooms = {{"Den", {"Ann"}}, {"Den", {"Bob", "Cy"}}, {"Lobby", {}}};
  Scenario closed_memory = Scenario::Lobby();
  closed_memory.client_process_opens = false;
  Scenario look_alikes = Scenario::Lobby();
  look_alikes.windows = {{"AOL Child",
                          "Lobby",
                          std::nullopt,
                          {},
                          WindowSetup::Check::kNone,
                          "",
                          0,
                          0,
                          false,
                          {{"RICHCNTL"},
                           {"_AOL_Listbox", "", std::nullopt, {"Nobody"}},
                           {"_AOL_Icon"},
                           {"_AOL_Static", "People Here"}}},
                         {.class_name = "#32770", .caption = "America Online", .parent = "top"},
                         {.class_name = "_AOL_Icon", .parent = "rooms[0]"},
                         {.class_name = "_AOL_Glyph", .hidden = true, .parent = "frame"}};
  Scenario other_version = Scenario::Lobby();
  other_version.layout = {
      .toolbar_icons = 10, .im_icons = 8, .mailbox_pages = 1, .saved_mail_count = true};
  other_version.mail.mailbox_open = other_version.mail.saved_mail_open = true;
  other_version.mail.saved_mail = {MailOf("01/01/99", "Cy", "Kept")};
  other_version.ims = {{"Cy", {{"", "hello"}}}};
  Scenario controls = Scenario::Lobby("Tovi");
  controls.rooms[0].user_at = 1;
  controls.rooms[0].unreadable = {2};
  controls.rooms[0].input = "half a line";
  const Case cases[] = {
      {"a mail opened",
       lobby_mail,
       {[] { OpenMailPage1(1); }},
       {"open_mail[0]", "rooms[0]", "mailbox", "welcome", "frame"}},
      {"an instant message received and answered",
       im,
       {[] {}, [] { ImRespond("hello"); }},
       {"ims[0]", "rooms[0]", "welcome", "frame"}},
      {"a dialog open",
       full_room,
       {[] { EnterRoom61("Attic"); }},
       {"rooms[0]", "welcome", "dialogs[0]", "frame"}},
      {"the signed-on window closed",
       no_welcome,
       {[] { ChatSend("still here"); }},
       {"rooms[0]", "frame"}},
      {"rooms of one name",
       one_name,
       {[] { ChatSend("hi"); }},
       {"rooms[0]", "rooms[1]", "rooms[2]", "welcome", "frame"}},
      {"the client's process closed", closed_memory, {}, {"rooms[0]", "welcome", "frame"}},
      {"look-alikes",
       look_alikes,
       {},
       // First the frame's window, and the room's own icon after windows[1], the look-alike.
       {"windows[1]", "rooms[0]", "welcome", "windows[3]", "frame"}},
      {"mail refused, still being written",
       Scenario{},
       {[] { WriteMail("Nobody", "Hi", "?"); }},
       {"error_reports[0]", "write_mail[0]", "welcome", "frame"}},
      {"a mail refused as it is forwarded",
       lobby_mail,
       {[] { OpenMailPage1(0); }, [] { SendFromOpenMail("Nobody", "fyi", false); }},
       {"error_reports[0]", "error_reports[1]", "send_now[0]", "open_mail[0]", "rooms[0]",
        "mailbox", "welcome", "frame"}},
      {"windows of no word, another order",
       Scenario::Lobby(),
       {[] { RunMenuByText("P&references"); },
        [] {
          ClickIcon(NthChild(FindWindowExA(FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0,
                                                         "AOL Toolbar", nullptr),
                                           0, "_AOL_Toolbar", nullptr),
                             "_AOL_Icon", 1));
        },
        [] { HideWin(Child("Welcome, Guest!")); }},
       {"mailbox", "windows[0]", "rooms[0]", "windows[1]", "frame"}},
      {"another version's layout",
       other_version,
       {},
       {"ims[0]", "rooms[0]", "saved_mail", "mailbox", "welcome", "frame"}},
      {"the user's entry not last, a record gone, a line typed",
       controls,
       {},
       {"rooms[0]", "welcome", "frame"}},
  };
  for (const Case& c : cases) {
    const RoundTrip trip = RoundTripOf(c.scenario, c.steps);
    EXPECT_EQ(trip.shape_back, trip.shape) << c.name << "\n" << ScenarioToJson(trip.first.scenario);
    EXPECT_EQ(ScenarioToJson(trip.again.scenario), ScenarioToJson(trip.first.scenario)) << c.name;
    EXPECT_EQ(trip.first.unwritten, std::vector<std::string>{}) << c.name;
    EXPECT_EQ(trip.again.unwritten, std::vector<std::string>{}) << c.name;
    EXPECT_EQ(WrittenAs(trip.first.scenario), c.written) << c.name << "\n"
                                                         << ScenarioToJson(trip.first.scenario);
  }
}

std::string FileText(const std::string& path) {
  // Binary, so that no translation of line ends hides a difference from what the command wrote.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct CommandRan {
  std::optional<int> status;
  std::string out, err;
};

CommandRan Command(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const auto status = RunCommandLine(
      args, [] { return false; }, in, out, err);
  return {status, out.str(), err.str()};
}

// `idle tree`'s lines without handles and process ids.
std::string WithoutHandles(const std::string& tree) {
  return std::regex_replace(std::regex_replace(tree, std::regex("0x[0-9A-F]{8} "), ""),
                            std::regex(" pid [0-9]+"), "");
}

// From the shell: a session makes the state and takes its snapshot and its tree; `idle tree` of
// the file shows that tree, and `idle snapshot` of the file writes the file again.
TEST(SnapshotRoundTrip, ASessionsSnapshotReadBackByTheCommandsShowsTheSessionsTree) {
  const std::string folder = testing::TempDir();
  const struct {
    const char* name;
    const char* scenario;
    const char* steps;
  } cases[] = {
      {"a mail opened", R"({"base": "Lobby", "mail": {"mailbox_open": true}})",
       "OpenMailPage1 1\nwait 1\n"},
      {"an instant message received and answered",
       R"({"base": "Lobby", "events": [{"at": 1, "im": {"sender": "SunnyDay", "text": "hi"}}]})",
       "wait 2\nImRespond 'hello there'\nwait 1\n"},
      {"a dialog open", R"({"base": "Lobby", "room_directory": [{"name": "Attic", "full": true}]})",
       "EnterRoom61 Attic\nwait 1\n"},
      {"the signed-on window closed", R"({"base": "Lobby", "welcome_window": false})",
       "ChatSend 'still here'\n"},
      {"rooms of one name",
       R"({"base": "Lobby", "rooms": [{"name": "Den", "people": ["Ann"]},
                                     {"name": "Den", "people": ["Bob"]}]})",
       "ChatSend hi\n"},
      {"look-alikes and windows of no word",
       R"({"base": "Lobby", "windows": [{"class": "AOL Child", "caption": "Lobby", "children": [
            {"class": "RICHCNTL"}, {"class": "_AOL_Listbox", "items": ["Nobody"]},
            {"class": "_AOL_Icon"}, {"class": "_AOL_Static", "caption": "People Here"}]}]})",
       "RunMenuByText P&references\nwait 1\nWriteMail Nobody Hi '?'\nwait 2\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string state = folder + "snapshot_state_" + std::to_string(n) + ".json";
    const std::string file = folder + "snapshot_file_" + std::to_string(n++) + ".json";
    std::ofstream(state, std::ios::binary) << c.scenario;
    const CommandRan session = Command({"session", "--scenario", state},
                                       std::string(c.steps) + "snapshot " + file + "\ntree\n");
    EXPECT_EQ(session.status, 0) << c.name << ": " << session.err;
    const CommandRan tree = Command({"tree", "--scenario", file});
    EXPECT_EQ(tree.status, 0) << c.name << ": " << tree.err;
    EXPECT_EQ(WithoutHandles(tree.out), WithoutHandles(session.out)) << c.name;
    const CommandRan again = Command({"snapshot", "--scenario", file});
    EXPECT_EQ(again.status, 0) << c.name << ": " << again.err;
    EXPECT_EQ(again.out, FileText(file)) << c.name;
  }
}

// Without the signed-on window the user's own entry was once written as a person, the name
// fell back to Guest and each round added one more; rooms of one name came back as one with
// everybody; a process that does not open lost the people.
TEST(Snapshot, KeepsTheUsersNameRoomsOfOneNameAndThePeopleOfAClosedProcess) {
  Scenario no_welcome = Scenario::Lobby("Tovi");
  no_welcome.welcome_window = false;
  Scenario one_name = Scenario::Lobby("Tovi");
  one_name.rooms = {{"Den", {"Ann"}}, {"Den", {"Bob", "Cy"}}};
  Scenario closed = Scenario::Lobby();
  closed.client_process_opens = false;
  const std::vector<std::string> lobby = {"SunnyDay", "TechGuy42", "Moonbeam"};
  struct Case {
    const char* name;
    Scenario scenario;
    std::function<void(const Scenario&)> expect;
  };
  const Case cases[] = {
      {"the signed-on window closed", no_welcome,
       [&](const Scenario& s) {
         EXPECT_EQ(s.screen_name, "Tovi");
         EXPECT_FALSE(s.welcome_window);
         ASSERT_EQ(s.rooms.size(), 1u);
         EXPECT_EQ(s.rooms[0].people, lobby);
         EXPECT_EQ(Names(s.members), lobby);
       }},
      {"rooms of one name", one_name,
       [](const Scenario& s) {
         ASSERT_EQ(s.rooms.size(), 2u);
         EXPECT_EQ(s.rooms[0].people, std::vector<std::string>{"Ann"});
         EXPECT_EQ(s.rooms[1].people, (std::vector<std::string>{"Bob", "Cy"}));
       }},
      {"the process closed", closed,
       [&](const Scenario& s) {
         EXPECT_FALSE(s.client_process_opens);
         ASSERT_EQ(s.rooms.size(), 1u);
         EXPECT_EQ(s.rooms[0].people, lobby);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scenario first = SnapshotOf(c.scenario);
    c.expect(first);
    c.expect(SnapshotOf(first));  // and so again and again
  }
}

// Where the client's memory holds other names than its list shows (a person left while it was
// read), the file says what the list shows and the snapshot names each entry it could not say.
TEST(SnapshotCommand, WhatTheFileCannotSayIsALineEachAndTheOutcomePartial) {
  Scenario leaving = Scenario::Lobby();
  leaving.room_changes = {{"Lobby", "SunnyDay", 2, false}};
  const std::string file = testing::TempDir() + "snapshot_leaving.json";
  std::ofstream(file, std::ios::binary) << ScenarioToJson(leaving);
  std::ostringstream out, err;
  EXPECT_EQ(RunSnapshot({"--scenario", file}, out, err), 4);
  EXPECT_EQ(err.str(),
            "idle: snapshot: partial: rooms[0] \"Lobby\": entry 1 reads \"Moonbeam\" out of the "
            "client's memory where its list shows \"TechGuy42\"\n"
            "idle: snapshot: partial: rooms[0] \"Lobby\": entry 2 reads \"Guest\" out of the "
            "client's memory where its list shows \"Moonbeam\"\n");
  const std::optional<Scenario> written = ScenarioFromJson(out.str(), nullptr);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->rooms[0].people, Scenario::Lobby().rooms[0].people) << "as the list shows";
}

struct CommandRun {
  int status;
  std::string out, err;
};

// Runs the command with both of its streams captured, so a test can check the status, the output
// and the error line of one run together.
CommandRun Snapshot(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunSnapshot(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(SnapshotCommand, WritesTheScenarioFileThatTheSnapshotOfItsClientWritesAgain) {
  const std::string original = testing::TempDir() + "snapshot_original.json";
  const std::string written = testing::TempDir() + "snapshot_written.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(original, std::ios::binary) << ScenarioToJson(Busy());
  const CommandRun first = Snapshot({"--scenario", original, "-o", written});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "") << "the file has it";
  std::string error;
  const std::optional<Scenario> read = LoadScenarioFile(written, &error);
  ASSERT_TRUE(read) << error;
  // The file, read back, must match a snapshot taken directly, so neither writing nor loading the
  // JSON may lose a field that Seen shows.
  EXPECT_EQ(Seen(*read), Seen(SnapshotOf(Busy())));
  const CommandRun again = Snapshot({"--scenario", written});
  EXPECT_EQ(again.status, 0) << again.err;
  // The file came by way of -o and this text by way of the output stream, so both paths must give
  // the same bytes.
  EXPECT_EQ(again.out, FileText(written));
  // Without a scenario, the Lobby.
  EXPECT_EQ(Snapshot({}).out, ScenarioToJson(SnapshotOf(Scenario::Lobby())));
}

TEST(SnapshotCommand, WhatItCannotDoIsOneLineAndAStatus) {
  const std::string no_client = testing::TempDir() + "snapshot_no_client.json";
  std::ofstream(no_client, std::ios::binary) << "{\"client_running\": false}";
  const std::string bad = testing::TempDir() + "snapshot_bad.json";
  std::ofstream(bad, std::ios::binary) << "{\"rooms\": 3}";
  const std::string read_only = testing::TempDir() + "snapshot_read_only.json";
  std::ofstream(read_only, std::ios::binary) << "{}";
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // how the line begins
  };
  const Case cases[] = {
      {"no client",
       {"--scenario", no_client},
       3,
       "idle: snapshot: no client: no window of class \"AOL Frame25\" is open; nothing written"},
      {"a folder that is not there",
       {"-o", "/nonexistent/folder/s.json"},
       1,
       "idle: snapshot: failed: cannot write \"/nonexistent/folder/s.json\": No such file or "
       "directory\n"},
      {"onto a folder",
       {"-o", "/"},
       1,
       "idle: snapshot: failed: cannot write \"/\": Is a directory\n"},
      {"a read-only file",
       {"-o", read_only},
       1,
       "idle: snapshot: failed: cannot write \"" + read_only + "\": Permission denied\n"},
      {"a bad scenario file", {"--scenario", bad}, 2, "idle: " + bad + ":1: rooms"},
      {"an unknown word", {"--pretty"}, 2, "idle: snapshot does not know \"--pretty\""},
      {"a word that is no option",
       {"pretty"},
       2,
       "idle: snapshot takes --scenario FILE, --own-client and -o"},
      {"no file after -o", {"-o"}, 2, "idle: snapshot -o needs a value (FILE)"},
  };
  for (const Case& c : cases) {
    const CommandRun r = Snapshot(c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name;
  }
}

// A disk that fills part-way through the new file leaves the old one as it was, and nothing
// beside it; the line says why.
TEST(SnapshotCommand, AFullDiskKeepsTheFormerFile) {
  const posix::testing::TempFolder folder;
  const std::string path = folder.Make("seen.json", "{\"base\": \"Lobby\"}\n");
  CommandRun run;
  {
    const posix::testing::FileSizeLimit full(64);
    run = Snapshot({"-o", path});
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "idle: snapshot: failed: cannot write \"" + path + "\": File too large\n");
  EXPECT_EQ(posix::testing::ReadBytes(path), "{\"base\": \"Lobby\"}\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
  // With room on the disk, the same command puts the whole snapshot there.
  EXPECT_EQ(Snapshot({"-o", path}).status, 0);
  EXPECT_EQ(posix::testing::ReadBytes(path), Snapshot({}).out);
}

// A pipe has no former contents to keep: it gets the snapshot as standard output does.
TEST(SnapshotCommand, WritesIntoAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string got;
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) got.append(chunk, n);
  });
  const CommandRun run = Snapshot({"-o", "/dev/fd/" + std::to_string(ends[1])});
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(got, Snapshot({}).out);
}

}  // namespace
}  // namespace idle
