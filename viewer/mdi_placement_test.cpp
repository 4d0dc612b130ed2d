/*
 * Checks the spot chosen for a new window, from an empty area through free spots in and below the
 * view to the cascade over other windows.
 */
#include "idle/viewer/mdi_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace idle {
namespace {

TEST(FreeSpot, OpensInViewWhereThereIsRoomAndNeverHidesTheCaptions) {
  const QRect shown(0, 0, 600, 400);
  const QRect room(0, 0, 440, 300);
  // The room covers x 0 to 439, so a window beside it starts at 440: one 150 wide ends at 589 and
  // fits, one 230 wide would end at 669, past 599, and goes under. In the last case (0, 0) and
  // (24, 24) are taken, which leaves (48, 48).
  const struct {
    const char* name;
    std::vector<QRect> open;
    QSize size;
    QPoint expected;
  } kCases[] = {
      {"the first, at the top left", {}, QSize(440, 300), QPoint(0, 0)},
      {"beside the room, where it fits", {room}, QSize(150, 100), QPoint(440, 0)},
      {"under the room, where it does not fit beside", {room}, QSize(230, 80), QPoint(0, 300)},
      {"under everything, out of view, rather than over another",
       {room, QRect(0, 300, 230, 80)},
       QSize(440, 300),
       QPoint(0, 380)},
      {"too wide for the view: over them, a step down from the one at the top left",
       {room, QRect(24, 24, 700, 300)},
       QSize(700, 300),
       QPoint(48, 48)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FreeSpot(shown, c.open, c.size), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace idle
