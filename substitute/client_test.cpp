/*
 * Tests the substitute client as another program would see it: windows are found by class and
 * caption, driven with messages, and read back through their texts and through the client's
 * records. A test builds a world, or a desktop and client of its own, and the file-level helpers
 * look windows up afresh in whichever desktop answers at that moment. Opening a send window goes
 * through the keyword box and a delay, so time has to be moved on by hand before the window can be
 * found. Control places within a window, such as the ninth and tenth icon of a message window, are
 * part of what is tested.
 */
#include "idle/substitute/client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/test_support.h"

namespace idle {
namespace {

// The client is driven from outside, through the platform calls, as the library drives it.

using from_outside::Caption;
using from_outside::Click;
using from_outside::ControlText;
using from_outside::Nth;
using from_outside::SetText;

// The area is looked up anew at each call and not kept, since a test may build several worlds one
// after another, each with its own handles.
Hwnd Area() { return FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0, "MDIClient", nullptr); }

// Walks down one level at a time, because FindWindowExA looks at direct children alone. The two
// toolbars differ in class by the underscore: the outer one holds the inner one, which holds the
// combo box with the edit.
Hwnd KeywordBox() {
  const Hwnd bar = FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0, "AOL Toolbar", nullptr);
  const Hwnd tools = FindWindowExA(bar, 0, "_AOL_Toolbar", nullptr);
  const Hwnd combo = FindWindowExA(tools, 0, "_AOL_Combobox", nullptr);
  return FindWindowExA(combo, 0, "Edit", nullptr);
}

void RunKeywordText(const std::string& text) {
  const Hwnd box = KeywordBox();
  SetText(box, text);
  SendMessageA(box, WM_CHAR, 32, 0);
  SendMessageA(box, WM_CHAR, 13, 0);
}

// Gives the topmost send window when several are open, as the search goes from the top of the area
// down. A conversation opened by a received message has another caption and is not found.
Hwnd SendWindow() { return FindWindowExA(Area(), 0, "AOL Child", "Send Instant Message"); }
// The refusal and the availability answer share this class and caption, so a test tells them apart
// by the text of the second "Static".
Hwnd Dialog() { return FindWindowA("#32770", "America Online"); }

class ClientTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  void RunFor(double seconds) { from_outside::RunFor(seconds); }

  // Opens a send window to `recipient` as the keyword box does, with `text` in it.
  Hwnd OpenSendWindow(const std::string& recipient, const std::string& text = "hi") {
    // What follows the colon becomes the recipient as it stands, so the switch words such as
    // "$IM_OFF" can be passed here like a name.
    RunKeywordText("aol://9293:" + recipient);
    // Without this wait the lookup below would find nothing, or a send window left open by an
    // earlier call.
    RunFor(SubstituteClient::kKeywordDelay);
    // A new window opens on top of the area, so this is the one just asked for even if an older
    // send window is still there.
    const Hwnd window = SendWindow();
    SetText(FindWindowExA(window, 0, "RICHCNTL", nullptr), text);
    return window;
  }
};

TEST_F(ClientTest, WindowTreeAnswersTheLookups) {
  SimWorld world({.screen_name = "Zed", .rooms = {{"Lobby", {"Ann"}}}});
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  ASSERT_NE(frame, 0u);
  // Another letter case than in Area, to show that lookups by class ignore case.
  EXPECT_EQ(FindWindowExA(frame, 0, "MDICLIENT", nullptr), Area());
  EXPECT_NE(KeywordBox(), 0u);
  EXPECT_NE(Nth(FindWindowExA(FindWindowExA(frame, 0, "AOL Toolbar", nullptr), 0, "_AOL_Toolbar",
                              nullptr),
                "_AOL_Icon", 1),
            0u);
  // With no caption given the search takes the topmost child, so this and the next lookup also
  // check the stacking order.
  const Hwnd room = FindWindowExA(Area(), 0, "AOL Child", nullptr);
  EXPECT_EQ(Caption(room), "Lobby") << "the room opened above the signed-on window";
  const Hwnd welcome = FindWindowExA(Area(), room, "AOL Child", nullptr);
  EXPECT_EQ(Caption(welcome), "Welcome, Zed!");
  for (const char* cls : {"RICHCNTL", "_AOL_Listbox", "_AOL_Icon", "_AOL_Static"}) {
    EXPECT_NE(FindWindowExA(room, 0, cls, nullptr), 0u) << cls;
  }
  // A reader tells a room from other "AOL Child" windows by its controls, so the signed-on window
  // must not have this one.
  EXPECT_EQ(FindWindowExA(welcome, 0, "RICHCNTL", nullptr), 0u)
      << "the signed-on window is no room";
  // The first of the two shows the room's lines, the second is the input; other tests rely on
  // these places.
  EXPECT_NE(Nth(room, "RICHCNTL", 2), 0u);

  // The first world, with its frame, still lives here, so finding no frame also shows that lookups
  // now go to the newer world.
  SimWorld none({.client_running = false});
  EXPECT_EQ(FindWindowA("AOL Frame25", nullptr), 0u);
}

