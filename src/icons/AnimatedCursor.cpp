// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/AnimatedCursor.h"

#include "platform/rtl/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace glyx {

namespace {

constexpr std::size_t RiffHeaderSize = 12; // "RIFF", size, form
constexpr std::size_t ChunkHeaderSize = 8; // id, size
// The anih chunk holds nine 32-bit fields: its own size, frames, steps, width, height, bit count,
// planes, display rate and flags.
constexpr std::uint32_t HeaderChunkSize = 36;
constexpr std::uint32_t FlagIcon = 1; // frames are icon or cursor files, not raw bitmaps

// Compares exactly four bytes, so Id must hold at least four.
bool IdIs(std::span<const std::uint8_t> Id, const char (&Text)[5]) {
  return std::memcmp(Id.data(), Text, 4) == 0;
}

struct Chunk {
  std::span<const std::uint8_t> Id;
  std::span<const std::uint8_t> Data;
};

// Calls Visit for each chunk of Bytes in order. A chunk's data is padded to an even length; the
// pad byte of the very last chunk may be missing.
template <class Visitor> void ForEachChunk(std::span<const std::uint8_t> Bytes, Visitor Visit) {
  // Chunks are read while a whole 8-byte header remains; a shorter tail is ignored, and a size
  // running past Bytes makes the reader throw. Example: a chunk of size 5 at offset 0 has data at
  // 8..12 and a pad at 13, so the next chunk starts at 14.
  ByteReader r(Bytes, [] { throw EAnimatedCursor("a chunk lies outside the file"); });
  while (r.Remaining() >= ChunkHeaderSize) {
    const auto id = r.Bytes(4);
    const std::uint32_t size = r.U32();
    Visit(Chunk{id, r.Bytes(size)});
    r.Seek(std::min<std::size_t>(r.Offset() + size % 2, r.Size()));
  }
}

std::vector<std::uint32_t> ReadStepValues(std::span<const std::uint8_t> Data, std::uint32_t Steps,
                                          const char *What) {
  // The product is taken in 64 bits so that a huge Steps cannot wrap around and match a short
  // chunk.
  if (Data.size() != std::uint64_t{Steps} * 4)
    throw EAnimatedCursor(std::string("the ") + What + " chunk does not hold one value per step");
  ByteReader r(Data, [] { throw EAnimatedCursor("a chunk lies outside the file"); });
  std::vector<std::uint32_t> values(Steps);
  for (std::uint32_t &value : values)
    value = r.U32();
  return values;
}

} // namespace

std::size_t TAnimatedCursor::StepCount() const {
  // Without a sequence each step shows the frame of its number: no more steps than frames.
  return Sequence.empty()
             ? std::min<std::size_t>(Rates.empty() ? Frames.size() : Steps, Frames.size())
             : Sequence.size();
}

// When present, Rates hold exactly Steps values, and StepCount then never exceeds Steps.
// DisplayRate therefore applies only to files without a rate chunk.
std::uint32_t TAnimatedCursor::RateOfStep(std::size_t Step) const {
  return Step < Rates.size() ? Rates[Step] : DisplayRate;
}

// Without a sequence, the step number is the frame number, and StepCount keeps it below
// Frames.size().
std::uint32_t TAnimatedCursor::FrameOfStep(std::size_t Step) const {
  return Step < Sequence.size() ? Sequence[Step] : static_cast<std::uint32_t>(Step);
}

bool IsAnimatedCursor(std::span<const std::uint8_t> File) {
  // The size check comes first so that the subspans for the magic and the form stay in bounds.
  return File.size() >= RiffHeaderSize && IdIs(File.first(4), "RIFF") &&
         IdIs(File.subspan(8, 4), "ACON");
}

TAnimatedCursor ReadAnimatedCursor(std::span<const std::uint8_t> File) {
  if (!IsAnimatedCursor(File))
    throw EAnimatedCursor("it is no RIFF file of form ACON");
  // The RIFF size counts from the form on; a size beyond the file's end reads to the end.
  ByteReader riff(File, [] { throw EAnimatedCursor("it is no RIFF file of form ACON"); });
  riff.Skip(4); // "RIFF"
  const std::uint32_t riffSize = riff.U32();
  // The sum is widened to 64 bits so that a size near 2^32 cannot wrap. The max keeps the body
  // empty rather than negative when the stated size is under 4: riffSize 2 gives end 10, clamped
  // to 12.
  const std::size_t end = std::min<std::uint64_t>(std::uint64_t{riffSize} + 8, File.size());
  const auto body = File.subspan(RiffHeaderSize, std::max(end, RiffHeaderSize) - RiffHeaderSize);

  TAnimatedCursor ani;
  bool header = false;
  std::span<const std::uint8_t> rates, sequence;
  bool hasRates = false, hasSequence = false;
  // Only the first anih, rate and seq chunks count; later duplicates are skipped. Every "fram"
  // list appends its "icon" chunks in order, so frames from several lists are concatenated, and
  // other ids inside are skipped.
  ForEachChunk(body, [&](const Chunk &C) {
    if (IdIs(C.Id, "anih") && !header) {
      if (C.Data.size() < HeaderChunkSize)
        throw EAnimatedCursor("the header is short");
      ByteReader r(C.Data, [] { throw EAnimatedCursor("the header is short"); });
      r.Skip(4); // its own size
      ani.HeaderFrames = r.U32();
      ani.Steps = r.U32();
      ani.Width = r.U32();
      ani.Height = r.U32();
      ani.BitCount = r.U32();
      r.Skip(4); // planes
      ani.DisplayRate = r.U32();
      ani.Flags = r.U32();
      header = true;
    } else if (IdIs(C.Id, "rate") && !hasRates) {
      rates = C.Data;
      hasRates = true;
    } else if (IdIs(C.Id, "seq ") && !hasSequence) {
      sequence = C.Data;
      hasSequence = true;
    } else if (IdIs(C.Id, "LIST") && C.Data.size() >= 4 && IdIs(C.Data.first(4), "fram")) {
      ForEachChunk(C.Data.subspan(4), [&](const Chunk &Frame) {
        if (IdIs(Frame.Id, "icon"))
          ani.Frames.push_back(Frame.Data);
      });
    }
  });

  if (!header)
    throw EAnimatedCursor("the header is missing");
  // Steps is capped before ReadStepValues allocates a vector of that many values.
  if (ani.Steps > MaxAnimationSteps)
    throw EAnimatedCursor("it announces " + std::to_string(ani.Steps) + " steps, more than " +
                          std::to_string(MaxAnimationSteps));
  if ((ani.Flags & FlagIcon) == 0)
    throw EAnimatedCursor("its frames are raw bitmaps, not icons");
  if (ani.Frames.empty())
    throw EAnimatedCursor("it holds no frames");
  if (ani.Frames.size() > MaxAnimationSteps)
    throw EAnimatedCursor("it holds " + std::to_string(ani.Frames.size()) + " frames, more than " +
                          std::to_string(MaxAnimationSteps));
  if (hasRates)
    ani.Rates = ReadStepValues(rates, ani.Steps, "rate");
  if (hasSequence)
    ani.Sequence = ReadStepValues(sequence, ani.Steps, "seq");
  // Every sequence entry is checked against the frames, so FrameOfStep always names an existing
  // frame.
  for (std::size_t step = 0; step < ani.Sequence.size(); ++step)
    if (ani.Sequence[step] >= ani.Frames.size())
      throw EAnimatedCursor("step " + std::to_string(step) + " shows frame " +
                            std::to_string(ani.Sequence[step]) + ", which is missing");
  return ani;
}

} // namespace glyx
