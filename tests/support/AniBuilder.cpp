// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/AniBuilder.h"

namespace glyx::test {

namespace {

// Appends a 32-bit value in little-endian byte order.
void AppendU32(Bytes &Out, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i)
    Out.push_back(static_cast<std::uint8_t>(Value >> (8 * i)));
}

void AppendText(Bytes &Out, const std::string &Text) {
  Out.insert(Out.end(), Text.begin(), Text.end());
}

Bytes Values(const std::vector<std::uint32_t> &Values) {
  Bytes out;
  for (std::uint32_t value : Values)
    AppendU32(out, value);
  return out;
}

} // namespace

void AppendChunk(Bytes &Out, const std::string &Id, const Bytes &Data) {
  AppendText(Out, Id);
  AppendU32(Out, static_cast<std::uint32_t>(Data.size()));
  Out.insert(Out.end(), Data.begin(), Data.end());
  // The pad byte keeps the next chunk at an even offset, while the size field keeps the unpadded
  // length.
  if (Data.size() % 2 != 0)
    Out.push_back(0);
}

Bytes AniBuilder::Build() const {
  Bytes body;
  AppendText(body, "ACON");
  if (Info) {
    Bytes info;
    AppendText(info, "INFO");
    AppendChunk(info, "INAM", {'S', 'p', 'i', 'n', 0}); // odd: padded
    AppendChunk(body, "LIST", info);
  }
  // An explicit Steps wins. Otherwise the count is the sequence's length if there is one, else the
  // number of frames.
  const std::uint32_t steps =
      Steps.value_or(static_cast<std::uint32_t>(Sequence ? Sequence->size() : Frames.size()));
  Bytes header;
  // The header has nine 32-bit values, and its first one gives its own size: 9 * 4 = 36. The value
  // 2 is added to the flags when a sequence is present.
  for (std::uint32_t value : {36u, static_cast<std::uint32_t>(Frames.size()), steps, 0u, 0u, 0u, 0u,
                              DisplayRate, Flags | (Sequence ? 2u : 0u)})
    AppendU32(header, value);
  AppendChunk(body, "anih", header);
  if (Rates)
    AppendChunk(body, "rate", Values(*Rates));
  if (Sequence)
    AppendChunk(body, "seq ", Values(*Sequence));
  Bytes frames;
  AppendText(frames, "fram");
  for (const Bytes &frame : Frames)
    AppendChunk(frames, "icon", frame);
  AppendChunk(body, "LIST", frames);

  Bytes out;
  AppendText(out, "RIFF");
  // The RIFF size counts the body from "ACON" on, not the 8 bytes of "RIFF" and the size field
  // itself.
  AppendU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

} // namespace glyx::test
