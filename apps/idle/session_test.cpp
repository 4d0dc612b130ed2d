#include "idle/apps/idle/session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "idle/apps/idle/command_line.h"
#include "idle/apps/idle/shell_words.h"
#include "idle/platform/posix/test_support.h"

namespace idle {
namespace {

using Json = nlohmann::ordered_json;

struct Ran {
  std::optional<int> status;
  std::string out, err;
};

// `idle session OPTION...` with `steps` on standard input.
Ran Session(const std::string& steps, std::vector<std::string> options = {}) {
  options.insert(options.begin(), "session");
  std::istringstream in(steps);
  std::ostringstream out, err;
  const auto status = RunCommandLine(
      options, [] { return false; }, in, out, err);
  return {status, out.str(), err.str()};
}

Ran Command(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const auto status = RunCommandLine(
      args, [] { return false; }, in, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<Json> Objects(const std::string& text) {
  std::vector<Json> objects;
  for (const std::string& line : Lines(text)) objects.push_back(Json::parse(line));
  return objects;
}

// Clients of scenario files, written for the tests.
class SessionTest : public ::testing::Test {
 protected:
  posix::testing::TempFolder folder_;
  // The Lobby with its mailbox open: two new mails, one of them twice over in `duplicates_`.
  const std::string mailbox_ =
      folder_.Make("mailbox.json", R"({"base": "Lobby", "mail": {"mailbox_open": true}})");
  const std::string duplicates_ = folder_.Make("duplicates.json", R"({
    "base": "Lobby",
    "mail": {"mailbox_open": true, "new_mail": [
      {"date": "05/03/99", "sender": "Ann", "subject": "Crossword?"},
      {"date": "05/03/99", "sender": "Ann", "subject": "Crossword?"}]}})");
  // Every window the client opens comes 5 s late.
  const std::string slow_ =
      folder_.Make("slow.json", R"({"base": "Lobby", "faults": {"window_delay": 5}})");
  const std::string no_client_ = folder_.Make("none.json", R"({"client_running": false})");
  // SunnyDay leaves the Lobby while the client's memory is read: what it holds then is not what
  // the list showed, which no scenario file can say.
  const std::string leaving_ =
      folder_.Make("leaving.json", R"({"base": "Lobby", "room_changes": [{"room": "Lobby",
                          "person": "SunnyDay", "after_reads": 2}]})");
};

