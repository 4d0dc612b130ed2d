#include "idle/substitute/scenarios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/test_support.h"

namespace idle {
namespace {

TEST(ScenarioNamedTest, GivesTheProgramsScenariosByNameInAnyCase) {
  ASSERT_FALSE(ScenarioNames().empty());
  EXPECT_EQ(ScenarioNames().front(), "Lobby");
  for (const std::string& name : ScenarioNames()) {
    EXPECT_TRUE(ScenarioNamed(name).has_value()) << name;
  }
  EXPECT_FALSE(ScenarioNamed("Mall").has_value());
  EXPECT_FALSE(ScenarioNamed("").has_value());

  struct Case {
    const char* name;
    bool signed_on;
    const char* welcome;  // the signed-on window's caption, "" for none
    bool room;            // the room "Lobby" is open
  };
  // Each name is spelled in another case than in the table, and "Ann" has to reach the caption of
  // the signed-on window.
  for (const Case& c :
       {Case{"lobby", true, "Welcome, Ann!", true}, Case{"SIGNEDON", true, "Welcome, Ann!", false},
        Case{"signedOff", false, "", false}}) {
    const std::optional<Scenario> scenario = ScenarioNamed(c.name, "Ann");
    ASSERT_TRUE(scenario.has_value()) << c.name;
    EXPECT_EQ(scenario->screen_name, "Ann") << c.name;
    SimWorld world(*scenario);
    EXPECT_EQ(world.client().settings().signed_on, c.signed_on) << c.name;
    const Hwnd area = FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0, "MDIClient", nullptr);
    const Hwnd welcome = FindWindowExA(area, 0, "AOL Child", c.welcome);
    // Checks both ways: the window is there when the case gives a caption and absent when it gives
    // none.
    EXPECT_EQ(welcome != 0, *c.welcome != '\0') << c.name;
    EXPECT_EQ(FindWindowExA(area, 0, "AOL Child", "Lobby") != 0, c.room) << c.name;
  }
}

TEST(StartScenarioTest, OpenRoomsShowTheirLinesFromTheStart) {
  // Two rooms with different lines show that each line lands in its own room. Bob speaks in "Den"
  // without being among its people.
  SimWorld world({.rooms = {{"Den", {"Ann"}, false, {{"Ann", "hi"}, {"Bob", "hello"}}},
                            {"Lobby", {"Bob"}, false, {{"Bob", "in the lobby"}}}}});
  EXPECT_EQ(world.client().RoomView("Den"), "Ann:\thi\r\nBob:\thello");
  EXPECT_EQ(world.client().RoomView("Lobby"), "Bob:\tin the lobby");
}

// Each room of a name opens with its own people and lines, not those of another of that name.
TEST(StartScenarioTest, RoomsOfOneNameKeepTheirOwnPeopleAndLines) {
  SimWorld world({.screen_name = "Tovi",
                  .rooms = {{"Den", {"Ann"}, false, {{"Ann", "top"}}},
                            {"Den", {"Bob", "Cy"}, false, {{"Bob", "below"}}}}});
  using from_outside::MdiArea;
  const Hwnd top = FindWindowExA(MdiArea(), 0, "AOL Child", "Den");
  const Hwnd below = FindWindowExA(MdiArea(), top, "AOL Child", "Den");
  ASSERT_NE(below, 0u);
  const auto items = [](Hwnd room) {
    const Hwnd list = FindWindowExA(room, 0, "_AOL_Listbox", nullptr);
    std::vector<std::string> names;
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
      char name[64] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
      names.emplace_back(name);
    }
    return names;
  };
  EXPECT_EQ(items(top), (std::vector<std::string>{"Ann", "Tovi"}));
  EXPECT_EQ(items(below), (std::vector<std::string>{"Bob", "Cy", "Tovi"}));
  EXPECT_EQ(from_outside::ControlText(FindWindowExA(top, 0, "RICHCNTL", nullptr)), "Ann:\ttop");
  EXPECT_EQ(from_outside::ControlText(FindWindowExA(below, 0, "RICHCNTL", nullptr)), "Bob:\tbelow");
}

}  // namespace
}  // namespace idle
