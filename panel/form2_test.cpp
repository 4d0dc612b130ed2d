#include "idle/panel/form2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "idle/aol/core/window_ops.h"
#include "idle/panel/headless_toolkit.h"
#include "idle/panel/panel_window.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/desktop.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/screen.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

// The lines the panel posts to the room.
const std::string kBullet(ChatBullet);
const std::string kStartHeading = kBullet + "<B> t</b>oviKs Idle";
const std::string kHeading = kBullet + " <B>t</b>oviKs Idle";
const std::string kOff = kBullet + " Idle  Off";
std::string NowIdle(const std::string& name) { return kBullet + " " + name + " Is Now Idle"; }
std::string Minutes(const std::string& name, int count) {
  return kBullet + " " + name + " Is Idle For " + std::to_string(count) + "/Mins";
}
std::string Reason(const std::string& reason) {
  return kBullet + " Reason:</font></font> " + reason;
}
std::string Back(const std::string& name) { return kBullet + " " + name + " Is No Longer Idle"; }

using Lines = std::vector<std::pair<double, std::string>>;

// The panel against the substitute client on the simulated desktop, on the virtual clock.
class PanelTest : public ::testing::Test {
 protected:
  PanelTest() : scoped_clock_(&clock_) {}
  ~PanelTest() override {
    window_.reset();
    form_.reset();
    world_.reset();
  }

  // Signed on as "Guest" with the room "Lobby" open, or as the scenario says.
  static Scenario InRoom() {
    Scenario scenario;
    scenario.rooms = {{"Lobby", {"SunnyDay", "Moonbeam"}}};
    return scenario;
  }
  static Scenario NoRoom() { return Scenario(); }

  void Start(const Scenario& scenario = InRoom()) {
    world_ = std::make_unique<SimulatedClient>(scenario);
    form_ = std::make_unique<Form2>(toolkit_);
    window_ = std::make_unique<PanelWindow>(world_->desktop(), *form_, toolkit_);
  }
  Form2& form() { return *form_; }
  SubstituteClient& client() { return world_->client(); }

  // Runs the program's events until `instant` on the virtual clock, as the idle program does
  // while no handler runs. Then a running idle mode is asked to stop, so that the handlers
  // return; what the room receives after `instant` is not counted.
  void RunUntil(double instant) {
    until_ = instant;
    StartTimer(instant, [this] {
      flag_at_end_ = form_->Text2().Text();
      form_->Text2().SetText("3");
    });
    while (clock_.Now() < instant) {
      DoEvents();
      WaitUntil(instant);
    }
    DoEvents();
  }

  // A person's click at `instant`, inside whatever handler is waiting then.
  void ClickAt(double instant, const std::string& label) {
    StartTimer(instant, [this, label] { form_->Click(label); });
  }
  void TypeAt(double instant, const std::string& text) {
    StartTimer(instant, [this, text] { form_->Text3().UserTyped(text); });
  }

  // The lines the rooms received, with their times.
  Lines Received() {
    Lines lines;
    for (const ChatLineRecord& line : client().chat_lines()) {
      if (line.time <= until_) lines.emplace_back(line.time, line.text);
    }
    return lines;
  }

  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  double until_ = 1e9;
  std::string flag_at_end_;
  VirtualClock clock_;
  ScopedClock scoped_clock_;
  HeadlessToolkit toolkit_;
  std::unique_ptr<SimulatedClient> world_;
  std::unique_ptr<Form2> form_;
  std::unique_ptr<PanelWindow> window_;
};

