// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Checkerboard.h"

#include <QPainter>

namespace glyx {

// A 16 x 16 tile: the fill colours all four squares, then the top-right and bottom-left ones get
// the darker grey, so repeated tiles alternate squares.
QPixmap CheckerboardTile(bool Dark) {
  QPixmap tile(2 * CheckerSize, 2 * CheckerSize);
  tile.fill(Dark ? QColor(0x55, 0x55, 0x55) : QColor(0xFF, 0xFF, 0xFF));
  QPainter painter(&tile);
  const QColor dark = Dark ? QColor(0x44, 0x44, 0x44) : QColor(0xCC, 0xCC, 0xCC);
  painter.fillRect(CheckerSize, 0, CheckerSize, CheckerSize, dark);
  painter.fillRect(0, CheckerSize, CheckerSize, CheckerSize, dark);
  return tile;
}

} // namespace glyx
