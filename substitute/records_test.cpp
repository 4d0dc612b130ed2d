#include "substitute/records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace idle {
namespace {

std::string Describe(const ClientEvent& e) {
  return std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.time) + " [" + e.room +
         "] [" + e.who + "] [" + e.text + "] " + std::to_string(static_cast<int>(e.outcome));
}

// How many records of each kind, in the order of ClientEvent::Kind.
std::vector<std::size_t> Counts(const ClientRecord& records) {
  return {records.chat_lines().size(),       records.sent_ims().size(),
          records.received_ims().size(),     records.dialogs().size(),
          records.keywords().size(),         records.menu_commands().size(),
          records.checkbox_clicks().size(),  records.mail_preferences().size(),
          records.profile_requests().size(), records.closed().size()};
}

TEST(ClientRecordTest, EachRecordIsKeptAndHeardAsItsEvent) {
  using AnyRecord = std::variant<ChatLineRecord, SentImRecord, ReceivedImRecord, DialogRecord,
                                 KeywordRecord, MenuCommandRecord, CheckboxClickRecord,
                                 MailPreferencesRecord, ProfileRequestRecord, ClosedRecord>;
  struct Case {
    const char* name;
    AnyRecord record;
    ClientEvent::Kind kind;
    std::string heard;
  };
  const Case cases[] = {
      {"chat line", ChatLineRecord{"Lobby", "Ann", "hi", 1.5}, ClientEvent::Kind::kChatLine,
       "0 1.500000 [Lobby] [Ann] [hi] 0"},
      {"sent message", SentImRecord{"Bob", "yo", 2, ImOutcome::kRefused},
       ClientEvent::Kind::kSentIm, "1 2.000000 [] [Bob] [yo] 3"},
      {"received message", ReceivedImRecord{"Cy", "hey", 3}, ClientEvent::Kind::kReceivedIm,
       "2 3.000000 [] [Cy] [hey] 0"},
      {"dialog text", DialogRecord{"Please wait...", 4}, ClientEvent::Kind::kDialog,
       "3 4.000000 [] [] [Please wait...] 0"},
      {"keyword", KeywordRecord{"aol://9293:Ann ", 5}, ClientEvent::Kind::kKeyword,
       "4 5.000000 [] [] [aol://9293:Ann ] 0"},
      {"menu command", MenuCommandRecord{103, "Save As...", 6}, ClientEvent::Kind::kMenuCommand,
       "5 6.000000 [] [] [Save As...] 0"},
      {"check box click", CheckboxClickRecord{"Use white mail headers", true, 7},
       ClientEvent::Kind::kCheckboxClick, "6 7.000000 [] [Use white mail headers] [1] 0"},
      {"mail preferences", MailPreferencesRecord{{false, true, true, false, false, false}, 8},
       ClientEvent::Kind::kMailPreferences, "7 8.000000 [] [] [011000] 0"},
      {"profile request", ProfileRequestRecord{"Ann", false, 9}, ClientEvent::Kind::kProfileRequest,
       "8 9.000000 [] [Ann] [0] 0"},
      {"window closed", ClosedRecord{"Member Profile", 10}, ClientEvent::Kind::kClosed,
       "9 10.000000 [] [] [Member Profile] 0"},
  };
  for (const Case& c : cases) {
    ClientRecord records;
    std::vector<std::string> heard;
    records.AddObserver([&](const ClientEvent& e) { heard.push_back(Describe(e)); });
    std::visit([&](const auto& record) { records.Add(record); }, c.record);
    std::vector<std::size_t> counts(10, 0);
    counts[static_cast<std::size_t>(c.kind)] = 1;
    EXPECT_EQ(Counts(records), counts) << c.name;
    EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << c.name;
  }
}

TEST(ClientRecordTest, ObserversChangedWhileHearingTakeEffectFromTheNextRecord) {
  ClientRecord records;
  std::vector<std::string> heard;
  int first = 0;
  first = records.AddObserver([&](const ClientEvent& e) {
    heard.push_back("first " + e.text);
    records.RemoveObserver(first);
    records.AddObserver([&](const ClientEvent& e) { heard.push_back("added " + e.text); });
  });
  records.AddObserver([&](const ClientEvent& e) { heard.push_back("second " + e.text); });
  records.Add(DialogRecord{"one", 0});
  records.Add(DialogRecord{"two", 0});
  EXPECT_EQ(heard,
            (std::vector<std::string>{"first one", "second one", "second two", "added two"}));

  heard.clear();
  records.Close();
  records.Add(DialogRecord{"three", 0});
  EXPECT_TRUE(heard.empty()) << "a closed record tells no one";
  EXPECT_EQ(records.dialogs().size(), 3u);
}

}  // namespace
}  // namespace idle
