#pragma once
// Where a window of the client opens in the MDI area: in the first free spot of what the area
// shows, reading from the top left, beside or under the windows already open; else in the first
// free spot under them within the width the area shows, where the area scrolls to it. Where no
// spot is free it goes over them, a step down and to the right of any that opened at the top
// left before it, so that its caption shows.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace idle {

// `shown` is the part of the area in view and `open` the windows in it, in the same coordinates.
QPoint FreeSpot(const QRect& shown, const std::vector<QRect>& open, const QSize& size);

}  // namespace idle
