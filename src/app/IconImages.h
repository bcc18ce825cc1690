// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The images of an icon as Qt sees them: with their own alpha, at their own size, as the
// clipboard, the preview and a drag carry them.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace glyx {

class TKIcon;

// Image Index of Icon as 32-bit pixels with straight alpha; null when it cannot be decoded.
QImage ImageWithAlpha(TKIcon &Icon, int Index);
// The same as PNG bytes; empty when it cannot be decoded.
QByteArray ImagePng(TKIcon &Icon, int Index);
// The image that shows an icon best: the largest, and of those the deepest; -1 for none.
int BestImage(const TKIcon &Icon);
// Loads icon IconIndex of a module or icon file into Icon; the reason when it cannot.
bool LoadIcon(TKIcon &Icon, const QString &FileName, int IconIndex, QString *Error = nullptr);

} // namespace glyx