// Each icon carries a tool tip that says what it does, outside its caption, so that lookups by
// caption see the icons as before.
TEST_F(ClientTest, EveryIconSaysWhatItDoesOutsideItsCaption) {
  SimWorld world({.rooms = {{"Lobby", {"Ann"}}}});
  const Hwnd send_window = OpenSendWindow("Ann");
  std::vector<std::string> tooltips;
  // The lambda calls itself for the children, which needs a named std::function; with auto it
  // could not refer to itself in its own initializer.
  std::function<void(const SimWindowView&)> walk = [&](const SimWindowView& view) {
    if (view.class_name == "_AOL_Icon") {
      EXPECT_EQ(view.text, "") << view.tooltip;
      EXPECT_NE(view.tooltip, "");
      tooltips.push_back(view.tooltip);
    }
    for (const SimWindowView& child : view.children) walk(child);
  };
  for (const SimWindowView& window : world.desktop().Windows()) walk(window);
  // The 12 and the 10 are the defaults toolbar_icons and im_icons of VersionLayout; with 3 on the
  // signed-on window and 5 in the room the walk must meet 30 icons. A changed default or a new
  // icon changes this sum.
  EXPECT_EQ(tooltips.size(), 12u + 3u + 5u + 10u) << "toolbar, signed-on window, room, message";
  EXPECT_EQ(world.desktop().View(Nth(send_window, "_AOL_Icon", 9))->tooltip, "Send");
  // An empty caption matches a window without text. If the tool tip were kept as the caption, this
  // would no longer find the first icon.
  EXPECT_EQ(FindWindowExA(send_window, 0, "_AOL_Icon", ""), Nth(send_window, "_AOL_Icon", 1));
}

TEST_F(ClientTest, ScenarioOrdersRoomsTopmostFirst) {
  SimWorld world({.rooms = {{"Top", {}}, {"Middle", {}}, {"Bottom", {}}}, .members = {}});
  std::vector<std::string> captions;
  // Each step searches on from the child found last, and 0 ends the walk, so the captions come out
  // from top to bottom.
  for (Hwnd child = FindWindowExA(Area(), 0, "AOL Child", nullptr); child != 0;
       child = FindWindowExA(Area(), child, "AOL Child", nullptr)) {
    captions.push_back(Caption(child));
  }
  // The signed-on window comes last although the scenario does not list it: it lies below the
  // rooms.
  EXPECT_EQ(captions, (std::vector<std::string>{"Top", "Middle", "Bottom", "Welcome, Guest!"}));

  SimWorld hidden_welcome({.welcome_window = false, .rooms = {{"Lobby", {}}}});
  EXPECT_EQ(Caption(Nth(Area(), "AOL Child", 1)), "Lobby");
  EXPECT_EQ(Nth(Area(), "AOL Child", 2), 0u);
}

// Rooms of one name each list their own people; the calls by name act on the one opened first.
TEST_F(ClientTest, RoomsOfOneNameEachListTheirOwnPeople) {
  // Rooms are listed topmost first, so the last entry, the "Den" with Bob, is the one that opened
  // first.
  SimWorld world({.rooms = {{"Den", {"Ann"}}, {"Attic", {"Cy"}}, {"Den", {"Bob"}}}});
  const auto people = [](Hwnd room) {
    const Hwnd list = FindWindowExA(room, 0, "_AOL_Listbox", nullptr);
    std::vector<std::string> names;
    for (WPARAM i = 0; i < static_cast<WPARAM>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
      char name[32] = {};
      // LB_GETTEXT is told no buffer size; the names used here are far shorter than 32 bytes with
      // their end.
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
      names.emplace_back(name);
    }
    return names;
  };
  const Hwnd top = Nth(Area(), "AOL Child", 1);
  const Hwnd bottom = Nth(Area(), "AOL Child", 3);
  // The user is listed in each room without being named in the scenario, after the people who are.
  EXPECT_EQ(people(top), (std::vector<std::string>{"Ann", "Guest"}));
  EXPECT_EQ(people(Nth(Area(), "AOL Child", 2)), (std::vector<std::string>{"Cy", "Guest"}));
  EXPECT_EQ(people(bottom), (std::vector<std::string>{"Bob", "Guest"}));
  // The bottom room opened first.
  world.client().AddPerson("Den", "Dee");
  EXPECT_EQ(people(top), (std::vector<std::string>{"Ann", "Guest"}));
  // A person who comes in later goes to the end of the list, behind the user.
  EXPECT_EQ(people(bottom), (std::vector<std::string>{"Bob", "Guest", "Dee"}));
}

