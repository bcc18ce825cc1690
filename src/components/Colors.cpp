#include "components/Colors.h"

#include "platform/gdi/ColorLuma.h"

#include <algorithm>

namespace glyx {

namespace {

std::uint8_t Channel(int Value) {
  return static_cast<std::uint8_t>(std::clamp(Value, 0, 255));
}

} // namespace

QColor ToQColor(COLORREF Color) {
  return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

COLORREF FromQColor(const QColor &Color) {
  return RGB(Channel(Color.red()), Channel(Color.green()), Channel(Color.blue()));
}

COLORREF AdjustLuma(COLORREF Color, int N) {
  return ColorAdjustLuma(Color & 0xFFFFFF, N, true);
}

QColor TextColorOn(const QColor &Background) {
  return Background.lightnessF() > 0.55 ? QColor(0x1A, 0x1A, 0x1A) : QColor(Qt::white);
}

} // namespace glyx
