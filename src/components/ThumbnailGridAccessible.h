// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What assistive technology learns of a thumbnail grid: a list whose items are the thumbnails on
// screen, each with its caption, its place among the thumbnails shown and whether it is selected.
class QAccessibleInterface;
class QObject;
class QString;

namespace glyx {

class TThumbnailGrid;

// The accessibility factory for TThumbnailGrid (QAccessible::installFactory).
QAccessibleInterface *ThumbnailGridAccessibleFactory(const QString &ClassName, QObject *Object);

// Tells assistive technology that the grid's current thumbnail changed.
void NotifyCurrentThumbnail(TThumbnailGrid *Grid);

} // namespace glyx
