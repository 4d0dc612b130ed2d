#pragma once
// The screen as the user32 front end sees it: its logical dots per inch (GetDeviceCaps of the
// screen, LOGPIXELSX and LOGPIXELSY) and its size in twips at them. Install a Win32Screen with
// ScopedScreen, so that the slides off the screen end at its real edge.

#include "idle/panel/win32/pixel_layout.h"
#include "idle/platform/screen.h"

namespace idle {

// The dots per inch of the screen now; 96 each way when the screen cannot tell.
Dpi ScreenDpi();

class Win32Screen : public Screen {
 public:
  Win32Screen() : dpi_(ScreenDpi()) {}
  // The primary screen's width and height.
  Twips WidthTwips() const override;
  Twips HeightTwips() const override;

 private:
  Dpi dpi_;
};

}  // namespace idle