TEST_F(ClientTest, EnterInTheInputPostsTheLine) {
  SimWorld world({.screen_name = "Zed", .rooms = {{"Lobby", {"Ann"}}}});
  SubstituteClient& client = world.client();
  const Hwnd room = FindWindowExA(Area(), 0, "AOL Child", nullptr);
  const Hwnd view = Nth(room, "RICHCNTL", 1);
  const Hwnd input = Nth(room, "RICHCNTL", 2);

  // Typed letter by letter and not set as a text, to check that the input takes single WM_CHAR
  // messages; 8 is the backspace and takes the last letter off again.
  for (char c : std::string("half typ")) SendMessageA(input, WM_CHAR, c, 0);
  SendMessageA(input, WM_CHAR, 8, 0);
  EXPECT_EQ(ControlText(input), "half ty") << "a person typing, with a backspace";
  client.Say("Lobby", "Ann", "hello all");
  // The clock stands still unless it is moved here, so the exact times can be checked: the first
  // line is sent at 2.5, the second one second later at 3.5.
  clock_.Advance(2.5);
  SetText(input, "first line");  // replaces what was half typed
  SendMessageA(input, WM_CHAR, 13, 0);
  clock_.Advance(1);
  SetText(input, "second");
  SendMessageA(input, WM_CHAR, 13, 0);
  // Enter on an empty input must add no line; otherwise the count of three below would be four.
  SendMessageA(input, WM_CHAR, 13, 0);  // nothing left to send

  // A line is the name, a colon, a tab and the text. CR LF stands between lines and not after the
  // last one, so a reader finds the newest line at the very end.
  EXPECT_EQ(ControlText(view), "Ann:\thello all\r\nZed:\tfirst line\r\nZed:\tsecond");
  EXPECT_EQ(ControlText(input), "");
  const auto lines = client.LinesOf("Lobby");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].sender, "Zed");
  EXPECT_EQ(lines[1].text, "first line");
  EXPECT_DOUBLE_EQ(lines[1].time, 2.5);
  EXPECT_DOUBLE_EQ(lines[2].time, 3.5);
  EXPECT_EQ(client.RoomView("Lobby"), ControlText(view));
}

// A desktop that counts the bytes of text its first process's host face hands over or gives
// back: the work the client puts on the desktop for its texts.
class CountingDesktop : public SimDesktop {
 public:
  std::size_t bytes() const { return bytes_; }

  // Counts just the bytes handed over in this call, then lets the real desktop do the work. A
  // client that rewrote a whole view to add a line would show up as a growing count.
  void SetText(Hwnd hwnd, std::string_view text) override {
    bytes_ += text.size();
    SimDesktop::SetText(hwnd, text);
  }
  void AppendText(Hwnd hwnd, std::string_view text) override {
    bytes_ += text.size();
    SimDesktop::AppendText(hwnd, text);
  }
  // Reading counts as well, so that fetching the old text in order to add to it is caught too.
  std::string Text(Hwnd hwnd) override {
    std::string text = SimDesktop::Text(hwnd);
    bytes_ += text.size();
    return text;
  }

 private:
  // Runs on for the life of the desktop; the test takes the difference around one call.
  std::size_t bytes_ = 0;
};

