// The library's operations against substitute.exe, started as a process of its own for each
// test, as the real client would be. The two processes share no clock: the tests run on the
// real clock with a short bound on every wait, and look at what substitute.exe received in its
// record file, and at its windows. Texts cross the processes in the system's code page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/instant_message.h"
#include "idle/aol/core/keyword.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/mail/mailbox.h"
#include "idle/aol/rooms/menus.h"
#include "idle/apps/substitute/substitute_process.h"
#include "idle/platform/api.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/win32/host_win32.h"
#include "idle/platform/win32/scoped_win32.h"
#include "idle/substitute/scenarios.h"

namespace idle {
namespace {

using Kind = ClientEvent::Kind;

// A screen name the code page holds but ASCII does not.
constexpr char kScreenName[] = "Zo\u00EB";
constexpr double kWaitLimit = 5;

class SubstituteExeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWaitLimit(kWaitLimit);
    ASSERT_TRUE(substitute_.Start("Lobby", kScreenName)) << "substitute.exe shows no frame";
    frame_ = substitute_.frame();
  }

  void TearDown() override {
    EXPECT_TRUE(substitute_.Close(5)) << "substitute.exe did not end when its frame was closed";
  }

  std::vector<ClientEvent> AwaitRecords(Kind kind, std::size_t count) const {
    return substitute_.AwaitRecords(kind, count);
  }

  bool AwaitGone(Hwnd hwnd) const {
    return WaitFor([&] { return !IsWindow(hwnd); });
  }

  Hwnd SendWindow() const {
    return FindWindowExA(FindMdiArea(), 0, "AOL Child", "Send Instant Message");
  }

  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  ScopedWin32Platform platform_;
  SubstituteProcess substitute_;
  Hwnd frame_ = 0;
};

TEST_F(SubstituteExeTest, FindsTheRoomAndTheScreenNameInTheOtherProcess) {
  const Hwnd room = FindChatRoom();
  ASSERT_NE(room, 0u);
  EXPECT_EQ(GetWindowCaption(room), "Lobby");
  DWORD pid = 0;
  GetWindowThreadProcessId(room, &pid);
  EXPECT_EQ(pid, substitute_.pid());
  EXPECT_EQ(GetUserScreenName(), kScreenName);
  EXPECT_EQ(GetControlText(FindWindowExA(room, 0, "RICHCNTL", nullptr)), "");
}

TEST_F(SubstituteExeTest, ChatSendPostsTheLineInTheCodePage) {
  const Hwnd room = FindChatRoom();
  const Hwnd view = FindWindowExA(room, 0, "RICHCNTL", nullptr);
  const Hwnd input = FindWindowExA(room, view, "RICHCNTL", nullptr);
  SetControlText(input, "half typ");  // what the user had begun is replaced
  const std::string line = "caf\u00E9 \u201Cidle\u201D \u20AC5";
  ChatSend(line);
  ChatSend("second");
  const std::vector<ClientEvent> lines = AwaitRecords(Kind::kChatLine, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].room, "Lobby");
  EXPECT_EQ(lines[0].who, kScreenName);
  EXPECT_EQ(lines[0].text, line);
  EXPECT_EQ(lines[1].text, "second");
  EXPECT_LE(lines[0].time, lines[1].time);
  EXPECT_EQ(GetControlText(view),
            std::string(kScreenName) + ":\t" + line + "\r\n" + kScreenName + ":\tsecond");
  EXPECT_EQ(GetControlText(input), "");
}

TEST_F(SubstituteExeTest, RunKeywordTypesTheLinkAndTheRoomStaysFoundUnderTheWindowItOpens) {
  const Hwnd room = FindChatRoom();
  RunKeyword("aol://9293:SunnyDay");
  const std::vector<ClientEvent> typed = AwaitRecords(Kind::kKeyword, 1);
  ASSERT_EQ(typed.size(), 1u);
  // The space went in at the caret, which setting the text puts at the start.
  std::string text = typed[0].text;
  ASSERT_EQ(std::count(text.begin(), text.end(), ' '), 1) << text;
  text.erase(std::find(text.begin(), text.end(), ' '));
  EXPECT_EQ(text, "aol://9293:SunnyDay");
  ASSERT_TRUE(WaitFor([&] { return SendWindow() != 0; }));
  // The send window has view, icons and statics but no list: a room's look-alike, on top.
  EXPECT_EQ(FindWindowExA(FindMdiArea(), 0, "AOL Child", nullptr), SendWindow());
  EXPECT_EQ(FindChatRoom(), room);
}

