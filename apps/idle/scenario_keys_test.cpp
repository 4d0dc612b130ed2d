// The keys of a scenario file, each as the client behaves with it: the state a file gives, what
// the library's operations read of it or how the client answers them, and what they see.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/instant_message.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/mail/compose.h"
#include "idle/aol/mail/mail_errors.h"
#include "idle/aol/mail/mailbox.h"
#include "idle/aol/mail/saved_mail.h"
#include "idle/aol/rooms/room_people.h"
#include "idle/apps/idle/client_session.h"
#include "idle/platform/api.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
  return "[" + out + "]";
}

std::string Found(Hwnd window) { return window != 0 ? "found" : "none"; }

Hwnd Toolbar() {
  const Hwnd bar = FindChild(FindWindowA("AOL Frame25", nullptr), 0, "AOL Toolbar", nullptr);
  return FindChild(bar, 0, "_AOL_Toolbar", nullptr);
}

Hwnd Dialog() { return FindWindowA("#32770", "America Online"); }

int CountDialogs() { return static_cast<int>(WindowsOf(0, "#32770", "America Online").size()); }

// The member window of the room's first entry, opened as a double click opens it.
Hwnd OpenFirstMemberWindow() {
  const Hwnd list = FindChild(FindChatRoom(), 0, "_AOL_Listbox", nullptr);
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  PostMessageA(list, WM_LBUTTONDBLCLK, 0, 0);
  Pause(1);
  return FindMemberWindow();
}

std::string CheckAfterClick(Hwnd box) {
  ClickIcon(box);
  DoEvents();
  return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? "checked" : "unchecked";
}

struct Case {
  const char* name;
  const char* file;
  std::function<std::string(SubstituteClient& client)> see;
  std::string seen;
};

