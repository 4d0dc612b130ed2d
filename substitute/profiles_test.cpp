/*
 * Checks the member profile request from the menu command to its answer, acting on the client's
 * windows by messages and then reading both the windows and the client's records. The helper Ask
 * carries out one whole request, so the first two tests only look at the outcome. The last test
 * sends the command itself, to see how many request windows it opens.
 */
#include "idle/substitute/profiles.h"

#include <gtest/gtest.h>

#include <string>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/test_support.h"

namespace idle {
namespace {

using from_outside::Caption;
using from_outside::Click;
using from_outside::ControlText;
using from_outside::Frame;
using from_outside::MdiArea;
using from_outside::Nth;
using from_outside::RunFor;
using from_outside::SetText;

Hwnd AskWindow() { return FindWindowExA(MdiArea(), 0, "AOL Child", "Get a Member's Profile"); }
Hwnd ProfileWindow() { return FindWindowExA(MdiArea(), 0, "AOL Child", "Member Profile"); }
// "#32770" is the window class that Windows gives its standard dialogs.
Hwnd Dialog() { return FindWindowA("#32770", "America Online"); }

// Asks for `name`'s profile as a person would, and lets the client answer.
void Ask(const std::string& name) {
  SendMessageA(Frame(), WM_COMMAND, ClientMenus::kGetProfile, 0);
  SetText(FindWindowExA(AskWindow(), 0, "_AOL_Edit", nullptr), name);
  Click(FindWindowExA(AskWindow(), 0, "_AOL_Icon", nullptr));
  // Lets the answer's delay pass, so the profile window or the dialog is there when Ask returns.
  RunFor(Profiles::kAnswerDelay);
}

class ProfilesTest : public ::testing::Test, protected from_outside::VirtualTime {
 protected:
};

TEST_F(ProfilesTest, AMembersProfileOpensInItsWindow) {
  SimWorld world({.profiles = {{"Ann Lee", "Location: Ohio\r\nHobbies: chess"}}});
  // Neither the case nor the space of "Ann Lee" is typed, and the profile must still be found.
  Ask("annlee");
  const Hwnd profile = ProfileWindow();
  ASSERT_NE(profile, 0u);
  EXPECT_EQ(Nth(MdiArea(), "AOL Child", 1), profile) << "on top";
  EXPECT_EQ(ControlText(FindWindowExA(profile, 0, "_AOL_View", nullptr)),
            "Location: Ohio\r\nHobbies: chess");
  EXPECT_NE(AskWindow(), 0u) << "the request's window stays open";
  EXPECT_EQ(Dialog(), 0u);
  ASSERT_EQ(world.client().profile_requests().size(), 1u);
  // The record keeps the name as it was typed, not as the profile was stored.
  EXPECT_EQ(world.client().profile_requests()[0].name, "annlee");
  EXPECT_TRUE(world.client().profile_requests()[0].found);
}

TEST_F(ProfilesTest, WithoutAProfileTheClientSaysSoInItsDialog) {
  SimWorld world({.profiles = {{"Ann Lee", "hi"}}});
  // The spaces around the name must be gone in the dialog's text below, while its capital stays.
  Ask("  Bob ");
  EXPECT_EQ(ProfileWindow(), 0u);
  const Hwnd dialog = Dialog();
  ASSERT_NE(dialog, 0u);
  EXPECT_NE(FindWindowExA(dialog, 0, "Button", "OK"), 0u);
  EXPECT_EQ(world.client().dialogs().back().text, "There is no profile available for Bob.");
  EXPECT_FALSE(world.client().profile_requests()[0].found);
}

TEST_F(ProfilesTest, OneRequestWindowAndNoneWhileSignedOff) {
  SimWorld world;
  SendMessageA(Frame(), WM_COMMAND, ClientMenus::kGetProfile, 0);
  const Hwnd ask = AskWindow();
  SendMessageA(Frame(), WM_COMMAND, ClientMenus::kGetProfile, 0);
  EXPECT_EQ(Nth(MdiArea(), "AOL Child", 1), ask);
  // The search starts behind the first request window, which was just seen to be the topmost
  // child, so a second one could not be missed.
  EXPECT_EQ(FindWindowExA(MdiArea(), ask, "AOL Child", "Get a Member's Profile"), 0u);

  // Signed off is a setting given at the start, so the client is started anew.
  world.StopClient();
  world.StartClient({.signed_on = false});
  SendMessageA(Frame(), WM_COMMAND, ClientMenus::kGetProfile, 0);
  EXPECT_EQ(AskWindow(), 0u);
}

}  // namespace
}  // namespace idle
