/*
 * Drives the preferences and parental controls windows from outside, with window messages and
 * searches by class and caption, and compares what the windows show with what the client recorded.
 * The first test takes one mail dialog through change, accept, cancel and close, each step
 * building on the state left by the one before. The second runs the parental controls dialog once
 * per kind of account and then opens its window from the menu.
 */
#include "idle/substitute/preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/parental_controls.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/test_support.h"

namespace idle {
namespace {

using from_outside::Click;
using from_outside::ControlText;
using from_outside::Frame;
using from_outside::MdiArea;
using from_outside::Nth;
using from_outside::RunFor;
using from_outside::SetText;

Hwnd MailDialog() { return FindWindowA("_AOL_Modal", "Mail Preferences"); }

// SendMessageA returns only after the command is handled, so the search can follow at once; it
// gives 0 when the window did not open.
Hwnd OpenPreferences() {
  SendMessageA(Frame(), WM_COMMAND, ClientMenus::kPreferences, 0);
  return FindWindowExA(MdiArea(), 0, "AOL Child", "Preferences");
}

// Gives the state of each check box in the order FindWindowExA finds them, passing the last box
// found as the place to go on from. With a dialog of 0 the search would run over top-level windows
// instead.
std::vector<LRESULT> Checks(Hwnd dialog) {
  std::vector<LRESULT> checks;
  for (Hwnd box = FindWindowExA(dialog, 0, "_AOL_Checkbox", nullptr); box != 0;
       box = FindWindowExA(dialog, box, "_AOL_Checkbox", nullptr)) {
    checks.push_back(SendMessageA(box, BM_GETCHECK, 0, 0));
  }
  return checks;
}

class SettingsTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
};

TEST_F(SettingsTest, TheMailPageShowsTheStoredPreferencesAndItsAcceptStoresThem) {
  // These values differ from the client's defaults in the first, second, fourth and sixth box, so
  // a dialog that ignored the stored ones would be noticed.
  SimWorld world({.mail_preferences = {false, true, true, false, true, false}});
  SubstituteClient& client = world.client();
  const Hwnd prefs = OpenPreferences();
  ASSERT_NE(prefs, 0u);
  for (const char* page : {"General", "Mail", "Font", "Marketing"}) {
    EXPECT_NE(FindWindowExA(prefs, 0, "_AOL_Static", page), 0u) << page;
  }
  Click(Nth(prefs, "_AOL_Icon", 1));
  EXPECT_EQ(MailDialog(), 0u) << "only the third icon is the mail page";
  Click(Nth(prefs, "_AOL_Icon", 3));
  const Hwnd dialog = MailDialog();
  ASSERT_NE(dialog, 0u);
  Click(Nth(prefs, "_AOL_Icon", 3));
  EXPECT_EQ(FindWindowExA(0, dialog, "_AOL_Modal", nullptr), 0u) << "one dialog while it is open";
  // The stored booleans, box by box, as BM_GETCHECK gives them: 1 for checked, 0 for not.
  EXPECT_EQ(Checks(dialog), (std::vector<LRESULT>{0, 1, 1, 0, 1, 0}));

  // The client's own box: any value but 0 checks it, a click toggles it.
  SendMessageA(Nth(dialog, "_AOL_Checkbox", 1), BM_SETCHECK, static_cast<WPARAM>(-1), 0);
  SendMessageA(Nth(dialog, "_AOL_Checkbox", 2), BM_SETCHECK, 0, 0);
  SendMessageA(Nth(dialog, "_AOL_Checkbox", 4), BM_SETCHECK, 7, 0);
  Click(Nth(dialog, "_AOL_Checkbox", 6));
  SendMessageA(Nth(dialog, "_AOL_Checkbox", 5), WM_LBUTTONUP, 0, 0);  // a release alone
  // From 0, 1, 1, 0, 1, 0: box 1 is set by -1, box 2 cleared, box 4 set by 7 and box 6 toggled by
  // the click. Box 3 is untouched, and box 5 stays at 1 because a release without a press does not
  // toggle it.
  EXPECT_EQ(Checks(dialog), (std::vector<LRESULT>{1, 0, 1, 1, 1, 1}));
  // Only the click on box 6 counts here; the states set by BM_SETCHECK leave no click record.
  ASSERT_EQ(client.checkbox_clicks().size(), 1u);
  EXPECT_TRUE(client.checkbox_clicks()[0].checked);
  EXPECT_TRUE(client.stored_mail_preferences().empty()) << "nothing stored before the accept";

  Click(FindWindowExA(dialog, 0, "_AOL_Icon", nullptr));
  EXPECT_FALSE(IsWindow(dialog));
  const std::vector<bool> stored = {true, false, true, true, true, true};
  ASSERT_EQ(client.stored_mail_preferences().size(), 1u);
  EXPECT_EQ(client.stored_mail_preferences()[0].boxes, stored);
  EXPECT_EQ(client.mail_preferences(), stored);

  // Opened again, the dialog shows what was stored; its cancel and WM_CLOSE store nothing.
  Click(Nth(prefs, "_AOL_Icon", 3));
  EXPECT_EQ(Checks(MailDialog()), (std::vector<LRESULT>{1, 0, 1, 1, 1, 1}));
  // Changes a box first, so that the cancel has something to discard.
  Click(Nth(MailDialog(), "_AOL_Checkbox", 1));
  Click(Nth(MailDialog(), "_AOL_Icon", 2));
  EXPECT_EQ(MailDialog(), 0u);
  Click(Nth(prefs, "_AOL_Icon", 3));
  // A posted message waits in the queue, so the dialog closes only once RunFor lets the client
  // handle it.
  PostMessageA(MailDialog(), WM_CLOSE, 0, 0);
  RunFor(0);
  EXPECT_EQ(MailDialog(), 0u);
  // Still the one record from the accept, after a cancel and a WM_CLOSE.
  EXPECT_EQ(client.stored_mail_preferences().size(), 1u);
  EXPECT_EQ(client.closed().back().caption, "Mail Preferences");
}

TEST_F(SettingsTest, ParentalControlsAnswerAsTheAccountIs) {
  // An empty given heading leaves the choice to the master flag. The third case sets both, and the
  // given heading wins.
  const struct {
    const char* name;
    bool master;
    std::string given;  // the scenario's heading
    std::string heading;
  } cases[] = {
      {"the master screen name", true, "", "Set Parental Controls\r\n"},
      {"another screen name", false, "", ParentalControls::kOtherHeading},
      {"a heading of another service", true, "Kinderschutz\r\n", "Kinderschutz\r\n"},
  };
  for (const auto& c : cases) {
    // Each case gets a client of its own, so no window or setting carries over to the next.
    SimWorld world({.master_account = c.master, .parental_controls_heading = c.given});
    // The keyword box is the edit inside the combo box, reached one parent at a time from the
    // frame down.
    const Hwnd box =
        FindWindowExA(FindWindowExA(FindWindowExA(FindWindowExA(Frame(), 0, "AOL Toolbar", nullptr),
                                                  0, "_AOL_Toolbar", nullptr),
                                    0, "_AOL_Combobox", nullptr),
                      0, "Edit", nullptr);
    SetText(box, "aol://4344:1580.prntcon.12263709.564517913");
    // Character 13 is the carriage return, which enters the keyword as the Enter key would.
    SendMessageA(box, WM_CHAR, 13, 0);
    RunFor(SubstituteClient::kKeywordDelay);
    const Hwnd controls = FindWindowExA(MdiArea(), 0, "AOL Child", "Parental Controls");
    ASSERT_NE(controls, 0u) << c.name;
    Click(FindWindowExA(controls, 0, "_AOL_Icon", nullptr));
    const Hwnd dialog = FindWindowA("_AOL_Modal", nullptr);
    ASSERT_NE(dialog, 0u) << c.name;
    // The heading is the first static made in the dialog, ahead of the one that says to wait.
    const Hwnd heading = FindWindowExA(dialog, 0, "_AOL_Static", nullptr);
    EXPECT_EQ(ControlText(heading), "") << c.name << ": the service has not answered yet";
    RunFor(ParentalControls::kAnswerDelay);
    EXPECT_EQ(ControlText(heading), c.heading) << c.name;

    PostMessageA(dialog, WM_CLOSE, 0, 0);
    PostMessageA(controls, WM_CLOSE, 0, 0);
    RunFor(0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(controls));
  }

  SimWorld world;
  SendMessageA(Frame(), WM_COMMAND, ClientMenus::kParentalControls, 0);
  EXPECT_NE(FindWindowExA(MdiArea(), 0, "AOL Child", "Parental Controls"), 0u) << "from the menu";
}

}  // namespace
}  // namespace idle
