// The client's mail, driven from outside through the platform calls, as the library drives it.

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

using from_outside::Caption;
using from_outside::Click;
using from_outside::ControlText;
using from_outside::MdiArea;
using from_outside::MdiChild;
using from_outside::Nth;
using from_outside::RunFor;
using from_outside::SetText;
using from_outside::ToolbarIcon;

// Gives 0 while no such dialog is open, which is how a test sees that the question has gone.
Hwnd Question() { return FindWindowA("#32770", "America Online"); }

std::vector<std::string> Lines(const std::vector<MailItem>& items) {
  std::vector<std::string> lines;
  for (const MailItem& item : items) lines.push_back(item.line);
  return lines;
}

// Holds the steps that the compose tests share. A test must have its SimWorld before it calls
// WriteMail, which clicks the client's toolbar.
class MailClientTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  // Presses the toolbar's second icon and gives the "Write Mail" window it opens, filled in.
  Hwnd WriteMail(const std::string& to, const std::string& subject, const std::string& text) {
    Click(ToolbarIcon(2));
    // Gives the window time to open before it is looked up by caption. This second also counts
    // towards the sending time that one test checks.
    RunFor(1);
    const Hwnd window = MdiChild("Write Mail");
    // The first edit takes the addresses and the third the subject; the second is left as it is.
    SetText(Nth(window, "_AOL_Edit", 1), to);
    SetText(Nth(window, "_AOL_Edit", 3), subject);
    SetText(Nth(window, "RICHCNTL", 1), text);
    return window;
  }
};

// Bob is both a member and refused by name, which shows that a refusal outweighs membership. Tests
// that need other settings change a copy.
const Scenario kWithMail{
    .screen_name = "Zed",
    .members = {{"Ann", true, true}, {"Bob", false, true}},
    .mail = {.new_mail = {MailOf("05/01/99", "Ann", "Lunch", "At noon?"),
                          MailOf("05/02/99", "Bob", "Game", "Saturday")},
             .saved_mail = {MailOf("04/01/99", "Cy", "Old news")},
             .refusals = {{"Bob", "Mailbox is full"}}},
};

TEST_F(MailClientTest, TheMailboxShowsItsPagesAndOpensAndRemovesMail) {
  SimWorld world(kWithMail);
  EXPECT_EQ(MdiChild("Zed's Online Mailbox"), 0u) << "closed until asked for";
  Click(ToolbarIcon(1));
  const Hwnd mailbox = MdiChild("Zed's Online Mailbox");
  ASSERT_NE(mailbox, 0u);
  const Hwnd tabs = FindWindowExA(mailbox, 0, "_AOL_TabControl", nullptr);
  std::vector<std::string> pages;
  for (int n = 1; n <= 3; ++n) pages.push_back(Caption(Nth(tabs, "_AOL_TabPage", n)));
  EXPECT_EQ(pages, (std::vector<std::string>{"New Mail", "Old Mail", "Sent Mail"}));
  const Hwnd list = FindWindowExA(Nth(tabs, "_AOL_TabPage", 1), 0, "_AOL_Tree", nullptr);
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  char item[64] = {};
  // LB_GETTEXTLEN may report more than the text's true length, so it is held to a lower bound.
  // LB_GETTEXT gives the exact count without the NUL: 8 + 1 + 3 + 1 + 4 = 17.
  ASSERT_GE(SendMessageA(list, LB_GETTEXTLEN, 1, 0), 17);
  ASSERT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item)), 17);
  EXPECT_STREQ(item, "05/02/99\tBob\tGame");

  // Enter on the list opens the selected mail a moment later; key up does nothing more.
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(list, WM_KEYUP, VK_RETURN, 0);
  DoEvents();
  // The key has been handled by now, but the folder's opening delay of 0.3 seconds has not run
  // out.
  EXPECT_EQ(MdiChild("Lunch"), 0u);
  RunFor(1);
  const Hwnd mail = MdiChild("Lunch");
  ASSERT_NE(mail, 0u);
  // The search goes on behind the window just found, so a second one opened by the key up would
  // show here.
  EXPECT_EQ(FindWindowExA(MdiArea(), mail, "AOL Child", "Lunch"), 0u) << "one window";
  EXPECT_EQ(ControlText(Nth(mail, "RICHCNTL", 1)), "From: Ann\r\nSubject: Lunch\r\n\r\nAt noon?");
  EXPECT_EQ(Nth(mail, "RICHCNTL", 2), 0u);
  // The compose window has a combo box of this class, so its absence tells the two kinds of window
  // apart.
  EXPECT_EQ(FindWindowExA(mail, 0, "_AOL_Combobox", nullptr), 0u);

  // The seventh icon removes the selected item of page 1.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  Click(Nth(mailbox, "_AOL_Icon", 7));
  // Checked without running the clock, because with no removal delay the mail goes during the
  // click.
  EXPECT_EQ(Lines(world.client().MailOnPage(1)),
            (std::vector<std::string>{"05/01/99\tAnn\tLunch"}));
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  ASSERT_EQ(world.client().removed_mail().size(), 1u);
  EXPECT_EQ(world.client().removed_mail()[0].list, "New Mail");
  // Deleting the selected string leaves a list box without a selection, so this click finds no
  // entry and adds no record.
  Click(Nth(mailbox, "_AOL_Icon", 7));  // nothing is selected now
  EXPECT_EQ(world.client().removed_mail().size(), 1u);

  // Closed and opened again, the mailbox shows what is left.
  SendMessageA(mailbox, WM_CLOSE, 0, 0);
  EXPECT_EQ(MdiChild("Zed's Online Mailbox"), 0u);
  // The first tree was destroyed with its window, so this count comes from a new tree filled from
  // the folder's entries.
  const Hwnd again = world.client().OpenMailbox();
  EXPECT_EQ(
      SendMessageA(Nth(Nth(FindWindowExA(again, 0, "_AOL_TabControl", nullptr), "_AOL_TabPage", 1),
                       "_AOL_Tree", 1),
                   LB_GETCOUNT, 0, 0),
      1);
}

