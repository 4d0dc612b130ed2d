/*
 * Converts places between twips and pixels with the dots per inch passed in; rectangles and lines
 * send each number through the same rounding.
 */
#include "idle/panel/win32/pixel_layout.h"

#include <cmath>

namespace idle {
namespace {

constexpr double kTwipsPerInch = 1440.0;

}  // namespace

int TwipsToPixels(Twips twips, int dpi) {
  // At 120 dots per inch, 6465 twips are 538.75 pixels, so 539.
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

// Left unrounded; `dpi` must not be zero.
Twips PixelsToTwips(int pixels, int dpi) { return pixels * kTwipsPerInch / dpi; }

PixelRect RectToPixels(Twips left, Twips top, Twips width, Twips height, Dpi dpi) {
  return {TwipsToPixels(left, dpi.x), TwipsToPixels(top, dpi.y), TwipsToPixels(width, dpi.x),
          TwipsToPixels(height, dpi.y)};
}

PixelLine LineToPixels(Twips x1, Twips y1, Twips x2, Twips y2, Dpi dpi) {
  return {TwipsToPixels(x1, dpi.x), TwipsToPixels(y1, dpi.y), TwipsToPixels(x2, dpi.x),
          TwipsToPixels(y2, dpi.y)};
}

}  // namespace idle
