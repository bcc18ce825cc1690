// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyx {

namespace {

// The source pixels one target pixel takes along an axis, with their weights (summing to 1).
struct TTaps {
  std::vector<int> First;    // per target pixel: its first source pixel
  std::vector<int> Count;    // per target pixel: how many source pixels follow from First
  std::vector<float> Weight; // per target pixel: Count weights, target after target
  std::vector<std::size_t> WeightAt;
};

// Target pixel I covers source [I x Scale, (I + 1) x Scale): each source pixel weighs as much
// of it as lies in that span.
void AreaTaps(int Source, int Target, TTaps &Taps) {
  const double scale = double(Source) / Target;
  for (int i = 0; i < Target; ++i) {
    const double begin = i * scale;
    const double end = (i + 1) * scale;
    const int first = int(begin);
    const int last = std::min(Source - 1, int(std::ceil(end)) - 1);
    Taps.First.push_back(first);
    Taps.Count.push_back(last - first + 1);
    Taps.WeightAt.push_back(Taps.Weight.size());
    for (int s = first; s <= last; ++s) {
      const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
      Taps.Weight.push_back(float(covered / scale));
    }
  }
}

// Whole factor: every target pixel copies the source pixel it lies in.
void CopyTaps(int Source, int Target, TTaps &Taps) {
  const int factor = Target / Source;
  for (int i = 0; i < Target; ++i) {
    Taps.First.push_back(i / factor);
    Taps.Count.push_back(1);
    Taps.WeightAt.push_back(Taps.Weight.size());
    Taps.Weight.push_back(1.0f);
  }
}

// Linear interpolation between the two source pixels whose centres lie nearest the target
// pixel's centre; the outermost ones are held beyond the edges.
void LinearTaps(int Source, int Target, TTaps &Taps) {
  const double scale = double(Source) / Target;
  for (int i = 0; i < Target; ++i) {
    const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(Source - 1));
    const int first = std::min(int(centre), Source - 1);
    const double fraction = centre - first;
    Taps.First.push_back(first);
    Taps.WeightAt.push_back(Taps.Weight.size());
    if (first + 1 < Source && fraction > 0) {
      Taps.Count.push_back(2);
      Taps.Weight.push_back(float(1 - fraction));
      Taps.Weight.push_back(float(fraction));
    } else {
      Taps.Count.push_back(1);
      Taps.Weight.push_back(1.0f);
    }
  }
}

TTaps TapsFor(int Source, int Target) {
  TTaps taps;
  if (Target <= Source)
    AreaTaps(Source, Target, taps);
  else if (Target % Source == 0)
    CopyTaps(Source, Target, taps);
  else
    LinearTaps(Source, Target, taps);
  return taps;
}

} // namespace

// Rows are scaled first into alpha-weighted colours (R x A, G x A, B x A, A) as floats, then
// columns of that; the last step divides the colours by their alpha again.
TPngImage Resample(const TPngImage &Source, int Width, int Height) {
  TPngImage target;
  if (Width < 1 || Height < 1 || Source.Empty())
    return target;
  const int sourceWidth = Source.Width();
  const int sourceHeight = Source.Height();
  target.SetSize(Width, Height);
  if (Width == sourceWidth && Height == sourceHeight) {
    std::copy(Source.Pixels().begin(), Source.Pixels().end(), target.Pixels().begin());
    return target;
  }
  const TTaps across = TapsFor(sourceWidth, Width);
  const TTaps down = TapsFor(sourceHeight, Height);

  std::vector<float> rows(std::size_t(sourceHeight) * std::size_t(Width) * 4);
  for (int y = 0; y < sourceHeight; ++y) {
    const std::uint8_t *line = Source.ScanLine(y);
    float *out = rows.data() + std::size_t(y) * std::size_t(Width) * 4;
    for (int x = 0; x < Width; ++x, out += 4) {
      const float *weight = across.Weight.data() + across.WeightAt[std::size_t(x)];
      const std::uint8_t *pixel = line + std::size_t(across.First[std::size_t(x)]) * 4;
      float sum[4] = {};
      for (int t = 0; t < across.Count[std::size_t(x)]; ++t, pixel += 4) {
        const float alpha = weight[t] * pixel[3];
        sum[0] += alpha * pixel[0];
        sum[1] += alpha * pixel[1];
        sum[2] += alpha * pixel[2];
        sum[3] += alpha;
      }
      std::copy(sum, sum + 4, out);
    }
  }

  const std::size_t rowFloats = std::size_t(Width) * 4;
  for (int y = 0; y < Height; ++y) {
    const float *weight = down.Weight.data() + down.WeightAt[std::size_t(y)];
    const float *first = rows.data() + std::size_t(down.First[std::size_t(y)]) * rowFloats;
    std::uint8_t *line = target.ScanLine(y);
    for (std::size_t x = 0; x < std::size_t(Width); ++x) {
      float sum[4] = {};
      for (int t = 0; t < down.Count[std::size_t(y)]; ++t) {
        const float *pixel = first + std::size_t(t) * rowFloats + x * 4;
        for (int c = 0; c < 4; ++c)
          sum[c] += weight[t] * pixel[c];
      }
      std::uint8_t *out = line + x * 4;
      if (sum[3] <= 0.0f)
        continue; // fully transparent: stays transparent black
      for (int c = 0; c < 3; ++c)
        out[c] = std::uint8_t(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
      out[3] = std::uint8_t(std::clamp(std::lround(sum[3]), 0L, 255L));
    }
  }
  return target;
}

} // namespace glyx
