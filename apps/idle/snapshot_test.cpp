#include "apps/idle/snapshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/idle/client_session.h"
#include "apps/idle/snapshot_command.h"
#include "platform/posix/test_support.h"
#include "substitute/scenario_file.h"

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
  std::string out = "running " + std::to_string(s.client_running) + "\nsigned on " +
                    std::to_string(s.signed_on) + "\nscreen name " + s.screen_name + "\nwelcome " +
                    std::to_string(s.welcome_window) + "\n";
  for (const RoomSetup& room : s.rooms) {
    out += "room " + room.name + ":";
    for (const std::string& person : room.people) out += " " + person;
    out += "\n";
  }
  for (const Member& m : s.members) {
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
  ClientSession session(scenario);
  return SnapshotScenario();
}

// Rooms with people (one in the code page's own letters, one who is the user's namesake), mail
// on every page and saved mail, both windows open, and what no reader sees (an offline member,
// instant messages off).
Scenario Busy() {
  Scenario s;
  s.screen_name = "Tovi";
  s.rooms = {{"Den", {"Ann", "Ren\xE9"}}, {"Attic", {"Bob", "Tovi"}}};
  s.members = {{"Zed", false, false}};
  s.ims_on = false;
  s.mail.new_mail = {MailOf("05/03/99", "Ann", "Picnic", "Bring snacks!")};
  s.mail.old_mail = {MailOf("04/28/99", "Bob", "Caf\xE9", ""), {"no tabs at all"}};
  s.mail.sent_mail = {MailOf("05/01/99", "Ann, Bob", "Re: Picnic")};
  s.mail.saved_mail = {MailOf("01/01/99", "Cy", "Kept")};
  s.mail.mailbox_open = true;
  s.mail.saved_mail_open = true;
  return s;
}

TEST(Snapshot, ASnapshotStartsAClientThatSnapshotsTheSameAndAgreesWithWhatTheReadersSee) {
  const Scenario original = Busy();
  const Scenario s2 = SnapshotOf(original);
  const Scenario s3 = SnapshotOf(s2);
  EXPECT_EQ(ScenarioToJson(s3), ScenarioToJson(s2));
  EXPECT_EQ(Seen(s3), Seen(s2));

  EXPECT_TRUE(s2.client_running);
  EXPECT_TRUE(s2.signed_on);
  EXPECT_TRUE(s2.welcome_window);
  EXPECT_EQ(s2.screen_name, "Tovi");
  ASSERT_EQ(s2.rooms.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(s2.rooms[i].name, original.rooms[i].name);
    EXPECT_EQ(s2.rooms[i].people, original.rooms[i].people) << "the user's own entry left out";
  }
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
      {"only the mailbox: signed on, name unknown", no_welcome,
       "running 1\nsigned on 1\nscreen name Guest\nwelcome 0\nmailbox 1 saved 0\n"
       "mail: [05/03/99\tAnn\tPicnic]\nmail: [04/28/99\tBob\tCaf\xE9] [no tabs at all]\n"
       "mail: [05/01/99\tAnn, Bob\tRe: Picnic]\nmail:\n"},
      {"no client", Scenario{.client_running = false},
       "running 0\nsigned on 0\nscreen name Guest\nwelcome 0\nmailbox 0 saved 0\n"
       "mail:\nmail:\nmail:\nmail:\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Seen(SnapshotOf(c.scenario)), c.seen) << c.name;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct CommandRun {
  int status;
  std::string out, err;
};

CommandRun Snapshot(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunSnapshot(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(SnapshotCommand, WritesTheScenarioFileThatTheSnapshotOfItsClientWritesAgain) {
  const std::string original = testing::TempDir() + "snapshot_original.json";
  const std::string written = testing::TempDir() + "snapshot_written.json";
  std::ofstream(original, std::ios::binary) << ScenarioToJson(Busy());
  const CommandRun first = Snapshot({"--scenario", original, "-o", written});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "") << "the file has it";
  std::string error;
  const std::optional<Scenario> read = LoadScenarioFile(written, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(Seen(*read), Seen(SnapshotOf(Busy())));
  const CommandRun again = Snapshot({"--scenario", written});
  EXPECT_EQ(again.status, 0) << again.err;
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
      {"no client", {"--scenario", no_client}, 1, "idle: no client is running"},
      {"a folder that is not there",
       {"-o", "/nonexistent/folder/s.json"},
       1,
       "idle: cannot write \"/nonexistent/folder/s.json\": No such file or directory\n"},
      {"onto a folder", {"-o", "/"}, 1, "idle: cannot write \"/\": Is a directory\n"},
      {"a read-only file",
       {"-o", read_only},
       1,
       "idle: cannot write \"" + read_only + "\": Permission denied\n"},
      {"a bad scenario file", {"--scenario", bad}, 2, "idle: " + bad + ":1: rooms"},
      {"an unknown word",
       {"--pretty"},
       2,
       "idle: snapshot takes --scenario FILE, --own-client and -o FILE"},
      {"no file after -o", {"-o"}, 2, "idle: snapshot: -o needs a FILE"},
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
  EXPECT_EQ(run.err, "idle: cannot write \"" + path + "\": File too large\n");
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
