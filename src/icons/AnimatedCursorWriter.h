// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Writing animated cursors (.ani): the RIFF form "ACON" with its header, a "rate" chunk and the
// list "fram" of the frames, each a cursor file. Every frame shows once, in order.
#include <cstdint>
#include <vector>

namespace glyx {

// The file of Frames (each the bytes of a cursor file) with Rates (1/60 s, one per frame).
std::vector<std::uint8_t> WriteAnimatedCursor(const std::vector<std::vector<std::uint8_t>> &Frames,
                                              const std::vector<std::uint32_t> &Rates);

} // namespace glyx