TEST(Form2Controls, LayoutAsDesigned) {
  HeadlessToolkit toolkit;
  Form2 form(toolkit);
  EXPECT_EQ(form.Caption(), "dezere vivi");
  EXPECT_EQ(form.BackColour(), 0x80u);
  EXPECT_EQ(ChatBullet.size(), 49u);
  EXPECT_EQ(form.label("Label10")->caption, std::string(24, ' ') + "dezeRe Vivi");
  // Every label but Label2 is white on the panel's red; Label2 lies below the window's height.
  for (const PanelLabel& label : form.labels()) {
    EXPECT_EQ(label.use_panel_colours, label.name != "Label2") << label.name;
    EXPECT_LE(label.top + label.height, label.name == "Label2" ? 1e9 : form.Height()) << label.name;
  }
  EXPECT_GE(form.label("Label2")->top, form.Height());
  ASSERT_EQ(form.labels().size(), 11u);
  // The clickable labels carry exactly the captions a person clicks.
  std::vector<std::string> clickable;
  for (const PanelLabel& label : form.labels()) {
    if (label.clickable && label.name != "Label10") clickable.push_back(label.caption);
  }
  EXPECT_EQ(clickable, (std::vector<std::string>{"Help", "toviK", "adv", "exit", "idle off",
                                                 "idle on", "ims off", "ims on"}));
  EXPECT_EQ(Form2ButtonCaptions(),
            (std::vector<std::string_view>(clickable.begin(), clickable.end())));
  // Only the reason box is shown; the state boxes start as idle mode expects.
  for (PanelTextBox* box : form.text_boxes()) {
    EXPECT_EQ(box->visible(), box->name() == "Text3") << box->name();
  }
  EXPECT_EQ(form.Text1().Text(), "1");
  EXPECT_EQ(form.Text2().Text(), "0");
  // Nineteen lines, in order, none along the left edge; the rectangle encloses the reason box.
  ASSERT_EQ(form.lines().size(), 19u);
  for (std::size_t i = 0; i < form.lines().size(); ++i) {
    const PanelLine& line = form.lines()[i];
    EXPECT_EQ(line.name, "Line" + std::to_string(i + 1));
    EXPECT_FALSE(line.x1 == 0 && line.x2 == 0) << line.name;
  }
  const PanelShape& shape = form.shape2();
  PanelTextBox& reason = form.Text3();
  EXPECT_LT(shape.left, reason.left());
  EXPECT_GT(shape.left + shape.width, reason.left() + reason.width());
  EXPECT_LT(shape.top, reason.top());
  EXPECT_GT(shape.top + shape.height, reason.top() + reason.height());
}

TEST_F(PanelTest, LoadPutsThePanelOnTopThenShowsIt) {
  Start();
  form().Load();
  EXPECT_TRUE(toolkit_.shown());
  ASSERT_NE(form().hWnd(), 0u);
  SimulatedDesktop& desktop = world_->desktop();
  EXPECT_TRUE(desktop.IsTopmost(form().hWnd()));
  // Above the client's frame, which opened before it.
  EXPECT_EQ(desktop.TopLevelWindows().front(), form().hWnd());
  EXPECT_EQ(desktop.TopLevelWindows().back(), client().frame());
  EXPECT_EQ(desktop.Text(form().hWnd()), "dezere vivi");
}

