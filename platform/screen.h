#pragma once
// The screen's size in twips. The toolkit installs its own answer (it knows the dots per inch);
// without one, the desktop's size in pixels at 15 twips a pixel.

#include "idle/platform/installed.h"
#include "idle/platform/types.h"

namespace idle {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual Twips WidthTwips() const = 0;
  virtual Twips HeightTwips() const = 0;
};

Twips ScreenWidthTwips();
Twips ScreenHeightTwips();

class ScopedScreen : public ScopedInstall<const Screen> {
 public:
  using ScopedInstall::ScopedInstall;
};

}  // namespace idle