TEST(ShellWords, CutsALineAsAPosixShellCutsItsWords) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"ChatSend hi", {"ChatSend", "hi"}},
      {"  a \t b  ", {"a", "b"}},
      {"a 'b c' \"d e\"", {"a", "b c", "d e"}},
      {"'' \"\"", {"", ""}},
      {"a\\ b c\\\\d", {"a b", "c\\d"}},
      {"'it\\'s", {"it\\s"}},  // no escape inside single quotes: 'it\' then s
      {"\"a\\\"b \\$x \\n\"", {"a\"b $x \\n"}},
      {"x'y'\"z\"w", {"xyzw"}},
      {"$HOME *.txt ~ ; |", {"$HOME", "*.txt", "~", ";", "|"}},
      {"a #b c", {"a"}},
      {"a#b", {"a#b"}},
      {"'#' \\#", {"#", "#"}},
      {"caf\u00E9 '\u00E9t\u00E9'", {"caf\u00E9", "\u00E9t\u00E9"}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto words = SplitShellWords(c.line, &error);
    ASSERT_TRUE(words) << c.line << ": " << error;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  for (const char* bad : {"a 'b", "a \"b", "a\\", "\"a\\\""}) {
    std::string error;
    EXPECT_FALSE(SplitShellWords(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// What one step changes, the next sees: one client, one clock.
TEST_F(SessionTest, StateAndClockCarryFromStepToStep) {
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string steps;
    std::string out;
  } cases[] = {
      {"a room entered is the room read",
       {},
       "ReadRoomPeople\nEnterRoom2 Garden\nWaitForRoom Garden\nReadRoomPeople\n",
       "SunnyDay\nTechGuy42\nMoonbeam\nGuest\nGuest\n"},
      {"a removal is seen by the next read",
       {"--scenario", mailbox_},
       "CountMailPage1\nRemoveMail 0\nCountMailPage1\nListMailPage1\n",
       "2\n1\nYour modem question\n"},
      {"the clock runs on: each step settles, wait lets it run",
       {},
       "ChatSend one\nwait 10.5\nChatSend two\nrecord\n",
       "0.000 chat room=\"Lobby\" who=\"Guest\" text=\"one\"\n"
       "12.500 chat room=\"Lobby\" who=\"Guest\" text=\"two\"\n"},
      {"a record holds what came since the last one",
       {},
       "ChatSend one\nrecord\nrecord\nChatSend two\nrecord\n",
       "0.000 chat room=\"Lobby\" who=\"Guest\" text=\"one\"\n"
       "2.000 chat room=\"Lobby\" who=\"Guest\" text=\"two\"\n"},
      {"a late window comes during a wait",
       {"--scenario", slow_},
       "RunMenuByText \"get a member\"\nrecord\nwait 4\nrecord\n",
       "0.000 menu-command text=\"Get a Member's Profile\"\n"
       "5.000 window-opened class=\"AOL Child\" text=\"Get a Member's Profile\"\n"},
      {"the general steps: a window waited for, a list read and chosen from",
       {},
       "WaitForWindow 0 \"AOL Frame25\" \"\"\nGetListItems 0x0000002A\n"
       "SelectListItem 0x0000002A moonbeam\nGetCheckState 0x0000002B\n",
       "0x00000010\nSunnyDay\nTechGuy42\nMoonbeam\nGuest\n2\n0\n"},
  };
  for (const auto& c : cases) {
    const Ran r = Session(c.steps, c.options);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
  // A fresh session starts from the scenario again.
  EXPECT_EQ(Session("ReadRoomPeople\n").out, "SunnyDay\nTechGuy42\nMoonbeam\nGuest\n");
}

// tree and snapshot print what the commands print of the client as it stands.
TEST_F(SessionTest, OwnStepsShowTheClientAsItStandsNow) {
  const std::string tree = Command({"tree"}).out;
  const std::string all = Command({"tree", "--all"}).out;
  const std::string snapshot = Command({"snapshot", "--scenario", mailbox_}).out;
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(Session("tree\n").out, tree);
  EXPECT_EQ(Session("TREE --all\n").out, all) << "own steps, too, in any letter case";
  EXPECT_EQ(Session("snapshot\n", {"--scenario", mailbox_}).out, snapshot);
  const std::string file = folder_ / "seen.json";
  const Ran written = Session("snapshot " + file + "\n", {"--scenario", mailbox_});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "") << "the file has it";
  EXPECT_EQ(posix::testing::ReadBytes(file), snapshot);
  // After a step, the state it left.
  const Ran after = Session("RemoveMail 0\nsnapshot\n", {"--scenario", mailbox_});
  EXPECT_EQ(after.out.find("Picnic on Saturday?"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("Your modem question"), std::string::npos) << after.out;
  EXPECT_NE(Session("EnterRoom2 Garden\ntree\n").out.find("\"AOL Child\" \"Garden\""),
            std::string::npos);
}

TEST_F(SessionTest, AStepThatCannotBeReadIsNamedByItsLineAndSkipped) {
  const struct {
    const char* step;
    const char* says;
  } cases[] = {
      {"Frobnicate", "no operation \"Frobnicate\"; the nearest is"},
      {"GetLine abc", "GetLine takes 2 arguments (GetLine text n), not 1"},
      {"GetLine abc two", "n must be a whole number, not \"two\""},
      {"GetLine abc 2147483648", "n must be from -2147483648 to 2147483647, not \"2147483648\""},
      {"ChatSend 'hi", "a single quote that is not closed"},
      {"[\"ChatSend\", 5]", "a JSON line must hold strings only"},
      {"[\"ChatSend\"", "a line that begins with [ must be a JSON array"},
      {"[]", "a line that begins with [ must be a JSON array"},
      {"tree --some", "tree takes --all or nothing"},
      {"snapshot a b", "snapshot takes a FILE or nothing"},
      {"record now", "record takes nothing"},
      {"wait", "wait takes SECONDS, not nothing"},
      {"wait -1", "wait takes plain decimal seconds"},
      {"limit 1000000001", "limit \"1000000001\" is out of range (at most 1000000000 seconds)"},
  };
  for (const auto& c : cases) {
    const Ran r =
        Session(std::string("ChatSend before\n\n# a comment\n") + c.step + "\nGetUserScreenName\n");
    EXPECT_EQ(r.status, 2) << c.step;
    EXPECT_EQ(r.err.rfind("idle: line 4: ", 0), 0u) << c.step << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.step << ": " << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.step << ": " << r.err;
    EXPECT_EQ(r.out, "Guest\n") << c.step << ": the session went on";
  }
}

TEST_F(SessionTest, JsonGivesAnObjectAStepWithTheResultAsAValueOfItsKind) {
  const std::string pair = folder_ / "pair.txt";
  const Ran r = Session(
      "GetUserScreenName\n"                // 1 text
      "CountRoomPeople\n"                  // 2 number
      "IsOnline SunnyDay\n"                // 3 truth
      "[\"ListRoomPeople\", \"false\"]\n"  // 4 items, from a JSON line
      "ListRoomPeopleCombo true\n"         // 5 combo box
      "SaveListPair " +
          pair +
          " a b -- x\n"  // 6 nothing
          "LoadListPair " +
          pair +
          "\n"                          // 7 pairs
          "FindChatRoom\n"              // 8 window
          "RemoveDuplicateMail true\n"  // 9 captions, each an object first
          "record\n"                    // 10 the record's events
          "tree\n"                      // 11 the windows
          "snapshot\n"                  // 12 the scenario
          "wait 0.25\n"                 // 13
          "Frob\n",                     // 14 error
      {"--json", "--scenario", duplicates_});
  EXPECT_EQ(r.status, 2) << r.err;
  const std::vector<Json> o = Objects(r.out);
  ASSERT_EQ(o.size(), 16u) << r.out;
  EXPECT_EQ(
      o[0].dump(),
      R"({"line":1,"operation":"GetUserScreenName","arguments":[],"result":"Guest","outcome":"done"})");
  EXPECT_EQ(o[1]["result"], 4);
  EXPECT_EQ(o[2]["result"], true);
  EXPECT_EQ(o[3]["operation"], "ListRoomPeople");
  EXPECT_EQ(o[3]["arguments"], Json::array({"false"}));
  EXPECT_EQ(o[3]["result"], Json::array({"SunnyDay", "TechGuy42", "Moonbeam"}));
  EXPECT_EQ(o[4]["result"].dump(),
            R"({"items":["SunnyDay","TechGuy42","Moonbeam","Guest"],"shows":"SunnyDay"})");
  EXPECT_TRUE(o[5]["result"].is_null());
  EXPECT_EQ(o[6]["result"].dump(), R"([["a","x"],["b",""]])");
  const std::string room = o[7]["result"];
  EXPECT_EQ(room.size(), 10u) << room;
  EXPECT_EQ(room.rfind("0x000000", 0), 0u) << room;
  EXPECT_NE(room, "0x00000000");
  // The duplicate scan's captions as they came, then its own object.
  EXPECT_EQ(o[8].dump(), R"({"line":9,"caption":"Now checking #0 for match with #1"})");
  EXPECT_EQ(o[9].dump(), R"({"line":9,"caption":"idle"})");
  EXPECT_EQ(o[10]["operation"], "RemoveDuplicateMail");
  EXPECT_TRUE(o[10]["result"].is_null()) << "the captions went out one by one";
  EXPECT_EQ(o[11]["operation"], "record");
  ASSERT_TRUE(o[11]["result"].is_array());
  const Json removed = o[11]["result"].back();
  EXPECT_EQ(removed["kind"], "removed-mail");
  EXPECT_EQ(removed["text"], "05/03/99\tAnn\tCrossword?") << "the line's escapes undone";
  EXPECT_TRUE(removed["time"].is_number());
  const Json frame = o[12]["result"][0];
  EXPECT_EQ(frame["class"], "AOL Frame25");
  EXPECT_EQ(frame["handle"], "0x00000010");
  EXPECT_EQ(frame["visible"], true);
  EXPECT_TRUE(frame["children"].is_array());
  EXPECT_EQ(o[13]["result"]["mail"]["new_mail"].size(), 1u) << o[13].dump();
  EXPECT_EQ(
      o[14].dump(),
      R"({"line":13,"operation":"wait","arguments":["0.25"],"result":null,"outcome":"done"})");
  EXPECT_EQ(o[15]["outcome"], "error");
  EXPECT_EQ(o[15]["operation"], "Frob");
  EXPECT_NE(o[15]["message"].get<std::string>().find("no operation \"Frob\""), std::string::npos);
  for (std::size_t i = 0; i < o.size(); ++i) {
    if (i == 8 || i == 9) continue;
    EXPECT_EQ(o[i].contains("message"), o[i]["outcome"] != "done") << o[i].dump();
  }
  // A line that cannot be read at all names no operation.
  const std::vector<Json> bad = Objects(Session("ChatSend 'hi\n", {"--json"}).out);
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(
      bad[0].dump(),
      R"({"line":1,"result":null,"outcome":"error","message":"a single quote that is not closed"})");
}

// Each outcome, the line on the error stream that names what did not come, and the status:
// of a step alone, and the gravest of several.
TEST_F(SessionTest, EachOutcomeHasItsStatusAndASessionTheGravestOfItsSteps) {
  const std::string missing = folder_ / "no/such/folder.json";
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string steps;
    int status;
    std::vector<std::string> err;  // each line's beginning
  } cases[] = {
      {"all done", {}, "GetUserScreenName\nwait 1\n", 0, {}},
      {"ran out, named with its window and the bound",
       {"--wait-limit", "0.5"},
       "WaitForWindow 0 Dialog Never\n",
       3,
       {"idle: line 1: WaitForWindow: ran out: waited 0.5 s for the window of class \"Dialog\" "
        "\"Never\" to open"}},
      {"ran out under a limit of the session's own",
       {},
       "limit 2\nWaitForRoom Nowhere\n",
       3,
       {"idle: line 2: WaitForRoom: ran out: waited 2 s for the window of class \"AOL Child\" "
        "\"Nowhere\" to open"}},
      {"no client",
       {"--scenario", no_client_},
       "ChatSend hi\n",
       3,
       {"idle: line 1: ChatSend: no client: no window of class \"AOL Frame25\" is open"}},
      {"no client for a tree of the client's windows",
       {"--scenario", no_client_},
       "tree\n",
       3,
       {"idle: line 1: tree: no client"}},
      {"an operation that needs no client runs without one",
       {"--scenario", no_client_},
       "MirrorText (hi]\ntree --all\n",
       0,
       {}},
      {"a window of no word is written: done",
       {},
       "RunMenuByText \"get a member\"\nsnapshot\n",
       0,
       {}},
      {"partial",
       {"--scenario", leaving_},
       "snapshot\n",
       4,
       {"idle: line 1: snapshot: partial: rooms[0] \"Lobby\": entry 1 reads \"Moonbeam\" out of "
        "the client's memory where its list shows \"TechGuy42\"; rooms[0] \"Lobby\": entry 2"}},
      {"failed",
       {},
       "snapshot " + missing + "\n",
       1,
       {"idle: line 1: snapshot: failed: cannot write \"" + missing +
        "\": No such file or directory"}},
      {"error", {}, "Frob\n", 2, {"idle: line 1: no operation"}},
      {"record where the client keeps one is done", {}, "record\n", 0, {}},
      {"ran out over partial",
       {"--wait-limit", "1", "--scenario", leaving_},
       "snapshot\nWaitForRoom Nowhere\n",
       3,
       {"idle: line 1: snapshot: partial", "idle: line 2: WaitForRoom: ran out"}},
      {"failed over ran out and no client",
       {"--wait-limit=1"},
       "WaitForRoom Nowhere\nsnapshot " + missing + "\n",
       1,
       {"idle: line 1: WaitForRoom: ran out", "idle: line 2: snapshot: failed"}},
      {"error over failed, whatever the order",
       {},
       "Frob\nsnapshot " + missing + "\n",
       2,
       {"idle: line 1: no operation", "idle: line 2: snapshot: failed"}},
  };
  for (const auto& c : cases) {
    const Ran r = Session(c.steps, c.options);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), c.err.size()) << c.name << ": " << r.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind(c.err[i], 0), 0u) << c.name << ": " << lines[i];
    }
    // The JSON form says the same of each step.
    std::vector<std::string> options = c.options;
    options.push_back("--json");
    const Ran json = Session(c.steps, options);
    EXPECT_EQ(json.status, c.status) << c.name;
    std::size_t not_done = 0;
    for (const Json& object : Objects(json.out)) not_done += object["outcome"] != "done";
    EXPECT_EQ(not_done, c.err.size()) << c.name << ": " << json.out;
  }
}

