#include "idle/apps/idle/shell_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "idle/apps/idle/call_command.h"
#include "idle/apps/idle/desktop_app.h"
#include "idle/apps/idle/session_command.h"
#include "idle/apps/idle/shell_server.h"
#include "idle/apps/idle/shell_words.h"
#include "idle/apps/idle/snapshot_command.h"
#include "idle/apps/idle/tree_command.h"
#include "idle/panel/qt/qt_event_source.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/posix/test_support.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "apps_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// IDLE_SOCKET for the test's scope, as it was afterwards.
class SocketVariable {
 public:
  explicit SocketVariable(const std::string& path) {
    if (const char* value = std::getenv("IDLE_SOCKET")) before_ = value;
    setenv("IDLE_SOCKET", path.c_str(), 1);
  }
  ~SocketVariable() { setenv("IDLE_SOCKET", before_.c_str(), 1); }
  SocketVariable(const SocketVariable&) = delete;
  SocketVariable& operator=(const SocketVariable&) = delete;

 private:
  std::string before_;
};

// Lets the program's events run (the server's among them) until `done` holds; `done` is set
// by another thread, which wakes the pump.
void PumpUntilSet(const std::atomic<bool>& done) {
  while (!done.load()) {
    DoEvents();
    if (done.load()) break;
    WaitUntil(ProgramClock().Now() + 0.5);
  }
}

