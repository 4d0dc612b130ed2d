#include "panel/qt/qt_icon.h"

#include <QImage>
#include <QPixmap>

namespace idle {
namespace {

// The sixteen colours of the classic palette.
constexpr QRgb kPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};
constexpr int kDarkRed = 1;
constexpr int kGrey = 8;
constexpr int kWhite = 15;

// A dark red tile with a grey rim and a white "z": its top and bottom bars and the stroke
// between them, each a unit thick (2 pixels at 32, 1 at 16).
QImage Picture(int size) {
  QImage image(size, size, QImage::Format_Indexed8);
  image.setColorCount(16);
  for (int i = 0; i < 16; ++i) image.setColor(i, kPalette[i]);
  const int unit = size / 16;
  const int lo = 4 * unit, hi = size - 4 * unit;  // the letter's box
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int colour = kDarkRed;
      if (x < unit || y < unit || x >= size - unit || y >= size - unit) colour = kGrey;
      const bool in_box = x >= lo && x < hi && y >= lo && y < hi;
      const bool bar = y < lo + unit || y >= hi - unit;
      // The stroke runs from the top bar's right end down to the bottom bar's left end.
      const int stroke_x = hi - 1 - (y - lo);
      const bool stroke = x <= stroke_x && x > stroke_x - 2 * unit;
      if (in_box && (bar || stroke)) colour = kWhite;
      image.setPixel(x, y, colour);
    }
  }
  return image;
}

}  // namespace

QIcon PanelIcon() {
  QIcon icon;
  for (const int size : {32, 16}) icon.addPixmap(QPixmap::fromImage(Picture(size)));
  return icon;
}

}  // namespace idle