// The result of a step that ran out is the operation's own empty result.
TEST_F(SessionTest, AStepThatRanOutKeepsTheOperationsOwnResult) {
  const Ran r = Session("WaitForWindow 0 Dialog Never\n", {"--json", "--wait-limit", "1"});
  const std::vector<Json> o = Objects(r.out);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0]["result"], "0x00000000");
  EXPECT_EQ(o[0]["outcome"], "ran out");
  EXPECT_EQ(o[0]["message"], "waited 1 s for the window of class \"Dialog\" \"Never\" to open");
  // No client: the operation did not run, and gives nothing.
  const std::vector<Json> none =
      Objects(Session("CountRoomPeople\n", {"--json", "--scenario", no_client_}).out);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0]["result"].is_null());
  EXPECT_EQ(none[0]["outcome"], "no client");
}

TEST_F(SessionTest, StepsComeFromAFileOrStandardInput) {
  const std::string steps = folder_.Make("steps.txt", "GetUserScreenName\r\nCountRoomPeople");
  EXPECT_EQ(Session("", {steps}).out, "Guest\n4\n") << "CR LF, and no line end at the end";
  EXPECT_EQ(Session("GetUserScreenName\n", {"-"}).out, "Guest\n");
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{folder_ / "none.txt"}, "cannot read \"" + (folder_ / "none.txt") + "\": No such file"},
      {{folder_.path()}, "Is a directory"},
      {{steps, steps}, "session takes one file of steps"},
      {{"--scenario", folder_ / "absent.json"}, "cannot be read: No such file or directory"},
      {{"--wait-limit", "soon"}, "--wait-limit takes plain decimal seconds"},
      {{"--wait-limit", "99999999999"}, "--wait-limit \"99999999999\" is out of range"},
      {{"--json=yes"}, "session --json takes no value"},
      {{"--loud"}, "session does not know \"--loud\""},
  };
  for (const auto& c : cases) {
    const Ran r = Session("GetUserScreenName\n", c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_EQ(r.out, "") << c.says << ": nothing ran";
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  }
}

