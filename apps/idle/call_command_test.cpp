#include "idle/apps/idle/call_command.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "idle/apps/idle/command_line.h"
#include "idle/apps/operations/operations.h"
#include "idle/platform/posix/test_support.h"
#include "idle/platform/quoted.h"

namespace idle {
namespace {

// What one run left behind. The status is optional because RunCommandLine gives an optional; an
// empty one compares unequal to any number, so the checks on it fail as they should.
struct CallRun {
  std::optional<int> status;
  std::string out, err;
};

// Takes the words after "call" by value, so that putting "call" in front leaves the caller's table
// alone. The input stream is empty.
CallRun Call(std::vector<std::string> args) {
  args.insert(args.begin(), "call");
  std::istringstream in;
  std::ostringstream out, err;
  const auto status = RunCommandLine(
      args, [] { return false; }, in, out, err);
  return {status, out.str(), err.str()};
}

// The newline that ends the text adds no empty line after it, but a blank line in the middle is
// kept as "": "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// `out` is the whole standard output expected, final newline included, not a part to be found in
// it.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string out;
};

// Expects success, a silent error stream and the exact output. The checks are EXPECT, not ASSERT,
// so one wrong case shows all its differences and the rest of the table still runs; the status
// check prints the error text, which tells why a run was refused.
void ExpectPrints(const Case& c) {
  const CallRun r = Call(c.args);
  EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
  EXPECT_EQ(r.err, "") << c.name;
  EXPECT_EQ(r.out, c.out) << c.name;
}

// Results of the Lobby's client, the default: signed on as Guest in "Lobby" with SunnyDay,
// TechGuy42 and Moonbeam; Moonbeam takes no messages; nobody has a profile.
TEST(CallCommand, PrintsEachKindOfResultOfTheLobbysClient) {
  // The count of 4 is the three others and Guest, which is why the list without the user has three
  // lines. An empty list prints no line at all, while a missing window or an unopened mailbox
  // still prints its 0.
  const Case cases[] = {
      {"text", {"GetUserScreenName"}, "Guest\n"},
      {"number", {"CountRoomPeople"}, "4\n"},
      {"list without the user", {"ListRoomPeople", "false"}, "SunnyDay\nTechGuy42\nMoonbeam\n"},
      {"list with the user, as -1",
       {"ListRoomPeople", "-1"},
       "SunnyDay\nTechGuy42\nMoonbeam\nGuest\n"},
      {"combo box: items, then what it shows",
       {"ListRoomPeopleCombo", "0"},
       "SunnyDay\nTechGuy42\nMoonbeam\nshows: SunnyDay\n"},
      {"memory read", {"ReadRoomPeople"}, "SunnyDay\nTechGuy42\nMoonbeam\nGuest\n"},
      {"truth, online", {"IsOnline", "SunnyDay"}, "true\n"},
      {"truth, takes no messages", {"IsOnline", "Moonbeam"}, "false\n"},
      {"profile the client has none of", {"GetMemberProfile", "SunnyDay"}, "< No Profile >\n"},
      {"parental controls of the master account", {"CheckParentalControls"}, "true\n"},
      {"address the service takes", {"CheckScreenName", "TechGuy42"}, "true\n"},
      {"address it refuses", {"CheckScreenName", "Nobody"}, "false\n"},
      {"no mailbox open: the empty result", {"CountMailPage1"}, "0\n"},
      {"empty list: nothing at all", {"ListSavedMail"}, ""},
      {"no window: handle 0", {"FindImWindow"}, "0\n"},
      {"operation without a result", {"ImsOn"}, ""},
      {"name in another letter case", {"getusERscreenname"}, "Guest\n"},
  };
  for (const Case& c : cases) ExpectPrints(c);
}

// A handle printed by one run is given as a word to the next, in both forms that the listing
// promises for windows.
TEST(CallCommand, HandlesFoundAreTheOnesTheOperationsTake) {
  const CallRun room = Call({"FindChatRoom"});
  ASSERT_EQ(room.status, 0) << room.err;
  // ASSERT, because the lines below cut and convert this text; std::stoul would throw on one that
  // is no number.
  ASSERT_TRUE(std::regex_match(room.out, std::regex("0x[0-9A-F]{8}\n"))) << room.out;
  // Drops the final newline, which would otherwise become part of the argument.
  const std::string hex = room.out.substr(0, room.out.size() - 1);
  // Each run starts the same client, so the handle holds in the next run too, in hex or decimal.
  const std::string decimal = std::to_string(std::stoul(hex, nullptr, 16));
  for (const std::string& handle : {hex, decimal}) {
    ExpectPrints({"caption of the handle", {"GetWindowCaption", handle}, "Lobby\n"});
  }
}

TEST(CallCommand, TextOperationsTakeAndGiveUtf8) {
  const Case cases[] = {
      {"replace, letter case aside", {"ReplaceText", "Hello hello", "HELLO", "bye"}, "bye bye\n"},
      {"character, not byte", {"GetCharAt", "h\u00E9llo", "2"}, "\u00E9\n"},
      {"reverse", {"ReverseText", "\u00E9t\u00E9!"}, "!\u00E9t\u00E9\n"},
      {"contains", {"ContainsText", "Chat Room", "ROOM"}, "true\n"},
      {"lines", {"CountLines", "a\rb\r"}, "3\n"},
      {"list items", {"JoinListItems", "a", "b c"}, "(a), (b c)\n"},
      {"list of no items", {"JoinListItems"}, "\n"},
      {"decoration by its function's name", {"MirrorText", "(hi]"}, "[ih)\n"},
      {"decoration of two lines keeps its CR LF", {"IndentLines", "a\rb"}, " a\r\n b\n"},
  };
  for (const Case& c : cases) ExpectPrints(c);
}

TEST(CallCommand, FilesAndSettingsKeepTheirTextsAcrossRuns) {
  posix::testing::TempFolder folder;
  const std::string list = folder / "names.txt", pair = folder / "pair.txt",
                    text = folder / "text.txt", ini = folder / "idle.ini";
  // The order matters: each load reads what an earlier case saved under the same path, so a failed
  // save shows up in the cases after it too. In the pair, "--" ends the first list; the second is
  // shorter, so its second row is "b", a tab and nothing. The text box's file ends in CR LF, and
  // printing the result adds one more newline.
  const Case cases[] = {
      {"save a list", {"SaveList", list, "Ann", "B\u00E9a"}, ""},
      {"load it back", {"LoadList", list}, "Ann\nB\u00E9a\n"},
      {"save two lists", {"SaveListPair", pair, "a", "b", "--", "x"}, ""},
      {"load them side by side", {"LoadListPair", pair}, "a\tx\nb\t\n"},
      {"save a text box", {"SaveTextControl", "h\u00E9", text}, ""},
      {"load it: the file's whole text", {"LoadTextControl", text}, "h\u00E9\r\n\n"},
      {"the file is there", {"FileExists", text}, "true\n"},
      {"a missing file is not", {"FileExists", folder / "none"}, "false\n"},
      {"write a setting", {"WriteIni", "Idle", "Message", "caf\u00E9", ini}, ""},
      {"read it under another case", {"ReadIni", "idle", "MESSAGE", ini}, "caf\u00E9\n"},
  };
  for (const Case& c : cases) ExpectPrints(c);
  // The texts went to the files in the client's code page.
  EXPECT_EQ(posix::testing::ReadBytes(list),
            "Ann\r\nB\xE9"
            "a\r\n");
  // One byte, E9, stands for the letter that was two bytes in the argument, and the CR LF was
  // added by the save.
  EXPECT_EQ(posix::testing::ReadBytes(text), "h\xE9\r\n");
}

// --show: the result, then every record of the client, with its time.
TEST(CallCommand, ShowPrintsTheClientsRecordAfterTheResult) {
  const Case cases[] = {
      {"chat line, in UTF-8",
       {"--show", "ChatSend", "h\u00E9llo"},
       "0.000 chat room=\"Lobby\" who=\"Guest\" text=\"h\u00E9llo\"\n"},
      {"instant message, answered after the client's delay",
       {"--show", "SendInstantMessage", "SunnyDay", "hi \"you\""},
       "0.000 keyword text=\" aol://9293:SunnyDay\"\n"
       "0.300 window-opened class=\"AOL Child\" text=\"Send Instant Message\"\n"
       "0.300 sent-im who=\"SunnyDay\" text=\"hi \\\"you\\\"\" outcome=\"delivered\"\n"
       "0.300 window-closed class=\"AOL Child\" text=\"Send Instant Message\"\n"},
      {"room link",
       {"--show", "EnterRoom2", "Garden"},
       "0.000 keyword text=\" aol://2719:2-2-Garden\"\n"
       "0.300 window-closed class=\"AOL Child\" text=\"Lobby\"\n"
       "0.300 window-opened class=\"AOL Child\" text=\"Garden\"\n"
       "0.300 room-entry room=\"Garden\" text=\"Garden\" how=\"2-2-\" outcome=\"created\"\n"},
      {"menu command by its text",
       {"--show", "RunMenuByText", "get a member"},
       "0.000 menu-command text=\"Get a Member's Profile\"\n"
       "0.000 window-opened class=\"AOL Child\" text=\"Get a Member's Profile\"\n"},
      {"toolbar menu by keys, named and numbered",
       {"--show", "PickToolbarMenu", "10", "Up", "0x26", "Return"},
       "0.000 menu-command text=\"Get a Member's Profile\"\n"
       "0.000 window-opened class=\"AOL Child\" text=\"Get a Member's Profile\"\n"},
      {"mail written and sent",
       {"--show", "WriteMail", "SunnyDay", "Hi", "See you"},
       "0.300 window-opened class=\"AOL Child\" text=\"Write Mail\"\n"
       "0.800 sent-mail who=\"SunnyDay\" subject=\"Hi\" text=\"See you\" outcome=\"delivered\"\n"
       "0.800 window-closed class=\"AOL Child\" text=\"Write Mail\"\n"},
  };
  for (const Case& c : cases) ExpectPrints(c);

  // The result comes first.
  const CallRun r = Call({"--show", "GetMemberProfile", "SunnyDay"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], "< No Profile >");
  EXPECT_EQ(lines[1], "0.000 menu-command text=\"Get a Member's Profile\"");
  EXPECT_NE(r.out.find(" profile-request who=\"SunnyDay\" text=\"0\"\n"), std::string::npos);
  EXPECT_EQ(lines.back(),
            "0.500 window-closed class=\"AOL Child\" text=\"Get a Member's Profile\"");
}

// The mail family, on a client of a scenario file with its mailbox and saved mail open.
TEST(CallCommand, AScenarioFileGivesTheClientItRunsOn) {
  posix::testing::TempFolder folder;
  const std::string file = folder.Make("mail.json", R"({
    "base": "Lobby",
    "screen_name": "Zo\u00EB",
    "mail": {
      "mailbox_open": true,
      "saved_mail_open": true,
      "new_mail": [
        {"date": "05/03/99", "sender": "Ann", "subject": "Crossword?"},
        {"date": "05/03/99", "sender": "Ann", "subject": "Crossword?"},
        {"date": "05/04/99", "sender": "Bob", "subject": "Caf\u00E9"}
      ],
      "saved_mail": [{"date": "03/15/99", "sender": "Sleepyhead", "subject": "Recipe"}]
    }
  })");
  const Case cases[] = {
      {"screen name of the file", {"--scenario", file, "GetUserScreenName"}, "Zo\u00EB\n"},
      {"page 1's subjects",
       {"--scenario", file, "ListMailPage1"},
       "Crossword?\nCrossword?\nCaf\u00E9\n"},
      {"a sender", {"--scenario", file, "GetMailField2", "2"}, "Bob\n"},
      {"saved mail", {"--scenario", file, "GetSavedMailField3", "0"}, "Recipe\n"},
      {"the duplicate scan's captions as the form was given them, then its removal",
       {"--scenario", file, "--show", "RemoveDuplicateMail", "true"},
       "Now checking #0 for match with #2\n"
       "Now checking #1 for match with #2\n"
       "idle\n"
       "0.000 removed-mail room=\"New Mail\" text=\"05/03/99\\tAnn\\tCrossword?\"\n"},
      {"without progress only the caption put back",
       {"--scenario", file, "RemoveDuplicateMail", "false"},
       "idle\n"},
  };
  for (const Case& c : cases) ExpectPrints(c);

