#include "idle/aol/mail/compose.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/mail/mail_test_fixture.h"
#include "idle/platform/api.h"
#include "idle/platform/codepage.h"
#include "idle/platform/trace.h"
#include "idle/testing/simulated_desktop.h"

namespace idle {
namespace {

// The tests pick the mails by index: 0 is Ann's with the subject "abc", 1 is Cy's. "Nobody" must
// stay out of the members, as tests rely on mail to that name being refused.
Scenario Members() {
  Scenario s;
  s.screen_name = "Tovi";
  s.rooms = {{"Lobby", {"Ann"}}};
  s.members = {{"Ann", true, true}, {"Cy", false, true}};
  s.mail.new_mail = {MailOf("05/01/99", "Ann", "abc", "short subject"),
                     MailOf("05/02/99", "Cy", "Lunch", "at noon")};
  s.mail.mailbox_open = true;
  s.mail.refusals = {{"Bob Smith", "Mailbox is full"}};
  return s;
}

WindowSpec Spec(const char* class_name, Hwnd parent, const char* caption = "",
                WindowHandler handler = nullptr) {
  WindowSpec spec;
  spec.class_name = class_name;
  spec.caption = caption;
  spec.parent = parent;
  spec.handler = std::move(handler);
  return spec;
}

class ComposeTest : public MailTest {
 protected:
  // The topmost window with that caption, or 0 when there is none. To see a second one, a test has
  // to search again from after the first.
  Hwnd Child(const char* caption) { return FindWindowExA(FindMdiArea(), 0, "AOL Child", caption); }
  // Opens the mail's window from the mailbox and lets it come.
  Hwnd OpenMail(const MailItem& mail) {
    const Hwnd window = client().OpenMail(mail);
    // The window's parts are needed at once by the callers, so events get a moment to run before
    // the handle is given out.
    Settle(0.1);
    return window;
  }
  // The user's own "Write Mail", half written.
  Hwnd Draft() {
    const Hwnd draft = client().OpenWriteMail();
    SetControlText(NthChild(draft, "_AOL_Edit", 1), "Ann");
    SetControlText(NthChild(draft, "RICHCNTL", 1), "my own words");
    return draft;
  }
};

TEST_F(ComposeTest, WriteMailFillsANewWindowAndSends) {
  Start(Members());
  const Hwnd draft = Draft();
  WriteMail("Ann, Cy", "Hello", "How are you?");
  // WriteMail returns right after the press, so the mail is recorded only once events have run on.
  Settle();
  ASSERT_EQ(client().sent_mail().size(), 1u);
  const SentMailRecord& sent = client().sent_mail()[0];
  EXPECT_EQ(sent.to, "Ann, Cy");
  EXPECT_EQ(sent.subject, "Hello");
  EXPECT_EQ(sent.text, "How are you?");
  EXPECT_EQ(sent.outcome, MailOutcome::kDelivered);
  // The user's draft, open before, was neither written into nor sent.
  EXPECT_EQ(Child("Write Mail"), draft);
  EXPECT_EQ(GetControlText(NthChild(draft, "RICHCNTL", 1)), "my own words");
  // Child gave the draft as the first match and nothing follows it, so the window the mail was
  // sent from has gone.
  EXPECT_EQ(FindWindowExA(FindMdiArea(), draft, "AOL Child", "Write Mail"), 0u);
}

// A "Write Mail" window of twelve icons: the lookup counted as its fourteenth gives its first
// icon again, not the second. It is never ready: nothing is written and nothing pressed.
TEST_F(ComposeTest, WriteMailWaitsForAWholeWindowUntilTheBound) {
  Start({.client_running = false});
  SimulatedDesktop& desktop = world().desktop();
  const Hwnd frame = desktop.NewWindow(Spec("AOL Frame25", 0));
  const Hwnd area = desktop.NewWindow(Spec("MDIClient", frame));
  const Hwnd bar = desktop.NewWindow(Spec("AOL Toolbar", frame));
  const Hwnd tools = desktop.NewWindow(Spec("_AOL_Toolbar", bar));
  Hwnd window = 0;
  int pressed = 0;
  const auto open_window = [&](Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_LBUTTONUP && window == 0) {
      window = desktop.NewWindow(Spec("AOL Child", area, "Write Mail"));
      for (const char* cls :
           {"_AOL_Edit", "_AOL_Edit", "_AOL_Edit", "RICHCNTL", "_AOL_Combobox", "_AOL_Fontcombo"}) {
        desktop.NewWindow(Spec(cls, window));
      }
      for (int i = 0; i < 12; ++i) {
        desktop.NewWindow(Spec("_AOL_Icon", window, "", [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
          if (m == WM_LBUTTONUP) ++pressed;
          return desktop.DefaultHandler(h, m, w, l);
        }));
      }
    }
    return desktop.DefaultHandler(hwnd, msg, wparam, lparam);
  };
  desktop.NewWindow(Spec("_AOL_Icon", tools));
  desktop.NewWindow(Spec("_AOL_Icon", tools, "", open_window));