TEST_F(PanelTest, OnTopAndNotOnTopReachTheToolkitsWindow) {
  Start();
  form().Load();
  EXPECT_TRUE(toolkit_.on_top());
  SetNotOnTop(form());
  EXPECT_FALSE(toolkit_.on_top());
  EXPECT_FALSE(world_->desktop().IsTopmost(form().hWnd()));
  SetOnTop(form());
  EXPECT_TRUE(toolkit_.on_top());
  // Other moves in the z-order leave it as it is; the bottom is below every window.
  world_->desktop().BringToTop(form().hWnd());
  EXPECT_TRUE(toolkit_.on_top());
  SetWindowPos(form().hWnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(toolkit_.on_top());
}

TEST_F(PanelTest, TitleStripStartsTheMoveByTheMouse) {
  Start();
  form().Load();
  form().Click("Label10");
  EXPECT_EQ(toolkit_.moves(), 1);
  form().Click("Label1");  // "Reason:" has no handler
  EXPECT_EQ(toolkit_.moves(), 1);
}

TEST_F(PanelTest, HelpAndAboutShowTheirBoxes) {
  Start();
  form().Click("Label11");
  form().Click("Label9");
  ASSERT_EQ(toolkit_.message_boxes().size(), 2u);
  EXPECT_EQ(toolkit_.message_boxes()[0].text.rfind("email me at ", 0), 0u);
  EXPECT_NE(toolkit_.message_boxes()[0].text.find("@example.org"), std::string::npos);
  EXPECT_EQ(toolkit_.message_boxes()[0].title, "idle");
  EXPECT_EQ(toolkit_.message_boxes()[1].text, std::string(kAboutText));
  EXPECT_EQ(toolkit_.message_boxes()[1].title, "idle");
}

// Idle mode against a room, with a person's clicks landing inside the handlers' pauses.
struct IdleCase {
  const char* name;
  std::vector<std::pair<double, std::string>> clicks;  // time, label
  double until;
  Lines expected;
};

// A case prints as its name, in the test log as in the list of tests.
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleModeTest : public PanelTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleModeTest, PostsTheLinesAtTheirTimes) {
  Start();
  TypeAt(0, "lunch");
  for (const auto& [time, label] : GetParam().clicks) ClickAt(time, label);
  RunUntil(GetParam().until);
  EXPECT_EQ(Received(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, IdleModeTest,
    ::testing::Values(
        // The usual case: "idle off" during a cycle's 60-second pause; idle mode then ends at the
        // end of that pause without another line.
        IdleCase{"OffDuringTheMinutePause",
                 {{0.5, "Label3"}, {200.5, "Label4"}},
                 600,
                 {{0.5, kStartHeading},
                  {1.0, NowIdle("Guest")},
                  {2.0, Reason("lunch")},
                  {62.0, kHeading},
                  {63.0, Minutes("Guest", 1)},
                  {64.0, Reason("lunch")},
                  {124.0, kHeading},
                  {125.0, Minutes("Guest", 2)},
                  {126.0, Reason("lunch")},
                  {186.0, kHeading},
                  {187.0, Minutes("Guest", 3)},
                  {188.0, Reason("lunch")},
                  {200.5, kHeading},
                  {201.0, kOff},
                  {202.0, Back("Guest")}}},
        // During the 1-second pause after a cycle's heading: the three lines go out between
        // the cycle's lines, and the rest of the cycle follows them.
        IdleCase{"OffDuringASecondPause",
                 {{0.5, "Label3"}, {62.3, "Label4"}},
                 600,
                 {{0.5, kStartHeading},
                  {1.0, NowIdle("Guest")},
                  {2.0, Reason("lunch")},
                  {62.0, kHeading},
                  {62.3, kHeading},
                  {63.0, kOff},
                  {64.0, Back("Guest")},
                  {64.0, Minutes("Guest", 1)},
                  {65.0, Reason("lunch")}}},
        // During the announcement: it goes on, and one full cycle follows.
        IdleCase{"OffDuringTheAnnouncement",
                 {{0.5, "Label3"}, {1.3, "Label4"}},
                 600,
                 {{0.5, kStartHeading},
                  {1.0, NowIdle("Guest")},
                  {1.3, kHeading},
                  {2.0, kOff},
                  {3.0, Back("Guest")},
                  {3.0, Reason("lunch")},
                  {63.0, kHeading},
                  {64.0, Minutes("Guest", 1)},
                  {65.0, Reason("lunch")}}},
        // Without idle mode the three lines still go out.
        IdleCase{"OffWhenNotIdle",
                 {{10.2, "Label4"}},
                 100,
                 {{10.2, kHeading}, {11.0, kOff}, {12.0, Back("Guest")}}},
        // A second "idle on" during a 1-second pause of the first: its own announcement (the
        // reason box is empty by then) and count from 1; after "idle off" it ends at the end of
        // its cycle, and then the first finishes its cycle with the shared counter and reason.
        IdleCase{"SecondIdleOn",
                 {{0.5, "Label3"}, {62.3, "Label3"}, {200.3, "Label4"}},
                 1000,
                 {{0.5, kStartHeading},
                  {1.0, NowIdle("Guest")},
                  {2.0, Reason("lunch")},
                  {62.0, kHeading},
                  {62.3, kStartHeading},
                  {63.0, NowIdle("Guest")},
                  {64.0, Reason("N/A")},
                  {124.0, kHeading},
                  {125.0, Minutes("Guest", 1)},
                  {126.0, Reason("N/A")},
                  {186.0, kHeading},
                  {187.0, Minutes("Guest", 2)},
                  {188.0, Reason("N/A")},
                  {200.3, kHeading},
                  {201.0, kOff},
                  {202.0, Back("Guest")},
                  {248.0, Minutes("Guest", 3)},
                  {249.0, Reason("N/A")}}},
        // "adv": two lines a second apart.
        IdleCase{"Adv",
                 {{5.4, "Label7"}},
                 100,
                 {{5.4, kBullet + " t<b>o</b>viks <b>i</b>dle"},
                  {6.0, kBullet + " <b></b>b<b>y:</b> <b>t</b>oviK"}}}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

TEST_F(PanelTest, ReasonTypedLaterDoesNotChangeARunningIdleMode) {
  Start();
  ClickAt(0.5, "Label3");
  TypeAt(30, "meeting");
  RunUntil(70);
  const Lines lines = Received();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2].second, Reason("N/A"));
  EXPECT_EQ(lines[5].second, Reason("N/A"));
  EXPECT_EQ(form().Text3().Text(), "meeting");  // kept for the next idle mode
}

TEST_F(PanelTest, WithoutARoomIdleModeCountsAndPostsNothing) {
  Start(NoRoom());
  ClickAt(0.5, "Label3");
  RunUntil(200);
  EXPECT_TRUE(Received().empty());
  // Cycles at 62, 124 and 186 each add one.
  EXPECT_EQ(form().Text1().Text(), "4");
  EXPECT_EQ(flag_at_end_, "0");
}

TEST_F(PanelTest, WithoutASignedOnWindowTheNameIsEmpty) {
  Scenario scenario = InRoom();
  scenario.welcome_window = false;
  Start(scenario);
  ClickAt(0.5, "Label3");
  RunUntil(70);
  const Lines lines = Received();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1].second, kBullet + "  Is Now Idle");
  EXPECT_EQ(lines[4].second, kBullet + "  Is Idle For 1/Mins");
}