// A connection made by hand, past every check of ShellLink: -1 when it fails.
int ConnectRaw(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(ShellLinkTest, TheSocketsFolderIsTheUsersOwnAloneOrNotUsed) {
  const struct {
    const char* name;
    std::function<void(const std::string& folder, const posix::testing::TempFolder& base)> make;
    bool usable;
    bool needs_root = false;
  } kCases[] = {
      {"none yet: made", [](const std::string&, const posix::testing::TempFolder&) {}, true},
      {"the user's own, mode 0700",
       [](const std::string& folder, const posix::testing::TempFolder&) {
         mkdir(folder.c_str(), 0700);
       },
       true},
      {"one that others may enter",
       [](const std::string& folder, const posix::testing::TempFolder&) {
         mkdir(folder.c_str(), 0700);
         chmod(folder.c_str(), 0711);
       },
       false},
      {"a link to one of the user's own",
       [](const std::string& folder, const posix::testing::TempFolder& base) {
         mkdir((base / "elsewhere").c_str(), 0700);
         symlink((base / "elsewhere").c_str(), folder.c_str());
       },
       false},
      {"a file",
       [](const std::string& folder, const posix::testing::TempFolder&) {
         posix::testing::WriteBytes(folder, "x");
       },
       false},
      {"another user's",
       [](const std::string& folder, const posix::testing::TempFolder&) {
         mkdir(folder.c_str(), 0700);
         EXPECT_EQ(chown(folder.c_str(), 65534, static_cast<gid_t>(-1)), 0);
       },
       false, true},
  };
  for (const auto& c : kCases) {
    if (c.needs_root && getuid() != 0) continue;
    const posix::testing::TempFolder base;
    const std::string folder = base / "idle";
    c.make(folder, base);
    std::string error;
    EXPECT_EQ(PrepareSocketFolder(folder + "/socket", &error), c.usable) << c.name << ": " << error;
    if (c.usable) {
      EXPECT_EQ(posix::testing::FileMode(folder), 0700u) << c.name;
    } else {
      EXPECT_NE(error.find(folder), std::string::npos) << c.name << ": " << error;
      // Neither side uses it: the panel program does not listen, the shell does not connect.
      App();
      EventPump pump;
      ScopedPump scoped(&pump);
      ShellServer server(folder + "/socket", {});
      EXPECT_FALSE(server.listening()) << c.name;
      EXPECT_FALSE(ShellLink::Connect(folder + "/socket", &error)) << c.name;
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
}

TEST(ShellLinkTest, OnlyTheSameUserMayConnect) {
  const struct {
    uid_t peer;
    uid_t own;
    bool may;
  } kCases[] = {{1000, 1000, true}, {1001, 1000, false}, {0, 1000, false},
                {1000, 0, false},   {0, 0, true},        {65534, 1000, false}};
  for (const auto& c : kCases) {
    EXPECT_EQ(PeerMayConnect(c.peer, c.own), c.may) << c.peer << " at " << c.own << "'s";
  }
}

TEST(ShellLinkTest, WordsGoOverAsAShellCutsThemBack) {
  const std::vector<std::string> words = {"ChatSend", "it's \"here\"", "", "a\\b $HOME;#x", "\t"};
  std::string error;
  EXPECT_EQ(SplitShellWords(ShellWords(words), &error), words) << ShellWords(words);
}

// A request goes over as one line and comes back as it was sent; a line of words is a command's
// step; an object that is not a request is refused, not taken for words.
TEST(ShellLinkTest, AStepRequestGoesOverWhole) {
  const StepRequest requests[] = {
      {.step = "'ChatSend' 'hi'", .line = {}, .json = false, .record = false, .wait_limit = {}},
      {.step = "tree --all # \"x\"\n",
       .line = 7,
       .json = true,
       .record = false,
       .wait_limit = 0.25},
      {.step = "'GetUserScreenName'", .line = {}, .json = false, .record = true, .wait_limit = 0},
  };
  for (const StepRequest& request : requests) {
    const std::string line = StepRequestLine(request);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    std::string error;
    const auto back = ReadStepRequest(line, &error);
    ASSERT_TRUE(back) << line << ": " << error;
    EXPECT_EQ(back->step, request.step) << line;
    EXPECT_EQ(back->line, request.line) << line;
    EXPECT_EQ(back->json, request.json) << line;
    EXPECT_EQ(back->record, request.record) << line;
    EXPECT_EQ(back->wait_limit, request.wait_limit) << line;
  }
  std::string error;
  const auto words = ReadStepRequest("'tree' '--all'", &error);
  ASSERT_TRUE(words);
  EXPECT_EQ(words->step, "'tree' '--all'");
  EXPECT_FALSE(words->line);
  for (const char* bad :
       {"{", "{}", R"({"step": 3})", R"({"step": "x", "line": -1})",
        R"({"step": "x", "json": "yes"})", R"({"step": "x", "wait_limit": -2})"}) {
    EXPECT_FALSE(ReadStepRequest(bad, &error)) << bad;
    EXPECT_NE(error.find("\"step\""), std::string::npos) << bad << ": " << error;
  }
}

// What a step of the shell does on the shown client shows there: the room's view holds the
// line, and the shell prints the result as a call of its own would.
TEST(ShownClientTest, ACallReachesTheRunningPanelProgramsClient) {
  App();
  const posix::testing::TempFolder base;
  const std::string socket = base / "idle/socket";
  const SocketVariable variable(socket);
  RealClock clock;
  DesktopApp app(clock, socket);
  std::atomic<bool> done = false;
  std::ostringstream send_out, send_err, name_out, name_err, show_out, show_err;
  int send_status = -1, name_status = -1, show_status = -1;
  std::thread shell([&] {
    send_status = CallCommand({"ChatSend", "from the shell"}, send_out, send_err);
    name_status = CallCommand({"GetUserScreenName"}, name_out, name_err);
    show_status = CallCommand({"--show", "ChatSend", "shown"}, show_out, show_err);
    done = true;
    WakeEventPump();
  });
  PumpUntilSet(done);
  shell.join();
  EXPECT_EQ(send_status, 0) << send_err.str();
  EXPECT_EQ(send_out.str(), "");
  EXPECT_EQ(name_status, 0) << name_err.str();
  EXPECT_EQ(name_out.str(), "Guest\n");
  // The record of that call alone: its own line, not the first call's.
  EXPECT_EQ(show_status, 0) << show_err.str();
  EXPECT_NE(show_out.str().find("text=\"shown\""), std::string::npos) << show_out.str();
  EXPECT_EQ(show_out.str().find("from the shell"), std::string::npos) << show_out.str();
  bool seen = false;
  for (const ChatLineRecord& line : app.world().client().LinesOf("Lobby")) {
    if (line.sender == "Guest" && line.text.find("from the shell") != std::string::npos)
      seen = true;
  }
  EXPECT_TRUE(seen) << "the line is in the shown client's room";
}

// Where the panel program shows no client, the commands say so as they do on a client of their
// own: the same line, the same status.
TEST(ShownClientTest, WithoutAClientTheCommandsSayAsTheyDoOnTheirOwn) {
  App();
  std::string error;
  const std::optional<Scenario> none = ScenarioFromJson(R"({"client_running": false})", &error);
  ASSERT_TRUE(none) << error;
  using Words = std::vector<std::string>;
  const struct {
    const char* name;
    std::function<int(const Words& options, std::ostream&, std::ostream&)> run;
  } kCases[] = {{"tree", [](const Words& options, std::ostream& out,
                            std::ostream& err) { return RunTree(options, out, err); }},
                {"snapshot", [](const Words& options, std::ostream& out,
                                std::ostream& err) { return RunSnapshot(options, out, err); }},
                {"call", [](Words options, std::ostream& out, std::ostream& err) {
                   options.push_back("GetUserScreenName");
                   return CallCommand(options, out, err);
                 }}};
  const posix::testing::TempFolder base;
  const std::string socket = base / "idle/socket";
  const SocketVariable variable(socket);
  const posix::testing::TempFolder files;
  const std::string scenario_file = files / "none.json";
  posix::testing::WriteBytes(scenario_file, R"({"client_running": false})");
  RealClock clock;
  DesktopApp app(clock, *none, socket);
  for (const auto& c : kCases) {
    std::atomic<bool> done = false;
    std::ostringstream shown_out, shown_err;
    int shown_status = -1;
    std::thread shell([&] {
      shown_status = c.run({}, shown_out, shown_err);
      done = true;
      WakeEventPump();
    });
    PumpUntilSet(done);
    shell.join();
    EXPECT_EQ(shown_status, 3) << c.name << ": " << shown_err.str();
    // The same step on a client of the command's own, of the same scenario.
    std::ostringstream own_out, own_err;
    EXPECT_EQ(c.run({"--scenario", scenario_file}, own_out, own_err), shown_status) << c.name;
    EXPECT_EQ(shown_out.str(), own_out.str()) << c.name;
    EXPECT_EQ(shown_err.str(), own_err.str()) << c.name;
  }
}

// idle snapshot on the shown client writes what it read where the command was given, a partial
// snapshot too (a room whose memory holds other names than its list shows: a person left while
// it was read), with its status.
TEST(ShownClientTest, ASnapshotOfTheShownClientIsWrittenHereEvenWhenPartial) {
  App();
  const posix::testing::TempFolder base;
  const std::string socket = base / "idle/socket";
  const SocketVariable variable(socket);
  RealClock clock;
  Scenario leaving = Scenario::Lobby();
  leaving.room_changes = {{"Lobby", "SunnyDay", 2, false}};
  DesktopApp app(clock, leaving, socket);
  std::atomic<bool> done = false;
  std::ostringstream whole_out, whole_err, part_out, part_err;
  int whole_status = -1, part_status = -1;
  const std::string file = base / "partial.json";
  std::thread shell([&] {
    part_status = RunSnapshot({"-o", file}, part_out, part_err);
    // The person has left by now: memory and list agree.
    whole_status = RunSnapshot({}, whole_out, whole_err);
    done = true;
    WakeEventPump();
  });
  PumpUntilSet(done);
  shell.join();
  EXPECT_EQ(whole_status, 0) << whole_err.str();
  EXPECT_TRUE(nlohmann::json::parse(whole_out.str(), nullptr, false).is_object())
      << whole_out.str();
  EXPECT_EQ(part_status, 4) << part_err.str();
  EXPECT_NE(part_err.str().find("idle: snapshot: partial: "), std::string::npos) << part_err.str();
  EXPECT_EQ(part_out.str(), "");
  EXPECT_TRUE(nlohmann::json::parse(posix::testing::ReadBytes(file), nullptr, false).is_object());
}

// A session against the shown client is one client from step to step: what the first step did
// the later ones see, and the session prints them as it prints its own client's steps.
TEST(ShownClientTest, ASessionReachesTheRunningPanelProgramsClient) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string steps;
    std::string sent;  // what the room of the shown client then holds, or not (own)
    std::function<void(const std::string& out)> check;
    bool shown = true;
  } kCases[] = {
      {"plain: the tree shows the line the first step sent",
       {},
       "ChatSend \"from the session\"\n# the room now\ntree\n",
       "from the session",
       [](const std::string& out) {
         EXPECT_NE(out.find("from the session"), std::string::npos) << out;
         EXPECT_NE(out.find("\"AOL Frame25\""), std::string::npos) << out;
       }},
      {"json: one object a step, numbered by its line, the record holding the first step",
       {"--json"},
       "ChatSend 'to the record'\n\nrecord\nGetUserScreenName\n",
       "to the record",
       [](const std::string& out) {
         std::vector<nlohmann::json> objects;
         std::istringstream lines(out);
         for (std::string line; std::getline(lines, line);)
           objects.push_back(nlohmann::json::parse(line));
         ASSERT_EQ(objects.size(), 3u) << out;
         EXPECT_EQ(objects[0]["line"], 1);
         EXPECT_EQ(objects[0]["operation"], "ChatSend");
         EXPECT_EQ(objects[1]["line"], 3);
         EXPECT_EQ(objects[1]["operation"], "record");
         EXPECT_NE(objects[1]["result"].dump().find("to the record"), std::string::npos) << out;
         EXPECT_EQ(objects[2]["line"], 4);
         EXPECT_EQ(objects[2]["result"], "Guest");
         for (const auto& object : objects) EXPECT_EQ(object["outcome"], "done") << object;
       }},
      {"--own-client: a client of the command's own, which the room on the screen never sees",
       {"--own-client"},
       "ChatSend 'not shown'\ntree\n",
       "not shown",
       [](const std::string& out) { EXPECT_NE(out.find("not shown"), std::string::npos) << out; },
       false},
  };
  App();
  for (const auto& c : kCases) {
    const posix::testing::TempFolder base;
    const std::string socket = base / "idle/socket";
    const SocketVariable variable(socket);
    RealClock clock;
    DesktopApp app(clock, socket);
    std::atomic<bool> done = false;
    std::istringstream in(c.steps);
    std::ostringstream out, err;
    int status = -1;
    std::thread shell([&] {
      status = SessionCommand(c.args, in, out, err);
      done = true;
      WakeEventPump();
    });
    PumpUntilSet(done);
    shell.join();
    EXPECT_EQ(status, 0) << c.name << ": " << err.str();
    EXPECT_EQ(err.str(), "") << c.name;
    c.check(out.str());
    // The panel's own client did it: its room holds the line.
    std::string room;
    for (const ChatLineRecord& line : app.world().client().LinesOf("Lobby")) room += line.text;
    EXPECT_EQ(room.find(c.sent) != std::string::npos, c.shown) << c.name << ": " << room;
  }
}

// When the panel program ends during a session, the session says so and ends with status 1;
// the steps after it are not run anywhere.
TEST(ShownClientTest, ASessionWhoseProgramEndsSaysSo) {
  App();
  const posix::testing::TempFolder base;
  const std::string socket = base / "idle/socket";
  const SocketVariable variable(socket);
  std::ostringstream out, err;
  int status = -1;
  std::vector<std::string> run;
  {
    RealClock clock;
    ScopedClock scoped_clock(&clock);
    EventPump pump;
    ScopedPump scoped_pump(&pump);
    QtEventSource qt_events;
    std::optional<ShellServer> server;
    server.emplace(socket, [&](std::size_t, std::string_view line,
                               const std::function<void(const std::string&)>&) {
      run.push_back(std::string(line));
      EndProgram();  // the program ends after this step: no other is served
      return LinkedStep{
          .status = 0, .out = "one\n", .err = "", .outcome = "done", .wait_limit = {}};
    });
    ASSERT_TRUE(server->listening()) << server->error();
    std::atomic<bool> done = false;
    std::istringstream in("GetUserScreenName\nGetUserScreenName\nGetUserScreenName\n");
    std::thread shell([&] {
      status = SessionCommand({}, in, out, err);
      done = true;
    });
    while (!ProgramEnding()) {
      DoEvents();
      WaitUntil(ProgramClock().Now() + 0.05);
    }
    // The server goes with the program; the shell hears the link's end.
    server.reset();
    shell.join();
  }
  EXPECT_EQ(run.size(), 1u);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), "one\n");
  EXPECT_EQ(err.str(), "idle: line 2: the panel program ended before the step did\n");
}

