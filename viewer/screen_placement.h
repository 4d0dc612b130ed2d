#pragma once
// Where the viewer goes on the screen: beside the panel, on the screen's free area, never
// over the panel where the screen has room for both.

#include <QRect>
#include <QSize>

class QWidget;

namespace idle {

// Where a window of `wanted` size goes on the screen's free area `available`, beside `avoid`
// (the panel) with `gap` between: to its right where there is room, else to its left, else on
// the side with more room and as wide as that room, as long as that is kMinViewerWidth; on a
// screen narrower still, over it, as wide as the screen. Never taller than `available`, always
// inside it, and in the middle of its height.
inline constexpr int kMinViewerWidth = 320;
// What the viewer asks of the screen: room for the client's toolbar on one row and its room
// and Welcome window side by side, and as tall as most screens are; PlaceBeside gives it what
// the screen has of that.
inline constexpr QSize kViewerWanted(900, 1200);
QRect PlaceBeside(const QRect& available, const QRect& avoid, const QSize& wanted, int gap);

// Sizes and places the shown top-level `window`, its frame included, by PlaceBeside on the
// free area of the screen it is on.
void PlaceOnScreenBeside(QWidget& window, const QRect& avoid, const QSize& wanted, int gap);

}  // namespace idle
