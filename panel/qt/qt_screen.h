#pragma once
// The screen's size in twips from Qt's primary screen and its dots per inch (1440 twips to the
// inch). Install it with ScopedScreen; needs a QGuiApplication.

#include "idle/platform/screen.h"

namespace idle {

class QtScreen : public Screen {
 public:
  Twips WidthTwips() const override;
  Twips HeightTwips() const override;
};

// Twips to the pixels of Qt's primary screen and back, from its logical dots per inch.
int TwipsToPixelsX(Twips twips);
int TwipsToPixelsY(Twips twips);
Twips PixelsToTwipsX(int pixels);
Twips PixelsToTwipsY(int pixels);

}  // namespace idle
