#include "idle/platform/sim/sim_screen.h"

#include <algorithm>

namespace idle {

void SimScreen::SetSize(int width, int height) {
  // With a width of 0 the clamp in SetCursorPos would have an upper bound of -1, below its lower
  // one.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  SetCursorPos(cursor_.x, cursor_.y);
}

BOOL SimScreen::GetCursorPos(POINT* point) const {
  if (point == nullptr) return 0;
  *point = cursor_;
  return 1;
}

BOOL SimScreen::SetCursorPos(int x, int y) {
  cursor_.x = std::clamp(x, 0, width_ - 1);
  cursor_.y = std::clamp(y, 0, height_ - 1);
  return 1;
}

int SimScreen::GetSystemMetrics(int index) const {
  if (index == SM_CXSCREEN) return width_;
  if (index == SM_CYSCREEN) return height_;
  return 0;
}

}  // namespace idle