Lines ExitLines(double at) {
  const double second = std::round(at) + 1;
  return {{at, kBullet + " t<b>o</b>viks <b>i</b>dle"},
          {second, kBullet + "<b></b>b<b>y:</b> <b>t</b>oviK"},
          {second + 1, kBullet + "<b>unloaded"}};
}

TEST_F(PanelTest, ExitPostsItsLinesSlidesOffAndUnloads) {
  Start();
  form().Load();
  ClickAt(3.2, "Label8");
  RunUntil(100);
  EXPECT_EQ(Received(), ExitLines(3.2));
  EXPECT_GT(form().Left(), ScreenWidthTwips());
  EXPECT_EQ(toolkit_.left(), form().Left());
  EXPECT_TRUE(toolkit_.unloaded());
  EXPECT_TRUE(form().unloaded());
  // The panel is gone: clicks no longer reach it.
  form().Click("Label4");
  RunUntil(200);
  EXPECT_EQ(Received().size(), 3u);
}

TEST_F(PanelTest, ExitWithoutARoomStillSlidesAndUnloads) {
  Start(NoRoom());
  form().Load();
  ClickAt(1.2, "Label8");
  RunUntil(10);
  EXPECT_TRUE(Received().empty());
  EXPECT_GT(form().Left(), ScreenWidthTwips());
  EXPECT_TRUE(toolkit_.unloaded());
}

