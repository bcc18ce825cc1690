// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LayoutManagerScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace glyx {

namespace {

// The caption bar's height; its middle must lie on a screen for the window to be draggable.
constexpr int CaptionHeight = 28;

QPoint CaptionPoint(const QRect &Frame) {
  return {Frame.left() + Frame.width() / 2,
          Frame.top() + std::min(Frame.height(), CaptionHeight) / 2};
}

qint64 Overlap(const QRect &A, const QRect &B) {
  const QRect common = A.intersected(B);
  return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QString ScreenKey(const QWidget &Window) {
  const QScreen *screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return "(0x0x0)";
  const QSize desktop = screen->virtualSize();
  const int dpi = qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio());
  return QString("(%1x%2x%3)").arg(desktop.width()).arg(desktop.height()).arg(dpi);
}

QRect FitToScreens(const QRect &Frame, const QList<QRect> &Areas) {
  if (Areas.isEmpty())
    return Frame;
  // The screen it opens on: the one under its caption, else the one it overlaps most.
  const QPoint caption = CaptionPoint(Frame);
  auto area = std::find_if(Areas.begin(), Areas.end(),
                           [&](const QRect &Area) { return Area.contains(caption); });
  const bool captionShown = area != Areas.end();
  if (!captionShown)
    area = std::max_element(Areas.begin(), Areas.end(), [&](const QRect &A, const QRect &B) {
      return Overlap(A, Frame) < Overlap(B, Frame);
    });
  QRect fitted(Frame.topLeft(), QSize(std::min(Frame.width(), area->width()),
                                      std::min(Frame.height(), area->height())));
  // A window that had to shrink, or whose caption was off every screen, moves fully onto it.
  if (!captionShown || fitted.size() != Frame.size()) {
    fitted.moveLeft(std::clamp(fitted.left(), area->left(), area->right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area->top(), area->bottom() - fitted.height() + 1));
  }
  return fitted;
}

void FitToScreen(QWidget &Window) {
  QList<QRect> areas;
  for (const QScreen *screen : QGuiApplication::screens())
    areas << screen->availableGeometry();
  const QRect frame(Window.pos(), Window.size());
  const QRect fitted = FitToScreens(frame, areas);
  if (fitted.size() != frame.size())
    Window.resize(fitted.size());
  if (fitted.topLeft() != frame.topLeft())
    Window.move(fitted.topLeft());
}

} // namespace glyx