TEST_F(MailClientTest, TheServiceRemovesLateOrNotAtAll) {
  // The same clicks are made in both cases, so the difference in the outcome comes from the
  // service's answer alone.
  for (const bool answers : {true, false}) {
    Scenario scenario = kWithMail;
    scenario.mail.saved_mail_open = true;
    scenario.mail.answers = answers;
    scenario.mail.removal_delay = 0.5;
    SimWorld world(scenario);
    const Hwnd saved = MdiChild("Incoming/Saved Mail");
    SendMessageA(FindWindowExA(saved, 0, "_AOL_Tree", nullptr), LB_SETCURSEL, 0, 0);
    Click(Nth(saved, "_AOL_Icon", 4));
    // The first removal is still waiting, so this click finds the same mail selected and queues
    // the same id again. When the service does not answer, neither click queues anything.
    Click(Nth(saved, "_AOL_Icon", 4));  // asked twice: the mail goes once
    EXPECT_EQ(world.client().saved_mail().size(), 1u) << "the service takes its time";
    RunFor(1);
    // The second that ran is past the removal delay of 0.5, so a mail still here was never going
    // to be removed.
    EXPECT_EQ(world.client().saved_mail().size(), answers ? 0u : 1u) << answers;
    EXPECT_EQ(world.client().removed_mail().size(), answers ? 1u : 0u) << answers;
  }
}

