#include "idle/apps/idle/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "idle/panel/form2.h"

namespace idle {
namespace {

struct CommandRun {
  std::optional<int> status;
  std::string out, err;
};

// The input is empty, and display is what has_display answers; it matters only when args is empty.
CommandRun Command(const std::vector<std::string>& args, bool display = false) {
  std::istringstream in;
  std::ostringstream out, err;
  const auto status = RunCommandLine(
      args, [display] { return display; }, in, out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpNamesEveryCommandTheEnvironmentAndTheStatuses) {
  for (const char* help : {"--help", "-h"}) {
    const CommandRun r = Command({help});
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_EQ(r.out, UsageText()) << help;
    EXPECT_EQ(r.err, "") << help;
  }
  const std::string usage = UsageText();
  for (const char* word : {"--rehearse",
                           "--decorate NAME",
                           "--decorate list",
                           "--version",
                           "--help",
                           "-h",
                           "IDLE_TRACE",
                           "SECONDS  plain decimal seconds",
                           "1000000000",
                           "click CAPTION",
                           "type TEXT",
                           "Exit status: 0 done",
                           "1 failed",
                           "2 error",
                           "3 ran out",
                           "no client",
                           "4 partial",
                           "idle session",
                           "idle COMMAND --help",
                           "--option=VALUE"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  const std::size_t click = usage.find("click CAPTION (");
  const std::string captions = usage.substr(click, usage.find(')', click) - click);
  for (const std::string_view caption : Form2ButtonCaptions()) {
    EXPECT_NE(captions.find(caption), std::string::npos) << caption;
  }
}

TEST(CommandLine, HelpListsTheRehearsalsOptionsAndTheyAreTaken) {
  // The options as the usage writes them, each taken by the rehearsal as written.
  const std::vector<std::vector<std::string>> options = {
      {"--scenario", IDLE_EXAMPLES_DIR "/scenario.json"},
      {"--screen-name", "Zo\u00EB"},
      {"--no-room"},
      {"--no-client"},
      {"--until", "2.5"},
      {"--real-clock"},
  };
  const std::string usage = UsageText();
  for (const auto& option : options) {
    std::string shown = option[0];
    if (option.size() > 1) {
      shown += option[0] == "--until" ? " SECONDS" : option[0] == "--scenario" ? " FILE" : " NAME";
    }
    EXPECT_NE(usage.find(shown), std::string::npos) << shown;
    // Ending at 0 leaves no time for other output, so the result is the same for all six options,
    // and --real-clock does not make the test wait.
    std::vector<std::string> args = {"--rehearse", "0 end"};
    args.insert(args.end(), option.begin(), option.end());
    const CommandRun r = Command(args);
    EXPECT_EQ(r.status, 0) << shown << ": " << r.err;
    EXPECT_EQ(r.out, "0.0 end\n") << shown;
  }
  // Every option the usage shows is one of those.
  std::smatch match;
  std::string rest = usage;
  int shown = 0;
  // Matches an option only where it opens a line after its indent; "idle --rehearse" has a word
  // before it and is passed over.
  while (std::regex_search(rest, match, std::regex("\n +(--[a-z-]+)"))) {
    // Copied before rest is replaced, because match points into the old rest.
    const std::string name = match[1];
    rest = match.suffix();
    if (name == "--help" || name == "--version" || name == "--decorate") continue;
    ++shown;
    bool known = false;
    for (const auto& option : options) known = known || option[0] == name;
    EXPECT_TRUE(known) << name;
  }
  // Six table rows need six option lines: one dropped or listed twice changes the count.
  EXPECT_EQ(shown, static_cast<int>(options.size()));
}

TEST(CommandLine, TheRehearsalRunsAgainstTheScenarioFileTheOptionsChange) {
  const std::string file = ::testing::TempDir() + "command_line_test.json";
  std::ofstream(file) << R"({"screen_name": "Zoë", "rooms": [{"name": "Den"}]})";
  const std::string script = "0.5 click idle on; 2 end";
  struct Case {
    std::vector<std::string> options;
    const char* announced;  // "" for no chat line at all
  };
  const Case cases[] = {
      {{}, "Zo\u00EB Is Now Idle"},
      {{"--screen-name", "Ann"}, "Ann Is Now Idle"},
      {{"--no-room"}, ""},
      {{"--no-client"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--rehearse", script, "--scenario", file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CommandRun r = Command(args);
    EXPECT_EQ(r.status, 0) << r.err;
    if (*c.announced == '\0') {
      EXPECT_EQ(r.out, "2.0 end\n");
    } else {
      EXPECT_NE(r.out.find(std::string("1.0 chat ") +
                           "<font face=\"wingdings>L</font><font "
                           "face=\"tahoma> " +
                           c.announced + "\n"),
                std::string::npos)
          << r.out;
    }
  }

  // A bad file: its one line, and nothing runs.
  std::ofstream(file) << "{\n  \"rooms\": [{\"name\": \"Den\", \"peple\": []}]\n}\n";
  for (const std::string& bad : {file, file + ".missing"}) {
    const CommandRun r = Command({"--rehearse", script, "--scenario", bad});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              bad == file
                  ? "idle: " + file + ":2: rooms[0].peple: unknown key (did you mean people?)\n"
                  : "idle: " + bad + ": cannot be read: No such file or directory\n");
  }
  std::remove(file.c_str());
}

TEST(CommandLine, TheRehearsalTakesItsScriptFromAFileToo) {
  EXPECT_NE(UsageText().find("idle --rehearse-file FILE [OPTION]..."), std::string::npos);
  EXPECT_NE(UsageText().find("also by line ends"), std::string::npos);
  const std::string file = ::testing::TempDir() + "command_line_test_steps.txt";
  std::ofstream(file) << "0.5 click adv\n2 end\n";
  const CommandRun r = Command({"--rehearse-file", file, "--no-client"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2.0 end\n");
  std::remove(file.c_str());
  EXPECT_EQ(Command({"--rehearse-file", file}).status, 1) << "gone";
}

TEST(CommandLine, WordsItDoesNotTake) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* names;
  };
  const Case cases[] = {
      {"words after --version", {"--version", "now"}, "--version takes nothing more"},
      {"words after --help", {"--help", "me"}, "--help takes nothing more"},
      {"words after -h", {"-h", "--version"}, "-h takes nothing more"},
      {"unknown option", {"--loud"}, "unknown option \"--loud\""},
      {"rehearsal option alone", {"--until", "5"}, "unknown option \"--until\""},
      {"raw bytes", {"\x1B]0;pwned\x07\xFF"}, "\"\\x1B]0;pwned\\x07\\xFF\""},
  };
  for (const Case& c : cases) {
    const CommandRun r = Command(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << c.name << ": " << r.err;
    // The first line end being the last byte means exactly one line. Empty text would pass as
    // well, npos being equal to 0 - 1, so the check above is needed too.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
  }
}

// Each command's --help (or -h before its operands) prints its own part of the usage and the
// statuses.
TEST(CommandLine, EachCommandHasAHelpOfItsOwn) {
  const struct {
    const char* command;
    const char* first;  // its first line
  } cases[] = {
      {"call",
       "usage: idle call [--scenario FILE | --own-client] [--show] [--wait-limit SECONDS] OP "
       "ARG..."},
      {"session",
       "usage: idle session [--scenario FILE | --own-client] [--json] [--wait-limit SECONDS]"},
      {"tree", "usage: idle tree [--scenario FILE | --own-client] [--all]"},
      {"snapshot", "usage: idle snapshot [--scenario FILE | --own-client] [-o FILE]"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {c.command, "--help"}, {c.command, "-h"}, {c.command, "--scenario", "x", "--help"}}) {
      const CommandRun r = Command(args);
      EXPECT_EQ(r.status, 0) << c.command << ": " << r.err;
      EXPECT_EQ(r.out.rfind(std::string(c.first) + "\n", 0), 0u) << r.out;
      EXPECT_NE(r.out.find("Exit status: 0 done"), std::string::npos) << c.command;
      EXPECT_EQ(r.err, "");
    }
  }
}

// The panel program takes the rehearsal's options for the client it shows; without a display
// it rehearses against that client.
TEST(CommandLine, ThePanelTakesTheClientsOptions) {
  const std::string file = ::testing::TempDir() + "panel_options.json";
  std::ofstream(file) << R"({"screen_name": "Zo\u00EB", "rooms": [{"name": "Den"}]})";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--scenario", file}, {"--scenario=" + file, "--no-room"}, {"--no-client"}}) {
    EXPECT_EQ(Command(args, /*display=*/true).status, std::nullopt) << args[0];
  }
  const CommandRun zoe = Command({"--scenario=" + file});
  EXPECT_EQ(zoe.status, 0) << zoe.err;
  EXPECT_NE(zoe.out.find("Zo\u00EB Is Now Idle"), std::string::npos) << zoe.out;
  const CommandRun named = Command({"--screen-name", "Ann"});
  EXPECT_NE(named.out.find("Ann Is Now Idle"), std::string::npos) << named.out;
  const CommandRun no_client = Command({"--no-client"});
  EXPECT_EQ(no_client.status, 0);
  EXPECT_EQ(no_client.out.find(" chat "), std::string::npos) << "nobody to say it to";
  const struct {
    std::vector<std::string> args;
    const char* says;
  } bad[] = {
      {{"--scenario", file + ".missing"}, "cannot be read: No such file or directory"},
      {{"--scenario"}, "idle --scenario needs a value (FILE)"},
      {{"--no-room", "--until", "5"}, "idle does not know \"--until\" (idle --help lists"},
      {{"--no-room", "now"}, "the panel takes --scenario FILE"},
  };
  for (const auto& b : bad) {
    const CommandRun r = Command(b.args, /*display=*/true);
    EXPECT_EQ(r.status, 2) << b.says;
    EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
  }
  std::remove(file.c_str());
}

TEST(CommandLine, TheRehearsalTakesOptionEqualsValue) {
  const CommandRun r = Command({"--rehearse", "0 end", "--until=1", "--screen-name=--until=2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0.0 end\n");
}

TEST(CommandLine, VersionIsOneLine) {
  const CommandRun r = Command({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("idle 1.00"), 0u) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

TEST(CommandLine, WithoutADisplayTheNoticeGoesToTheErrorStream) {
  const CommandRun r = Command({});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
  // Standard output holds the rehearsal's lines and nothing else.
  std::istringstream lines(r.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(std::regex_match(line, std::regex(R"([0-9]+\.[0-9] (chat|im|box|exit|end)( .*)?)")))
        << line;
  }
  EXPECT_GT(count, 3);
  // The last ten characters: the demo script's end at 200, written with one decimal.
  EXPECT_EQ(r.out.substr(r.out.size() - 10), "200.0 end\n");
}

TEST(CommandLine, WithADisplayTheCallerShowsThePanel) {
  const CommandRun r = Command({}, /*display=*/true);
  EXPECT_EQ(r.status, std::nullopt);
  EXPECT_EQ(r.out + r.err, "");
}

TEST(CommandLine, AFailedWriteOfTheHelpIsReported) {
  std::istringstream in;
  std::ostringstream out, err;
  // Insertions fail from the start, as on a closed pipe; err is a separate stream and still takes
  // the message.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunCommandLine(
                {"--help"}, [] { return false; }, in, out, err),
            1);
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

}  // namespace
}  // namespace idle
