/*
 * Works out a window's place beside a rectangle to avoid, and applies it to a real window. The
 * arithmetic is kept apart from the widget, so it can be checked without a screen.
 */
#include "idle/viewer/screen_placement.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace idle {

QRect PlaceBeside(const QRect& available, const QRect& avoid, const QSize& wanted, int gap) {
  const int height = std::min(wanted.height(), available.height());
  // QRect's right() is the last pixel inside, so this difference is already a width: 1279 - 633 -
  // 24 = 622.
  const int right_room = available.right() - avoid.right() - gap;
  const int left_room = avoid.left() - gap - available.left();
  int width = wanted.width();
  int x;
  if (right_room >= width) {
    x = avoid.right() + 1 + gap;
  } else if (left_room >= width) {
    x = avoid.left() - gap - width;
  } else if (std::max(right_room, left_room) >= kMinViewerWidth) {
    width = std::max(right_room, left_room);
    // Equal rooms go to the right. On the left the window fills the room from the screen's edge,
    // so it still ends `gap` short of `avoid`.
    x = right_room >= left_room ? avoid.right() + 1 + gap : available.left();
  } else {
    width = std::min(width, available.width());
    x = available.left();
  }
  return QRect(x, available.top() + (available.height() - height) / 2, width, height);
}

void PlaceOnScreenBeside(QWidget& window, const QRect& avoid, const QSize& wanted, int gap) {
  const QScreen* shown_on = window.screen();
  if (shown_on == nullptr) return;
  // The frame around the window, where the window manager has given it one.
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  // Placement works on the outer size, frame included, while resize() takes the inner one; the
  // margins are added before and taken off after.
  const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
  const QRect outside =
      PlaceBeside(shown_on->availableGeometry(), avoid, wanted.grownBy(margins), gap);
  window.resize(outside.size().shrunkBy(margins));
  window.move(outside.topLeft());  // a window's position is that of its frame
}

}  // namespace idle