  const std::string bad = folder.Make("bad.json", "{\"mail\": {\"new_mail\": [{\"sender\": 5}]}}");
  const struct {
    std::vector<std::string> args;
    std::string says;
  } errors[] = {
      {{"--scenario", bad, "ImsOn"}, "idle: " + bad + ":1: mail.new_mail[0].sender: "},
      {{"--scenario", folder / "none.json", "ImsOn"}, "idle: " + (folder / "none.json") + ": "},
      {{"--scenario"}, "idle: call --scenario needs a value (FILE)"},
  };
  for (const auto& e : errors) {
    const CallRun r = Call(e.args);
    EXPECT_EQ(r.status, 2) << e.says;
    EXPECT_EQ(r.out, "") << e.says;
    EXPECT_EQ(r.err.rfind(e.says, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// What did not come, or could not run, is one line and a status; the result stays the
// operation's own.
TEST(CallCommand, OutcomesThatAreNotDoneAreALineAndAStatus) {
  posix::testing::TempFolder folder;
  const std::string none = folder.Make("none.json", "{\"client_running\": false}");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {"a wait that ran out, at the bound given",
       {"--wait-limit", "0.5", "WaitForWindow", "0", "#32770", "Never"},
       3,
       "0\n",
       "idle: WaitForWindow: ran out: waited 0.5 s for the window of class \"#32770\" \"Never\" "
       "to open\n"},
      {"the bound as --wait-limit=SECONDS, a room that never comes",
       {"--wait-limit=2", "WaitForRoom", "Nowhere"},
       3,
       "",
       "idle: WaitForRoom: ran out: waited 2 s for the window of class \"AOL Child\" \"Nowhere\" "
       "to open (or the client's dialog)\n"},
      {"a menu that never shows: the popup's class",
       {"--wait-limit", "1", "PickToolbarMenu", "1", "Down"},
       3,
       "",
       "idle: PickToolbarMenu: ran out: waited 1 s for a window of class \"#32768\" to show (the "
       "toolbar icon's menu)\n"},
      {"no client: the operation does not run",
       {"--scenario=" + none, "GetUserScreenName"},
       3,
       "",
       "idle: GetUserScreenName: no client: no window of class \"AOL Frame25\" is open\n"},
      {"an operation that needs no client",
       {"--scenario", none, "MirrorText", "ab"},
       0,
       "ba\n",
       ""},
      {"without a limit the wait waits for the window",
       {"--wait-limit", "0", "WaitForWindow", "0", "AOL Frame25", ""},
       0,
       "0x00000010\n",
       ""},
  };
  for (const auto& c : cases) {
    const CallRun r = Call(c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// A save or read that fails is the outcome failed, with the system's reason: the operation's
// own result stays, and the file that was there stays as it was.
TEST(CallCommand, FilesThatCannotBeReadOrWrittenAreFailedWithTheSystemsReason) {
  posix::testing::TempFolder folder;
  const std::string missing = folder / "no/such/folder/file.txt";
  const std::string kept = folder.Make("kept.txt", "old\r\n");
  ASSERT_EQ(Call({"MakeFileReadOnly", kept}).status, 0);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
  } cases[] = {
      {"a list into a folder that is not there",
       {"SaveList", missing, "a"},
       "",
       "SaveList: failed: cannot write \"" + missing + "\": No such file or directory"},
      {"two lists onto a folder",
       {"SaveListPair", folder.path(), "a", "--", "b"},
       "",
       "SaveListPair: failed: cannot write \"" + folder.path() + "\": Is a directory"},
      {"a text over a read-only file",
       {"SaveTextControl", "new", kept},
       "",
       "SaveTextControl: failed: cannot write \"" + kept + "\": Permission denied"},
      {"a setting into a folder that is not there",
       {"WriteIni", "Idle", "Key", "v", missing},
       "",
       "WriteIni: failed: cannot write \"" + missing + "\": No such file or directory"},
      {"a list that is not there: no items",
       {"LoadList", missing},
       "",
       "LoadList: failed: cannot read \"" + missing + "\": No such file or directory"},
      {"a text box from a folder: its empty text",
       {"LoadTextControl", folder.path()},
       "\n",
       "LoadTextControl: failed: cannot read \"" + folder.path() + "\": Is a directory"},
  };
  for (const auto& c : cases) {
    const CallRun r = Call(c.args);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, "idle: " + c.err + "\n") << c.name;
  }
  EXPECT_EQ(posix::testing::ReadBytes(kept), "old\r\n");
  {
    posix::testing::FileSizeLimit full_disk(4);
    const CallRun r = Call({"SaveList", folder / "big.txt", "more than four bytes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": File too large\n"), std::string::npos) << r.err;
  }
  // In a session, the same outcome for that step alone.
  std::istringstream in("SaveList " + missing + " a\nLoadList " + kept + "\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine(
                {"session"}, [] { return false; }, in, out, err),
            1);
  EXPECT_EQ(out.str(), "old\n");
  EXPECT_EQ(err.str(), "idle: line 1: SaveList: failed: cannot write \"" + missing +
                           "\": No such file or directory\n");
}

// Options come before the operation, as --option VALUE or --option=VALUE; after it every word is
// an argument, whatever it looks like.
TEST(CallCommand, EveryWordAfterTheOperationIsAnArgument) {
  const Case cases[] = {
      {"--help after the operation", {"MirrorText", "--help"}, "pleh--\n"},
      {"-- after the operation", {"JoinListItems", "--", "-h"}, "(--), (-h)\n"},
      {"-- before it ends the options", {"--", "MirrorText", "--show"}, "wohs--\n"},
      {"a chat line that looks like an option",
       {"--show", "ChatSend", "--scenario=x"},
       "0.000 chat room=\"Lobby\" who=\"Guest\" text=\"--scenario=x\"\n"},
      {"--scenario=FILE",
       {"--scenario=" IDLE_EXAMPLES_DIR "/scenario.json", "GetUserScreenName"},
       "NightOwl\n"},
  };
  for (const Case& c : cases) ExpectPrints(c);
}

TEST(CallCommand, ListNamesEveryOperationWithItsParameters) {
  const CallRun r = Call({"--list"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  std::size_t i = 0;
  for (const Operation& operation : AllOperations()) {
    // ASSERT, since a listing that is too short would make the next line read past the end.
    ASSERT_LT(i, lines.size());
    // Asking rfind at position 0 tests for a prefix. The space after the name keeps a longer name
    // from matching, and it is there even without parameters, because " -> " follows.
    EXPECT_EQ(lines[i].rfind(std::string(operation.name) + " ", 0), 0u) << lines[i];
    for (const Parameter& parameter : operation.parameters) {
      const std::string shown =
          " " + std::string(parameter.name) + ":" + std::string(ParameterKindName(parameter.kind));
      // Found anywhere in the line, so neither the order of the parameters nor the dots after a
      // list kind are checked here.
      EXPECT_NE(lines[i].find(shown), std::string::npos) << lines[i];
    }
    ++i;
  }
  // After the loop, i is the number of operations, so this is the blank line that opens the
  // footer.
  EXPECT_EQ(lines[i], "") << "the operations, then the footer";
  EXPECT_NE(r.out.find("SlideOffRight"), std::string::npos) << "what is left out, and why";
  EXPECT_EQ(Lines(Call({"--list"}).out).size(), lines.size());
}

TEST(CallCommand, UsageShowsBothForms) {
  const std::string usage = UsageText();
  for (const char* form :
       {"idle call [--scenario FILE | --own-client] [--show] [--wait-limit SECONDS] OP ARG...",
        "idle call --list"}) {
    EXPECT_NE(usage.find(form), std::string::npos) << form;
  }
}

TEST(CallCommand, CommandLinesItCannotReadGetOneLineAndStatus2) {
  // As long as one word of a command line may be here (131072 bytes).
  const std::string long_word(100000, 'A');
  const std::string long_quote = "\"" + std::string(kQuotedChars, 'A') + "...\" (100000 bytes)";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"no operation", {}, "call needs an operation"},
      {"unknown operation", {"GetUserScreenNam"}, "the nearest is GetUserScreenName"},
      {"unknown operation points to the list", {"Frobnicate"}, "idle call --list"},
      {"too few", {"GetLine", "abc"}, "GetLine takes 2 arguments (GetLine text n), not 1"},
      {"too many", {"ImsOn", "now"}, "ImsOn takes no arguments, not 1"},
      {"list needs its path", {"SaveList"}, "takes at least 1 argument (SaveList path items...)"},
      {"number", {"GetLine", "abc", "two"}, "n must be a whole number, not \"two\""},
      {"number past 32 bits",
       {"GetCharAt", "abc", "2147483648"},
       "n must be from -2147483648 to 2147483647, not \"2147483648\""},
      {"number below 32 bits",
       {"GetCharAt", "abc", "-2147483649"},
       "n must be from -2147483648 to 2147483647, not \"-2147483649\""},
      {"number past 64 bits", {"GetCharAt", "abc", "99999999999999999999"}, "from -2147483648"},
      {"truth", {"ListRoomPeople", "yes"}, "include_self must be true or false"},
      {"window", {"GetWindowCaption", "0xZZ"}, "hwnd must be a window handle"},
      {"window past 32 bits",
       {"GetWindowCaption", "0x100000000"},
       "hwnd must be from 0 to 4294967295 (0xFFFFFFFF), not \"0x100000000\""},
      {"key", {"PickToolbarMenu", "3", "Down", "Sideways"}, "keys must be key names"},
      {"key code past a byte",
       {"PickToolbarMenu", "3", "256"},
       "keys must be key codes from 0 to 255 (0xFF), not \"256\""},
      {"a long word, its head", {"GetLine", "abc", long_word}, "not " + long_quote + "\n"},
      {"a long operation's name, its head",
       {std::string(100, 'A')},
       "no operation \"" + std::string(kQuotedChars, 'A') + "...\" (100 bytes);"},
      {"option of its own", {"--loud", "ImsOn"}, "call does not know \"--loud\""},
      {"a flag given a value", {"--show=yes", "ImsOn"}, "call --show takes no value"},
      {"a bound that is not seconds", {"--wait-limit", "-1", "ImsOn"}, "--wait-limit takes plain"},
      {"a bound out of range",
       {"--wait-limit=2000000000", "ImsOn"},
       "--wait-limit \"2000000000\" is out of range (at most 1000000000 seconds)"},
      {"the session's own steps are no operations", {"tree"}, "no operation \"tree\""},
      {"list takes nothing more", {"--list", "ImsOn"}, "call --list takes nothing more"},
  };
  for (const auto& c : cases) {
    const CallRun r = Call(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err.rfind("idle: ", 0), 0u) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
  }
}

}  // namespace
}  // namespace idle
