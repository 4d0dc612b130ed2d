/*
 * Tests the named scenarios and the rooms a scenario starts with. Names are checked by lookup
 * alone and then by starting a SimWorld from the result and searching its windows; the lines of
 * rooms are read back through the client's RoomView.
 */
#include "substitute/scenarios.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/api.h"
#include "substitute/scenario.h"
#include "substitute/test_support.h"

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

}  // namespace
}  // namespace idle
