/*
 * Tests the JSON form of a Scenario in both directions, as text and as a file on disk.
 * ScenarioToJson writes a scenario out, ScenarioFromJson reads it back, and LoadScenarioFile puts
 * the file's path in front of the reader's message. Many tests are tables of cases run by one
 * loop, with the input printed on a failure so that the case can be told. The results are
 * optionals, so ASSERT comes before they are dereferenced, and a refused input is checked by the
 * exact text of its error. The last test also starts a SimWorld from the example file and looks at
 * what its client shows.
 */
#include "idle/substitute/scenario_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "idle/platform/quoted.h"
#include "idle/substitute/scenario.h"

namespace idle {
namespace {

// A scenario with every field away from its default, so that a field the file loses shows.
Scenario EveryFieldSet() {
  Scenario s;
  s.client_running = false;
  s.signed_on = false;
  // The escape ends at the space, which is no hex digit. The byte E9 stands for an e with an acute
  // accent here and turns into two bytes of UTF-8 in the file.
  s.screen_name = "Caf\xE9 Ann";  // the client's code page
  s.welcome_window = false;
  s.keyword_text = " aol://9293:Bob";
  // The rooms cover the edge cases of the list. Two share the name Den, so a room is told by its
  // position and not by its name. The third has user_at 0, which must survive because it is an
  // optional that is given, not a zero left at its default. In the last, Eve and the user make two
  // entries, so 0 and 1 are both valid in unreadable.
  s.rooms = {{"Lobby", {"Bob", "Cy"}, true, {{"Bob", "hi \"all\""}, {"Cy", "na\xEFve"}}},
             {"Den", {}, false, {}},
             {"Den", {"Dee"}, false, {}, "typed", {"Dee"}, false, 0, {0}},
             {"Attic", {"Eve"}, false, {}, "", {}, true, 0, {0, 1}}};
  s.members = {{"Bob", false, false}, {"Cy", true, false}};
  s.ims_on = false;
  s.ims = {{"Bob", {{"", "hi"}, {"Caf\xE9 Ann", "hello"}}, "half a reply"}, {"Cy"}};
  s.dialogs = {{"News!"}, {"Sure?", {"&Yes", "&No", "Cancel"}}, {"No buttons", {}}};
  s.room_directory = {{"Attic", {"Dee"}, true}};
  s.refused_room_names = {"Bad Room"};
  // 18446744073709551615 is the largest 64-bit count. It would not come back the same if the
  // number passed through a double or a signed type on its way.
  s.room_changes = {{"Lobby", "Eve", 7, true}, {"Lobby", "Bob", 18446744073709551615u, false}};
  s.client_process_opens = false;
  // The subject holds a Tab of its own, which must stay in the subject since just the first two
  // Tabs of a line separate its parts. The other two lines cannot be written as date, sender and
  // subject: one has no Tab, and the other has three empty parts, which would leave no key to
  // write.
  s.mail.new_mail = {MailOf("05/03/99", "Bob", "Re:\tTabs", "line 1\r\nline 2"),
                     {"no tabs at all", ""},
                     {"\t\t", "two tabs alone"}};
  s.mail.old_mail = {MailOf("", "Cy", "")};
  s.mail.sent_mail = {MailOf("01/01/00", "Guest", "Y2K")};
  s.mail.saved_mail = {MailOf("02/02/99", "Dee", "Saved")};
  s.mail.mailbox_open = true;
  s.mail.saved_mail_open = true;
  s.mail.answers = false;
  s.mail.removal_delay = 0.25;
  s.mail.refusals = {{"Zed", "Mailbox full"}};
  s.mail.open_mail = {MailOf("", "Bob", "Re:\tTabs", "line 1\r\nline 2"), {"no tabs", "text"}};
  // The second window is all defaults and is written as {}. It must still come back as a window,
  // so the list keeps its length.
  s.mail.write_mail = {{"", "Bob, Cy", "Dee", "Hello", "Body\r\ntwo"}, {}};
  // The first subject is not given and the second is. The optional has to come back in the same
  // state, since a subject left out and an empty one are different values.
  s.mail.send_now = {{"Picnic", "Eve", "", std::nullopt, "fyi"}, {"Old", "", "", "Mine", ""}};
  // The first report has the form that MailErrors::Report makes and goes to the file as its
  // refused names. The second does not, and goes there as plain text.
  s.mail.error_reports = {MailErrors::Report({{"Zed", "Mailbox full"}, {"*", "Not valid"}}),
                          "Another client's words"};
  s.profiles = {{"Bob", "Likes chess"}, {"Cy", ""}};
  s.profile_windows = {{"Bob", "Likes chess"}, {"Nobody"}};
  s.master_account = false;
  s.parental_controls_heading = "Kinderschutz\r\n";
  s.mail_preferences = {false, true, true};
  // The empty entry between Open and More has nothing but defaults and must keep its place. More
  // has a submenu, which takes the writer and the reader through their recursion.
  s.menu_bar = {{"&File", {{"&Open\tCtrl+O", {}, 7}, {}, {"&More", {{"Deep", {}, 0}}}}, 0}};
  s.layout = {10, 9, 6, 1, true};
  using Check = WindowSetup::Check;
  // The windows use each check value named here, a given text beside texts not given, and the
  // parents "rooms[0]", "top" and "frame". A child names no parent, because the reader refuses one
  // there.
  s.windows = {
      {"AOL Child",
       "Lobby",
       std::nullopt,
       {},
       Check::kNone,
       "",
       0,
       0,
       false,
       {{"RICHCNTL", "", "a view"},
        {"_AOL_Listbox", "", std::nullopt, {"Ann", "Bob"}},
        {"_AOL_Checkbox",
         "Ignore",
         std::nullopt,
         {},
         Check::kIndeterminate,
         "Button",
         6,
         3,
         true}}},
      {"_AOL_Icon", "", std::nullopt, {}, Check::kUnchecked, "", 0, 0, false, {}, "rooms[0]"},
      {"#32770", "Look-alike", std::nullopt, {}, Check::kChecked, "Edit", 0, 0, false, {}, "top"},
      {"Thing", "", std::nullopt, {}, Check::kNone, "", 0, 0, false, {}, "frame"}};
  // These names point at windows set up above, by position from 0: "dialogs[2]" is the dialog
  // without buttons. The reader refuses a name that matches no window of the start and a name
  // given twice, so shortening one of those lists can break this line.
  s.z_order = {"windows[0]", "rooms[1]", "frame", "dialogs[2]"};
  using E = ScenarioEvent;
  // The fields are when, at, within, count, what, room, person and text. The six events go through
  // the four kinds of trigger and the six kinds of happening, so each branch of the writer's two
  // switches runs. The fifth has the time 0, which is written all the same, and the last lies at
  // 1e9, a time the reader must still take.
  s.events = {{E::When::kAt, 5, 2.5, 0, E::What::kIm, "", "Bob", "hi"},
              {E::When::kAfterClicks, 0, 0, 2, E::What::kDialog, "", "", "Again?"},
              {E::When::kAfterLines, 0, 0, 1, E::What::kCloses, "", "", "Lobby"},
              {E::When::kAfterRemovals, 0, 0, 3, E::What::kJoins, "Den", "Fay"},
              {E::When::kAt, 0, 0, 0, E::What::kLeaves, "Den", "Dee"},
              {E::When::kAt, 1e9, 0, 0, E::What::kSays, "Den", "Dee", "late"}};
  s.faults.seed = 42;
  s.faults.window_delay = 1.5;
  s.faults.drop_posted = 0.1;
  s.faults.refuse_mail_removal = true;
  s.faults.never_opens = {"Write Mail"};
  s.faults.quit_after = 600;
  // 0.1 has no exact binary form. It comes back equal because the JSON library writes a double
  // with enough digits to read the same value again.
  s.faults.hangs = {{10, 2.5}, {0.1, 0}};
  s.faults.ignored_checkbox_clicks = 2;
  return s;
}

// Goes from scenario to text and back and compares whole scenarios, so a field that the writer or
// the reader forgets shows up, provided EveryFieldSet gives it a value other than its default. A
// new field of Scenario therefore needs a value there too.
TEST(ScenarioFileTest, WritesAFileThatReadsBackToTheSameScenario) {
  for (const Scenario& scenario : {Scenario{}, Scenario::Lobby(), EveryFieldSet()}) {
    const std::string json = ScenarioToJson(scenario);
    std::string error;
    const std::optional<Scenario> back = ScenarioFromJson(json, &error);
    // Stops here on a refusal, since the next line dereferences the optional. The message carries
    // the reader's error and the text it refused.
    ASSERT_TRUE(back.has_value()) << error << "\n" << json;
    EXPECT_TRUE(*back == scenario) << json;
  }
}

// What fits in 80 columns stands on one line, the rest one key or element a line.
TEST(ScenarioFileTest, WritesTheKeysThatDifferInTheOrderOfTheFields) {
  // The fields are few enough to compare the whole text, which pins the order of the keys, the
  // spaces and the line breaks at once.
  Scenario scenario;
  scenario.screen_name = "Ann";
  scenario.rooms = {{"Den", {"Bob"}}};
  scenario.mail.new_mail = {MailOf("05/03/99", "Bob", "A subject long enough to need lines")};
  scenario.faults.seed = 3;
  // The mail stands on several lines because on one it would take 87 characters. At an indent of
  // 6, with one kept for a comma, 73 are left of the 80. The room and the faults fit and stay on
  // one line. Keys at their default, such as the mail's empty text, do not appear.
  EXPECT_EQ(ScenarioToJson(scenario),
            "{\n"
            "  \"screen_name\": \"Ann\",\n"
            "  \"rooms\": [{\"name\": \"Den\", \"people\": [\"Bob\"]}],\n"
            "  \"mail\": {\n"
            "    \"new_mail\": [\n"
            "      {\n"
            "        \"date\": \"05/03/99\",\n"
            "        \"sender\": \"Bob\",\n"
            "        \"subject\": \"A subject long enough to need lines\"\n"
            "      }\n"
            "    ]\n"
            "  },\n"
            "  \"faults\": {\"seed\": 3}\n"
            "}\n");
}

// Compares what a short file gives with a scenario built in code. A key inside "mail" changes that
// one field and leaves the rest of the mail as the default or the base has it.
TEST(ScenarioFileTest, AKeyLeftOutKeepsTheDefaultOfScenarioOrOfTheBase) {
  struct Case {
    const char* json;
    Scenario expected;
  };
  Scenario with_name_and_silent_mail;
  with_name_and_silent_mail.screen_name = "Ann";
  with_name_and_silent_mail.mail.answers = false;
  Scenario lobby_without_old_mail = Scenario::Lobby("Ann");
  // An empty list in the file is a given value: "old_mail": [] clears the mail that the Lobby base
  // brings, whereas leaving the key out would keep it.
  lobby_without_old_mail.mail.old_mail.clear();
  // Holds the name Ann from the start, so the matching case passes only if the file's screen_name
  // also ends up wherever the named scenario puts the user's name.
  Scenario signed_off = *ScenarioNamed("SignedOff", "Ann");
  const Case cases[] = {
      {"{}", Scenario{}},
      {R"({"screen_name": "Ann", "mail": {"answers": false}})", with_name_and_silent_mail},
      {R"({"base": "Lobby", "screen_name": "Ann", "mail": {"old_mail": []}})",
       lobby_without_old_mail},
      // The base applies first wherever it stands, in any letter case.
      {R"({"screen_name": "Ann", "base": "signedoff"})", signed_off},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<Scenario> scenario = ScenarioFromJson(c.json, &error);
    ASSERT_TRUE(scenario.has_value()) << c.json << ": " << error;
    EXPECT_TRUE(*scenario == c.expected) << c.json << "\n" << ScenarioToJson(*scenario);
  }
  // The other direction of the first case: a scenario with nothing but defaults has no key to
  // write, and an empty object stays on one line even at the top of the file.
  EXPECT_EQ(ScenarioToJson(Scenario{}), "{}\n");
}

TEST(ScenarioFileTest, TextsAreUtf8InTheFileAndTheCodePageOnTheClient) {
  const std::optional<Scenario> scenario = ScenarioFromJson(
      R"({"screen_name": "Caf\u00e9", "rooms": [{"name": "Café", "people": ["Zoë"]}],
          "profiles": {"Zoë": "naïve"}})",
      nullptr);
  ASSERT_TRUE(scenario.has_value());
  EXPECT_EQ(scenario->screen_name, "Caf\xE9");
  EXPECT_EQ(scenario->rooms[0].name, "Caf\xE9");
  EXPECT_EQ(scenario->rooms[0].people, std::vector<std::string>{"Zo\xEB"});
  EXPECT_EQ(scenario->profiles.at("Zo\xEB"), "na\xEFve");
  EXPECT_NE(ScenarioToJson(*scenario).find("\"screen_name\": \"Café\""), std::string::npos);
}

