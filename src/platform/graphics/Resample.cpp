// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glyx {

namespace {

// The source pixels one target pixel covers along an axis, with the share of each.
struct Coverage {
  int First = 0;
  std::vector<double> Weights;
};

// For each of Target pixels along an axis of Source pixels: the source span [i x s, (i + 1) x s)
// with s = Source / Target, and how much of each source pixel lies in it.
std::vector<Coverage> AxisCoverage(int Source, int Target) {
  std::vector<Coverage> axis(static_cast<std::size_t>(Target));
  const double scale = double(Source) / Target;
  for (int i = 0; i < Target; ++i) {
    const double from = i * scale, to = (i + 1) * scale;
    Coverage &c = axis[static_cast<std::size_t>(i)];
    c.First = std::min(Source - 1, int(std::floor(from)));
    for (int s = c.First; s < Source && s < to; ++s)
      c.Weights.push_back(std::min<double>(s + 1, to) - std::max<double>(s, from));
  }
  return axis;
}

} // namespace

TPngImage Resample(const TPngImage &Source, int Width, int Height) {
  TPngImage target;
  if (Source.Empty() || Width < 1 || Height < 1)
    return target;
  target.SetSize(Width, Height);
  const auto columns = AxisCoverage(Source.Width(), Width);
  const auto rows = AxisCoverage(Source.Height(), Height);
  for (int y = 0; y < Height; ++y) {
    const Coverage &row = rows[static_cast<std::size_t>(y)];
    std::uint8_t *out = target.ScanLine(y);
    for (int x = 0; x < Width; ++x, out += 4) {
      const Coverage &column = columns[static_cast<std::size_t>(x)];
      double color[3] = {0, 0, 0}, alpha = 0, area = 0;
      for (std::size_t j = 0; j < row.Weights.size(); ++j) {
        const std::uint8_t *in = Source.ScanLine(row.First + int(j)) + 4 * column.First;
        for (std::size_t i = 0; i < column.Weights.size(); ++i, in += 4) {
          const double w = row.Weights[j] * column.Weights[i];
          const double a = w * in[3];
          for (int c = 0; c < 3; ++c)
            color[c] += a * in[c];
          alpha += a;
          area += w;
        }
      }
      for (int c = 0; c < 3; ++c)
        out[c] = alpha > 0 ? std::uint8_t(std::clamp(std::lround(color[c] / alpha), 0L, 255L)) : 0;
      out[3] = std::uint8_t(std::clamp(std::lround(alpha / area), 0L, 255L));
    }
  }
  return target;
}

} // namespace glyx
