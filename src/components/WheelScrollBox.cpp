// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/WheelScrollBox.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace glyx {

// Turns wheel deltas into whole-notch scrolls: HandleWheel ignores a pointer outside the box on
// screen, adds the delta to FWheelAccumulator and, for each full 120 units, moves the vertical
// scroll bar one single step (up for a positive delta), keeping the rest, so 180 scrolls once and
// leaves 60. While a key or button is held, the notches are used up without scrolling and the
// event goes unaccepted; resizeEvent emits Resized after the base class's handling.
bool TWheelScrollBox::HandleWheel(const QPoint &GlobalPos, int Delta, bool KeysOrButtonsHeld) {
  if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(GlobalPos))
    return false;
  bool handled = true;
  FWheelAccumulator += Delta;
  while (std::abs(FWheelAccumulator) >= WheelDelta) {
    const bool up = FWheelAccumulator > 0;
    FWheelAccumulator += up ? -WheelDelta : WheelDelta;
    if (KeysOrButtonsHeld) {
      handled = false;
      continue;
    }
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + (up ? -bar->singleStep() : bar->singleStep()));
  }
  return handled;
}

void TWheelScrollBox::wheelEvent(QWheelEvent *Event) {
  const bool held = Event->modifiers() != Qt::NoModifier || Event->buttons() != Qt::NoButton;
  Event->setAccepted(HandleWheel(Event->globalPosition().toPoint(), Event->angleDelta().y(), held));
}

void TWheelScrollBox::resizeEvent(QResizeEvent *Event) {
  QAbstractScrollArea::resizeEvent(Event);
  emit Resized();
}

} // namespace glyx
