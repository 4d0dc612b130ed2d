/*
 * Places the items of a wrapping row and works out the height they need. Measuring and placing
 * share one pass, Arrange, so the height reported for a width matches the rows then laid out. The
 * layout owns its items until takeAt hands one over.
 */
#include "idle/viewer/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace idle {

FlowLayout::FlowLayout(int spacing) {
  setSpacing(spacing);
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }
int FlowLayout::count() const { return static_cast<int>(items_.size()); }
QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }
bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

// The widest and the tallest item set this, since an item can stand on a row of its own.
QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  return size.grownBy(contentsMargins());
}

QSize FlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  int shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // Spacing goes only between shown items: two hints 40 wide at spacing 6 ask for 86.
    width += hint.width() + (shown++ > 0 ? spacing() : 0);
    height = std::max(height, hint.height());
  }
  return QSize(width, height).grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool move) const {
  const QRect inner = rect.marginsRemoved(contentsMargins());
  int x = inner.x();
  int y = inner.y();
  int row_height = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // A widget that does not fit after others starts the next row; one alone on its row stays.
    if (x > inner.x() && x + hint.width() > inner.x() + inner.width()) {
      // At spacing 6 in a width of 100, items 40 wide start at 0 and 46; a third at 92 would end
      // at 132, so it wraps.
      x = inner.x();
      y += row_height + spacing();
      row_height = 0;
    }
    if (move) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + spacing();
    row_height = std::max(row_height, hint.height());
  }
  // Measured from the top of rect, so the result is a height wherever rect lies.
  return y + row_height - rect.y() + contentsMargins().bottom();
}

}  // namespace idle
