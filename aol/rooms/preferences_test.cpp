#include "idle/aol/rooms/preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"
#include "idle/testing/window_spec.h"

namespace idle {
namespace {

using from_outside::Closed;
using from_outside::MdiArea;
using from_outside::MessagesTo;
using from_outside::Nth;
using from_outside::RunFor;

// A client of the test's own, another process: its sixth toolbar icon shows a menu and opens
// the "Preferences" window at once, whose third icon brings up the "Mail Preferences" dialog
// only at press `opens_at` (0: never), as a slow service would.
class SlowMailPage {
 public:
  SlowMailPage(SimulatedDesktop& desktop, int opens_at)
      : host_(desktop.NewProcess()), opens_at_(opens_at) {
    const Hwnd frame = host_.NewWindow(Spec("AOL Frame25"));
    const Hwnd bar = host_.NewWindow(Spec("AOL Toolbar", "", frame));
    const Hwnd tools = host_.NewWindow(Spec("_AOL_Toolbar", "", bar));
    area_ = host_.NewWindow(Spec("MDIClient", "", frame));
    for (int i = 1; i <= 6; ++i) {
      host_.NewWindow(
          Spec("_AOL_Icon", "", tools, i == 6 ? OnRelease([this] { Open(); }) : nullptr));
    }
  }

  Hwnd preferences() const { return preferences_; }

 private:
  // Makes a handler that acts when the mouse button is released and then passes the message on, so
  // the window otherwise behaves as usual.
  WindowHandler OnRelease(std::function<void()> act) {
    return [this, act](Hwnd h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_LBUTTONUP) act();
      return host_.DefaultHandler(h, m, w, l);
    };
  }

  void Open() {
    // The visible popup that PickToolbarMenu waits for. The keys posted to it have nothing to
    // choose here, as the click itself opens the window.
    host_.NewWindow(Spec("#32768"));
    preferences_ = host_.NewWindow(Spec("AOL Child", "Preferences", area_));
    // SetMailPreferences does not take the window as ready until it finds these four labels.
    for (const char* page : {"General", "Mail", "Font", "Marketing"}) {
      host_.NewWindow(Spec("_AOL_Static", page, preferences_));
    }
    for (int i = 1; i <= 3; ++i) {
      host_.NewWindow(
          Spec("_AOL_Icon", "", preferences_, i == 3 ? OnRelease([this] { Press(); }) : nullptr));
    }
  }

  void Press() {
    // The count is 1 at the first press, so an opens_at_ of 0 is never met; testing for equality
    // also keeps later presses from opening a second dialog.
    if (++presses_ != opens_at_) return;
    const Hwnd dialog = host_.NewWindow(Spec("_AOL_Modal", "Mail Preferences"));
    for (int i = 1; i <= 6; ++i) {
      WindowSpec box = Spec("_AOL_Checkbox", "", dialog);
      box.base_class = "Button";
      box.style = BS_AUTOCHECKBOX;
      host_.NewWindow(box);
    }
    host_.NewWindow(Spec("_AOL_Icon", "", dialog));
  }

  Host& host_;
  const int opens_at_;
  int presses_ = 0;
  Hwnd area_ = 0;
  Hwnd preferences_ = 0;
};

class PreferencesTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
  void SetUp() override { SetWaitLimit(5); }
};

TEST_F(PreferencesTest, SetMailPreferencesSetsThreeBoxesAfterAPauseAndLeavesTheOthers) {
  SimulatedClient world({.mail_preferences = {true, false, true, false, true, true}});
  TraceCapture trace;
  SetMailPreferences();
  const Hwnd prefs = FindWindowExA(MdiArea(), 0, "AOL Child", "Preferences");
  const Hwnd mail_icon = Nth(prefs, "_AOL_Icon", 3);
  RunFor(0.1);

  const std::vector<bool> expected = {false, true, true, false, true, false};
  ASSERT_EQ(world.client().stored_mail_preferences().size(), 1u);
  EXPECT_EQ(world.client().stored_mail_preferences()[0].boxes, expected);
  std::vector<std::string> set;
  for (const TraceRecord& record : trace.Of("SendMessageA")) {
    const std::size_t at = record.arguments.find("BM_SETCHECK, ");
    if (at != std::string::npos) set.push_back(record.arguments.substr(at));
  }
  EXPECT_EQ(set, (std::vector<std::string>{"BM_SETCHECK, 0, 0", "BM_SETCHECK, -1, 0",
                                           "BM_SETCHECK, 0, 0"}))
      << "the third to fifth boxes get nothing";

  // The dialog came with the first press; the pause after it still ran.
  const std::vector<TraceRecord> presses =
      MessagesTo(trace, "SendMessageA", mail_icon, "WM_LBUTTONUP");
  ASSERT_EQ(presses.size(), 1u);
  double first_set = 0;
  for (const TraceRecord& record : trace.Of("SendMessageA")) {
    if (record.arguments.find("BM_SETCHECK") != std::string::npos) {
      first_set = record.time;
      break;
    }
  }
  EXPECT_GE(first_set - presses[0].time, 0.5);
  EXPECT_LE(first_set - presses[0].time, 1.5);

  EXPECT_FALSE(IsWindow(prefs));
  EXPECT_EQ(Closed(world.client()), std::vector<std::string>{"Preferences"});
}