// Each message is the line, counted from 1, then the path of the key where there is one, then the
// reason. The full text is compared, so a change of wording in the reader has to be made here as
// well.
TEST(ScenarioFileTest, ABadFileGetsOneLineWithTheLineAndTheKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The line is that of the offending key or value, not of the object around it. In the case with
  // two rooms the 7 stands on the fifth line, and its path counts from 0: rooms[1].people[1].
  // Where a key that is needed is missing, the path stops at the object that lacks it, as in
  // events[0]. A range names both of its ends, and the value refused comes last.
  const Case cases[] = {
      {"",
       "1: syntax error while parsing value - unexpected end of input; expected '[', '{', "
       "or a literal"},
      {"{\n  \"ims_on\": true,\n}",
       "3: syntax error while parsing object key - unexpected '}'; expected string literal"},
      {"{\n  \"faults\": {\"quit_after\":\n 1e999}}", "3: number overflow parsing '1e999'"},
      {"[]", "1: an object {...}, not a list"},
      {"{\n  \"screen_name\": \"Ann\",\n  \"screen_nam\": \"Bo\"\n}",
       "3: screen_nam: unknown key (did you mean screen_name?)"},
      {"{\"faults\": {\"hangs\": [{\"at\": 1, \"length\": 2}]}}",
       "1: faults.hangs[0].length: unknown key (the keys here: at, seconds)"},
      {"{\n  \"ims_on\": true,\n  \"ims_on\": false\n}", "3: ims_on: given twice"},
      {"{\"rooms\": [\n  {\"name\": \"A\"},\n  {\"name\": \"B\", \"people\": [\n    \"C\",\n"
       "    7]}]}",
       "5: rooms[1].people[1]: a text \"...\", not a number"},
      {"{\"rooms\": {}}", "1: rooms: a list [...], not an object"},
      {"{\"signed_on\": \"yes\"}", "1: signed_on: true or false, not a text"},
      {"{\"profiles\": {\"Ann\": 1}}", "1: profiles.Ann: a text \"...\", not a number"},
      {"{\"faults\": {\"drop_posted\": 1.5}}", "1: faults.drop_posted: from 0 to 1, not 1.5"},
      {"{\"faults\": {\"window_delay\": -0.5}}",
       "1: faults.window_delay: from 0 to 1000000000, not -0.5"},
      {"{\"mail\": {\"removal_delay\": 2e9}}",
       "1: mail.removal_delay: from 0 to 1000000000, not 2000000000.0"},
      {"{\"faults\": {\"seed\": -1}}",
       "1: faults.seed: a whole number from 0 to 18446744073709551615, not -1"},
      {"{\"room_changes\": [{\"after_reads\": 1.5}]}",
       "1: room_changes[0].after_reads: a whole number from 0 to 18446744073709551615, not 1.5"},
      {"{\"menu_bar\": [{\"items\": [{\"command\": 65536}]}]}",
       "1: menu_bar[0].items[0].command: a whole number from 0 to 65535, not 65536"},
      {"{\"mail_preferences\": [true, true, true, true, true, true, true]}",
       "1: mail_preferences: at most 6 boxes, not 7"},
      {"{\"base\": \"Mall\"}", "1: base: one of Lobby, SignedOn, SignedOff, not \"Mall\""},
      {"{\"mail\": {\"new_mail\": [{\"line\": \"x\", \"subject\": \"y\"}]}}",
       "1: mail.new_mail[0].subject: a mail gives its line or its date, sender and subject, not "
       "both"},
      {"{\"mail\": {\"saved_mail\": [{\"sender\": \"a\\tb\"}]}}",
       "1: mail.saved_mail[0].sender: no Tab in a mail's sender (a Tab ends it)"},
      {"{\"room_directory\": [{\"name\": \"A\", \"lines\": []}]}",
       "1: room_directory[0].lines: only an open room (of \"rooms\") shows lines"},
      {"{\"room_directory\": [{\"name\": \"A\", \"input\": \"x\"}]}",
       "1: room_directory[0].input: only an open room (of \"rooms\") has its input"},
      {"{\"rooms\": [{\"people\": [\"A\"],\n  \"user_at\": 2}]}",
       "2: rooms[0].user_at: from 0 to the count of people, 1, not 2"},
      {"{\"rooms\": [{\"with_user\": false, \"people\": [\"A\"], \"unreadable\": [1]}]}",
       "1: rooms[0].unreadable[0]: an entry of the list, from 0 to 1 less 1 (the user's "
       "counted), not 1"},
      {"{\"mail\": {\"write_mail\": [{\"forwards\": \"x\"}]}}",
       "1: mail.write_mail[0].forwards: only a \"send_now\" window forwards"},
      {"{\"mail\": {\"error_reports\": [{}]}}",
       "1: mail.error_reports[0]: a report gives its text or its refused names"},
      {"{\"mail\": {\"error_reports\": [{\"text\": \"a\", \"refused\": []}]}}",
       "1: mail.error_reports[0].refused: a report gives its text or its refused names, not both"},
      {"{\"layout\": {\"mailbox_pages\": 0}}",
       "1: layout.mailbox_pages: a mailbox has 1 to 3 pages, not 0"},
      {"{\"layout\": {\"toolbar_icons\": 65}}",
       "1: layout.toolbar_icons: a whole number from 0 to 64, not 65"},
      {"{\"windows\": [{\"caption\": \"x\"}]}", "1: windows[0]: a window needs its class"},
      {"{\"windows\": [{\"class\": \"A\", \"check\": \"on\"}]}",
       "1: windows[0].check: unchecked, checked or indeterminate, not \"on\""},
      {"{\"windows\": [{\"class\": \"A\", \"base\": \"ComboBox\"}]}",
       "1: windows[0].base: ListBox, Button or Edit, not \"ComboBox\""},
      {"{\"windows\": [{\"class\": \"A\", \"children\": [{\"class\": \"B\", \"parent\": "
       "\"top\"}]}]}",
       "1: windows[0].children[0].parent: a child stands in its window: no parent of its own"},
      {"{\"windows\": [{\"class\": \"A\", \"parent\": \"rooms[0]\"}]}",
       "1: windows[0].parent: \"\", \"top\", \"frame\" or a window of the start other than "
       "one of \"windows\" (whose children stand in it), not \"rooms[0]\""},
      {"{\"rooms\": [{\"name\": \"A\"}],\n \"z_order\": [\"rooms[0]\", \"rooms[1]\"]}",
       "2: z_order[1]: \"rooms[1]\" names no window of the start (such as \"rooms[0]\", "
       "\"mailbox\" or \"frame\")"},
      {"{\"z_order\": [\"frame\", \"frame\"]}", "1: z_order[1]: \"frame\" given twice"},
      {"{\"events\": [{\"im\": {\"sender\": \"A\", \"text\": \"hi\"}}]}",
       "1: events[0]: an event needs its time (at) or its count (after_clicks, after_lines or "
       "after_removals)"},
      {"{\"events\": [{\"at\": 1}]}",
       "1: events[0]: an event needs what happens: im, joins, leaves, says, dialog or closes"},
      {"{\"events\": [{\"at\": 1, \"after_lines\": 2, \"dialog\": \"x\"}]}",
       "1: events[0].after_lines: an event has one time or count, not at and after_lines"},
      {"{\"events\": [{\"at\": 1, \"dialog\": \"x\", \"closes\": \"y\"}]}",
       "1: events[0].closes: an event has one happening, not dialog and closes"},
      {"{\"events\": [{\"after_clicks\": 0, \"dialog\": \"x\"}]}",
       "1: events[0].after_clicks: a count from 1, not 0"},
      {"{\"events\": [{\"after_clicks\": 1, \"within\": 2, \"dialog\": \"x\"}]}",
       "1: events[0].within: only an event at a time has one"},
      {"{\"events\": [{\"at\": 1, \"joins\": {\"room\": \"A\", \"sender\": \"B\"}}]}",
       "1: events[0].joins.sender: unknown key (the keys here: room, person)"},
      // What a terminal would act on is written out.
      {"{\"scre\\u001ben_name\": 1}",
       "1: scre\\x1Ben_name: unknown key (did you mean screen_name?)"},
      {"{\"a\": \xFF\x1B}",
       "1: syntax error while parsing value - invalid literal; last read: "
       "'\"a\": \\xFF'"},
      {"{\"screen_name\": \"\u6F22\"}",
       "1: screen_name: the client's code page (1252) cannot hold every character of "
       "\"\u6F22\""},
      // A NUL would end the text in the client.
      {"{\"screen_name\": \"Ann\\u0000Lee\"}",
       "1: screen_name: no NUL (\\u0000) in a text, which would end it there: \"Ann\\x00Lee\""},
      {"{\"rooms\": [{\"name\": \"Den\",\n  \"lines\": [{\"text\": \"\\u0000\"}]}]}",
       "2: rooms[0].lines[0].text: no NUL (\\u0000) in a text, which would end it there: "
       "\"\\x00\""},
      {"{\"profiles\": {\"A\\u0000\": \"x\"}}",
       "1: profiles.A\\x00: no NUL (\\u0000) in a text, which would end it there: \"A\\x00\""},
      // A hang ends within the times a file gives.
      {"{\"faults\": {\"hangs\": [{\"at\": 1, \"seconds\": 2}, {\"at\": 1e9, \"seconds\": 0.5}]}}",
       "1: faults.hangs[1]: ends at 1000000000.5 (at and seconds), past 1000000000"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScenarioFromJson(c.json, &error).has_value()) << c.json;
    // A refusal must also set the error. An empty message would fail here for each case of the
    // table.
    EXPECT_EQ(error, c.error) << c.json;
  }

  // Menus nest 16 deep at most, however deep the file goes (deep enough for a reader that
  // followed it to run out of stack).
  std::string menus = "{\"menu_bar\": [", path = "menu_bar[0]";
  // Each round opens one more menu inside the last. The path gets ".items[0]" 16 times:
  // menu_bar[0] is the first level and fifteen steps lead to the sixteenth, so the sixteenth step
  // names the first menu too deep. The reader must stop there and not go on to the innermost one.
  for (int depth = 1; depth <= 10000; ++depth) {
    menus += "{\"items\": [";
    if (depth <= 16) path += ".items[0]";
  }
  menus += "{}";
  // Closes the list and the object of each level. The last "]}" below closes menu_bar and the
  // file's own object, so the text is well formed and depth alone is the reason for the refusal.
  for (int depth = 1; depth <= 10000; ++depth) menus += "]}";
  std::string error;
  EXPECT_FALSE(ScenarioFromJson(menus + "]}", &error).has_value());
  EXPECT_EQ(error, "1: " + path + ": menus nest at most 16 deep");
}