TEST_F(MailClientTest, WriteMailGoesToTheMembersAndJoinsTheSentMail) {
  SimWorld world(kWithMail);
  SubstituteClient& client = world.client();
  client.OpenMailbox();
  // Ann is a member, and "zed" is the user's own name in another case, which counts as known
  // without being in the member list.
  const Hwnd window = WriteMail("Ann, zed", "Hi", "Hello there");
  ASSERT_NE(window, 0u);
  EXPECT_NE(Nth(window, "_AOL_Edit", 3), 0u);
  EXPECT_EQ(Nth(window, "_AOL_Edit", 4), 0u) << "three of them";
  EXPECT_NE(FindWindowExA(window, 0, "_AOL_Combobox", nullptr), 0u);
  EXPECT_NE(FindWindowExA(window, 0, "_AOL_Fontcombo", nullptr), 0u);
  // This text marks the window that forwards a mail, so a new mail must not have it.
  EXPECT_EQ(FindWindowExA(window, 0, "_AOL_Static", "Send Now"), 0u);
  EXPECT_NE(Nth(window, "_AOL_Icon", 16), 0u);

  // WriteMail has already run one second, so three more put the click at 4.
  clock_.Advance(3);
  Click(Nth(window, "_AOL_Icon", 14));
  Click(Nth(window, "_AOL_Icon", 14));  // already on its way: nothing more
  EXPECT_NE(MdiChild("Write Mail"), 0u) << "until the service answers";
  RunFor(1);
  EXPECT_EQ(MdiChild("Write Mail"), 0u);
  // One record after two clicks shows that the second click sent nothing.
  ASSERT_EQ(client.sent_mail().size(), 1u);
  const SentMailRecord& sent = client.sent_mail()[0];
  EXPECT_EQ(sent.to, "Ann, zed");
  EXPECT_EQ(sent.subject, "Hi");
  EXPECT_EQ(sent.text, "Hello there");
  EXPECT_EQ(sent.outcome, MailOutcome::kDelivered);
  EXPECT_DOUBLE_EQ(sent.time, 4.5) << "sent at 4, answered half a second later";
  // In a sent mail's line the addresses take the sender's place, just as they were typed.
  EXPECT_EQ(Lines(client.MailOnPage(3)), (std::vector<std::string>{"06/01/99\tAnn, zed\tHi"}));
  EXPECT_TRUE(client.dialogs().empty());
}

TEST_F(MailClientTest, RefusedAddressesOpenTheErrorReportAndKeepTheWindow) {
  SimWorld world(kWithMail);
  // The four addresses take different ways through the check: "*" is never a name, Ann is known
  // and passed over, Nobody is unknown, and "bob" finds the refusal stored for Bob.
  const Hwnd window = WriteMail("*, Ann, Nobody, bob", "Test", "=)");
  Click(Nth(window, "_AOL_Icon", 14));
  RunFor(1);
  // The same handle as before, so the draft was kept and not made anew.
  EXPECT_EQ(MdiChild("Write Mail"), window);
  const Hwnd error = MdiChild("Error");
  ASSERT_NE(error, 0u);
  EXPECT_EQ(ControlText(FindWindowExA(error, 0, "_AOL_View", nullptr)),
            "Your mail was not sent.\r\n"
            "The following addresses were refused:\r\n"
            "* - Not a valid screen name\r\n"
            "Nobody - Not a known member\r\n"
            "Bob - Mailbox is full")
      << "a member refused by name is named as the service spells the name";
  // A refused mail is recorded too, so the outcome has to be read to tell it from a delivered one.
  ASSERT_EQ(world.client().sent_mail().size(), 1u);
  EXPECT_EQ(world.client().sent_mail()[0].outcome, MailOutcome::kRefused);

  // Sent again, it opens a report of its own; the report's icon closes it.
  Click(Nth(window, "_AOL_Icon", 14));
  RunFor(1);
  // The newer report is on top, so the search by caption meets it before the first.
  const Hwnd second = MdiChild("Error");
  EXPECT_NE(second, error);
  Click(Nth(second, "_AOL_Icon", 1));
  // The icon destroys the window it was made for, which leaves the first report as the one found.
  EXPECT_EQ(MdiChild("Error"), error);
}

