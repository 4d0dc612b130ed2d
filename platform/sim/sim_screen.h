#pragma once
// The screen of the simulated desktop and the cursor on it: its size in pixels (GetSystemMetrics)
// and the cursor's place, kept on the screen. Nothing captures the mouse here.

#include "idle/platform/api.h"

namespace idle {

class SimScreen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 1024;

  // At least one pixel each way; the cursor moves onto the new screen.
  void SetSize(int width, int height);

  BOOL ReleaseCapture() { return 1; }
  BOOL GetCursorPos(POINT* point) const;
  BOOL SetCursorPos(int x, int y);
  int GetSystemMetrics(int index) const;

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  POINT cursor_;
};

}  // namespace idle
