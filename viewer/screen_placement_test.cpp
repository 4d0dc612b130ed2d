/*
 * Checks the placement arithmetic on plain rectangles, first for each way a side is chosen, then
 * with the size the program asks for.
 */
#include "idle/viewer/screen_placement.h"

#include <gtest/gtest.h>

namespace idle {
namespace {

TEST(PlaceBeside, KeepsTheViewerOnTheScreenAndOffThePanelWhereItCan) {
  const QRect panel(431, 373, 203, 73);  // the panel's place at 96 dots an inch
  const QSize wanted(560, 720);
  // With the panel's last column at 633, the right side starts at 633 + 1 + 24 = 658, and a height
  // of 720 on 1080 starts at (1080 - 720) / 2 = 180. Under the top bar it is 30 + (738 - 720) / 2
  // = 39. On the narrow screen the rooms are 193 and 196, both below 320, so the window goes over
  // the panel.
  const struct {
    const char* name;
    QRect screen;
    QRect avoid;
    QRect expected;
  } kCases[] = {
      {"room on the right", QRect(0, 0, 1920, 1080), panel, QRect(658, 180, 560, 720)},
      {"room on the left only", QRect(0, 0, 1280, 1024), QRect(900, 373, 203, 73),
       QRect(316, 152, 560, 720)},
      {"room on neither side: the wider one", QRect(0, 0, 1024, 768), panel,
       QRect(0, 24, 407, 720)},
      {"a short screen", QRect(0, 0, 1920, 600), panel, QRect(658, 0, 560, 600)},
      {"a screen too narrow for either side", QRect(0, 0, 640, 480), QRect(220, 200, 203, 73),
       QRect(0, 0, 560, 480)},
      {"a screen with a bar at the top", QRect(0, 30, 1024, 738), panel, QRect(0, 39, 407, 720)},
  };
  for (const auto& c : kCases) {
    const QRect place = PlaceBeside(c.screen, c.avoid, wanted, 24);
    EXPECT_EQ(place, c.expected) << c.name;
    EXPECT_TRUE(c.screen.contains(place)) << c.name;
  }
}

// What the program asks for: the room beside the panel that the screen has.
TEST(PlaceBeside, TheViewerTakesTheRoomTheScreenHasBesideThePanel) {
  const QRect panel(431, 373, 203, 73);
  // At 800 wide the right has 799 - 633 - 24 = 142 and the left 431 - 24 = 407, so the left wins.
  const struct {
    const char* name;
    QRect screen;
    QRect expected;
  } kCases[] = {
      {"1280x1024: all the room on the right, the whole height", QRect(0, 0, 1280, 1024),
       QRect(658, 0, 622, 1024)},
      {"800x600: the room on the left", QRect(0, 0, 800, 600), QRect(0, 0, 407, 600)},
      {"1920x1080: as wide as it asks", QRect(0, 0, 1920, 1080), QRect(658, 0, 900, 1080)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PlaceBeside(c.screen, panel, kViewerWanted, 24), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace idle
