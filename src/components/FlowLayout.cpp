/*
 * Places the items in rows. Arrange walks them in order and starts a new row when the next size
 * hint would pass the right edge; setGeometry calls it to place the items and heightForWidth calls
 * it only to measure. The layout owns its QLayoutItems and deletes them when destroyed.
 */
#include "components/FlowLayout.h"

#include <QWidget>

namespace glyx {

TFlowLayout::TFlowLayout(QWidget *Parent, int Margin, int Spacing)
    : QLayout(Parent), FSpacing(Spacing) {
  setContentsMargins(Margin, Margin, Margin, Margin);
}

TFlowLayout::~TFlowLayout() {
  // takeAt hands each item over, and the item is deleted here.
  while (QLayoutItem *item = takeAt(0))
    delete item;
}

void TFlowLayout::addItem(QLayoutItem *Item) {
  FItems.append(Item);
  invalidate(); // the parent lays its widgets out again
}

QLayoutItem *TFlowLayout::takeAt(int Index) {
  if (Index < 0 || Index >= FItems.size())
    return nullptr;
  invalidate();
  return FItems.takeAt(Index);
}

QSize TFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem *item : FItems)
    size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect &Rect) {
  QLayout::setGeometry(Rect);
  Arrange(Rect, true);
}

int TFlowLayout::Arrange(const QRect &Rect, bool Place) const {
  const QRect area = Rect.marginsRemoved(contentsMargins());
  int x = area.x(), y = area.y(), rowHeight = 0;
  for (QLayoutItem *item : FItems) {
    if (item->isEmpty())
      continue;
    const QSize hint = item->sizeHint();
    // With an area 100 wide (right() is 99), an item 50 wide at x 60 reaches 110 and wraps, while
    // at x 50 it reaches exactly 100 and fits. The rowHeight test keeps an item wider than the
    // area on an empty row instead of wrapping before it.
    if (x + hint.width() > area.right() + 1 && rowHeight > 0) {
      x = area.x();
      y += rowHeight + FSpacing;
      rowHeight = 0;
    }
    if (Place)
      item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + FSpacing;
    rowHeight = std::max(rowHeight, hint.height());
  }
  // The height is measured from Rect's top and includes the bottom margin; it carries no spacing
  // after the last row.
  return y + rowHeight - Rect.y() + contentsMargins().bottom();
}

} // namespace glyx
