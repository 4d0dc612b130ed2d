#include "idle/viewer/mdi_placement.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace idle {
namespace {

constexpr int kCascadeStep = 24;
constexpr int kCaptionHeight = 30;  // what must show of a window for a person to find it
constexpr int kCaptionWidth = 100;

// The first of `candidates`, the highest and then the leftmost, where a window of `size` lies
// within `within` and over none of `open`.
std::optional<QPoint> FirstFree(const std::vector<QPoint>& candidates, const QRect& within,
                                const std::vector<QRect>& open, const QSize& size) {
  std::optional<QPoint> best;
  for (const QPoint& at : candidates) {
    const QRect place(at, size);
    if (!within.contains(place)) continue;
    if (std::any_of(open.begin(), open.end(),
                    [&place](const QRect& r) { return r.intersects(place); })) {
      continue;
    }
    if (!best || at.y() < best->y() || (at.y() == best->y() && at.x() < best->x())) best = at;
  }
  return best;
}

}  // namespace

QPoint FreeSpot(const QRect& shown, const std::vector<QRect>& open, const QSize& size) {
  std::vector<QPoint> candidates = {shown.topLeft()};
  for (const QRect& r : open) {
    candidates.emplace_back(r.right() + 1, r.top());
    candidates.emplace_back(r.left(), r.bottom() + 1);
    candidates.emplace_back(shown.left(), r.bottom() + 1);
  }
  if (const auto in_view = FirstFree(candidates, shown, open, size)) return *in_view;
  const QRect below(shown.topLeft(), QSize(shown.width(), std::numeric_limits<int>::max() / 2));
  if (const auto under = FirstFree(candidates, below, open, size)) return *under;
  QPoint at = shown.topLeft();
  const auto taken = [&open](const QPoint& p) {
    return std::any_of(open.begin(), open.end(), [&p](const QRect& r) { return r.topLeft() == p; });
  };
  while (taken(at)) {
    at += QPoint(kCascadeStep, kCascadeStep);
    if (at.x() + std::min(size.width(), kCaptionWidth) > shown.right() + 1 ||
        at.y() + kCaptionHeight > shown.bottom() + 1) {
      return shown.topLeft();
    }
  }
  return at;
}

}  // namespace idle
