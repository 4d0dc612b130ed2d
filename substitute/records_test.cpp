#include "idle/substitute/records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "idle/substitute/record_lines.h"

namespace idle {
namespace {

std::string Describe(const ClientEvent& e) {
  return std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.time) + " [" + e.room +
         "] [" + e.who + "] [" + e.text + "] " + std::to_string(static_cast<int>(e.outcome)) + " " +
         std::to_string(static_cast<int>(e.room_outcome)) + " [" + e.how + "]";
}

// How many records of each kind, in the order of ClientEvent::Kind.
std::vector<std::size_t> Counts(const ClientRecord& records) {
  const auto windows = [&records](bool opened) {
    return static_cast<std::size_t>(
        std::count_if(records.windows().begin(), records.windows().end(),
                      [opened](const WindowRecord& w) { return w.opened == opened; }));
  };
  return {records.chat_lines().size(),       records.sent_ims().size(),
          records.received_ims().size(),     records.dialogs().size(),
          records.keywords().size(),         records.room_entries().size(),
          records.member_checkboxes().size(), records.dismissed_dialogs().size(),
          windows(true),                     windows(false),
          records.sent_mail().size(),        records.removed_mail().size(),
          records.menu_commands().size(),    records.checkbox_clicks().size(),
          records.mail_preferences().size(), records.profile_requests().size(),
          records.closed().size()};
}

TEST(ClientRecordTest, EachRecordIsKeptAndHeardAsItsEvent) {
  using AnyRecord =
      std::variant<ChatLineRecord, SentImRecord, ReceivedImRecord, DialogRecord, KeywordRecord,
                   RoomEntryRecord, MemberCheckboxRecord, DialogDismissedRecord, WindowRecord,
                   MenuCommandRecord, CheckboxClickRecord, MailPreferencesRecord,
                   ProfileRequestRecord, ClosedRecord>;
  struct Case {
    const char* name;
    AnyRecord record;
    ClientEvent::Kind kind;
    std::string heard;
  };
  const Case cases[] = {
      {"chat line", ChatLineRecord{"Lobby", "Ann", "hi", 1.5}, ClientEvent::Kind::kChatLine,
       "0 1.500000 [Lobby] [Ann] [hi] 0 0 []"},
      {"sent message", SentImRecord{"Bob", "yo", 2, ImOutcome::kRefused},
       ClientEvent::Kind::kSentIm, "1 2.000000 [] [Bob] [yo] 3 0 []"},
      {"received message", ReceivedImRecord{"Cy", "hey", 3}, ClientEvent::Kind::kReceivedIm,
       "2 3.000000 [] [Cy] [hey] 0 0 []"},
      {"dialog text", DialogRecord{"Please wait...", 4}, ClientEvent::Kind::kDialog,
       "3 4.000000 [] [] [Please wait...] 0 0 []"},
      {"keyword", KeywordRecord{"aol://9293:Ann ", 5}, ClientEvent::Kind::kKeyword,
       "4 5.000000 [] [] [aol://9293:Ann ] 0 0 []"},
      {"room entry",
       RoomEntryRecord{"2-2-", "town square", "Town Square", RoomEntryOutcome::kEntered, 6},
       ClientEvent::Kind::kRoomEntry, "5 6.000000 [Town Square] [] [town square] 0 0 [2-2-]"},
      {"full room", RoomEntryRecord{"61-2-", "Packed", "", RoomEntryOutcome::kFull, 6.5},
       ClientEvent::Kind::kRoomEntry, "5 6.500000 [] [] [Packed] 0 2 [61-2-]"},
      {"member check box", MemberCheckboxRecord{"Lobby", "Ann", true, 7},
       ClientEvent::Kind::kMemberCheckbox, "6 7.000000 [Lobby] [Ann] [checked] 0 0 []"},
      {"dialog dismissed", DialogDismissedRecord{"Sorry.", "button", 8},
       ClientEvent::Kind::kDialogDismissed, "7 8.000000 [] [] [Sorry.] 0 0 [button]"},
      {"window closed", WindowRecord{false, "AOL Child", "Lobby", 8.5},
       ClientEvent::Kind::kWindowClosed, "9 8.500000 [] [] [Lobby] 0 0 []"},
      {"menu command", MenuCommandRecord{103, "Save As...", 6}, ClientEvent::Kind::kMenuCommand,
       "12 6.000000 [] [] [Save As...] 0 0 []"},
      {"check box click", CheckboxClickRecord{"Use white mail headers", true, 7},
       ClientEvent::Kind::kCheckboxClick, "13 7.000000 [] [Use white mail headers] [1] 0 0 []"},
      {"mail preferences", MailPreferencesRecord{{false, true, true, false, false, false}, 8},
       ClientEvent::Kind::kMailPreferences, "14 8.000000 [] [] [011000] 0 0 []"},
      {"profile request", ProfileRequestRecord{"Ann", false, 9}, ClientEvent::Kind::kProfileRequest,
       "15 9.000000 [] [Ann] [0] 0 0 []"},
      {"closed from outside", ClosedRecord{"Member Profile", 10}, ClientEvent::Kind::kClosed,
       "16 10.000000 [] [] [Member Profile] 0 0 []"},
  };
  for (const Case& c : cases) {
    ClientRecord records;
    std::vector<std::string> heard;
    records.AddObserver([&](const ClientEvent& e) { heard.push_back(Describe(e)); });
    std::visit([&](const auto& record) { records.Add(record); }, c.record);
    std::vector<std::size_t> counts(17, 0);
    counts[static_cast<std::size_t>(c.kind)] = 1;
    EXPECT_EQ(Counts(records), counts) << c.name;
    EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << c.name;
  }
}

TEST(ClientRecordTest, ObserversChangedWhileHearingTakeEffectFromTheNextRecord) {
  ClientRecord records;
  std::vector<std::string> heard;
  // Declared before the lambda that captures it by reference; it holds the id by the time the
  // first record arrives.
  int first = 0;
  first = records.AddObserver([&](const ClientEvent& e) {
    heard.push_back("first " + e.text);
    // Removes the observer that is running, while the next statement still uses its captures.
    // Notify must therefore keep the called function alive until it returns.
    records.RemoveObserver(first);
    records.AddObserver([&](const ClientEvent& e) { heard.push_back("added " + e.text); });
  });
  records.AddObserver([&](const ClientEvent& e) { heard.push_back("second " + e.text); });
  records.Add(DialogRecord{"one", 0});
  records.Add(DialogRecord{"two", 0});
  // "one" reaches the two observers present when it was added, although the first has left by
  // then. "two" reaches the second observer and then the added one.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"first one", "second one", "second two", "added two"}));

  heard.clear();
  records.Close();
  records.Add(DialogRecord{"three", 0});
  EXPECT_TRUE(heard.empty()) << "a closed record tells no one";
  EXPECT_EQ(records.dialogs().size(), 3u);
}

// Every field of an event, for comparing an event with the one its line gives back.
std::string DescribeAll(const ClientEvent& e) {
  return Describe(e) + " [" + e.window_class + "] [" + e.subject + "] " +
         std::to_string(static_cast<int>(e.mail_outcome));
}

TEST(ClientRecordTest, KeepingNothingStillTellsTheObservers) {
  ClientRecord records;
  std::vector<std::string> heard;
  records.AddObserver([&](const ClientEvent& e) { heard.push_back(e.text); });
  records.Add(ChatLineRecord{"Lobby", "Ann", "kept", 1});
  records.KeepNothing();
  records.Add(ChatLineRecord{"Lobby", "Ann", "told", 2});
  records.Add(DialogRecord{"told too", 3});
  EXPECT_EQ(heard, (std::vector<std::string>{"kept", "told", "told too"}));
  ASSERT_EQ(records.chat_lines().size(), 1u);
  EXPECT_EQ(records.chat_lines()[0].text, "kept");
  EXPECT_TRUE(records.dialogs().empty());
}

TEST(RecordLinesTest, EachRecordComesBackFromItsLine) {
  using Kind = ClientEvent::Kind;
  struct Case {
    const char* name;
    ClientEvent event;
    std::string line;
  };
  const Case cases[] = {
      {"chat line",
       {.kind = Kind::kChatLine, .time = 1.5, .room = "Lobby", .who = "Ann", .text = "hi"},
       R"(1.500 chat room="Lobby" who="Ann" text="hi")"},
      {"delivered",
       {.kind = Kind::kSentIm, .time = 2.25, .who = "Bob", .text = "yo"},
       R"(2.250 sent-im who="Bob" text="yo" outcome="delivered")"},
      {"switched on",
       {.kind = Kind::kSentIm,
        .time = 3,
        .who = "$IM_ON",
        .text = "=)",
        .outcome = ImOutcome::kImsOn},
       R"r(3.000 sent-im who="$IM_ON" text="=)" outcome="ims-on")r"},
      {"switched off",
       {.kind = Kind::kSentIm,
        .time = 3,
        .who = "$IM_OFF, Ann",
        .text = "=)",
        .outcome = ImOutcome::kImsOff},
       R"r(3.000 sent-im who="$IM_OFF, Ann" text="=)" outcome="ims-off")r"},
      {"refused, without a text",
       {.kind = Kind::kSentIm, .time = 4, .who = "Moonbeam", .outcome = ImOutcome::kRefused},
       R"(4.000 sent-im who="Moonbeam" outcome="refused")"},
      {"received with a tab",
       {.kind = Kind::kReceivedIm, .time = 5, .who = "Cy", .text = "a\tb"},
       R"(5.000 received-im who="Cy" text="a\tb")"},
      {"dialog of two lines",
       {.kind = Kind::kDialog, .time = 6, .text = "one\r\ntwo"},
       R"(6.000 dialog text="one\r\ntwo")"},
      {"keyword with a backslash, quotes and a control character",
       {.kind = Kind::kKeyword, .time = 7, .text = "c:\\x \"q\"\x01 "},
       R"(7.000 keyword text="c:\\x \"q\"\x01 ")"},
      {"room link to a full room",
       {.kind = Kind::kRoomEntry,
        .time = 6.5,
        .text = "Packed",
        .room_outcome = RoomEntryOutcome::kFull,
        .how = "61-2-"},
       R"(6.500 room-entry text="Packed" how="61-2-" outcome="full")"},
      {"room link that made a room",
       {.kind = Kind::kRoomEntry,
        .time = 7,
        .room = "New",
        .text = "new",
        .room_outcome = RoomEntryOutcome::kCreated,
        .how = "2-2-"},
       R"(7.000 room-entry room="New" text="new" how="2-2-" outcome="created")"},
      {"window opened",
       {.kind = Kind::kWindowOpened, .time = 8, .text = "Lobby", .window_class = "AOL Child"},
       R"(8.000 window-opened class="AOL Child" text="Lobby")"},
      {"dialog dismissed: its text and how",
       {.kind = Kind::kDialogDismissed, .time = 8.5, .text = "Sorry.", .how = "Escape"},
       R"(8.500 dialog-dismissed text="Sorry." how="Escape")"},
      {"mail refused",
       {.kind = Kind::kSentMail,
        .time = 9,
        .who = "Ann, Zed",
        .text = "See you",
        .subject = "Hi",
        .mail_outcome = MailOutcome::kRefused},
       R"(9.000 sent-mail who="Ann, Zed" subject="Hi" text="See you" outcome="refused")"},
      {"mail removed",
       {.kind = Kind::kRemovedMail, .time = 10, .room = "New Mail", .text = "05/03/99\tAnn\tHi"},
       R"(10.000 removed-mail room="New Mail" text="05/03/99\tAnn\tHi")"},
      {"nothing but the kind", {.kind = Kind::kClosed, .time = 11}, "11.000 closed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordLine(c.event), c.line) << c.name;
    const std::optional<ClientEvent> back = ParseRecordLine(c.line);
    ASSERT_TRUE(back.has_value()) << c.name;
    EXPECT_EQ(DescribeAll(*back), DescribeAll(c.event)) << c.name;
  }
}