// A line added to a room's view, or a message to a conversation, costs the same however much
// the view already holds: the client neither reads nor writes the lines before it.
TEST_F(ClientTest, AddingALineCostsTheSameWhateverTheViewHolds) {
  // The order of these three matters: they are destroyed in reverse, so the client, which holds a
  // reference to the desktop as its host, goes first and the desktop last.
  CountingDesktop desktop;
  ScopedDesktop installed(&desktop);
  SubstituteClient client(desktop, {.screen_name = "Zed"});
  client.OpenRoom("Lobby", {"Ann"});
  const struct {
    const char* name;
    std::function<void()> add;
  } kViews[] = {
      {"room view", [&] { client.Say("Lobby", "Ann", "a line of some forty characters or so"); }},
      {"conversation", [&] { client.ReceiveIm("Ann", "a message of some forty characters"); }},
  };
  for (const auto& view : kViews) {
    std::vector<std::size_t> costs;
    for (int line = 1; line <= 1000; ++line) {
      const std::size_t before = desktop.bytes();
      view.add();
      // The second line is the measure and not the first, because the first meets an empty view,
      // and for the conversation no window yet. The texts are the same each time, so the costs
      // must be equal to the byte.
      if (line == 2 || line == 1000) costs.push_back(desktop.bytes() - before);
    }
    // Guards the comparison below, which two counts of 0 would pass without showing anything.
    EXPECT_GT(costs[0], 0u) << view.name;
    EXPECT_EQ(costs[1], costs[0]) << view.name;
  }
  const std::string line = "Ann:\ta line of some forty characters or so";
  // The line has 42 characters and its line end 2, less the line end that the last line lacks:
  // 1000 * 44 - 2 = 43998.
  EXPECT_EQ(client.RoomView("Lobby").size(), 1000 * (line.size() + 2) - 2);
}

// A client that runs for days keeps only what is recent: its observers hear every record and
// none is kept, and a room's view holds its latest lines, whole, at least the bytes asked for
// and at most about twice as many.
TEST_F(ClientTest, AClientKeptForDaysHoldsOnlyItsLatestLines) {
  constexpr std::size_t kLimit = 100;
  SimWorld world({.rooms = {{"Lobby", {"Ann"}}}});
  SubstituteClient& client = world.client();
  // Said before the limit is set and before the observer is added, so it stays in the records but
  // is not among the 1000 heard.
  client.Say("Lobby", "Ann", "before");
  client.KeepOnlyRecent(kLimit);
  int heard = 0;
  client.AddObserver([&](const ClientEvent&) { ++heard; });
  const auto check = [&](const std::string& last, const std::string& name) {
    const std::string view = client.RoomView("Lobby");
    EXPECT_TRUE(view.ends_with("Ann:\t" + last)) << name;
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the view begins with a sender. A view cut in the middle of a line would fail.
    EXPECT_EQ(view.rfind("Ann:\t", 0), 0u) << name << ": begins with a whole line";
    return view.size();
  };
  std::size_t least = SIZE_MAX, most = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::string line = "line " + std::to_string(i);
    client.Say("Lobby", "Ann", line);
    const std::size_t size = check(line, line);
    if (i >= 10) least = std::min(least, size);
    most = std::max(most, size);
  }
  EXPECT_GE(least, kLimit);
  // The 16 leaves room for one line over twice the limit: the longest, "Ann:\tline 999", takes 13
  // bytes and 2 for its line end.
  EXPECT_LE(most, 2 * kLimit + 16);
  EXPECT_EQ(heard, 1000);
  ASSERT_EQ(client.chat_lines().size(), 1u) << "the line before alone is kept";
  EXPECT_EQ(client.chat_lines()[0].text, "before");

  // A line longer than the limit stays whole until lines after it fill the limit.
  const std::string long_line(3 * kLimit, 'x');
  // At 300 characters the text alone is beyond the 216 bytes allowed elsewhere, so the client must
  // choose between cutting it and going over; the check wants it whole.
  client.Say("Lobby", "Ann", long_line);
  check(long_line, "the long line");
  // These bring 440 bytes with senders and line ends, ten of 14 and twenty of 15, which is more
  // than the view may hold, so the long line must have been dropped by the end.
  for (int i = 0; i < 30; ++i) {
    const std::string line = "after " + std::to_string(i);
    client.Say("Lobby", "Ann", line);
    check(line, line);
  }
  EXPECT_EQ(client.RoomView("Lobby").find(long_line), std::string::npos) << "gone at last";
  EXPECT_LE(client.RoomView("Lobby").size(), 2 * kLimit + 16);
}