TEST_F(SubstituteExeTest, SendInstantMessageToAMemberWhoTakesIt) {
  SendInstantMessage("SunnyDay", "hi there");
  const std::vector<ClientEvent> sent = AwaitRecords(Kind::kSentIm, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].who, "SunnyDay");
  EXPECT_EQ(sent[0].text, "hi there");
  EXPECT_EQ(sent[0].outcome, ImOutcome::kDelivered);
  EXPECT_EQ(SendWindow(), 0u) << "a delivered message closes its window";
  EXPECT_TRUE(AwaitRecords(Kind::kDialog, 0).empty());
}

TEST_F(SubstituteExeTest, SendInstantMessageRefusedClosesTheDialogAndTheWindow) {
  SendInstantMessage("Moonbeam", "hello");
  const std::vector<ClientEvent> sent = AwaitRecords(Kind::kSentIm, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].outcome, ImOutcome::kRefused);
  const std::vector<ClientEvent> shown = AwaitRecords(Kind::kDialog, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Moonbeam cannot currently receive Instant Messages.");
  // The space key posted to the dialog's button pressed it, as Windows' own button does.
  EXPECT_TRUE(WaitFor([] { return FindWindowA("#32770", "America Online") == 0; }));
  EXPECT_TRUE(WaitFor([&] { return SendWindow() == 0; }));
}

TEST_F(SubstituteExeTest, IsOnlineReadsTheAnswerOutOfTheDialog) {
  struct Case {
    const char* name;
    bool online;
  };
  for (const Case& c : {Case{"SunnyDay", true}, Case{"Moonbeam", false}, Case{"Sleepyhead", false},
                        Case{"Nobody", false}}) {
    EXPECT_EQ(IsOnline(c.name), c.online) << c.name;
    EXPECT_TRUE(WaitFor([] { return FindWindowA("#32770", "America Online") == 0; })) << c.name;
    EXPECT_TRUE(WaitFor([&] { return SendWindow() == 0; })) << c.name;
  }
  // Each question showed the wait text first, then the answer.
  EXPECT_EQ(AwaitRecords(Kind::kDialog, 8).size(), 8u);
}

TEST_F(SubstituteExeTest, ImsOffAndImsOnSwitchTheClientsMessages) {
  ImsOff();
  ImsOn();
  ImsOffFor("TechGuy42");
  const std::vector<ClientEvent> sent = AwaitRecords(Kind::kSentIm, 3);
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<std::pair<std::string, ImOutcome>> expected = {
      {"$IM_OFF", ImOutcome::kImsOff},
      {"$IM_ON", ImOutcome::kImsOn},
      {"$IM_OFF, TechGuy42", ImOutcome::kImsOff}};
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].who, expected[i].first);
    EXPECT_EQ(sent[i].text, "=)");
    EXPECT_EQ(sent[i].outcome, expected[i].second) << sent[i].who;
  }
}

TEST_F(SubstituteExeTest, ThePeopleListLeadsToTheNamesInTheClientsMemory) {
  const Hwnd list = FindWindowExA(FindChatRoom(), 0, "_AOL_Listbox", nullptr);
  ASSERT_NE(list, 0u);
  const std::vector<std::string> expected = {"SunnyDay", "TechGuy42", "Moonbeam", kScreenName};
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(expected.size()));
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  const HANDLE process = OpenProcess(PROCESS_VM_READ, 0, pid);
  ASSERT_NE(process, 0u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The item's data is the address of its record, below 4 GiB; at +24 the record holds the
    // address of a block that holds the name at +6.
    const LRESULT record = SendMessageA(list, LB_GETITEMDATA, i, 0);
    ASSERT_GT(record, 0) << i;
    ASSERT_LT(record, LRESULT{1} << 32) << i;
    std::uint32_t block = 0;
    std::size_t read = 0;
    ASSERT_TRUE(ReadProcessMemory(process, static_cast<std::uintptr_t>(record) + 24, &block,
                                  sizeof block, &read))
        << i;
    char name[32] = {};
    ASSERT_TRUE(ReadProcessMemory(process, std::uintptr_t{block} + 6, name, sizeof name - 1, &read))
        << i;
    EXPECT_EQ(AnsiToUtf8(name), expected[i]) << i;
  }
  CloseHandle(process);
}