TEST(RecordLinesTest, TheClientsCodePageIsWrittenInUtf8) {
  const ClientEvent event{.kind = ClientEvent::Kind::kChatLine,
                          .time = 8,
                          .room = "Caf\xE9",
                          .who = "\x80",
                          .text = "\x93hi\x94"};
  const std::string line = "8.000 chat room=\"Caf\u00E9\" who=\"\u20AC\" text=\"\u201Chi\u201D\"";
  EXPECT_EQ(RecordLine(event), line);
  const std::optional<ClientEvent> back = ParseRecordLine(line);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->room, "Caf\u00E9");
  EXPECT_EQ(back->who, "\u20AC");
  EXPECT_EQ(back->text, "\u201Chi\u201D");
}

TEST(RecordLinesTest, TakesNoLineItDidNotMake) {
  for (const char* line : {
           "",
           R"(x chat text="hi")",                            // no time
           R"(1e3 chat text="hi")",                          // a time in another form
           R"(-1.000 chat text="hi")",                       // nor with a sign
           R"(1.000 shout text="hi")",                       // no such kind
           R"(1.000  chat text="hi")",                       // two spaces
           R"(1.000 chat )",                                 // a space at the end
           R"(1.000 chat text="hi)",                         // no closing quote
           R"(1.000 chat text=hi)",                          // not quoted
           R"(1.000 chat text="hi"x)",                       // something after the quote
           R"(1.000 chat text="hi" text="ho")",              // a field twice
           R"(1.000 chat colour="red")",                     // no such field
           R"(1.000 chat text="")",                          // an empty value is left out
           R"(1.000 chat text="hi" outcome="refused")",      // an outcome of a line
           R"(1.000 sent-im who="Ann" text="hi")",           // a message's outcome missing
           R"(1.000 sent-im who="Ann" outcome="lost")",      // no such outcome
           R"(1.000 room-entry text="x" outcome="ims-on")",  // another kind's outcome
           R"(1.000 chat text="hi\q")",                      // no such escape
           R"(1.000 chat text="hi\x4")",                     // a short escape
           "1.000 chat text=\"a\tb\"",                       // a tab not escaped
       }) {
    EXPECT_FALSE(ParseRecordLine(line).has_value()) << line;
  }
}

}  // namespace
}  // namespace idle