// Two shells at once: each step runs whole before the next begins, whoever sent it, and each
// shell gets its own steps' objects, numbered by its own lines.
TEST(ShellServerTest, TwoShellsAtOnceGetWholeStepsOneAtATime) {
  App();
  const posix::testing::TempFolder base;
  const std::string socket = base / "idle/socket";
  RealClock clock;
  ScopedClock scoped_clock(&clock);
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  QtEventSource qt_events;
  std::vector<std::string> log;  // the server's thread alone writes it
  ShellServer server(socket, [&](std::size_t number, std::string_view line,
                                 const std::function<void(const std::string&)>& put_object) {
    log.push_back("begin " + std::string(line));
    put_object(nlohmann::json{{"line", number}, {"part", 1}}.dump());
    // The step waits, as one for the client does: the program's events run meanwhile.
    WaitUntil(ProgramClock().Now() + 0.02);
    DoEvents();
    put_object(nlohmann::json{{"line", number}, {"part", 2}}.dump());
    log.push_back("end " + std::string(line));
    return LinkedStep{.status = 0,
                      .out = std::string(line) + "\n",
                      .err = "",
                      .outcome = "done",
                      .wait_limit = {}};
  });
  ASSERT_TRUE(server.listening()) << server.error();
  constexpr int kSteps = 5;
  std::atomic<int> finished = 0;
  std::atomic<bool> done = false;
  std::vector<std::string> problems[2];
  std::thread shells[2];
  for (int s = 0; s < 2; ++s) {
    shells[s] = std::thread([&, s] {
      std::string error;
      std::optional<ShellLink> link = ShellLink::Connect(socket, &error);
      if (!link) {
        problems[s].push_back("no link: " + error);
      } else {
        for (int i = 1; i <= kSteps; ++i) {
          const std::string line = std::string(1, static_cast<char>('a' + s)) + std::to_string(i);
          std::vector<nlohmann::json> objects;
          const auto step = link->RunStep(
              line, [&](const std::string& o) { objects.push_back(nlohmann::json::parse(o)); },
              &error);
          if (!step || step->out != line + "\n" || objects.size() != 2 || objects[0]["line"] != i ||
              objects[1]["line"] != i || objects[1]["part"] != 2) {
            std::string seen = step ? step->out : "no end: " + error;
            for (const auto& o : objects) seen += " " + o.dump();
            problems[s].push_back("step " + line + " came back otherwise: " + seen);
          }
        }
      }
      if (++finished == 2) {
        done = true;
        WakeEventPump();
      }
    });
  }
  PumpUntilSet(done);
  for (std::thread& shell : shells) shell.join();
  EXPECT_EQ(problems[0], std::vector<std::string>());
  EXPECT_EQ(problems[1], std::vector<std::string>());
  ASSERT_EQ(log.size(), 4u * kSteps);
  int a = 0, b = 0;
  for (std::size_t i = 0; i < log.size(); i += 2) {
    EXPECT_EQ(log[i].substr(0, 6), "begin ") << i;
    EXPECT_EQ(log[i + 1], "end " + log[i].substr(6)) << "a step ran inside " << log[i];
    (log[i][6] == 'a' ? a : b)++;
  }
  EXPECT_EQ(a, kSteps);
  EXPECT_EQ(b, kSteps);
}