TEST_F(PanelTest, ExitDuringIdleModeEndsItWithoutAnotherLine) {
  Start();
  form().Load();
  ClickAt(0.5, "Label3");
  ClickAt(62.3, "Label8");  // inside the cycle's first 1-second pause
  RunUntil(1000);
  Lines expected = {
      {0.5, kStartHeading}, {1.0, NowIdle("Guest")}, {2.0, Reason("N/A")}, {62.0, kHeading}};
  for (const auto& line : ExitLines(62.3)) expected.push_back(line);
  EXPECT_EQ(Received(), expected);
  EXPECT_TRUE(toolkit_.unloaded());
}

TEST_F(PanelTest, TheProgramsEndReturnsASuspendedIdleModeWithoutAnotherLine) {
  Start();
  form().Load();
  double returned_at = -1;
  StartTimer(0.5, [&] {
    form().Click("Label3");
    returned_at = clock_.Now();
  });
  StartTimer(100, [] { EndProgram(); });  // inside the cycle's minute pause
  while (!ProgramEnding()) {
    DoEvents();
    WaitUntil(1000);
  }
  EXPECT_DOUBLE_EQ(returned_at, 100);
  EXPECT_EQ(Received(), (Lines{{0.5, kStartHeading},
                               {1.0, NowIdle("Guest")},
                               {2.0, Reason("N/A")},
                               {62.0, kHeading},
                               {63.0, Minutes("Guest", 1)},
                               {64.0, Reason("N/A")}}));
  form().Click("Label7");  // and the panel takes no click after the end
  EXPECT_EQ(Received().size(), 6u);
}

// "ims on" and "ims off": the chat line first, then the instant message to the client's special
// recipient through its send window, which switches the user's messages; without a room only
// the message goes.
struct ImsCase {
  const char* name;
  const char* label;
  bool room;
  bool ims_on_before;
  Lines chat;
  const char* recipient;
  ImOutcome outcome;
  bool ims_on_after;
};

void PrintTo(const ImsCase& c, std::ostream* os) { *os << c.name; }

class ImsTest : public PanelTest, public ::testing::WithParamInterface<ImsCase> {};

TEST_P(ImsTest, AnnouncesThenSwitchesInstantMessages) {
  const ImsCase& c = GetParam();
  Scenario scenario = c.room ? InRoom() : NoRoom();
  scenario.ims_on = c.ims_on_before;
  Start(scenario);
  ClickAt(4.2, c.label);
  RunUntil(60);
  EXPECT_EQ(Received(), c.chat);
  ASSERT_EQ(client().sent_ims().size(), 1u);
  const SentImRecord& sent = client().sent_ims()[0];
  EXPECT_EQ(sent.recipient, c.recipient);
  EXPECT_EQ(sent.text, "=)");
  EXPECT_EQ(sent.outcome, c.outcome);
  EXPECT_GE(sent.time, 4.2);
  EXPECT_LT(sent.time, 10);
  EXPECT_EQ(client().ims_on(), c.ims_on_after);
  ASSERT_EQ(client().keywords().size(), 1u);
  EXPECT_EQ(client().keywords()[0].typed, std::string(" aol://9293:") + c.recipient);  // at the caret
  // The send window has closed.
  EXPECT_EQ(FindWindowExA(client().mdi_client(), 0, "AOL Child", "Send Instant Message"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, ImsTest,
    ::testing::Values(
        ImsCase{"OnInARoom",
                "Label6",
                true,
                false,
                {{4.2, kBullet + " <B>ims</b>on"}},
                "$IM_ON",
                ImOutcome::kImsOn,
                true},
        ImsCase{"OffInARoom",
                "Label5",
                true,
                true,
                {{4.2, kBullet + " <B>ims</b>off"}},
                "$IM_OFF",
                ImOutcome::kImsOff,
                false},
        ImsCase{"OnWithoutARoom", "Label6", false, false, {}, "$IM_ON", ImOutcome::kImsOn, true},
        ImsCase{
            "OffWithoutARoom", "Label5", false, true, {}, "$IM_OFF", ImOutcome::kImsOff, false}),
    [](const ::testing::TestParamInfo<ImsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace idle
