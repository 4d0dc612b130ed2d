#include "panel/form2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "panel/headless_toolkit.h"
#include "panel/panel_window.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/event_pump.h"
#include "platform/screen.h"
#include "platform/sim/sim_desktop.h"

namespace idle {
namespace {

// A chat client of the simplest kind on the simulated desktop: a frame, its MDI area, a
// signed-on window and a chat room whose input posts a line on Enter. It records every line
// the room received with the time.
WindowSpec Spec(const char* class_name, std::string caption, Hwnd parent,
                WindowHandler handler = nullptr) {
  WindowSpec spec;
  spec.class_name = class_name;
  spec.caption = std::move(caption);
  spec.parent = parent;
  spec.handler = std::move(handler);
  return spec;
}

class FakeClient {
 public:
  struct Line {
    double time;
    std::string text;
  };

  explicit FakeClient(Host& host) : host_(host) {
    frame_ = host_.NewWindow(Spec("AOL Frame25", "America Online", 0));
    area_ = host_.NewWindow(Spec("MDIClient", "", frame_));
  }
  ~FakeClient() { host_.DestroyWindow(frame_); }

  void SignOn(const std::string& name) {
    host_.NewWindow(Spec("AOL Child", "Welcome, " + name + "!", area_));
  }

  void OpenRoom() {
    room_ = host_.NewWindow(Spec("AOL Child", "Lobby 12", area_));
    host_.NewWindow(Spec("RICHCNTL", "", room_));
    host_.NewWindow(
        Spec("RICHCNTL", "", room_, [this](Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
          if (msg == WM_CHAR && wparam == 13) {
            lines_.push_back({host_.Now(), host_.Text(hwnd)});
            host_.SetText(hwnd, "");
            return LRESULT{0};
          }
          return host_.DefaultHandler(hwnd, msg, wparam, lparam);
        }));
    for (const char* name : {"_AOL_Listbox", "_AOL_Icon", "_AOL_Static"}) {
      host_.NewWindow(Spec(name, "", room_));
    }
  }

  const std::vector<Line>& lines() const { return lines_; }

 private:
  Host& host_;
  Hwnd frame_ = 0;
  Hwnd area_ = 0;
  Hwnd room_ = 0;
  std::vector<Line> lines_;
};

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

class PanelTest : public ::testing::Test {
 protected:
  PanelTest()
      : reset_((ResetEventPump(), 0)),
        scoped_clock_(&clock_),
        scoped_desktop_(&desktop_),
        client_(desktop_.NewProcess()),
        form_(toolkit_),
        window_(desktop_, form_, toolkit_) {}

  // Runs the program's events until `instant` on the virtual clock, as the idle program does
  // while no handler runs. Then a running idle mode is asked to stop, so that the handlers
  // return; what the room receives after `instant` is not counted.
  void RunUntil(double instant) {
    until_ = instant;
    StartTimer(instant, [this] {
      flag_at_end_ = form_.Text2().Text();
      form_.Text2().SetText("3");
    });
    while (clock_.Now() < instant) {
      DoEvents();
      WaitUntil(instant);
    }
    DoEvents();
  }

  // A person's click at `instant`, inside whatever handler is waiting then.
  void ClickAt(double instant, const std::string& label) {
    StartTimer(instant, [this, label] { form_.Click(label); });
  }
  void TypeAt(double instant, const std::string& text) {
    StartTimer(instant, [this, text] { form_.Text3().UserTyped(text); });
  }

  Lines Received() const {
    Lines lines;
    for (const auto& line : client_.lines()) {
      if (line.time <= until_) lines.emplace_back(line.time, line.text);
    }
    return lines;
  }