// examples/session.txt, as its comments say: a room joined and a line said there, its people,
// the mailbox cleaned of the mail sent twice.
TEST(SessionExample, JoinsARoomSaysALineReadsThePeopleAndCleansTheMailbox) {
  const Ran r = Session(
      "", {"--scenario", IDLE_EXAMPLES_DIR "/scenario.json", IDLE_EXAMPLES_DIR "/session.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  const std::vector<std::string> expected = {"PageTurner",
                                             "Inkwell",
                                             "NightOwl",  // the people of Book Club
                                             "3",
                                             "idle",
                                             "Crossword on Sunday?",
                                             "Your modem question"};  // the mailbox cleaned
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expected);
  EXPECT_NE(r.out.find(" chat room=\"Book Club\" who=\"NightOwl\" text=\"Evening, all! Anyone "
                       "for \\\"The Hobbit\\\"?\"\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" removed-mail room=\"New Mail\" text=\"05/04/99\\tTechGuy42\\tYour modem "
                       "question\"\n"),
            std::string::npos)
      << r.out;
}

// The built program as another program drives it: a line in, an object out, before the next
// line is written; the session ends when its input does.
class CoProcess {
 public:
  explicit CoProcess(const std::vector<std::string>& args) {
    int to_child[2], from_child[2];
    EXPECT_EQ(pipe(to_child), 0);
    EXPECT_EQ(pipe(from_child), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      const int quiet = open("/dev/null", O_WRONLY);  // its lines on the error stream
      dup2(quiet, 2);
      close(to_child[1]);
      close(from_child[0]);
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
  }
  ~CoProcess() {
    if (in_ >= 0) close(in_);
    close(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  void Write(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The next line it writes; "" when it wrote none within a minute of real time, which would
  // mean it held its output back.
  std::string ReadLine() {
    std::string line;
    for (;;) {
      const std::size_t end = buffered_.find('\n');
      if (end != std::string::npos) {
        line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, 60000) <= 0) return "";
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffered_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  int Finish() {
    close(in_);
    in_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffered_;
};

TEST_F(SessionTest, ACoProcessDrivesItLineByLine) {
  CoProcess session({IDLE_PROGRAM, "session", "--json", "--scenario", mailbox_});
  session.Write("CountMailPage1");
  const Json count = Json::parse(session.ReadLine());
  ASSERT_EQ(count["result"], 2);
  // The next step depends on what the last one gave.
  for (int i = count["result"].get<int>() - 1; i >= 0; --i) {
    session.Write("[\"RemoveMail\", \"" + std::to_string(i) + "\"]");
    EXPECT_EQ(Json::parse(session.ReadLine())["outcome"], "done");
  }
  session.Write("CountMailPage1");
  EXPECT_EQ(Json::parse(session.ReadLine())["result"], 0);
  session.Write("WaitForRoom 'No such room'");
  session.Write("limit 0.5");  // read while the step before runs: it holds from the next one
  EXPECT_EQ(Json::parse(session.ReadLine())["outcome"], "ran out") << "after 30 s of its clock";
  EXPECT_EQ(Json::parse(session.ReadLine())["operation"], "limit");
  EXPECT_EQ(session.Finish(), 3) << "the gravest: ran out";
}

}  // namespace
}  // namespace idle
