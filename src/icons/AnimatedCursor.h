// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Animated cursors (.ani): a RIFF file of form "ACON" whose frames are icon or cursor files.
//
// The chunks read: "anih" (the header), "rate" (how long each step shows, in 1/60 s), "seq "
// (which frame each step shows) and the list "fram" of "icon" chunks, one per frame. Other
// chunks (the "INFO" list with title and author) are skipped. Each frame counts as one icon of
// the file.
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glyx {

// The most steps an animation may show, and frames it may hold: more than an hour at the fastest
// rate, and far beyond any real cursor; a larger count is taken as damage, so that no listing
// grows without bound.
inline constexpr std::uint32_t MaxAnimationSteps = 1u << 18;

// Raised for a file that starts as an animated cursor but whose chunks do not fit.
class EAnimatedCursor : public Exception {
public:
  explicit EAnimatedCursor(const std::string &Reason)
      : Exception("Damaged animated cursor: " + Reason) {}
};

struct TAnimatedCursor {
  // From the header: the frames and steps it announces, the size and depth it states (0 when the
  // frames tell), and the rate of every step when no "rate" chunk is present.
  std::uint32_t HeaderFrames = 0;
  std::uint32_t Steps = 0;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint32_t BitCount = 0;
  std::uint32_t DisplayRate = 0;
  std::uint32_t Flags = 0;
  // The frames' bytes, each an icon or cursor file, inside the bytes that were read.
  std::vector<std::span<const std::uint8_t>> Frames;
  // Per step; empty when the file has no such chunk (every step then shows DisplayRate, and the
  // frames show in order).
  std::vector<std::uint32_t> Rates;
  std::vector<std::uint32_t> Sequence;

  // The steps the animation shows: those of the sequence, else one per frame.
  std::size_t StepCount() const;
  // The rate and frame of a step, with the defaults above applied.
  std::uint32_t RateOfStep(std::size_t Step) const;
  std::uint32_t FrameOfStep(std::size_t Step) const;
};

// "RIFF" with the form "ACON": an animated cursor, damaged or not.
bool IsAnimatedCursor(std::span<const std::uint8_t> File);

// Reads the chunks of an animated cursor. Raises EAnimatedCursor when a chunk does not lie in
// the file, the header is missing or short, it announces or holds more than MaxAnimationSteps
// steps or frames,
// frames are stored as raw bitmaps rather than icons,
// a "rate" or "seq " chunk does not hold one value per step, or a step names a missing frame.
// The frames are not decoded; they stay inside File.
TAnimatedCursor ReadAnimatedCursor(std::span<const std::uint8_t> File);

} // namespace glyx
