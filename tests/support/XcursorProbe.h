// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What libXcursor, the desktop's own reader, loads from a cursor file or a theme: asked through
// the small program tests/tools/XcursorProbe.cpp, built where the library is installed. Tests
// skip when it is not (XcursorProbeProgram() is empty).
#include "support/RunProgram.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace glyx::test {

struct ProbedImage {
  unsigned Width = 0, Height = 0, XHot = 0, YHot = 0, Delay = 0;
  std::vector<std::uint32_t> Pixels; // premultiplied ARGB
};

inline std::filesystem::path XcursorProbeProgram() {
#ifdef GLYX_XCURSOR_PROBE
  return GLYX_XCURSOR_PROBE;
#else
  return {};
#endif
}

// The images of the probe's output; none when it loaded nothing.
inline std::vector<ProbedImage> ParseProbe(const RunResult &Result) {
  std::vector<ProbedImage> images;
  if (Result.Status != 0)
    return images;
  std::istringstream in(Result.Out);
  std::string word;
  int count = 0;
  in >> word >> count;
  for (int i = 0; i < count; ++i) {
    ProbedImage image;
    in >> image.Width >> image.Height >> image.XHot >> image.YHot >> image.Delay;
    image.Pixels.resize(std::size_t{image.Width} * image.Height);
    for (std::uint32_t &pixel : image.Pixels)
      in >> std::hex >> pixel >> std::dec;
    images.push_back(std::move(image));
  }
  return images;
}

inline std::vector<ProbedImage> ProbeXcursorFile(const std::filesystem::path &File,
                                                 const std::filesystem::path &Work) {
  return ParseProbe(RunProgram(XcursorProbeProgram(), {"file", File.string()}, Work));
}

// The cursor Name of Theme, found in the themes under Icons as the desktop finds it.
inline std::vector<ProbedImage> ProbeXcursorTheme(const std::filesystem::path &Icons,
                                                  const std::string &Theme, const std::string &Name,
                                                  int Size, const std::filesystem::path &Work) {
  return ParseProbe(RunProgram("/usr/bin/env",
                               {"XCURSOR_PATH=" + Icons.string(), XcursorProbeProgram().string(),
                                "theme", Theme, Name, std::to_string(Size)},
                               Work));
}

} // namespace glyx::test
