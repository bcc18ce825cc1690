// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The desktop's widget style, with one change for dark palettes: the boxes of check boxes and
// radio buttons get an outline that stands out from a dark background (the usual styles darken
// the background for it, which leaves an unticked box nearly invisible).
#include <QProxyStyle>

namespace glyx {

class TThemeStyle : public QProxyStyle {
  Q_OBJECT
public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement Element, const QStyleOption *Option, QPainter *Painter,
                     const QWidget *Widget = nullptr) const override;
};

} // namespace glyx