TEST_F(ClientTest, LinesGoToTheRoomWhoseInputGotThem) {
  SimWorld world({.rooms = {{"Top", {}}, {"Other", {}}}});
  const Hwnd other = FindWindowExA(Area(), 0, "AOL Child", "Other");
  // The lower room is used on purpose: a client that took the topmost room as the target would put
  // the line in "Top".
  SetText(Nth(other, "RICHCNTL", 2), "to the lower room");
  SendMessageA(Nth(other, "RICHCNTL", 2), WM_CHAR, 13, 0);
  EXPECT_TRUE(world.client().LinesOf("Top").empty());
  ASSERT_EQ(world.client().LinesOf("Other").size(), 1u);
  EXPECT_EQ(world.client().chat_lines()[0].room, "Other");
}

TEST_F(ClientTest, PeopleListLeadsToTheNamesInTheClientsMemory) {
  SimWorld world({.screen_name = "Zed", .rooms = {{"Lobby", {"Ann", "SixteenCharsLong"}}}});
  const Hwnd list =
      FindWindowExA(FindWindowExA(Area(), 0, "AOL Child", "Lobby"), 0, "_AOL_Listbox", nullptr);
  // Two people and the user, who comes last.
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  const HANDLE process = OpenProcess(0xF0010, 0, pid);
  std::vector<std::string> names;
  for (WPARAM i = 0; i < 3; ++i) {
    // The item data is an address in the client's process and not in the reader's, so what it
    // points to has to be fetched with ReadProcessMemory.
    const LRESULT record = SendMessageA(list, LB_GETITEMDATA, i, 0);
    unsigned char address[4] = {};
    EXPECT_TRUE(
        ReadProcessMemory(process, static_cast<std::uintptr_t>(record) + 24, address, 4, nullptr));
    // Puts the address together lowest byte first: the bytes 10 20 30 00 (hex) give 0x00302010.
    // The top byte is made unsigned before the shift, since a value of 0x80 or more would not fit
    // a signed int.
    const std::uint32_t block = address[0] | address[1] << 8 | address[2] << 16 |
                                static_cast<std::uint32_t>(address[3]) << 24;
    char name[16] = {};
    // The name does not begin the block but lies 6 bytes into it.
    EXPECT_TRUE(ReadProcessMemory(process, block + 6, name, 16, nullptr));
    // A name of 16 letters fills the buffer and leaves no room for a closing null, so the length
    // is bounded by hand. "SixteenCharsLong" is in the scenario for this case.
    names.emplace_back(name, strnlen(name, 16));
  }
  CloseHandle(process);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "SixteenCharsLong", "Zed"}));

  world.client().RemovePerson("Lobby", "Ann");
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
}

TEST_F(ClientTest, KeywordOpensTheSendWindowAfterADelay) {
  SimWorld world;
  const Hwnd box = KeywordBox();
  // Left in the box to show that the keyword replaces it and is not added to it.
  SetText(box, "typed before");
  RunKeywordText("aol://9293:Ann");
  EXPECT_EQ(SendWindow(), 0u) << "the window takes a moment";
  RunFor(SubstituteClient::kKeywordDelay);
  const Hwnd window = SendWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(FindWindowExA(Area(), 0, "AOL Child", nullptr), window) << "on top of the area";
  EXPECT_EQ(ControlText(FindWindowExA(window, 0, "_AOL_Edit", nullptr)), "Ann");
  EXPECT_NE(FindWindowExA(window, 0, "RICHCNTL", nullptr), 0u);
  EXPECT_NE(Nth(window, "_AOL_Icon", 10), 0u);
  ASSERT_EQ(world.client().keywords().size(), 1u);
  EXPECT_EQ(world.client().keywords()[0].typed, " aol://9293:Ann")
      << "the text was set, then the space typed at the caret, which the text left at the start";

  // The box keeps its text after a keyword has run, so a second Enter runs the same keyword again.
  SendMessageA(box, WM_CHAR, 13, 0);  // Enter alone opens what the box holds
  RunFor(1);
  const Hwnd second = SendWindow();
  EXPECT_NE(second, window);
  // Searching on below the second window finds the first: each keyword opens a window of its own
  // and leaves the earlier one open.
  EXPECT_EQ(FindWindowExA(Area(), second, "AOL Child", "Send Instant Message"), window);
}

TEST_F(ClientTest, KeywordsOpenNothingWhenSignedOff) {
  SimWorld world({.signed_on = false});
  RunKeywordText("aol://9293:Ann");
  // Well past the delay of a keyword, so a window that was merely late would be seen.
  RunFor(5);
  EXPECT_EQ(SendWindow(), 0u);
  EXPECT_EQ(FindWindowExA(Area(), 0, "AOL Child", nullptr), 0u) << "no signed-on window either";
}