// A value, a key or a token of the parser's as long as a file may give shows its head only, with
// its length.
TEST(ScenarioFileTest, ALongValueInTheLineShowsItsHeadAndItsLength) {
  // 1 << 20 is 1048576, the byte count that the messages below show.
  const std::string a(1 << 20, 'A');
  const std::string head = "\"" + std::string(kQuotedChars, 'A') + "...\"";
  struct Case {
    const char* name;
    std::string json;
    std::string error;
  };
  // The head counts characters and the length counts bytes. The character in front of the second
  // text takes one place of the head, which leaves kQuotedChars - 1 for the letters, but three
  // bytes of UTF-8, which makes 1048579. The text without its end and the number each have one
  // character before the long run, an opening quote or a 1, hence 1048577.
  const Case cases[] = {
      {"an unknown key", "{\"rooms\": [{\"" + a + "\": 1}]}",
       "1: rooms[0]." + head +
           " (1048576 bytes): unknown key (the keys here: name, people, full, "
           "lines, input, ignored, with_user, user_at, unreadable)"},
      {"a text beyond the code page", "{\"screen_name\": \"\u6F22" + a + "\"}",
       "1: screen_name: the client's code page (1252) cannot hold every character of \"\u6F22" +
           std::string(kQuotedChars - 1, 'A') + "...\" (1048579 bytes)"},
      {"a profile's name", "{\"profiles\": {\"" + a + "\": 1}}",
       "1: profiles." + head + " (1048576 bytes): a text \"...\", not a number"},
      {"a base", "{\"base\": \"" + a + "\"}",
       "1: base: one of Lobby, SignedOn, SignedOff, not " + head + " (1048576 bytes)"},
      {"a text without its end", "{\"screen_name\": \"" + a,
       "1: syntax error while parsing value - invalid string: missing closing quote; last read: "
       "\"\\\"" +
           std::string(kQuotedChars - 1, 'A') + "...\" (1048577 bytes)"},
      {"a number", "{\"faults\": {\"seed\": 1" + std::string(1 << 20, '0') + "}}",
       "1: number overflow parsing \"1" + std::string(kQuotedChars - 1, '0') +
           "...\" (1048577 bytes)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScenarioFromJson(c.json, &error).has_value()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(ScenarioFileTest, LoadingNamesTheFileInFrontOfTheLine) {
  const std::string path = ::testing::TempDir() + "scenario_file_test.json";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(path) << "{\n  \"ims_on\": 0\n}\n";
  std::string error;
  EXPECT_FALSE(LoadScenarioFile(path, &error).has_value());
  EXPECT_EQ(error, path + ":2: ims_on: true or false, not a number");
  // Removing the file here also sets up the next check, where the same path stands for a file that
  // does not exist.
  std::remove(path.c_str());
  // What cannot be read says why, in the system's words.
  const struct {
    std::string path;
    const char* reason;
  } unreadable[] = {{path, "No such file or directory"}, {::testing::TempDir(), "Is a directory"}};
  for (const auto& u : unreadable) {
    EXPECT_FALSE(LoadScenarioFile(u.path, &error).has_value()) << u.path;
    // These messages have no line number, because nothing of the file was parsed. The reasons are
    // the English texts of the system's error codes for a missing file and for reading a
    // directory.
    EXPECT_EQ(error, u.path + ": cannot be read: " + u.reason);
  }
}

// A file is read up to kMaxScenarioFileBytes, and a device without end ends there too; a pipe
// (as the shell's process substitution gives one) tells no size and is read to its end.
TEST(ScenarioFileTest, AFileIsReadUpToItsBoundAndAPipeToItsEnd) {
  const std::string sparse = ::testing::TempDir() + "scenario_file_sparse.json";
  const std::string too_large = ": larger than 64 MiB, the most a scenario file may hold";
  struct Case {
    const char* name;
    std::string path;
    std::uintmax_t size;  // of the sparse file made at `path`, of NULs; 0: the path as it is
    std::string error;
  };
  // The two sizes lie on either side of the bound. One byte over is refused for its size. The
  // largest size allowed is read and gets as far as the parser, which fails on the first NUL, so a
  // syntax error is the proof that the file was read.
  const Case cases[] = {
      {"a device without end", "/dev/zero", 0, "/dev/zero" + too_large},
      {"a file one byte larger", sparse, kMaxScenarioFileBytes + 1, sparse + too_large},
      {"a file of the largest size", sparse, kMaxScenarioFileBytes, sparse + ":1: syntax error"},
  };
  for (const Case& c : cases) {
    if (c.size > 0) {
      // Creates the file or empties it, since resize_file needs one that exists. Growing it then
      // fills it with NULs without writing them out.
      std::ofstream(c.path, std::ios::binary | std::ios::trunc);
      std::filesystem::resize_file(c.path, c.size);
    }
    std::string error;
    EXPECT_FALSE(LoadScenarioFile(c.path, &error).has_value()) << c.name;
    // Compares just the beginning, as long as the expected text. The rest of the parser's syntax
    // error is left open.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name;
  }
  std::filesystem::remove(sparse);

  // ends[0] is the end to read from and ends[1] the end to write to.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // The text is over 1 MiB, more than a pipe usually holds, so write blocks until someone reads.
  // Writing it in the test's own thread before the load would wait forever.
  std::thread writer([&] {
    const std::string text = "{\"screen_name\": \"Piper\"}" + std::string(1 << 20, ' ');
    for (std::string_view rest = text; !rest.empty();) {
      // write may take a part of the bytes, so the loop drops what was taken and goes on with the
      // rest.
      const ssize_t n = write(ends[1], rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // The reader sees the end of a pipe once its writing end is closed. Without this the load
    // would go on waiting for more.
    close(ends[1]);
  });
  std::string error;
  const std::optional<Scenario> piped =
      LoadScenarioFile("/dev/fd/" + std::to_string(ends[0]), &error);
  // Joins before any ASSERT. A failed ASSERT returns from the test, and destroying a thread that
  // is still joinable ends the whole program.
  writer.join();
  close(ends[0]);
  ASSERT_TRUE(piped.has_value()) << error;
  EXPECT_EQ(piped->screen_name, "Piper");
}

TEST(ScenarioFileTest, TheExampleFileGivesItsWholeScenario) {
  std::string error;
  // IDLE_EXAMPLES_DIR has to be a string literal given by the build, as it is joined with the file
  // name while compiling.
  const std::optional<Scenario> example =
      LoadScenarioFile(IDLE_EXAMPLES_DIR "/scenario.json", &error);
  ASSERT_TRUE(example.has_value()) << error;
  EXPECT_EQ(example->screen_name, "NightOwl");
  ASSERT_EQ(example->rooms.size(), 1u);
  // The name is split after \xE9 because a hex escape takes in each hex digit that follows, and
  // the next letter, e, is one.
  EXPECT_EQ(example->rooms[0].people,
            (std::vector<std::string>{"Ren\xE9"
                                      "e",
                                      "TechGuy42", "Moonbeam", "Quiet Bob"}));
  EXPECT_EQ(example->members.size(), 5u);
  EXPECT_EQ(example->room_directory.size(), 2u);
  EXPECT_TRUE(example->room_directory[1].full);
  EXPECT_EQ(example->room_changes.size(), 2u);
  ASSERT_EQ(example->mail.new_mail.size(), 3u);
  EXPECT_EQ(example->mail.new_mail[0],
            MailOf("05/03/99",
                   "Ren\xE9"
                   "e",
                   "Crossword on Sunday?", "Bring a pen, not a pencil."));
  EXPECT_EQ(example->mail.saved_mail.size(), 1u);
  EXPECT_EQ(example->mail.refusals, (std::vector<MailRefusal>{{"GoneFishing", "Mailbox is full"}}));
  EXPECT_EQ(example->profiles.size(), 2u);
  EXPECT_FALSE(example->master_account);
  EXPECT_EQ(example->mail_preferences.size(), 6u);
  EXPECT_EQ(example->faults.seed, 7u);
  // An exact comparison is right here: the parser and the compiler both turn 0.02 into the nearest
  // double.
  EXPECT_EQ(example->faults.drop_posted, 0.02);
  EXPECT_EQ(example->faults.hangs, (std::vector<ClientFaults::Hang>{{300, 2}}));
  // Compares optionals, so a refused text would count as unequal too. The example thus also takes
  // part in the round trip.
  EXPECT_TRUE(ScenarioFromJson(ScenarioToJson(*example), nullptr) == example);

  // The client shows it: the room with its people and the lines said before the start.
  SimWorld world(*example);
  // The view joins sender, colon, Tab and text, with a line break between lines and none after the
  // last.
  EXPECT_EQ(world.client().RoomView("Town Square"),
            "Ren\xE9"
            "e:\tBonjour \xE0 tous!\r\nTechGuy42:\tAnyone tried the new 56k modems?\r\n"
            "Moonbeam:\tbrb, tea");
  EXPECT_EQ(world.client().MailOnPage(1), example->mail.new_mail);
  EXPECT_EQ(world.client().settings().screen_name, "NightOwl");
}

}  // namespace
}  // namespace idle