  SetWaitLimit(4);
  const double start = clock_.Now();
  WriteMail("Ann", "Hello", "text");
  EXPECT_NEAR(clock_.Now() - start, 4, 1e-6);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(GetControlText(NthChild(window, "_AOL_Edit", 1)), "");
  EXPECT_EQ(pressed, 0);
}

TEST_F(ComposeTest, CheckScreenNameTellsWhetherTheReportNamesTheName) {
  struct Case {
    const char* name;
    const char* screen_name;
    bool accepted;
  };
  // Spaces are dropped and letters lowered on both sides, so "Bob Smith" in the report and "B OB
  // SMI TH" both become "bobsmith". An empty name is found at the start of any text that is not
  // empty, and so counts as named.
  const Case cases[] = {
      {"a member", "Ann", true},
      {"a member who is signed off", "Cy", true},
      {"a name the service does not know", "Nobody", false},
      {"refused, reported as the service spells it", "bobsmith", false},
      {"other spacing and case", "B OB SMI TH", false},
      {"the empty name", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Members());
    EXPECT_EQ(CheckScreenName(c.screen_name), c.accepted);
    ASSERT_EQ(client().sent_mail().size(), 1u);
    const SentMailRecord& tried = client().sent_mail()[0];
    EXPECT_EQ(tried.to, std::string("*, ") + c.screen_name);
    EXPECT_EQ(tried.subject, "You alive?");
    EXPECT_EQ(tried.text, "=)");
    // The outcome is the same in all six cases, so it cannot tell a good name from a bad one. Only
    // the names in the report can.
    EXPECT_EQ(tried.outcome, MailOutcome::kRefused) << "\"*\" is always refused";
    // The report and the mail are closed, the question answered "&No": nothing is left open.
    Settle();
    EXPECT_EQ(Child("Error"), 0u);
    EXPECT_EQ(Child("Write Mail"), 0u);
    EXPECT_EQ(FindWindowA("#32770", nullptr), 0u);
    EXPECT_EQ(client().sent_mail().size(), 1u);
  }
}

TEST_F(ComposeTest, CheckScreenNameLeavesTheUsersWindowsAlone) {
  Start(Members());
  const Hwnd draft = Draft();
  WriteMail("Nobody", "mine", "refused");  // the user's own refused mail leaves a report
  // The report must be open before the check begins, since the check takes for old just the errors
  // it finds at its start.
  Settle();
  const Hwnd old_report = Child("Error");
  const Hwnd refused = Child("Write Mail");
  ASSERT_NE(old_report, 0u);
  ASSERT_NE(refused, draft);
  // The old report names "Nobody": read as this check's, it would give false.
  EXPECT_TRUE(CheckScreenName("Ann"));
  Settle();
  EXPECT_EQ(Child("Error"), old_report);
  EXPECT_EQ(Child("Write Mail"), refused);
  // The search goes on from the refused mail and reaches the draft, so both of the user's windows
  // are still there and the check's own is gone.
  EXPECT_EQ(FindWindowExA(FindMdiArea(), refused, "AOL Child", "Write Mail"), draft);
  EXPECT_EQ(GetControlText(NthChild(draft, "RICHCNTL", 1)), "my own words");
  EXPECT_EQ(FindWindowA("#32770", nullptr), 0u);
}

TEST_F(ComposeTest, CheckScreenNameEndsAtTheBoundWhenTheClientDoesNotAnswer) {
  struct Case {
    const char* name;
    bool service_answers;  // otherwise the user cancels the question before it is read
  };
  SetWaitLimit(5);
  for (const Case c : {Case{"no report comes", false}, Case{"no question comes", true}}) {
    SCOPED_TRACE(c.name);
    Scenario scenario = Members();
    scenario.mail.answers = c.service_answers;
    Start(scenario);
    // Added after Start, so that it watches the client now running. The key is posted as the
    // question opens, so the wait for "&No" finds no button and runs on to the bound.
    const int observer = client().AddObserver([](const ClientEvent& event) {
      if (event.kind == ClientEvent::Kind::kDialog) {
        PostMessageA(FindWindowA("#32770", nullptr), WM_KEYDOWN, VK_ESCAPE, 0);
      }
    });
    const double start = clock_.Now();
    EXPECT_FALSE(CheckScreenName("Ann"));
    // One budget covers the report and the question together. With a fresh 5 s for each wait, the
    // second case would take longer than 5.
    EXPECT_NEAR(clock_.Now() - start, 5, 1e-6);
    client().RemoveObserver(observer);
    // In the first case the wait ended before anything was closed; in the second the cancelled
    // question kept the mail open.
    EXPECT_NE(Child("Write Mail"), 0u);
  }
}

TEST_F(ComposeTest, SendFromOpenMailForwardsAndClosesTheMail) {
  struct Case {
    const char* name;
    bool drop;
    const char* subject;
  };
  for (const Case c : {Case{"flag clear", false, "Fwd: abc"}, Case{"flag set", true, "abc"}}) {
    SCOPED_TRACE(c.name);
    Start(Members());
    // Ann's mail, whose forward gets the subject "Fwd: abc". The five characters dropped are
    // "Fwd:" and the space.
    const Hwnd mail = OpenMail(client().MailOnPage(1)[0]);
    SendFromOpenMail("Ann", "read this", c.drop);
    Settle();
    ASSERT_EQ(client().sent_mail().size(), 1u);
    EXPECT_EQ(client().sent_mail()[0].to, "Ann");
    EXPECT_EQ(client().sent_mail()[0].subject, c.subject);
    EXPECT_EQ(client().sent_mail()[0].text, "read this");
    EXPECT_EQ(FindSendNowWindow(), 0u);
    EXPECT_FALSE(IsWindow(mail)) << "the compose window went, and the mail was closed";
  }
}

TEST_F(ComposeTest, SendFromOpenMailStopsAtAnErrorReportAndKeepsTheMail) {
  Start(Members());
  const Hwnd mail = OpenMail(client().MailOnPage(1)[1]);
  SendFromOpenMail("Nobody", "read this", false);
  Settle();
  // The loop ended with the compose window still there, and the mail is closed only once that
  // window has gone.
  EXPECT_TRUE(IsWindow(mail));
  EXPECT_NE(FindSendNowWindow(), 0u);
  // The pass that finds the report presses send once more.
  ASSERT_EQ(client().sent_mail().size(), 2u);
  EXPECT_EQ(client().sent_mail()[1].outcome, MailOutcome::kRefused);
}

TEST_F(ComposeTest, SendFromOpenMailPassesEndAtTheBound) {
  Scenario scenario = Members();
  scenario.mail.answers = false;  // the mail never comes back: the window stays
  Start(scenario);
  const Hwnd mail = OpenMail(client().MailOnPage(1)[1]);
  SetWaitLimit(5);
  TraceCapture trace;
  const double start = clock_.Now();
  SendFromOpenMail("Ann", "read this", false);
  EXPECT_NEAR(clock_.Now() - start, 5, 1e-6);
  const Hwnd send_now = FindSendNowWindow();
  ASSERT_NE(send_now, 0u);
  // The window came at 0.4 s; a press then, and one at each whole second until the bound.
  EXPECT_EQ(Presses(trace, NthChild(send_now, "_AOL_Icon", 12)), 6);
  EXPECT_TRUE(IsWindow(mail));
}

TEST_F(ComposeTest, SendFromOpenMailWithoutAnOpenMailDoesNothing) {
  Start(Members());
  TraceCapture trace;
  SendFromOpenMail("Ann", "read this", true);
  // The trace starts after the client does, so start-up messages are not in it. Looking for an
  // open mail neither sends nor posts.
  EXPECT_TRUE(trace.Of("SendMessageA").empty());
  EXPECT_TRUE(trace.Of("PostMessageA").empty());
  Settle();
  EXPECT_TRUE(client().sent_mail().empty());
}

TEST_F(ComposeTest, FindOpenMailPassesOverRoomsAndComposeWindows) {
  Start(Members());
  EXPECT_EQ(FindOpenMail(), 0u) << "the mailbox, the room and the signed-on window are none";
  const Hwnd mail = OpenMail(client().MailOnPage(1)[1]);
  ClickIcon(NthChild(mail, "_AOL_Icon", 7));  // a "Send Now" window, on top
  Settle();
  client().OpenWriteMail();
  // The search takes the first match from the top, so with the room there it must turn the room
  // down to get to the mail.
  world().desktop().BringToTop(client().Room("Lobby"));
  EXPECT_EQ(FindOpenMail(), mail);
  EXPECT_NE(FindSendNowWindow(), 0u);
  EXPECT_NE(FindSendNowWindow(), mail);
}

TEST_F(ComposeTest, CloseMailWindowsClosesUntilNoneIsLeft) {
  Start(Members());
  {
    TraceCapture trace;
    const double start = clock_.Now();
    CloseMailWindows();
    // The first look already finds neither window, so the wait ends with no time passed and the
    // two times are exactly equal.
    EXPECT_EQ(clock_.Now(), start);
    EXPECT_EQ(trace.Of("PostMessageA").size(), 2u) << "one pass: a close to 0 of each";
  }
  const Hwnd first = OpenMail(client().MailOnPage(1)[0]);
  const Hwnd second = OpenMail(client().MailOnPage(1)[1]);
  ClickIcon(NthChild(second, "_AOL_Icon", 7));
  Settle();
  const Hwnd draft = client().OpenWriteMail();
  // A pass closes at most one "Send Now" window and one open mail, the first of each, so two mails
  // need more than one pass. The draft has no "Send Now" static, and its combo boxes keep it from
  // counting as an open mail.
  CloseMailWindows();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(FindSendNowWindow(), 0u);
  EXPECT_TRUE(IsWindow(draft)) << "not a mail window";
  EXPECT_EQ(FindWindowA("#32770", nullptr), 0u);
}

TEST_F(ComposeTest, CloseMailWindowsEndsAtTheBoundWhenAWindowStays) {
  Start(Members());
  SimulatedDesktop& desktop = world().desktop();
  // An open mail that does not close.
  const Hwnd stubborn = desktop.NewWindow(
      Spec("AOL Child", client().mdi_client(), "Kept", [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        return m == WM_CLOSE ? 0 : desktop.DefaultHandler(h, m, w, l);
      }));
  desktop.NewWindow(Spec("RICHCNTL", stubborn));
  SetWaitLimit(3);
  const double start = clock_.Now();
  CloseMailWindows();
  EXPECT_NEAR(clock_.Now() - start, 3, 1e-6);
  EXPECT_TRUE(IsWindow(stubborn));
}

// An open mail built by hand, whose seventh icon opens a "Send Now" window with the subject
// given: the flag drops characters, not bytes, and leaves a shorter subject empty.
TEST_F(ComposeTest, SendFromOpenMailDropsTheFirstFiveCharactersOfTheSubject) {
  struct Case {
    const char* name;
    const char* subject;
    const char* sent;
  };
  const Case cases[] = {
      {"eight characters", "Fwd: abc", "abc"},
      {"characters of two bytes", "Ré: Café", "afé"},
      {"fewer than five", "Hi", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({});
    SimulatedDesktop& desktop = world().desktop();
    const Hwnd area = client().mdi_client();
    Hwnd subject = 0;
    const auto open_send_now = [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_LBUTTONUP) {
        const Hwnd send_now = desktop.NewWindow(Spec("AOL Child", area, "Send Now"));
        desktop.BringToTop(send_now);
        desktop.NewWindow(Spec("_AOL_Static", send_now, "Send Now"));
        desktop.NewWindow(Spec("_AOL_Edit", send_now));
        desktop.NewWindow(Spec("_AOL_Edit", send_now));
        subject = desktop.NewWindow(Spec("_AOL_Edit", send_now, Utf8ToAnsi(c.subject).c_str()));
        for (const char* cls : {"RICHCNTL", "_AOL_Combobox", "_AOL_Fontcombo"}) {
          desktop.NewWindow(Spec(cls, send_now));
        }
        for (int i = 0; i < 14; ++i) desktop.NewWindow(Spec("_AOL_Icon", send_now));
      }
      return desktop.DefaultHandler(h, m, w, l);
    };
    const Hwnd mail = desktop.NewWindow(Spec("AOL Child", area, "A mail"));
    desktop.BringToTop(mail);
    desktop.NewWindow(Spec("RICHCNTL", mail));
    for (int i = 1; i <= 7; ++i) {
      desktop.NewWindow(
          Spec("_AOL_Icon", mail, "", i == 7 ? WindowHandler(open_send_now) : nullptr));
    }
    SetWaitLimit(3);  // this Send Now window never goes: the passes end at the bound
    SendFromOpenMail("Ann", "see below", true);
    ASSERT_NE(subject, 0u);
    EXPECT_EQ(GetControlText(subject), c.sent);
  }
}

}  // namespace
}  // namespace idle
