#include "platform/screen.h"

#include "platform/api.h"

namespace idle {
namespace {

const Screen*& Installed() {
  static const Screen* installed = nullptr;
  return installed;
}

}  // namespace

Twips ScreenWidthTwips() {
  if (Installed() != nullptr) return Installed()->WidthTwips();
  return GetSystemMetrics(SM_CXSCREEN) * kTwipsPerPixelAt96Dpi;
}

Twips ScreenHeightTwips() {
  if (Installed() != nullptr) return Installed()->HeightTwips();
  return GetSystemMetrics(SM_CYSCREEN) * kTwipsPerPixelAt96Dpi;
}

ScopedScreen::ScopedScreen(const Screen* screen) : previous_(Installed()) { Installed() = screen; }
ScopedScreen::~ScopedScreen() { Installed() = previous_; }

}  // namespace idle
