#include "idle/apps/idle/tree_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "idle/apps/idle/call_command.h"
#include "idle/apps/idle/client_session.h"
#include "idle/apps/idle/command_line.h"
#include "idle/platform/api.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

// Repeats the format of Handle, which is local to tree_command.cpp; the two must stay alike, or
// the expected lines no longer match.
std::string Hex(Hwnd hwnd) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", hwnd);
  return text;
}

// The lines of `text` from the one that begins with `first`, `count` of them.
std::vector<std::string> LinesFrom(const std::string& text, const std::string& first,
                                   std::size_t count) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Skips lines up to the first match and then takes whatever follows; an empty prefix matches
    // the very first line.
    if (lines.empty() && line.rfind(first, 0) != 0) continue;
    lines.push_back(line);
    if (lines.size() == count) break;
  }
  return lines;
}

Scenario Den() {
  Scenario s;
  s.screen_name = "Tovi";
  // The quotes inside the name make the list's item need escaping in the tree.
  s.rooms = {{"Den", {"Ann \"A\" Lee"}}};
  return s;
}

TEST(TreeCommand, ShowsTheClientsWindowsIndentedByDepthWithTheirHandlesAndContents) {
  ClientSession session(Den());
  SubstituteClient& client = session.world().client();
  const std::string pid = std::to_string(session.world().client_process_id());
  const std::string tree = TreeText(ReadTopLevelWindows(false));
  EXPECT_EQ(LinesFrom(tree, "", 2),
            (std::vector<std::string>{
                Hex(client.frame()) + " \"AOL Frame25\" \"America Online\" pid " + pid,
                "  " + Hex(FindWindowExA(client.frame(), 0, "AOL Toolbar", nullptr)) +
                    " \"AOL Toolbar\" \"\" pid " + pid}));
  const Hwnd room = client.Room("Den");
  const Hwnd view = FindWindowExA(room, 0, "RICHCNTL", nullptr);
  // The search goes on after view, so this finds the room's second RICHCNTL and not the first one
  // again.
  const Hwnd input = FindWindowExA(room, view, "RICHCNTL", nullptr);
  const Hwnd people = FindWindowExA(room, 0, "_AOL_Listbox", nullptr);
  // The room is at depth 2, so its line has 4 spaces, its controls 6 and the list's items 10. The
  // list has 2 items for the one person in the scenario, because the user's own entry follows.
  EXPECT_EQ(LinesFrom(tree, "    " + Hex(room), 6),
            (std::vector<std::string>{
                "    " + Hex(room) + " \"AOL Child\" \"Den\" pid " + pid,
                "      " + Hex(view) + " \"RICHCNTL\" \"\" pid " + pid + " text \"\"",
                "      " + Hex(input) + " \"RICHCNTL\" \"\" pid " + pid + " text \"\"",
                "      " + Hex(people) + " \"_AOL_Listbox\" \"\" pid " + pid + " items 2",
                "          \"Ann \\\"A\\\" Lee\"", "          \"Tovi\""}));
  // The signed-on window lies below the room, as it does in z-order.
  EXPECT_GT(tree.find("\"Welcome, Tovi!\""), tree.find("\"Den\""));
}

TEST(TreeCommand, AFreshWorldOfTheSameScenarioGivesTheSameHandles) {
  std::string first;
  {
    // This session ends with the block, so the second world starts after the first is gone and
    // only the text is left to compare.
    ClientSession session(Den());
    first = TreeText(ReadTopLevelWindows(false));
  }
  ClientSession again(Den());
  EXPECT_EQ(TreeText(ReadTopLevelWindows(false)), first);
}

TEST(TreeCommand, ItsHandlesAreThoseThatIdleCallTakes) {
  std::ostringstream tree, err;
  // The test holds no session of its own, so a handle printed by this command must still name the
  // same control when the later calls run.
  ASSERT_EQ(RunTree({}, tree, err), 0);
  // Each line of a control with a text, its handle given to the call that reads the text.
  std::istringstream lines(tree.str());
  int checked = 0;  // of those with a text
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("0x");
    const std::size_t text = line.find(" text ");
    if (at == std::string::npos || text == std::string::npos) continue;
    std::ostringstream out, why;
    // A printed handle is ten characters long, 0x and eight digits, so this cuts out exactly the
    // handle.
    ASSERT_EQ(CallCommand({"GetControlText", line.substr(at, 10)}, out, why), 0) << why.str();
    // The output without its newline, put in quotes, must equal the line from the word text to its
    // end: an output of hello has to match text "hello". So nothing may follow the text on such a
    // line, and a text that needs escaping would not match.
    EXPECT_EQ(" text \"" + out.str().substr(0, out.str().size() - 1) + "\"", line.substr(text))
        << line;
    if (out.str() != "\n") ++checked;  // a text that tells one window from another
  }
  // Keeps the test from passing on empty texts alone, which would match whichever empty control
  // the handle named.
  EXPECT_GE(checked, 2);
}

