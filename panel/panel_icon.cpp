#include "idle/panel/panel_icon.h"

namespace idle {
namespace {

constexpr std::uint8_t kDarkRed = 1;
constexpr std::uint8_t kGrey = 8;
constexpr std::uint8_t kWhite = 15;

}  // namespace

// A unit is a pixel at 16 and two at 32: the rim, the letter's bars and its stroke are each one
// unit thick.
IconPicture PanelIconPicture(int size) {
  IconPicture picture{size, std::vector<std::uint8_t>(size * size, kDarkRed)};
  const int unit = size / 16;
  const int lo = 4 * unit, hi = size - 4 * unit;  // the letter's box
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t& colour = picture.pixels[y * size + x];
      if (x < unit || y < unit || x >= size - unit || y >= size - unit) colour = kGrey;
      const bool in_box = x >= lo && x < hi && y >= lo && y < hi;
      const bool bar = y < lo + unit || y >= hi - unit;
      // The stroke runs from the top bar's right end down to the bottom bar's left end.
      const int stroke_x = hi - 1 - (y - lo);
      const bool stroke = x <= stroke_x && x > stroke_x - 2 * unit;
      if (in_box && (bar || stroke)) colour = kWhite;
    }
  }
  return picture;
}

}  // namespace idle