  int reset_;
  double until_ = 0;
  std::string flag_at_end_;
  VirtualClock clock_;
  ScopedClock scoped_clock_;
  SimDesktop desktop_;
  ScopedDesktop scoped_desktop_;
  FakeClient client_;
  HeadlessToolkit toolkit_;
  Form2 form_;
  PanelWindow window_;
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
  const Hwnd other = desktop_.NewWindow(Spec("Other", "other", 0));
  form_.Load();
  EXPECT_TRUE(toolkit_.shown());
  ASSERT_NE(form_.hWnd(), 0u);
  EXPECT_TRUE(desktop_.View(form_.hWnd())->topmost);
  EXPECT_EQ(desktop_.Windows().front().hwnd, form_.hWnd());
  EXPECT_NE(desktop_.Windows().front().hwnd, other);
  EXPECT_EQ(desktop_.View(form_.hWnd())->text, "dezere vivi");
}

TEST_F(PanelTest, TitleStripStartsTheMoveByTheMouse) {
  form_.Load();
  form_.Click("Label10");
  EXPECT_EQ(toolkit_.moves(), 1);
  form_.Click("Label1");  // "Reason:" has no handler
  EXPECT_EQ(toolkit_.moves(), 1);
}

TEST_F(PanelTest, HelpAndAboutShowTheirBoxes) {
  form_.Click("Label11");
  form_.Click("Label9");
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

class IdleModeTest : public PanelTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleModeTest, PostsTheLinesAtTheirTimes) {
  client_.SignOn("Guest");
  client_.OpenRoom();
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
  client_.SignOn("Guest");
  client_.OpenRoom();
  ClickAt(0.5, "Label3");
  TypeAt(30, "meeting");
  RunUntil(70);
  const Lines lines = Received();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2].second, Reason("N/A"));
  EXPECT_EQ(lines[5].second, Reason("N/A"));
  EXPECT_EQ(form_.Text3().Text(), "meeting");  // kept for the next idle mode
}

TEST_F(PanelTest, WithoutARoomIdleModeCountsAndPostsNothing) {
  client_.SignOn("Guest");
  ClickAt(0.5, "Label3");
  RunUntil(200);
  EXPECT_TRUE(Received().empty());
  // Cycles at 62, 124 and 186 each add one.
  EXPECT_EQ(form_.Text1().Text(), "4");
  EXPECT_EQ(flag_at_end_, "0");
}

TEST_F(PanelTest, WithoutASignedOnWindowTheNameIsEmpty) {
  client_.OpenRoom();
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
  client_.SignOn("Guest");
  client_.OpenRoom();
  form_.Load();
  ClickAt(3.2, "Label8");
  RunUntil(100);
  EXPECT_EQ(Received(), ExitLines(3.2));
  EXPECT_GT(form_.Left(), ScreenWidthTwips());
  EXPECT_EQ(toolkit_.left(), form_.Left());
  EXPECT_TRUE(toolkit_.unloaded());
  EXPECT_TRUE(form_.unloaded());
  // The panel is gone: clicks no longer reach it.
  form_.Click("Label4");
  RunUntil(200);
  EXPECT_EQ(Received().size(), 3u);
}

TEST_F(PanelTest, ExitWithoutARoomStillSlidesAndUnloads) {
  form_.Load();
  ClickAt(1.2, "Label8");
  RunUntil(10);
  EXPECT_TRUE(Received().empty());
  EXPECT_GT(form_.Left(), ScreenWidthTwips());
  EXPECT_TRUE(toolkit_.unloaded());
}

TEST_F(PanelTest, ExitDuringIdleModeEndsItWithoutAnotherLine) {
  client_.SignOn("Guest");
  client_.OpenRoom();
  form_.Load();
  ClickAt(0.5, "Label3");
  ClickAt(62.3, "Label8");  // inside the cycle's first 1-second pause
  RunUntil(1000);
  Lines expected = {
      {0.5, kStartHeading}, {1.0, NowIdle("Guest")}, {2.0, Reason("N/A")}, {62.0, kHeading}};
  for (const auto& line : ExitLines(62.3)) expected.push_back(line);
  EXPECT_EQ(Received(), expected);
  EXPECT_TRUE(toolkit_.unloaded());
}

}  // namespace
}  // namespace idle
