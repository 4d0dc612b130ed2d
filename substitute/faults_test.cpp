// The client's faults as its scenario gives them, seen from outside as the library sees them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/client.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/test_support.h"

namespace idle {
namespace {

using from_outside::Click;
using from_outside::MdiArea;
using from_outside::MdiChild;
using from_outside::Nth;
using from_outside::PostKey;
using from_outside::RunFor;
using from_outside::SetText;
using from_outside::ToolbarIcon;

// Types a keyword in the toolbar's box and presses Enter, as a person does.
void Keyword(const std::string& keyword) {
  // The search goes down one level at a time, from the frame through the bar and its first inner
  // toolbar to the combo box and its edit, so it finds nothing once the frame nests these windows
  // differently.
  const Hwnd box = FindWindowExA(
      FindWindowExA(
          Nth(FindWindowExA(from_outside::Frame(), 0, "AOL Toolbar", nullptr), "_AOL_Toolbar", 1),
          0, "_AOL_Combobox", nullptr),
      0, "Edit", nullptr);
  // The text has to stand in the box first, because the client reads all of it when character 13
  // arrives.
  SetText(box, keyword);
  SendMessageA(box, WM_CHAR, 13, 0);
}

class ClientFaultsTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  // Virtual time starts at 50, so a time on the clock is 50 plus what has run since.
  ClientFaultsTest() : VirtualTime{50} {}
};

const MailItem kMail = MailOf("05/03/99", "Ann", "Picnic");

// A window asked for appears after the client's own delay plus the fault's 2 seconds. For a
// keyword that is 0.3 + 2 = 2.3: the check at 2.2 finds nothing and the one at 2.4 finds the
// window. For the icon the checks fall at 1.9 and 2.1.
TEST_F(ClientFaultsTest, WindowsOpenedInAnswerOpenLateThoseOfTheStartAtOnce) {
  SimWorld world({.screen_name = "Zed",
                  .rooms = {{"Lobby", {"Ann"}}},
                  .mail = {.new_mail = {kMail}, .saved_mail_open = true},
                  .faults = {.window_delay = 2}});
  // No time has run yet, so a window of the start that waited for the fault's delay would be
  // missing here.
  EXPECT_NE(MdiChild("Lobby"), 0u);
  EXPECT_NE(MdiChild("Incoming/Saved Mail"), 0u);

  struct Case {
    const char* name;
    void (*act)();
    const char* caption;
    double own_delay;  // the client's own, before the fault's
  };
  // The cases share one world and nothing closes their windows in between, so each needs a caption
  // of its own.
  for (const Case& c : {
           Case{"the toolbar's mailbox icon", [] { Click(ToolbarIcon(1)); }, "Zed's Online Mailbox",
                0},
           Case{"a keyword", [] { Keyword("aol://9293:Ann"); }, "Send Instant Message",
                ClientFrame::kKeywordDelay},
           Case{"a room link", [] { Keyword("aol://2719:2-2-Garden"); }, "Garden",
                ClientFrame::kKeywordDelay},
       }) {
    SCOPED_TRACE(c.name);
    c.act();
    RunFor(c.own_delay + 1.9);
    EXPECT_EQ(MdiChild(c.caption), 0u);
    RunFor(0.2);
    EXPECT_NE(MdiChild(c.caption), 0u);
  }
}

TEST_F(ClientFaultsTest, AWindowThatNeverOpensLeavesNoTrace) {
  SimWorld world({.screen_name = "Zed",
                  .mail = {.new_mail = {kMail}},
                  .faults = {.never_opens = {"Zed's Online Mailbox", "America Online"}}});
  // Counted once the start's windows are recorded, so that a later opening or closing would change
  // the number.
  const std::size_t windows = world.client().windows().size();
  Click(ToolbarIcon(1));
  Keyword("aol://2719:2-2-");  // a name the service refuses, with a dialog
  // One second outlasts the keyword's delay of 0.3, so a window missing after it was refused and
  // is not merely late.
  RunFor(1);
  EXPECT_EQ(MdiChild("Zed's Online Mailbox"), 0u);
  EXPECT_EQ(FindWindowA("#32770", nullptr), 0u);
  // A window such as the send window is made with an empty caption and gets its real one last, so
  // an unfinished one would be found under "".
  EXPECT_EQ(FindWindowExA(MdiArea(), 0, "AOL Child", ""), 0u) << "nothing half made is left";
  EXPECT_EQ(world.client().windows().size(), windows) << "nothing opened or closed";
  EXPECT_TRUE(world.client().dialogs().empty());
  EXPECT_EQ(world.client().mailbox(), 0u);
  // Other windows still open.
  Keyword("aol://9293:Ann");
  RunFor(1);
  EXPECT_NE(MdiChild("Send Instant Message"), 0u);
}

TEST_F(ClientFaultsTest, RefusedRemovalsRemoveNothing) {
  SimWorld world({.mail = {.new_mail = {kMail},
                           .saved_mail = {kMail},
                           .mailbox_open = true,
                           .saved_mail_open = true},
                  .faults = {.refuse_mail_removal = true}});
  for (const Hwnd window : {world.client().mailbox(), world.client().saved_mail_window()}) {
    const Hwnd tree = FindWindowExA(window, 0, "_AOL_Tree", nullptr);
    const Hwnd tabs = FindWindowExA(window, 0, "_AOL_TabControl", nullptr);
    // A window with no tree directly in it keeps its list in the first page of its tab control.
    const Hwnd list = tree != 0 ? tree
                                : FindWindowExA(FindWindowExA(tabs, 0, "_AOL_TabPage", nullptr), 0,
                                                "_AOL_Tree", nullptr);
    // Row 0 is the only row; it is selected so that the click has something to remove.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    Click(Nth(window, "_AOL_Icon",
              window == world.client().mailbox() ? Mailbox::kRemoveIcon : SavedMail::kRemoveIcon));
    RunFor(1);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  }
  EXPECT_TRUE(world.client().removed_mail().empty());
  EXPECT_EQ(world.client().MailOnPage(1).size(), 1u);
  EXPECT_EQ(world.client().saved_mail().size(), 1u);
}

