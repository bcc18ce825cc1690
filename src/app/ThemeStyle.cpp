// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ThemeStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace glyx {

// Lets the desktop style draw each primitive first, then strokes an antialiased one-pixel outline
// over check boxes, item-view checks and radio buttons. It does this only when the palette's
// window colour has lightness below 0.5, using a rounded square for boxes and a circle for radios.
void TThemeStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption *Option,
                                QPainter *Painter, const QWidget *Widget) const {
  QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
  const bool box = Element == PE_IndicatorCheckBox || Element == PE_IndicatorItemViewItemCheck;
  const QPalette &colors = Option->palette;
  if ((!box && Element != PE_IndicatorRadioButton) ||
      colors.color(QPalette::Window).lightnessF() >= 0.5)
    return;
  // Halfway between the text and the background: clearly there, quieter than the text.
  const QColor text = colors.color(QPalette::WindowText), back = colors.color(QPalette::Window);
  // Each channel is the mean of text and background; for example, 228 and 43 give 135.
  const QColor outline((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                       (text.blue() + back.blue()) / 2);
  Painter->save();
  Painter->setRenderHint(QPainter::Antialiasing);
  Painter->setPen(QPen(outline, 1));
  Painter->setBrush(Qt::NoBrush);
  // The half-pixel inset centres the one-pixel pen on whole pixels inside the option's rectangle.
  const QRectF frame = QRectF(Option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  if (box)
    Painter->drawRoundedRect(frame, 1.5, 1.5);
  else
    Painter->drawEllipse(frame);
  // Restoring the pen, brush and antialiasing keeps them from leaking into the caller's later
  // drawing.
  Painter->restore();
}

} // namespace glyx
