// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The screens a window's stored geometry depends on.
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace glyx {

// "(1920x1080x96)": the desktop's width and height and the DPI of the window's screen. Each
// display configuration keeps its own stored position and size.
QString ScreenKey(const QWidget &Window);

// The frame moved and shrunk so that it fits the available areas of the screens: no larger
// than the area of the screen it opens on, and with its caption bar on a screen.
QRect FitToScreens(const QRect &Frame, const QList<QRect> &Areas);

// Applies FitToScreens to a window with the available areas of the current screens.
void FitToScreen(QWidget &Window);

} // namespace glyx
