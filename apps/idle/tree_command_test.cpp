#include "apps/idle/tree_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "apps/idle/client_session.h"
#include "apps/idle/command_line.h"
#include "platform/api.h"

namespace idle {
namespace {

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
    if (lines.empty() && line.rfind(first, 0) != 0) continue;
    lines.push_back(line);
    if (lines.size() == count) break;
  }
  return lines;
}

Scenario Den() {
  Scenario s;
  s.screen_name = "Tovi";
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
  const Hwnd input = FindWindowExA(room, view, "RICHCNTL", nullptr);
  const Hwnd people = FindWindowExA(room, 0, "_AOL_Listbox", nullptr);
  EXPECT_EQ(LinesFrom(tree, "    " + Hex(room), 6),
            (std::vector<std::string>{
                "    " + Hex(room) + " \"AOL Child\" \"Den\" pid " + pid,
                "      " + Hex(view) + " \"RICHCNTL\" \"\" pid " + pid + " text \"\"",
                "      " + Hex(input) + " \"RICHCNTL\" \"\" pid " + pid + " text \"\"",
                "      " + Hex(people) + " \"_AOL_Listbox\" \"\" pid " + pid + " items 2",
                "          \"Ann \\\"A\\\" Lee\"",
                "          \"Tovi\""}));
  // The signed-on window lies below the room, as it does in z-order.
  EXPECT_GT(tree.find("\"Welcome, Tovi!\""), tree.find("\"Den\""));
}

TEST(TreeCommand, AFreshWorldOfTheSameScenarioGivesTheSameHandles) {
  std::string first;
  {
    ClientSession session(Den());
    first = TreeText(ReadTopLevelWindows(false));
  }
  ClientSession again(Den());
  EXPECT_EQ(TreeText(ReadTopLevelWindows(false)), first);
}

TEST(TreeCommand, AllAddsTheWindowsOfOtherProcessesAndNoClientShowsNothing) {
  ClientSession session(Scenario{.client_running = false});
  EXPECT_TRUE(ReadTopLevelWindows(false).empty());
  WindowSpec spec;
  spec.class_name = "Notepad";
  spec.caption = "notes";
  spec.visible = false;
  const Hwnd other = session.world().desktop().NewProcess().NewWindow(spec);
  EXPECT_TRUE(ReadTopLevelWindows(false).empty());
  DWORD pid = 0;
  GetWindowThreadProcessId(other, &pid);
  EXPECT_EQ(TreeText(ReadTopLevelWindows(true)),
            Hex(other) + " \"Notepad\" \"notes\" pid " + std::to_string(pid) + " hidden\n");
}

TEST(TreeCommand, RunsAgainstTheLobbyByDefaultAndRefusesWhatItDoesNotTake) {
  EXPECT_NE(UsageText().find("idle tree [--all]"), std::string::npos);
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
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--all", "extra"}}) {
    std::ostringstream none, why;
    EXPECT_EQ(RunTree(args, none, why), 2);
    EXPECT_EQ(none.str(), "");
    EXPECT_NE(why.str().find("idle: tree takes"), std::string::npos) << why.str();
  }
}

}  // namespace
}  // namespace idle
