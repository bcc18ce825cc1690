// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An animated cursor file read for its frames: each frame is one icon of the file. An Xcursor
// file is read the same way (see XcursorFrames.h).
#include "icons/AnimatedCursor.h"
#include "icons/XcursorFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace glyx {

class TKIcon;

// The most an animated cursor file may hold; real ones hold a few hundred KB.
inline constexpr std::uint64_t MaxAnimatedCursorBytes = std::uint64_t{64} << 20;

class TAnimatedCursorFile {
public:
  // Reads File whole when its first bytes are those of an animated cursor or an Xcursor file;
  // any other file is left unread (Animated() is false). Raises EAnimatedCursor (EXcursor) when
  // the file is one but damaged or larger than MaxAnimatedCursorBytes, and the stream errors
  // when it cannot be read.
  explicit TAnimatedCursorFile(const std::filesystem::path &File);
  TAnimatedCursorFile(const TAnimatedCursorFile &) = delete; // the frames point into FBytes
  TAnimatedCursorFile &operator=(const TAnimatedCursorFile &) = delete;

  bool Animated() const { return FCursor.has_value(); }
  bool Xcursor() const { return FXcursor.has_value(); }
  const TAnimatedCursor &Cursor() const { return *FCursor; }
  int FrameCount() const { return static_cast<int>(FCursor->Frames.size()); }

  // Loads frame Index into Icon: "Invalid icon resource index" for a frame that is not there,
  // "Invalid icon format" for a frame that is no icon file.
  void LoadFrame(TKIcon &Icon, int Index) const;

private:
  std::vector<std::uint8_t> FBytes;
  std::optional<TAnimatedCursor> FCursor; // its frames lie inside FBytes
  std::optional<TXcursorReader> FXcursor; // an Xcursor file's images, inside FBytes
};

} // namespace glyx