TEST(ScenarioKeys, EachKeyGivesTheClientTheStateItSays) {
  const Case cases[] = {
      // ---- windows open at the start ----
      {"dialogs: its text, and a button closes it as the client's do",
       R"({"dialogs": [{"text": "Sure?", "buttons": ["&Yes", "&No", "Cancel"]}]})",
       [](SubstituteClient& client) {
         const Hwnd dialog = Dialog();
         const Hwnd text = NthChild(dialog, "Static", 2);
         const std::string shown =
             GetWindowCaption(NthChild(dialog, "Button", 2)) + " " + GetControlText(text);
         PressSpace(NthChild(dialog, "Button", 2));
         return shown + " | " + Found(Dialog()) + " | " + client.dismissed_dialogs().back().how;
       },
       "&No Sure? | none | button"},
      {"ims: the conversation GetImText reads",
       R"({"ims": [{"sender": "Ann", "messages": [{"text": "hi"},
            {"sender": "Guest", "text": "hello"}]}]})",
       [](SubstituteClient&) { return GetImText(); }, "Ann:\t hi\rGuest:\t hello\r"},
      {"ims: its sender and last message, and ImRespond answers it",
       R"({"ims": [{"sender": "Ann", "messages": [{"text": "hi"}, {"text": "how are you?"}],
            "reply": "typed"}]})",
       [](SubstituteClient& client) {
         const std::string read = GetImSender() + " | " + GetImLastMessage();
         ImRespond("fine");
         return read + " | " + client.sent_ims().back().recipient + " " +
                client.sent_ims().back().text;
       },
       "Ann | how are you? | Ann fine"},
      {"ims: none while signed off", R"({"signed_on": false, "ims": [{"sender": "Ann"}]})",
       [](SubstituteClient&) { return Found(FindImWindow()); }, "none"},
      {"mail.open_mail: the open mail, which SendFromOpenMail forwards",
       R"({"members": [{"name": "Bob"}],
           "mail": {"open_mail": [{"sender": "Ann", "subject": "Picnic", "text": "Snacks!"}]}})",
       [](SubstituteClient& client) {
         const std::string read = GetWindowCaption(FindOpenMail());
         SendFromOpenMail("Bob", "fyi", false);
         Pause(1);
         return read + " | " + client.sent_mail().back().to + " " +
                client.sent_mail().back().subject + " | " + Found(FindOpenMail());
       },
       "Picnic | Bob Fwd: Picnic | none"},
      {"mail.write_mail: the user's, which WriteMail leaves as it is",
       R"({"members": [{"name": "Bob"}], "mail": {"write_mail": [{"to": "Ann", "subject": "Mine"}]}})",
       [](SubstituteClient& client) {
         WriteMail("Bob", "New", "x");
         Pause(2);
         const Hwnd mine = FindChild(FindMdiArea(), 0, "AOL Child", "Write Mail");
         return client.sent_mail().back().to + " " + client.sent_mail().back().subject + " | " +
                GetControlText(NthChild(mine, "_AOL_Edit", 1)) + " " +
                GetControlText(NthChild(mine, "_AOL_Edit", 3));
       },
       "Bob New | Ann Mine"},
      {"mail.send_now: the window CloseMailWindows closes with the mail",
       R"({"mail": {"open_mail": [{"subject": "Picnic"}], "send_now": [{"forwards": "Picnic"}]}})",
       [](SubstituteClient&) {
         const std::string read = GetWindowCaption(FindSendNowWindow());
         CloseMailWindows();
         return read + " | " + Found(FindSendNowWindow()) + " " + Found(FindOpenMail());
       },
       "Fwd: Picnic | none none"},
      {"mail.error_reports: the names CountMailErrors and GetMailErrorName read",
       R"({"mail": {"error_reports": [{"refused": [{"name": "Zed", "reason": "Gone"},
                                                  {"name": "Yan", "reason": "Full"}]}]}})",
       [](SubstituteClient&) {
         return std::to_string(CountMailErrors()) + " " + GetMailErrorName(2);
       },
       "2 Yan"},
      {"profile_windows: the profile the window shows",
       R"({"profile_windows": [{"name": "Ann", "profile": "Likes chess"}]})",
       [](SubstituteClient&) {
         const Hwnd window = FindChild(FindMdiArea(), 0, "AOL Child", "Member Profile");
         return GetControlText(FindChild(window, 0, "_AOL_Static", nullptr)) + " | " +
                GetControlText(FindChild(window, 0, "_AOL_View", nullptr));
       },
       "Member Profile: Ann | Likes chess"},
      {"keyword_text: what stands in the keyword box", R"({"keyword_text": "aol://2719:2-2-Den"})",
       [](SubstituteClient&) {
         return GetControlText(
             FindChild(FindChild(Toolbar(), 0, "_AOL_Combobox", nullptr), 0, "Edit", nullptr));
       },
       "aol://2719:2-2-Den"},
      // ---- what happens later ----
      {"events: an instant message at a time",
       R"({"events": [{"at": 5, "im": {"sender": "Ann", "text": "hi"}}]})",
       [](SubstituteClient&) {
         const std::string before = Found(FindImWindow());
         Pause(6);
         return before + " | " + GetImSender() + " " + GetImLastMessage();
       },
       "none | Ann hi"},
      {"events: a person joins and another leaves",
       R"({"base": "Lobby", "events": [{"at": 2, "joins": {"room": "Lobby", "person": "Zed"}},
                                       {"at": 3, "leaves": {"room": "Lobby", "person": "SunnyDay"}}]})",
       [](SubstituteClient&) {
         Pause(4);
         return Joined(ReadRoomPeople().value_or(std::vector<std::string>{}));
       },
       "[TechGuy42,Moonbeam,Guest,Zed]"},
      {"events: a dialog at the second click",
       R"({"events": [{"after_clicks": 2, "dialog": "Slow down"}]})",
       [](SubstituteClient&) {
         const Hwnd print = NthChild(Toolbar(), "_AOL_Icon", 4);
         ClickIcon(print);
         const int after_one = CountDialogs();
         ClickIcon(print);
         return std::to_string(after_one) + " " + std::to_string(CountDialogs()) + " " +
                GetControlText(NthChild(Dialog(), "Static", 2));
       },
       "0 1 Slow down"},
      {"events: the room closes after a line",
       R"({"base": "Lobby", "events": [{"after_lines": 1, "closes": "Lobby"}]})",
       [](SubstituteClient& client) {
         ChatSend("bye");
         return Found(FindChatRoom()) + " " + client.chat_lines().back().text;
       },
       "none bye"},
      {"events: the view fills late",
       R"({"base": "Lobby",
           "events": [{"at": 3, "says": {"room": "Lobby", "sender": "Ann", "text": "late"}}]})",
       [](SubstituteClient&) {
         const Hwnd view = FindChild(FindChatRoom(), 0, "RICHCNTL", nullptr);
         const std::string before = GetControlText(view);
         Pause(4);
         return "[" + before + "] [" + GetControlText(view) + "]";
       },
       "[] [Ann:\tlate]"},
      {"events: the mailbox closes at a removal",
       R"({"base": "Lobby", "mail": {"mailbox_open": true},
           "events": [{"after_removals": 1, "closes": "Guest's Online Mailbox"}]})",
       [](SubstituteClient& client) {
         RemoveMail(0);
         return Found(FindMailbox()) + " " + std::to_string(client.removed_mail().size());
       },
       "none 1"},
      // ---- the state of controls ----
      {"rooms.ignored: the member window shows it, and the library's click undoes it",
       R"({"rooms": [{"name": "Den", "people": ["Ann"], "ignored": ["Ann"]}]})",
       [](SubstituteClient& client) {
         const Hwnd box = FindChild(OpenFirstMemberWindow(), 0, "_AOL_Checkbox", nullptr);
         const std::string shown =
             SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? "checked" : "unchecked";
         CloseWin(FindMemberWindow());
         ClickMemberCheckbox(0);
         return shown + " | " + (client.Ignores("Den", "Ann") ? "ignored" : "not ignored");
       },
       "checked | not ignored"},
      {"faults.ignored_checkbox_clicks: a click the box lets go by",
       R"({"rooms": [{"name": "Den", "people": ["Ann"]}], "faults": {"ignored_checkbox_clicks": 1}})",
       [](SubstituteClient&) {
         const Hwnd box = FindChild(OpenFirstMemberWindow(), 0, "_AOL_Checkbox", nullptr);
         const std::string first = CheckAfterClick(box);
         return first + " " + CheckAfterClick(box);
       },
       "unchecked checked"},
      {"rooms.user_at: the user's entry not last",
       R"({"screen_name": "Tovi", "rooms": [{"name": "Den", "people": ["Ann", "Bob"], "user_at": 0}]})",
       [](SubstituteClient&) {
         return Joined(ReadRoomPeople().value_or(std::vector<std::string>{}));
       },
       "[Tovi,Ann,Bob]"},
      {"rooms.with_user: the user not in the list",
       R"({"rooms": [{"name": "Den", "people": ["Ann"], "with_user": false}]})",
       [](SubstituteClient&) { return std::to_string(CountRoomPeople()); }, "1"},
      {"rooms.unreadable: a memory read that fails",
       R"({"rooms": [{"name": "Den", "people": ["Ann", "Bob"], "unreadable": [1]}]})",
       [](SubstituteClient&) {
         return Joined(ReadRoomPeople().value_or(std::vector<std::string>{}));
       },
       "[Ann,,Guest]"},
      {"rooms.input: a line typed and not yet sent",
       R"({"rooms": [{"name": "Den", "input": "half a li"}]})",
       [](SubstituteClient&) { return GetControlText(NthChild(FindChatRoom(), "RICHCNTL", 2)); },
       "half a li"},
      // ---- other versions of the client ----
      {"layout.toolbar_icons: no second icon, no Write Mail",
       R"({"members": [{"name": "Bob"}], "layout": {"toolbar_icons": 1}})",
       [](SubstituteClient& client) {
         WriteMail("Bob", "Hi", "x");
         return std::to_string(client.sent_mail().size());
       },
       "0"},
      {"layout.im_icons: the ninth icon is the first again",
       R"({"ims": [{"sender": "Ann", "messages": [{"text": "hi"}]}], "layout": {"im_icons": 8}})",
       [](SubstituteClient& client) {
         ImRespond("yo");
         Pause(1);
         return std::to_string(client.sent_ims().size());
       },
       "0"},
      {"layout.mailbox_pages: a one-page mailbox has no page 2",
       R"({"base": "Lobby", "layout": {"mailbox_pages": 1}, "mail": {"mailbox_open": true}})",
       [](SubstituteClient&) {
         return std::to_string(CountMailPage1()) + " " + std::to_string(CountMailPage2());
       },
       "2 0"},
      {"layout.mailbox_icons: no seventh icon, no removal",
       R"({"base": "Lobby", "layout": {"mailbox_icons": 6}, "mail": {"mailbox_open": true}})",
       [](SubstituteClient& client) {
         RemoveMail(0);
         Pause(1);
         return std::to_string(client.removed_mail().size()) + " " + Found(FindOpenMail());
       },
       "0 none"},
      {"layout.saved_mail_count: \"Incoming/Saved Mail (2)\"",
       R"({"layout": {"saved_mail_count": true},
           "mail": {"saved_mail": [{"line": "a"}, {"line": "b"}], "saved_mail_open": true}})",
       [](SubstituteClient&) {
         return GetWindowCaption(FindChild(FindMdiArea(), 0, "AOL Child", nullptr)) + " " +
                std::to_string(CountSavedMail());
       },
       "Incoming/Saved Mail (2) 0"},
      {"windows: a look-alike room, with no memory behind its list",
       R"({"windows": [{"class": "AOL Child", "caption": "Lobby", "children": [
            {"class": "RICHCNTL"}, {"class": "_AOL_Listbox", "items": ["Ann"]},
            {"class": "_AOL_Icon"}, {"class": "_AOL_Static", "caption": "People Here"}]}]})",
       [](SubstituteClient&) {
         return GetWindowCaption(FindChatRoom()) + " " + std::to_string(CountRoomPeople()) + " " +
                Joined(ReadRoomPeople().value_or(std::vector<std::string>{}));
       },
       "Lobby 1 []"},
      {"windows: a look-alike member window with its check box",
       R"({"windows": [{"class": "AOL Child", "caption": "Ann", "children": [
            {"class": "_AOL_Checkbox", "check": "checked"}, {"class": "_AOL_Static"},
            {"class": "_AOL_Glyph"}, {"class": "_AOL_Icon"}, {"class": "_AOL_Icon"}]}]})",
       [](SubstituteClient&) {
         const Hwnd box = FindChild(FindMemberWindow(), 0, "_AOL_Checkbox", nullptr);
         const std::string first = SendMessageA(box, BM_GETCHECK, 0, 0) ? "checked" : "unchecked";
         return GetWindowCaption(FindMemberWindow()) + " " + first + " " + CheckAfterClick(box);
       },
       "Ann checked unchecked"},
      {"windows: one in a room of the client's, and a hidden one at the top",
       R"({"base": "Lobby", "windows": [{"class": "_AOL_Glyph", "parent": "rooms[0]"},
                                        {"class": "#32770", "caption": "America Online",
                                         "hidden": true, "parent": "top"}]})",
       [](SubstituteClient&) {
         return Found(FindChild(FindChatRoom(), 0, "_AOL_Glyph", nullptr)) + " " + Found(Dialog()) +
                " " + (IsWindowVisible(Dialog()) ? "shown" : "hidden");
       },
       "found found hidden"},
      {"z_order: the mailbox above the room",
       R"({"base": "Lobby", "mail": {"mailbox_open": true}, "z_order": ["mailbox"]})",
       [](SubstituteClient&) {
         return GetWindowCaption(FindChild(FindMdiArea(), 0, "AOL Child", nullptr));
       },
       "Guest's Online Mailbox"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<Scenario> scenario = ScenarioFromJson(c.file, &error);
    ASSERT_TRUE(scenario) << c.name << ": " << error;
    ClientSession session(*scenario);
    EXPECT_EQ(c.see(session.world().client()), c.seen) << c.name;
  }
}

