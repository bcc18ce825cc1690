#pragma once
// Colour values (red in the low byte, blue in the high one) and Qt's colours.
#include "platform/graphics/Canvas.h"

#include <QColor>

namespace glyx {

inline TColor ColorValue(const QColor &Color) {
  return RGB(static_cast<std::uint8_t>(Color.red()), static_cast<std::uint8_t>(Color.green()),
             static_cast<std::uint8_t>(Color.blue()));
}

inline QColor QColorOf(TColor Color) {
  return QColor(Color & 0xFF, Color >> 8 & 0xFF, Color >> 16 & 0xFF);
}

} // namespace glyx