TEST_F(SubstituteExeTest, CloseWinClosesTheRoomAndThenTheWholeClient) {
  const Hwnd room = FindChatRoom();
  CloseWin(room);
  EXPECT_TRUE(AwaitGone(room));
  EXPECT_EQ(FindChatRoom(), 0u);
  ChatSend("nobody hears this");  // nothing to post it to
  CloseWin(frame_);
  unsigned long exit_code = 1;
  ASSERT_TRUE(substitute_.Ended(5, &exit_code));
  EXPECT_EQ(exit_code, 0u);
  EXPECT_TRUE(AwaitRecords(Kind::kChatLine, 0).empty());
}

// The frame's menu bar, run by the positions of an item and by its text: the command each
// call reaches, as the client names it.
struct MenuBarCase {
  const char* name;
  std::function<void()> run;
  const char* command;
};

const std::vector<MenuBarCase>& MenuBarCases() {
  static const std::vector<MenuBarCase> cases = {
      {"index 5 1", [] { RunMenuByIndex(5, 1); }, "About America Online"},
      {"index 0 0", [] { RunMenuByIndex(0, 0); }, "New"},
      {"text about", [] { RunMenuByText("about"); }, "About America Online"},
      {"text locate", [] { RunMenuByText("locate"); }, "Locate a Member Online"},
      {"text TILE", [] { RunMenuByText("TILE"); }, "Tile"},
      {"shortcut text", [] { RunMenuByText("ctrl+g"); }, "Get a Member's Profile"},
  };
  return cases;
}

// Windows keeps menus with the window system, where every process reads them (menus are user
// objects, whose handles are public to all processes). Wine keeps them in the process that
// made them: from another one GetMenu gives the bar's handle and every call on it fails (the
// conformance case menu.bar_of_other_process), so the library finds no item and sends the -1
// of no command.
bool OtherProcessMenusReadable(Hwnd frame) { return GetMenuItemCount(GetMenu(frame)) > 0; }

constexpr char kWineMenus[] =
    "Wine cannot read another process's menus (conformance case menu.bar_of_other_process); "
    "SubstituteInThisProcessTest runs the same calls on a client whose menus it can read";

TEST_F(SubstituteExeTest, MenuBarCommandsRunByPositionAndByText) {
  if (!OtherProcessMenusReadable(frame_)) GTEST_SKIP() << kWineMenus;
  const std::vector<MenuBarCase>& cases = MenuBarCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].run();
    const std::vector<ClientEvent> commands = AwaitRecords(Kind::kMenuCommand, i + 1);
    ASSERT_EQ(commands.size(), i + 1) << cases[i].name;
    EXPECT_EQ(commands[i].text, cases[i].command) << cases[i].name;
  }
}

// The same calls on the substitute client made in this process on the real windows of the
// system (here Wine's), whose menus the library reads in any case: its reading of the menu
// bar, and the platform's calls under it, are right where another process's menus are
// readable.
TEST(SubstituteInThisProcessTest, MenuBarCommandsRunByPositionAndByText) {
  SetWaitLimit(kWaitLimit);
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  ScopedWin32Platform platform;
  Win32Host host;
  const std::optional<Scenario> lobby = ScenarioNamed("Lobby");
  ASSERT_TRUE(lobby.has_value());
  std::unique_ptr<SubstituteClient> client = StartScenario(host, *lobby);
  ASSERT_NE(client->frame(), 0u);
  for (const MenuBarCase& c : MenuBarCases()) {
    c.run();
    const std::vector<MenuCommandRecord>& commands = client->menu_commands();
    ASSERT_FALSE(commands.empty()) << c.name;
    EXPECT_EQ(commands.back().command, c.command) << c.name;
  }
  EXPECT_EQ(client->menu_commands().size(), MenuBarCases().size());
}