TEST_F(ClientTest, SendIconDeliversSwitchesOrRefuses) {
  struct Case {
    const char* name;
    std::string recipient;
    ImOutcome outcome;
    bool window_closes;
    bool ims_on_after;
  };
  // The cases fix how a recipient is read. Letter case and blanks do not count, so "a NN" reaches
  // Ann. A switch word with a name after a comma leaves the general switch as it was, which is why
  // ims_on_after stays true. "$IM_ONLINE" only begins like a switch word and is taken for a name
  // nobody has.
  const Case cases[] = {
      {"ims off", "$IM_OFF", ImOutcome::kImsOff, true, false},
      {"ims on", "$IM_ON", ImOutcome::kImsOn, true, true},
      {"ims off in small letters", "$im_off", ImOutcome::kImsOff, true, false},
      {"ims off for one name", "$IM_OFF, Ann", ImOutcome::kImsOff, true, true},
      {"member taking messages", "Ann", ImOutcome::kDelivered, true, true},
      {"member with another spelling", "a NN", ImOutcome::kDelivered, true, true},
      {"member not taking messages", "Busy", ImOutcome::kRefused, false, true},
      {"member signed off", "Gone", ImOutcome::kRefused, false, true},
      {"unknown name", "Nobody", ImOutcome::kRefused, false, true},
      {"switch word with more letters", "$IM_ONLINE", ImOutcome::kRefused, false, true},
  };
  for (const Case& c : cases) {
    // A world for each case, since a switch word changes the client's state for whatever is sent
    // after it. In a member the first flag is signed on, the second is takes messages.
    SimWorld world(
        {.members = {{"Ann", true, true}, {"Busy", true, false}, {"Gone", false, true}}});
    SubstituteClient& client = world.client();
    const Hwnd window = OpenSendWindow(c.recipient, "=)");
    ASSERT_NE(window, 0u) << c.name;
    Click(Nth(window, "_AOL_Icon", 9));
    EXPECT_EQ(IsWindow(window) == 0, c.window_closes) << c.name;
    ASSERT_EQ(client.sent_ims().size(), 1u) << c.name;
    // The record keeps the recipient as typed, "a NN" and not "Ann".
    EXPECT_EQ(client.sent_ims()[0].recipient, c.recipient) << c.name;
    EXPECT_EQ(client.sent_ims()[0].text, "=)") << c.name;
    EXPECT_EQ(client.sent_ims()[0].outcome, c.outcome) << c.name;
    EXPECT_EQ(client.ims_on(), c.ims_on_after) << c.name;
    // The dialog and the closing of the window exclude each other: a refused message leaves its
    // window open with a dialog, one that went through closes it without.
    EXPECT_EQ(Dialog() != 0, !c.window_closes) << c.name;
  }
}

TEST_F(ClientTest, PerNameSwitchGovernsMessagesFromThatMember) {
  SimWorld world({.members = {{"Ann", true, true}, {"Bob", true, true}}});
  SubstituteClient& client = world.client();
  Click(Nth(OpenSendWindow("$IM_OFF, Ann"), "_AOL_Icon", 9));
  EXPECT_FALSE(client.ReceiveIm("Ann", "hello?"));
  EXPECT_TRUE(client.ReceiveIm("Bob", "hello"));
  Click(Nth(OpenSendWindow("$IM_OFF"), "_AOL_Icon", 9));
  // Bob was never switched off by name, so the general switch decides for him.
  EXPECT_FALSE(client.ReceiveIm("Bob", "still there?"));
  Click(Nth(OpenSendWindow("$IM_ON, Ann"), "_AOL_Icon", 9));
  // The general switch is still off here; a switch for one name outweighs it.
  EXPECT_TRUE(client.ReceiveIm("Ann", "now?"));
}

