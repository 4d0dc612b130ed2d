#include "idle/panel/qt/qt_icon.h"

#include <QImage>
#include <QPixmap>

#include "idle/panel/panel_icon.h"

namespace idle {

QIcon PanelIcon() {
  QIcon icon;
  for (const int size : kPanelIconSizes) {
    const IconPicture picture = PanelIconPicture(size);
    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorCount(16);
    // Palette entries carry no alpha, so the top byte makes them opaque: 0x800000 becomes
    // 0xFF800000.
    for (int i = 0; i < 16; ++i) image.setColor(i, 0xFF000000u | kIconPalette[i]);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) image.setPixel(x, y, picture.at(x, y));
    }
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace idle
