#include "apps/idle/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "panel/form2.h"

namespace idle {
namespace {

struct CommandRun {
  std::optional<int> status;
  std::string out, err;
};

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
  for (const char* word :
       {"--rehearse", "--decorate NAME", "--decorate list", "--version", "--help", "-h",
        "IDLE_TRACE", "SECONDS  plain decimal seconds", "1000000000", "click CAPTION", "type TEXT",
        "Exit status: 0", "1 a read or write failed", "2 a command line"}) {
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
  while (std::regex_search(rest, match, std::regex("\n +(--[a-z-]+)"))) {
    const std::string name = match[1];
    rest = match.suffix();
    if (name == "--help" || name == "--version" || name == "--decorate") continue;
    ++shown;
    bool known = false;
    for (const auto& option : options) known = known || option[0] == name;
    EXPECT_TRUE(known) << name;
  }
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
    EXPECT_EQ(r.err, bad == file ? "idle: " + file +
                                       ":2: rooms[0].peple: unknown key (did you mean people?)\n"
                                 : "idle: " + bad + ": cannot be read\n");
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
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
  }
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
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunCommandLine(
                {"--help"}, [] { return false; }, in, out, err),
            1);
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

}  // namespace
}  // namespace idle