// When the panel program ends, a shell connected to it hears so, and one that comes later makes
// a client of its own.
TEST(ShellServerTest, AShellConnectedWhenTheProgramEndsHearsThatItEnded) {
  App();
  const posix::testing::TempFolder base;
  const std::string socket = base / "idle/socket";
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  std::string error;
  std::optional<ShellLink> link;
  {
    ShellServer server(
        socket, [](std::size_t, std::string_view, const std::function<void(const std::string&)>&) {
          return LinkedStep{};
        });
    ASSERT_TRUE(server.listening()) << server.error();
    link = ShellLink::Connect(socket, &error);
    ASSERT_TRUE(link) << error;
  }
  EXPECT_FALSE(link->RunStep(
      "GetUserScreenName", [](const std::string&) {}, &error));
  EXPECT_EQ(error, "the panel program ended before the step did");
  EXPECT_FALSE(ShellLink::Connect(socket, &error));
  EXPECT_EQ(error, "") << "no panel program: no error, a client of the shell's own";
}

// The peer's user id is checked on every connection: a stranger who reaches the socket (its
// folder opened to others after the start) is refused and sent no step's output.
TEST(ShellServerTest, AStrangersConnectionIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  App();
  const posix::testing::TempFolder base;
  const std::string folder = base / "idle";
  const std::string socket = folder + "/socket";
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  RealClock clock;
  ScopedClock scoped_clock(&clock);
  QtEventSource qt_events;
  int steps_run = 0;
  ShellServer server(socket, [&](std::size_t, std::string_view,
                                 const std::function<void(const std::string&)>&) {
    ++steps_run;
    return LinkedStep{.status = 0, .out = "ran\n", .err = "", .outcome = "done", .wait_limit = {}};
  });
  ASSERT_TRUE(server.listening()) << server.error();
  chmod(base.path().c_str(), 0711);
  chmod(folder.c_str(), 0711);
  chmod(socket.c_str(), 0777);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The stranger: connects past the folder's check (which it would fail) by hand.
    close(pipe_ends[0]);
    if (setuid(65534) != 0) _exit(10);
    const int fd = ConnectRaw(socket);
    std::string got;
    if (fd >= 0) {
      const std::string line = "GetUserScreenName\n";
      // The server may have refused and closed first: no SIGPIPE for the write that follows.
      (void)!send(fd, line.data(), line.size(), MSG_NOSIGNAL);
      char bytes[512];
      ssize_t n;
      while ((n = read(fd, bytes, sizeof bytes)) > 0) got.append(bytes, n);
    }
    (void)!write(pipe_ends[1], got.data(), got.size());
    _exit(fd >= 0 ? 0 : 11);
  }
  close(pipe_ends[1]);
  std::atomic<bool> done = false;
  std::string got;
  std::thread reader([&] {
    char bytes[512];
    ssize_t n;
    while ((n = read(pipe_ends[0], bytes, sizeof bytes)) > 0) got.append(bytes, n);
    done = true;
    WakeEventPump();
  });
  PumpUntilSet(done);
  reader.join();
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the stranger reached the socket";
  EXPECT_EQ(steps_run, 0);
  EXPECT_NE(got.find("takes no other user's steps"), std::string::npos) << got;
  EXPECT_EQ(got.find("ran"), std::string::npos) << got;
}

}  // namespace
}  // namespace idle
