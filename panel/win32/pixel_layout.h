#pragma once
// The panel's places in pixels: twips (1440 to the inch) at the screen's dots per inch, each
// place and each size rounded to the nearest pixel on its own, as the form's places are given.
// Plain arithmetic without the window system, so that the user32 front end's layout is tested
// anywhere.

#include "idle/platform/types.h"

namespace idle {

// The screen's logical dots per inch, across and down (LOGPIXELSX, LOGPIXELSY).
struct Dpi {
  int x = 96;
  int y = 96;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// A line with both ends drawn.
struct PixelLine {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const PixelLine&) const = default;
};

// Twips to pixels at `dpi` dots per inch, the nearest pixel (halves away from zero); and back,
// exactly.
int TwipsToPixels(Twips twips, int dpi);
Twips PixelsToTwips(int pixels, int dpi);

PixelRect RectToPixels(Twips left, Twips top, Twips width, Twips height, Dpi dpi);
PixelLine LineToPixels(Twips x1, Twips y1, Twips x2, Twips y2, Dpi dpi);

}  // namespace idle