// The toolbar's popup menus take the keys posted to them, in the other process: each pick
// reaches the command it names, and the menu closes.
TEST_F(SubstituteExeTest, ToolbarPopupMenusTakeTheKeysPosted) {
  const struct {
    const char* name;
    std::function<void()> pick;
    const char* command;  // null: none
  } cases[] = {
      {"Down2", PickToolbarMenuDown2, "Write Mail"},
      {"Down4", PickToolbarMenuDown4, "Sent Mail"},
      {"Down5", PickToolbarMenuDown5, "Address Book"},
      {"UpRight", PickToolbarMenuUpRight, "Stationery"},
      {"settings",
       [] {
         PickToolbarMenu(6, {VK_DOWN, VK_DOWN, VK_RETURN});
       },
       "Passwords"},
      // Nothing chosen: the next pick finds no command between.
      {"escape", [] { PickToolbarMenu(3, {VK_ESCAPE}); }, nullptr},
      {"people",
       [] {
         PickToolbarMenu(10, {VK_DOWN, VK_RETURN});
       },
       "People Directory"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    c.pick();
    if (c.command != nullptr) expected.push_back(c.command);
    const std::vector<ClientEvent> commands = AwaitRecords(Kind::kMenuCommand, expected.size());
    std::vector<std::string> names;
    for (const ClientEvent& command : commands) names.push_back(command.text);
    EXPECT_EQ(names, expected) << c.name;
    EXPECT_TRUE(WaitFor([] { return IsWindowVisible(FindWindowA("#32768", nullptr)) == 0; }))
        << c.name << ": the menu stays open";
  }
}

// A scenario file in place of a name: the file's room, people and lines, under the screen name
// of the command line. The file's name is beyond ASCII, in the code page as the command line is.
TEST(SubstituteExeScenarioFileTest, StartsInTheStateTheFileDescribes) {
  const std::string file = ::testing::TempDir() + Utf8ToAnsi("substitute_sc\u00E9nario.json");
  std::ofstream(file) << R"({"screen_name": "Nobody", "rooms": [{"name": "Caf\u00e9",
      "people": ["Ann", "Bob"], "lines": [{"sender": "Ann", "text": "na\u00efve"}]}]})";
  SetWaitLimit(kWaitLimit);
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  ScopedWin32Platform platform;
  {
    SubstituteProcess substitute;
    ASSERT_TRUE(substitute.Start(file, kScreenName)) << "substitute.exe shows no frame";
    const Hwnd room = FindChatRoom();
    ASSERT_NE(room, 0u);
    EXPECT_EQ(GetWindowCaption(room), "Caf\u00E9");
    EXPECT_EQ(GetUserScreenName(), kScreenName);
    EXPECT_EQ(GetControlText(FindWindowExA(room, 0, "RICHCNTL", nullptr)), "Ann:\tna\u00EFve");
    EXPECT_TRUE(substitute.Close(5));
  }
  std::remove(file.c_str());
}

// The duplicate scan over a mailbox of a few hundred mails in the other process: it reads the
// list once and presses once for each duplicate, so that it takes seconds, not the minutes that
// comparing every pair across the processes would. Every tenth mail repeats the one five before.
TEST(SubstituteExeMailTest, RemoveDuplicateMailOfThreeHundredMails) {
  constexpr int kMails = 300;
  std::string mails;
  int duplicates = 0;
  for (int i = 0; i < kMails; ++i) {
    const int k = i % 10 == 9 ? i - 5 : i;
    duplicates += k != i;
    mails += std::string(i == 0 ? "" : ",") + R"({"date": "05/03/99", "sender": "Sender)" +
             std::to_string(k % 97) + R"(", "subject": "Subject )" + std::to_string(k) + "\"}";
  }
  const std::string file = ::testing::TempDir() + "substitute_mailbox.json";
  std::ofstream(file) << R"({"base": "Lobby", "mail": {"mailbox_open": true, "new_mail": [)"
                      << mails << "]}}";
  SetWaitLimit(kWaitLimit);
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  ScopedWin32Platform platform;
  {
    SubstituteProcess substitute;
    ASSERT_TRUE(substitute.Start(file, kScreenName)) << "substitute.exe shows no frame";
    ASSERT_EQ(CountMailPage1(), kMails);
    MemoryForm form(1, "idle", 0, 0, 0, 0);
    RemoveDuplicateMail(form, true);
    EXPECT_EQ(CountMailPage1(), kMails - duplicates);
    EXPECT_EQ(substitute.AwaitRecords(Kind::kRemovedMail, duplicates).size(),
              static_cast<std::size_t>(duplicates));
    const std::vector<std::string> left = ReadMailPageItems(1);
    std::vector<std::string> keys;
    for (const std::string& item : left) keys.push_back(item.substr(item.find('\t')));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "a duplicate is left";
    EXPECT_EQ(form.Caption(), "idle");
    EXPECT_TRUE(substitute.Close(5));
  }
  std::remove(file.c_str());
}

}  // namespace
}  // namespace idle
