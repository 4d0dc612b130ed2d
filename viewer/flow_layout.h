#pragma once
// A row of widgets that wraps: as many on a row as its width holds, left to right, the rest on
// rows under it, so that a toolbar's icons all stay in view in a narrow window. It asks for one
// row's width and for the height its rows take at the width it is given.

#include <QLayout>
#include <QList>

namespace idle {

class FlowLayout : public QLayout {
 public:
  // `spacing` between the widgets, across and down.
  explicit FlowLayout(int spacing = 6);
  ~FlowLayout() override;
  FlowLayout(const FlowLayout&) = delete;
  FlowLayout& operator=(const FlowLayout&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in `rect`, or only measures where `move` is false; gives the height used.
  int Arrange(const QRect& rect, bool move) const;

  QList<QLayoutItem*> items_;
};

}  // namespace idle
