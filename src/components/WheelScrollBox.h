// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A vertically scrolling box that turns the mouse wheel into whole notches: wheel distance is
// collected until it makes a notch (120 units), and only then scrolls by one line step. It
// scrolls only while the pointer is over it and no key or mouse button is held. What it scrolls is
// up to the class built on it, which draws its viewport and sets the scroll bar's range.
#include <QAbstractScrollArea>

namespace glyx {

class TWheelScrollBox : public QAbstractScrollArea {
  Q_OBJECT
public:
  using QAbstractScrollArea::QAbstractScrollArea;
  int WheelAccumulator() const { return FWheelAccumulator; }

  // The wheel handling proper, in screen coordinates; returns whether the event was handled.
  bool HandleWheel(const QPoint &GlobalPos, int Delta, bool KeysOrButtonsHeld);

signals:
  void Resized();

protected:
  void wheelEvent(QWheelEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;

private:
  static constexpr int WheelDelta = 120;
  int FWheelAccumulator = 0;
};

} // namespace glyx