TEST_F(PreferencesTest, TheMailIconIsPressedAboutOnceASecondUntilTheDialogComes) {
  const struct {
    const char* name;
    int opens_at;
    std::size_t presses;
    bool set;
  } cases[] = {
      {"the third press brings it", 3, 3, true},
      {"it never comes: the bound", 0, 5, false},
  };
  for (const auto& c : cases) {
    SimulatedClient world({.client_running = false});
    SlowMailPage client(world.desktop(), c.opens_at);
    const double start = clock_.Now();
    TraceCapture trace;
    SetMailPreferences();
    const std::vector<TraceRecord> presses = MessagesTo(
        trace, "SendMessageA", Nth(client.preferences(), "_AOL_Icon", 3), "WM_LBUTTONUP");
    ASSERT_EQ(presses.size(), c.presses) << c.name;
    for (std::size_t i = 1; i < presses.size(); ++i) {
      EXPECT_NEAR(presses[i].time - presses[i - 1].time, 1, 0.2) << c.name;
    }
    bool set = false;
    for (const TraceRecord& record : trace.Of("SendMessageA")) {
      set = set || record.arguments.find("BM_SETCHECK") != std::string::npos;
    }
    EXPECT_EQ(set, c.set) << c.name;
    EXPECT_EQ(MessagesTo(trace, "PostMessageA", client.preferences(), "WM_CLOSE").size(),
              c.set ? 1u : 0u)
        << c.name;
    if (!c.set) {
      EXPECT_LT(clock_.Now() - start, 6.1) << c.name << ": the bound, and the pause of its pass";
    }
  }
}

TEST_F(PreferencesTest, CheckParentalControlsTellsTheMasterAndClosesTheDialogFirst) {
  const struct {
    const char* name;
    bool master;
    Truth result;
  } cases[] = {
      {"the heading and a line break", true, kTrue},
      {"another heading", false, kFalse},
  };
  for (const auto& c : cases) {
    SimulatedClient world({.master_account = c.master});
    EXPECT_EQ(CheckParentalControls(), c.result) << c.name;
    RunFor(0.1);
    EXPECT_EQ(Closed(world.client()),
              (std::vector<std::string>{"Parental Controls Setup", "Parental Controls"}))
        << c.name;
    EXPECT_EQ(FindWindowA("_AOL_Modal", nullptr), 0u) << c.name;
  }
}

TEST_F(PreferencesTest, TheHeadingMustMatchInItsLetterCase) {
  SimulatedClient world;
  // Another dialog stands above the client's, first of its class.
  const Hwnd other = world.desktop().NewWindow(Spec("_AOL_Modal", "Parental Controls"));
  world.desktop().NewWindow(Spec("_AOL_Static", "set parental controls\r\n", other));
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(CheckParentalControls(), kFalse);
  RunFor(0.1);
  EXPECT_FALSE(IsWindow(other)) << "the dialog it read is the one it closed";
}

TEST_F(PreferencesTest, WithoutTheWindowsTheWaitsEndAtTheBoundAndNothingFollows) {
  const struct {
    const char* name;
    Scenario scenario;
  } cases[] = {
      {"no client", {.client_running = false}},
      {"signed off: the link opens nothing", {.signed_on = false}},
  };
  for (const auto& c : cases) {
    SimulatedClient world(c.scenario);
    const double start = clock_.Now();
    TraceCapture trace;
    EXPECT_EQ(CheckParentalControls(), kFalse) << c.name;
    EXPECT_NEAR(clock_.Now() - start, 5, 0.06) << c.name;
    EXPECT_TRUE(trace.Of("PostMessageA").empty()) << c.name << ": no click, nothing closed";
  }

  SimulatedClient world({.client_running = false});
  const double start = clock_.Now();
  TraceCapture trace;
  SetMailPreferences();
  EXPECT_NEAR(clock_.Now() - start, 5, 0.06) << "one budget for the menu's wait and the rest";
  EXPECT_TRUE(trace.Of("SendMessageA").empty());
}

}  // namespace
}  // namespace idle
