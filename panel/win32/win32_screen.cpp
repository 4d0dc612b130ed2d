// Our headers first and <windows.h> last, since it defines many of our names as macros.

#include "idle/panel/win32/win32_screen.h"

// <windows.h> after ours.
// clang-format off
#include <windows.h>
// clang-format on

namespace idle {

Dpi ScreenDpi() {
  Dpi dpi;
  if (HDC screen = ::GetDC(nullptr)) {
    const int x = ::GetDeviceCaps(screen, LOGPIXELSX);
    const int y = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    if (x > 0) dpi.x = x;
    if (y > 0) dpi.y = y;
  }
  return dpi;
}

Twips Win32Screen::WidthTwips() const {
  return PixelsToTwips(::GetSystemMetrics(SM_CXSCREEN), dpi_.x);
}

Twips Win32Screen::HeightTwips() const {
  return PixelsToTwips(::GetSystemMetrics(SM_CYSCREEN), dpi_.y);
}

}  // namespace idle
