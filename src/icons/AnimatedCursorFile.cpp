// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/AnimatedCursorFile.h"

#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "icons/XcursorFrames.h"
#include "platform/rtl/Streams.h"

namespace glyx {

namespace {

constexpr std::size_t LeadingBytes = 12; // "RIFF", size, form

} // namespace

// Only the first 12 bytes are read to tell the format. A short or unrecognised file returns with
// nothing loaded, and the size limit applies only to recognised files.
TAnimatedCursorFile::TAnimatedCursorFile(const std::filesystem::path &File) {
  TFileStream stream(File, fmOpenRead);
  const std::int64_t size = stream.GetSize();
  std::vector<std::uint8_t> head(LeadingBytes);
  if (size < static_cast<std::int64_t>(LeadingBytes) ||
      stream.Read(head.data(), LeadingBytes) != LeadingBytes ||
      !(IsAnimatedCursor(head) || IsXcursor(head)))
    return;
  if (static_cast<std::uint64_t>(size) > MaxAnimatedCursorBytes)
    throw EAnimatedCursor("the file is larger than " +
                          std::to_string(MaxAnimatedCursorBytes >> 20) + " MB");
  FBytes.resize(static_cast<std::size_t>(size));
  stream.SetPosition(0);
  stream.ReadBuffer(FBytes.data(), size);
  // The Xcursor reader is built over FBytes, so FBytes must stay unchanged from then on.
  if (IsXcursor(FBytes)) {
    FXcursor.emplace(FBytes);
    FCursor = XcursorSteps(*FXcursor);
    return;
  }
  FCursor = ReadAnimatedCursor(FBytes);
}

void TAnimatedCursorFile::LoadFrame(TKIcon &Icon, int Index) const {
  // FrameCount dereferences FCursor, so LoadFrame requires Animated() to be true.
  if (Index < 0 || Index >= FrameCount())
    throw Exception("Invalid icon resource index");
  if (FXcursor) {
    LoadXcursorFrame(*FXcursor, Index, Icon);
    return;
  }
  const auto frame = FCursor->Frames[static_cast<std::size_t>(Index)];
  // The frame is copied out of FBytes into its own stream and decoded as an icon file.
  TMemoryStream stream(std::vector<std::uint8_t>(frame.begin(), frame.end()));
  Icon.LoadFromStream(stream);
  if (Icon.Empty())
    throw Exception(EmptyIconFileMessage);
}

} // namespace glyx
