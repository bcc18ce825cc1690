/*
 * Stores a caption and paints it left-aligned in an area inset 4 pixels on each side, eliding the
 * middle to fit; the size hint asks for the full text plus those two insets and 4 pixels of
 * height.
 */
#include "components/StatusPanel.h"

#include <QPainter>

namespace glyx {

void TStatusPanel::SetCaption(const QString &Caption) {
  if (Caption == FCaption)
    return;
  FCaption = Caption;
  update();
}

QSize TStatusPanel::sizeHint() const {
  return {fontMetrics().horizontalAdvance(FCaption) + 8, fontMetrics().height() + 4};
}

void TStatusPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QRect area = rect().adjusted(4, 0, -4, 0);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(FCaption, Qt::ElideMiddle, area.width()));
}

} // namespace glyx
