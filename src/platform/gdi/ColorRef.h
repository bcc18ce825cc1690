// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The platform's colour value: red in the low byte, then green and blue.
#include <cstdint>

namespace glyx {

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return COLORREF{R} | COLORREF{G} << 8 | COLORREF{B} << 16;
}

} // namespace glyx