TEST_F(ClientTest, RefusalDialogClosesWithTheSpaceKey) {
  SimWorld world({.members = {{"Gone", false, true}}});
  const Hwnd window = OpenSendWindow("Gone");
  Click(Nth(window, "_AOL_Icon", 9));
  const Hwnd dialog = Dialog();
  ASSERT_NE(dialog, 0u);
  EXPECT_EQ(ControlText(Nth(dialog, "Static", 2)), "Gone is not currently signed on.");
  ASSERT_EQ(world.client().dialogs().size(), 1u);
  EXPECT_EQ(world.client().dialogs()[0].text, "Gone is not currently signed on.");

  // As the library answers it: space posted to the button, then the send window closed.
  const Hwnd button = FindWindowExA(dialog, 0, "Button", nullptr);
  // Posted messages wait in the queue, so nothing closes until DoEvents runs them; the check just
  // before it relies on that. The key must be both pressed and let go, as a button acts on the
  // release.
  PostMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageA(button, WM_KEYUP, VK_SPACE, 0);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(dialog));
  DoEvents();
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsWindow(window));

  Click(Nth(OpenSendWindow("Gone"), "_AOL_Icon", 9));
  Click(FindWindowExA(Dialog(), 0, "Button", "OK"));
  EXPECT_EQ(Dialog(), 0u) << "a click closes it too";
}

TEST_F(ClientTest, AvailabilityDialogShowsAShortTextThenTheAnswer) {
  struct Case {
    const char* name;
    const char* member;
    bool can_take;
    std::string answer;
  };
  const Case cases[] = {
      {"online and accepting", "Ann", true, "Ann is online and able to receive Instant Messages."},
      {"online, not accepting", "Busy", false,
       "Busy is online but is not accepting Instant Messages."},
      {"signed off", "Gone", false, "Gone is not currently signed on."},
      {"unknown", "Nobody", false, "Nobody is not currently signed on."},
  };
  for (const Case& c : cases) {
    SimWorld world(
        {.members = {{"Ann", true, true}, {"Busy", true, false}, {"Gone", false, true}}});
    const Hwnd window = OpenSendWindow(c.member);
    Click(Nth(window, "_AOL_Icon", 10));
    const Hwnd dialog = Dialog();
    ASSERT_NE(dialog, 0u) << c.name;
    EXPECT_NE(FindWindowExA(dialog, 0, "Button", "OK"), 0u) << c.name;
    const Hwnd answer = Nth(dialog, "Static", 2);
    // A reader that waits for the answer can go by length: the waiting text stays under 16
    // characters, while the shortest answer here, the one for Gone, has 32.
    EXPECT_LT(ControlText(answer).size(), 16u) << c.name;
    RunFor(SubstituteClient::kAnswerDelay);
    EXPECT_EQ(ControlText(answer), c.answer) << c.name;
    // This phrase is what sets a yes apart. "Busy is online but is not accepting" shares its
    // beginning, so looking for "is online" alone would take it for a yes.
    EXPECT_EQ(ControlText(answer).find("is online and able to receive") != std::string::npos,
              c.can_take)
        << c.name;
    EXPECT_TRUE(IsWindow(window)) << c.name;
    EXPECT_TRUE(world.client().sent_ims().empty()) << "asking sends nothing: " << c.name;
  }
}

TEST_F(ClientTest, AnswerToAClosedDialogIsDropped) {
  SimWorld world({.members = {{"Ann", true, true}}});
  Click(Nth(OpenSendWindow("Ann"), "_AOL_Icon", 10));
  // Closed while the answer is still due; the answer must then neither touch the destroyed window
  // nor open a new one.
  SendMessageA(Dialog(), WM_CLOSE, 0, 0);
  RunFor(1);
  EXPECT_EQ(Dialog(), 0u);
  ASSERT_EQ(world.client().dialogs().size(), 1u);
  // The record holds the text the dialog showed when it closed, not the answer it never got to
  // show.
  EXPECT_EQ(world.client().dialogs()[0].text, SubstituteClient::kWaitText);
}

// What a reader takes as the last message: after the last Tab and the character behind it, up
// to the last character.
std::string LastMessage(const std::string& conversation) {
  // For "Ann:\t hi\r" the tab is at 4, so the message begins at 6 and runs for 9 - 6 - 1 = 2
  // characters: "hi". Without a tab the reading begins at 1, leaving out the first character.
  const std::size_t tab = conversation.rfind('\t');
  const std::size_t from = tab == std::string::npos ? 1 : tab + 2;
  // Too short to hold a message and its closing character. Without this, substr would throw for a
  // start beyond the end, and the length would wrap around below zero.
  if (conversation.size() < from + 1) return "";
  return conversation.substr(from, conversation.size() - from - 1);
}

