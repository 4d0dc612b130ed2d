/*
 * Each call asks the installed Screen anew and otherwise reads the system's metrics, so the answer
 * follows whatever is installed at that moment.
 */
#include "idle/platform/screen.h"

#include "idle/platform/api.h"

namespace idle {
Twips ScreenWidthTwips() {
  if (Installed<const Screen>::Get() != nullptr)
    return Installed<const Screen>::Get()->WidthTwips();
  return GetSystemMetrics(SM_CXSCREEN) * kTwipsPerPixelAt96Dpi;
}

Twips ScreenHeightTwips() {
  if (Installed<const Screen>::Get() != nullptr)
    return Installed<const Screen>::Get()->HeightTwips();
  return GetSystemMetrics(SM_CYSCREEN) * kTwipsPerPixelAt96Dpi;
}

}  // namespace idle
