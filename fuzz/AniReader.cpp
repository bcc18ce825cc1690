// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of the animated cursor reader: any bytes either read or raise
// glyx::EAnimatedCursor, never crash, never read out of bounds. Every frame that is read lies
// inside the input, every step names a frame, and each frame goes through the icon reader as
// the window would load it.
#include "icons/AnimatedCursor.h"
#include "icons/KIcon.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>

namespace {

void ReadFrames(std::span<const std::uint8_t> File) {
  glyx::TAnimatedCursor animation;
  try {
    animation = glyx::ReadAnimatedCursor(File);
  } catch (const glyx::EAnimatedCursor &) {
    return;
  }
  for (const auto &frame : animation.Frames)
    if (frame.data() < File.data() || frame.data() + frame.size() > File.data() + File.size())
      std::abort();
  for (std::size_t step = 0; step < animation.StepCount(); ++step)
    if (animation.FrameOfStep(step) >= animation.Frames.size())
      std::abort();
  for (const auto &frame : animation.Frames) {
    glyx::TKIcon icon;
    glyx::TMemoryStream stream(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    try {
      icon.LoadFromStream(stream);
    } catch (const glyx::Exception &) {
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::size_t before = glyx::GdiLiveObjectCount();
  ReadFrames({Data, Size});
  if (glyx::GdiLiveObjectCount() != before)
    std::abort();
  return 0;
}