TEST_F(ClientTest, ReceivedMessageWindowAndReply) {
  SimWorld world({.screen_name = "Zed", .rooms = {{"Lobby", {}}}});
  SubstituteClient& client = world.client();
  clock_.Advance(4);
  ASSERT_TRUE(client.ReceiveIm("Ann Lee", "are you there?"));
  const Hwnd window = FindWindowExA(Area(), 0, "AOL Child", nullptr);
  const std::string caption = Caption(window);
  const std::size_t at = caption.find("Instant Message");
  // At most two characters may stand before the words. When they are missing, find gives npos,
  // which is far above 2 and fails as well.
  EXPECT_TRUE(at <= 2) << caption;
  EXPECT_EQ(caption.substr(caption.find(':') + 2), "Ann Lee");
  EXPECT_NE(caption, "Send Instant Message");

  const Hwnd conversation = Nth(window, "RICHCNTL", 1);
  EXPECT_EQ(LastMessage(ControlText(conversation)), "are you there?");
  // Another spelling of the same sender, and a tab in the text. The client has to turn the tab
  // into a blank, since a reader takes the last tab as the start of the message.
  client.ReceiveIm("ann lee", "with\ta tab");
  EXPECT_EQ(FindWindowExA(Area(), window, "AOL Child", caption.c_str()), 0u)
      << "the same sender's messages share one window";
  EXPECT_EQ(LastMessage(ControlText(conversation)), "with a tab");

  SetText(Nth(window, "RICHCNTL", 2), "yes, here");
  Click(Nth(window, "_AOL_Icon", 9));
  EXPECT_EQ(LastMessage(ControlText(conversation)), "yes, here");
  EXPECT_EQ(ControlText(Nth(window, "RICHCNTL", 2)), "");
  ASSERT_EQ(client.sent_ims().size(), 1u);
  // The reply goes to the name as the first message spelled it, not as the later "ann lee".
  EXPECT_EQ(client.sent_ims()[0].recipient, "Ann Lee");
  EXPECT_EQ(client.sent_ims()[0].text, "yes, here");
  EXPECT_EQ(client.sent_ims()[0].outcome, ImOutcome::kDelivered);
  ASSERT_EQ(client.received_ims().size(), 2u);
  EXPECT_DOUBLE_EQ(client.received_ims()[0].time, 4);
  EXPECT_TRUE(IsWindow(window)) << "the conversation stays open";
}

TEST_F(ClientTest, ObserversHearEveryRecordInOrder) {
  SimWorld world({.screen_name = "Zed", .rooms = {{"Lobby", {}}}, .members = {{"Gone", false}}});
  SubstituteClient& client = world.client();
  std::vector<std::string> heard;
  client.AddObserver([&](const ClientEvent& e) {
    // The kind is written as its number, so the expected lines depend on the order of the
    // enumerators. An empty part still leaves its blanks, hence the double spaces below.
    heard.push_back(std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.time) + " " +
                    e.who + " " + e.text + (e.window_class.empty() ? "" : " " + e.window_class));
  });
  const Hwnd input = Nth(FindWindowExA(Area(), 0, "AOL Child", "Lobby"), "RICHCNTL", 2);
  SetText(input, "hello");
  SendMessageA(input, WM_CHAR, 13, 0);
  const Hwnd send_window = OpenSendWindow("Gone", "psst");
  Click(Nth(send_window, "_AOL_Icon", 9));
  SendMessageA(Dialog(), WM_KEYDOWN, VK_RETURN, 0);
  SendMessageA(send_window, WM_CLOSE, 0, 0);
  // Only OpenSendWindow moves the clock, so what follows the keyword carries 0.3, the keyword's
  // delay. The dialog's end appears with its text and not as a closing with a class, while the
  // send window, closed from outside, gives two lines: the request first, then the closing.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "0 0.000000 Zed hello",
                       "4 0.000000   aol://9293:Gone",
                       "8 0.300000  Send Instant Message AOL Child",
                       "1 0.300000 Gone psst",
                       "8 0.300000  America Online #32770",
                       "3 0.300000  Gone is not currently signed on.",
                       "7 0.300000  Gone is not currently signed on.",
                       "16 0.300000  Send Instant Message",
                       "9 0.300000  Send Instant Message AOL Child",
                   }));
}

TEST_F(ClientTest, StoppedClientLeavesNoWindowsNorTimers) {
  SimWorld world;
  RunKeywordText("aol://9293:Ann");
  // Stopped before the keyword's delay is over, so a timer is pending; running on would show a
  // window if it still fired.
  world.StopClient();  // its timer would open a window
  RunFor(1);
  EXPECT_TRUE(world.desktop().Windows().empty());
}

}  // namespace
}  // namespace idle