TEST(TreeCommand, AllAddsTheWindowsOfOtherProcessesAndNoClientShowsNothing) {
  ClientSession session(Scenario{.client_running = false});
  EXPECT_TRUE(ReadTopLevelWindows(false).empty());
  WindowSpec spec;
  spec.class_name = "Notepad";
  spec.caption = "notes";
  spec.visible = false;
  // The window belongs to a new process and not to a client, so the reading without all must still
  // leave it out.
  const Hwnd other = session.world().desktop().NewProcess().NewWindow(spec);
  EXPECT_TRUE(ReadTopLevelWindows(false).empty());
  DWORD pid = 0;
  GetWindowThreadProcessId(other, &pid);
  // The word hidden comes from spec.visible being false; this window has no text, check state or
  // items to add to its line.
  EXPECT_EQ(TreeText(ReadTopLevelWindows(true)),
            Hex(other) + " \"Notepad\" \"notes\" pid " + std::to_string(pid) + " hidden\n");
}

TEST(TreeCommand, RunsAgainstTheLobbyByDefaultAndRefusesWhatItDoesNotTake) {
  for (const char* usage : {"idle tree [--scenario FILE | --own-client] [--all]",
                            "idle snapshot [--scenario FILE | --own-client] [-o FILE]"}) {
    EXPECT_NE(UsageText().find(usage), std::string::npos) << usage;
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunTree({}, out, err), 0);
  EXPECT_EQ(err.str(), "");
  {
    ClientSession lobby(Scenario::Lobby());
    EXPECT_EQ(out.str(), TreeText(ReadTopLevelWindows(false)));
  }
  std::ostringstream all;
  EXPECT_EQ(RunTree({"--all"}, all, err), 0);
  EXPECT_EQ(all.str(), out.str()) << "the Lobby's desktop has the client's windows only";
  const std::string bad = testing::TempDir() + "tree_bad.json";
  std::ofstream(bad, std::ios::binary) << "{\"screen_name\": 7}";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--all", "extra"}, {"--scenario"}, {"--scenario", bad}}) {
    std::ostringstream none, why;
    EXPECT_EQ(RunTree(args, none, why), 2) << args.back();
    EXPECT_EQ(none.str(), "");
    const std::string line = why.str();
    EXPECT_EQ(line.rfind("idle: ", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  }
}

TEST(TreeCommand, RunsAgainstTheScenarioOfAFileAndSaysWhenNoClientRuns) {
  const std::string den = testing::TempDir() + "tree_den.json";
  std::ofstream(den, std::ios::binary) << ScenarioToJson(Den());
  std::ostringstream out, err;
  EXPECT_EQ(RunTree({"--scenario", den}, out, err), 0) << err.str();
  {
    ClientSession session(Den());
    EXPECT_EQ(out.str(), TreeText(ReadTopLevelWindows(false)));
  }
  const std::string none = testing::TempDir() + "tree_none.json";
  std::ofstream(none, std::ios::binary) << "{\"client_running\": false}";
  std::ostringstream nothing, why;
  EXPECT_EQ(RunTree({"--scenario", none}, nothing, why), 3) << "no client";
  EXPECT_EQ(nothing.str(), "");
  EXPECT_EQ(why.str(),
            "idle: tree: no client: no window of class \"AOL Frame25\" is open; idle tree --all "
            "shows every window\n");
  std::ostringstream all, quiet;
  EXPECT_EQ(RunTree({"--all", "--scenario", none}, all, quiet), 0) << "nothing to show is no error";
  EXPECT_EQ(all.str() + quiet.str(), "");
}

}  // namespace
}  // namespace idle