TEST_F(ClientFaultsTest, AClientThatQuitsClosesItsWindowsNewestFirstAndMayStartAgain) {
  const Scenario scenario{.rooms = {{"Lobby"}}, .faults = {.quit_after = 10}};
  SimWorld world(scenario);
  const Hwnd frame = world.client().frame();
  // This stops just short of the quit at 10 seconds, and the 0.2 below passes it. The dialog is
  // opened in between, which makes it the newest window.
  RunFor(9.9);
  EXPECT_TRUE(world.client_running());
  world.client().ShowDialog("News");
  RunFor(0.2);
  EXPECT_FALSE(world.client_running());
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(FindWindowA("#32770", nullptr), 0u);
  // The records hold openings as well; the closings alone are kept, in the order they happened.
  std::vector<std::string> closed;
  for (const WindowRecord& record : world.client().windows()) {
    if (!record.opened) closed.push_back(record.caption);
  }
  EXPECT_EQ(closed, (std::vector<std::string>{"America Online", "America Online", "Lobby",
                                              "Welcome, Guest!"}))
      << "the dialog, made last, first; then the frame, before its windows from the top";
  EXPECT_EQ(world.client().ShowDialog("Later"), 0u) << "it answers nothing more";

  world.StartClient({});
  ASSERT_TRUE(world.client_running());
  EXPECT_NE(world.client().frame(), 0u);
  EXPECT_NE(world.client().frame(), frame) << "handles are never reused";
  // Twice the first client's quit_after, so a fault carried over from it would have struck by now.
  RunFor(20);
  EXPECT_TRUE(world.client_running()) << "the new client has no fault";
}

TEST_F(ClientFaultsTest, TheSystemsFaultsCountFromTheClientsStart) {
  SimWorld world({.client_running = false});
  RunFor(10);  // the client starts at 60
  world.StartClient({.faults = {.seed = 3, .drop_posted = 0.5, .hangs = {{5, 20}}}});
  const DWORD client = world.client_process_id();
  // The length has to be above 0 here, or the 0 of a failed send below could not be told from a
  // real answer.
  const LRESULT length = SendMessageA(world.client().frame(), WM_GETTEXTLENGTH, 0, 0);
  ASSERT_GT(length, 0);
  // The clock is at 60. A hang counted from 50 would have begun at 55 and would hold now; counted
  // from the client's start it begins at 65.
  EXPECT_FALSE(world.desktop().Hangs(client));
  RunFor(5);
  EXPECT_TRUE(world.desktop().Hangs(client));
  EXPECT_EQ(SendMessageA(world.client().frame(), WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_DOUBLE_EQ(ProgramClock().Now(), 70) << "the send timed out";
  // From 70 this leads to 85, when the hang is over.
  RunFor(15);
  EXPECT_FALSE(world.desktop().Hangs(client));
  EXPECT_EQ(SendMessageA(world.client().frame(), WM_GETTEXTLENGTH, 0, 0), length);

  // About half of what is posted is lost: a key down and its key up, 200 times.
  const Hwnd room = world.client().OpenRoom("Lobby");
  const Hwnd input = Nth(room, "RICHCNTL", 2);
  for (int i = 0; i < 200; ++i) PostMessageA(input, WM_CHAR, 'a', 0);
  RunFor(0.1);
  const std::size_t typed =
      world.client().RoomView("Lobby").size() + from_outside::ControlText(input).size();
  // Of 200 messages 100 are expected, with a standard deviation of about 7, so both bounds lie
  // some four deviations away.
  EXPECT_GT(typed, 70u);
  EXPECT_LT(typed, 130u);
}

}  // namespace
}  // namespace idle