// A time drawn within a span follows from the seed: the same file, the same instant.
TEST(ScenarioKeys, AnEventWithinASpanHappensAtTheSameDrawnTimeOnEveryRun) {
  const auto second_of = [](std::uint64_t seed) {
    Scenario scenario;
    scenario.faults.seed = seed;
    scenario.events = {{.at = 10, .within = 100, .what = ScenarioEvent::What::kDialog}};
    ClientSession session(scenario);
    int second = 0;
    while (Dialog() == 0 && second < 200) {
      Pause(1);
      ++second;
    }
    return second;
  };
  const int first = second_of(3);
  EXPECT_GE(first, 10);
  EXPECT_LE(first, 111);
  EXPECT_EQ(second_of(3), first);
  std::set<int> seconds;
  for (std::uint64_t seed = 1; seed <= 5; ++seed) seconds.insert(second_of(seed));
  EXPECT_GT(seconds.size(), 1u) << "the seed draws the time";
}

TEST(ScenarioKeys, TheExampleFilesGiveAConversationAndADialog) {
  std::string error;
  const std::optional<Scenario> im =
      LoadScenarioFile(IDLE_EXAMPLES_DIR "/instant_message.json", &error);
  ASSERT_TRUE(im) << error;
  {
    ClientSession session(*im);
    EXPECT_EQ(GetImSender(), "SunnyDay");
    EXPECT_EQ(GetImLastMessage(), "Saturday, by the lake");
    Pause(61);  // the next message comes within the minute
    EXPECT_EQ(GetImSender(), "TechGuy42");
    ChatSend("hi all");
    EXPECT_EQ(GetImSender(), "Moonbeam");
  }
  const std::optional<Scenario> dialog = LoadScenarioFile(IDLE_EXAMPLES_DIR "/dialog.json", &error);
  ASSERT_TRUE(dialog) << error;
  ClientSession session(*dialog);
  EXPECT_EQ(GetControlText(NthChild(Dialog(), "Static", 2)),
            "You have been idle for a while. Stay signed on?");
  EXPECT_TRUE(IsOnline("SunnyDay")) << "the user's dialog is never taken for the answer";
  EXPECT_EQ(CountDialogs(), 1);
}

}  // namespace
}  // namespace idle