TEST_F(MailClientTest, ClosingAnUnsentWriteMailAsks) {
  // The two flags vary apart: cancel alone keeps the window, and yes alone sends the mail.
  struct Case {
    const char* name;
    const char* button;
    bool window_stays;
    bool sent;
  };
  for (const Case& c :
       {Case{"no closes it", "&No", false, false}, Case{"cancel keeps it", "Cancel", true, false},
        Case{"yes sends it", "&Yes", false, true}}) {
    SCOPED_TRACE(c.name);
    SimWorld world(kWithMail);
    const Hwnd window = WriteMail("Ann", "Draft", "not yet");
    PostMessageA(window, WM_CLOSE, 0, 0);
    // Both messages are posted before events are handled, so the second close must not raise
    // another question.
    PostMessageA(window, WM_CLOSE, 0, 0);  // asked once
    DoEvents();
    const Hwnd question = Question();
    ASSERT_NE(question, 0u);
    // A search without a caption would also meet a dialog of another name, and the next one looks
    // for a second behind it.
    EXPECT_EQ(FindWindowA("#32770", nullptr), question);
    EXPECT_EQ(FindWindowExA(0, question, "#32770", nullptr), 0u);
    const Hwnd button = FindWindowExA(question, 0, "Button", c.button);
    ASSERT_NE(button, 0u);
    SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
    // A Windows button pressed with the space bar clicks when the key is released, so both
    // messages are needed.
    SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
    RunFor(1);
    EXPECT_EQ(Question(), 0u);
    EXPECT_EQ(MdiChild("Write Mail") != 0, c.window_stays);
    // Ann is accepted, so the yes case ends with one record and a closed window, the same as a
    // click on the sending icon.
    EXPECT_EQ(world.client().sent_mail().size(), c.sent ? 1u : 0u);
    // One dialog in the log covers both closes, and shows that the answer raised no further
    // dialog.
    ASSERT_EQ(world.client().dialogs().size(), 1u);
    EXPECT_EQ(world.client().dialogs()[0].text, Compose::kQuestion);
  }
}

TEST_F(MailClientTest, AnOpenMailForwardsThroughSendNow) {
  SimWorld world(kWithMail);
  world.client().OpenMailbox();
  // Opened through the client directly, so no list selection or opening delay is involved.
  const Hwnd mail = world.client().OpenMail(MailOf("05/01/99", "Ann", "Lunch", "At noon?"));
  Click(Nth(mail, "_AOL_Icon", 7));
  RunFor(1);
  const Hwnd send_now = MdiChild("Fwd: Lunch");
  ASSERT_NE(send_now, 0u);
  EXPECT_NE(FindWindowExA(send_now, 0, "_AOL_Static", "Send Now"), 0u);
  EXPECT_EQ(ControlText(Nth(send_now, "_AOL_Edit", 3)), "Fwd: Lunch");
  EXPECT_NE(Nth(send_now, "_AOL_Icon", 14), 0u);
  SetText(Nth(send_now, "_AOL_Edit", 1), "Ann");
  SetText(Nth(send_now, "RICHCNTL", 1), "see below");
  // The forwarding window sends with its 12th icon, where "Write Mail" uses the 14th.
  Click(Nth(send_now, "_AOL_Icon", 12));
  RunFor(1);
  EXPECT_EQ(MdiChild("Fwd: Lunch"), 0u);
  ASSERT_EQ(world.client().sent_mail().size(), 1u);
  EXPECT_EQ(world.client().sent_mail()[0].subject, "Fwd: Lunch");
  // Forwarding opens a window of its own, so sending closes that one alone.
  EXPECT_NE(MdiChild("Lunch"), 0u) << "the mail itself stays open";
}

TEST_F(MailClientTest, SignedOffTheMailboxStaysClosedAndNothingIsSent) {
  Scenario scenario = kWithMail;
  scenario.signed_on = false;
  // Asks for the mailbox at the start as well, so the check below covers both that request and the
  // click.
  scenario.mail.mailbox_open = true;
  SimWorld world(scenario);
  Click(ToolbarIcon(1));
  EXPECT_EQ(world.client().mailbox(), 0u);
  const Hwnd window = WriteMail("Ann", "Offline", "...");
  ASSERT_NE(window, 0u) << "mail can be written signed off";
  Click(Nth(window, "_AOL_Icon", 14));
  RunFor(1);
  // Signed off, the mail is stopped before it is sent, so there is no record at all, not even a
  // refused one.
  EXPECT_TRUE(world.client().sent_mail().empty());
  ASSERT_EQ(world.client().dialogs().size(), 1u);
  EXPECT_EQ(world.client().dialogs()[0].text, Compose::kSignedOff);
}

}  // namespace
}  // namespace idle
