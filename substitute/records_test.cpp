/*
 * Checks three promises of the records: a record added to ClientRecord is kept in its own list and
 * heard as one event, changes to the observers made during a call wait for the next record, and an
 * event survives being written as a tab-separated line and read back. Events are compared through
 * Describe, as one string each. The ClientRecord tests build their own records and collect what
 * observers hear in a local vector. The line tests need no ClientRecord, as RecordLine and
 * ParseRecordLine work on events alone.
 */
#include "substitute/records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "substitute/record_lines.h"

namespace idle {
namespace {

// Flattens the event so that one string comparison covers six fields. std::to_string writes six
// decimals, so a time of 1.5 reads "1.500000". The room outcome, how, window class, subject and
// mail outcome are left out: two events that differ only there describe alike.
std::string Describe(const ClientEvent& e) {
  return std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.time) + " [" + e.room +
         "] [" + e.who + "] [" + e.text + "] " + std::to_string(static_cast<int>(e.outcome));
}

// How many records of each kind, in the order of ClientEvent::Kind.
std::vector<std::size_t> Counts(const ClientRecord& records) {
  // The order matters: the test below uses the kind's number as the index into this vector. Only
  // the first five kinds are counted.
  return {records.chat_lines().size(), records.sent_ims().size(), records.received_ims().size(),
          records.dialogs().size(), records.keywords().size()};
}

TEST(ClientRecordTest, EachRecordIsKeptAndHeardAsItsEvent) {
  using AnyRecord =
      std::variant<ChatLineRecord, SentImRecord, ReceivedImRecord, DialogRecord, KeywordRecord>;
  struct Case {
    const char* name;
    // A variant lets one table hold five record types.
    AnyRecord record;
    ClientEvent::Kind kind;
    std::string heard;
  };
  // In the expected text the first number is the kind and the last the ImOutcome: a refused sent
  // message gives 1 and 3. Kinds that carry no such outcome keep the default, 0.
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
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so counts and observers of earlier cases cannot leak in.
    ClientRecord records;
    std::vector<std::string> heard;
    records.AddObserver([&](const ClientEvent& e) { heard.push_back(Describe(e)); });
    // The generic lambda is instantiated for each alternative, which picks the matching Add
    // overload.
    std::visit([&](const auto& record) { records.Add(record); }, c.record);
    // Expects a single 1 at the kind's index: for kDialog, number 3, that is {0, 0, 0, 1, 0}. A
    // record put in another of these lists would fail too.
    std::vector<std::size_t> counts(5, 0);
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

TEST(RecordLinesTest, EachRecordComesBackFromItsLine) {
  using Kind = ClientEvent::Kind;
  struct Case {
    const char* name;
    ClientEvent event;
    std::string line;
  };
  // A line has six fields parted by five tabs: time with three decimals, kind, room, who, text and
  // outcome. Lines other than sent-im end in an empty outcome, hence the last tab. Tabs, line ends
  // and backslashes in a text are escaped; doubling the backslash keeps a typed \n from coming
  // back as a line end. Bytes above 0x7F pass unchanged.
  const Case cases[] = {
      {"chat line", {Kind::kChatLine, 1.5, "Lobby", "Ann", "hi"}, "1.500\tchat\tLobby\tAnn\thi\t"},
      {"delivered",
       {Kind::kSentIm, 2.25, "", "Bob", "yo", ImOutcome::kDelivered},
       "2.250\tsent-im\t\tBob\tyo\tdelivered"},
      {"switched on",
       {Kind::kSentIm, 3, "", "$IM_ON", "=)", ImOutcome::kImsOn},
       "3.000\tsent-im\t\t$IM_ON\t=)\tims-on"},
      {"switched off",
       {Kind::kSentIm, 3, "", "$IM_OFF, Ann", "=)", ImOutcome::kImsOff},
       "3.000\tsent-im\t\t$IM_OFF, Ann\t=)\tims-off"},
      {"refused",
       {Kind::kSentIm, 4, "", "Moonbeam", "", ImOutcome::kRefused},
       "4.000\tsent-im\t\tMoonbeam\t\trefused"},
      {"received", {Kind::kReceivedIm, 5, "", "Cy", "a\tb"}, "5.000\treceived-im\t\tCy\ta\\tb\t"},
      {"dialog of two lines",
       {Kind::kDialog, 6, "", "", "one\r\ntwo"},
       "6.000\tdialog\t\t\tone\\r\\ntwo\t"},
      {"keyword with a backslash",
       {Kind::kKeyword, 7, "", "", "c:\\x\\n "},
       "7.000\tkeyword\t\t\tc:\\\\x\\\\n \t"},
      {"code page bytes",
       {Kind::kChatLine, 8, "Caf\xE9", "\x80", "\x93hi\x94"},
       "8.000\tchat\tCaf\xE9\t\x80\t\x93hi\x94\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordLine(c.event), c.line) << c.name;
    const std::optional<ClientEvent> back = ParseRecordLine(c.line);
    // Stops here on failure, since reading an empty optional is undefined.
    ASSERT_TRUE(back.has_value()) << c.name;
    EXPECT_EQ(Describe(*back), Describe(c.event)) << c.name;
  }
}

TEST(RecordLinesTest, TakesNoLineItDidNotMake) {
  // Apart from the empty line, each entry breaks one rule of the format, so that a single missing
  // check in the parser shows up by its line.
  for (const char* line : {"",
                           "1.000\tchat\tLobby\tAnn\thi",           // a field short
                           "1.000\tchat\tLobby\tAnn\thi\t\t",       // a field more
                           "x\tchat\tLobby\tAnn\thi\t",             // no time
                           "1.000\tshout\tLobby\tAnn\thi\t",        // no such kind
                           "1.000\tchat\tLobby\tAnn\thi\trefused",  // an outcome of a line
                           "1.000\tsent-im\t\tAnn\thi\t",           // a message's outcome missing
                           "1.000\tsent-im\t\tAnn\thi\tlost",       // no such outcome
                           "1.000\tchat\tLobby\tAnn\thi\\x\t",      // no such escape
                           "1.000\tchat\tLobby\tAnn\thi\\\t"}) {    // a backslash at the end
    EXPECT_FALSE(ParseRecordLine(line).has_value()) << line;
  }
}

}  // namespace
}  // namespace idle
