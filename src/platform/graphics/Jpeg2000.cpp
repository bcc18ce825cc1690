// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/Jpeg2000.h"

#include "platform/rtl/Exceptions.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>

namespace glyx {

namespace {

constexpr std::array<std::uint8_t, 12> Jp2Signature = {0,   0,   0,    0x0C, 'j',  'P',
                                                       ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::array<std::uint8_t, 4> CodestreamStart = {0xFF, 0x4F, 0xFF, 0x51};

[[noreturn]] void Invalid() {
  throw Exception("Invalid JPEG 2000 image");
}

bool StartsWith(std::span<const std::uint8_t> Data, std::span<const std::uint8_t> Prefix) {
  return Data.size() >= Prefix.size() && std::equal(Prefix.begin(), Prefix.end(), Data.begin());
}

// The decoder reads from memory through these.
struct TSource {
  std::span<const std::uint8_t> Data;
  std::size_t Position = 0;
};

OPJ_SIZE_T ReadSource(void *Buffer, OPJ_SIZE_T Count, void *User) {
  auto &source = *static_cast<TSource *>(User);
  if (source.Position >= source.Data.size())
    return static_cast<OPJ_SIZE_T>(-1);
  const std::size_t count = std::min<std::size_t>(Count, source.Data.size() - source.Position);
  std::memcpy(Buffer, source.Data.data() + source.Position, count);
  source.Position += count;
  return count;
}

OPJ_OFF_T SkipSource(OPJ_OFF_T Count, void *User) {
  auto &source = *static_cast<TSource *>(User);
  const auto position = static_cast<OPJ_OFF_T>(source.Position);
  const OPJ_OFF_T target =
      std::clamp<OPJ_OFF_T>(position + Count, 0, static_cast<OPJ_OFF_T>(source.Data.size()));
  source.Position = static_cast<std::size_t>(target);
  return target - position;
}

OPJ_BOOL SeekSource(OPJ_OFF_T Offset, void *User) {
  auto &source = *static_cast<TSource *>(User);
  if (Offset < 0 || static_cast<std::uint64_t>(Offset) > source.Data.size())
    return OPJ_FALSE;
  source.Position = static_cast<std::size_t>(Offset);
  return OPJ_TRUE;
}

void Quiet(const char *, void *) {}

struct TStreamFree {
  void operator()(opj_stream_t *Stream) const { opj_stream_destroy(Stream); }
};
struct TCodecFree {
  void operator()(opj_codec_t *Codec) const { opj_destroy_codec(Codec); }
};
struct TImageFree {
  void operator()(opj_image_t *Image) const { opj_image_destroy(Image); }
};

// Sample Value of Precision bits as 8 bits.
std::uint8_t ToByte(OPJ_INT32 Value, OPJ_UINT32 Precision, bool Signed) {
  std::int64_t value = Value;
  if (Signed)
    value += std::int64_t{1} << (Precision - 1);
  const std::int64_t top = (std::int64_t{1} << Precision) - 1;
  value = std::clamp<std::int64_t>(value, 0, top);
  return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

} // namespace

bool HasJpeg2000Signature(std::span<const std::uint8_t> Data) {
  return StartsWith(Data, Jp2Signature) || StartsWith(Data, CodestreamStart);
}

TPngImage DecodeJpeg2000(std::span<const std::uint8_t> Data, std::uint32_t LargestSide) {
  if (!HasJpeg2000Signature(Data))
    Invalid();
  TSource source{Data};
  const std::unique_ptr<opj_stream_t, TStreamFree> stream(opj_stream_create(1 << 16, OPJ_TRUE));
  const std::unique_ptr<opj_codec_t, TCodecFree> codec(
      opj_create_decompress(StartsWith(Data, Jp2Signature) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  if (!stream || !codec)
    throw std::bad_alloc();
  opj_stream_set_user_data(stream.get(), &source, nullptr);
  opj_stream_set_user_data_length(stream.get(), Data.size());
  opj_stream_set_read_function(stream.get(), ReadSource);
  opj_stream_set_skip_function(stream.get(), SkipSource);
  opj_stream_set_seek_function(stream.get(), SeekSource);
  opj_set_info_handler(codec.get(), Quiet, nullptr);
  opj_set_warning_handler(codec.get(), Quiet, nullptr);
  opj_set_error_handler(codec.get(), Quiet, nullptr);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(codec.get(), &parameters))
    Invalid();
  // Code blocks decode in parallel; a decoder built without threads decodes on this one.
  opj_codec_set_threads(codec.get(), int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));

  opj_image_t *header = nullptr;
  const bool headerRead = opj_read_header(stream.get(), codec.get(), &header);
  const std::unique_ptr<opj_image_t, TImageFree> image(header);
  if (!headerRead || !image || image->x1 <= image->x0 || image->y1 <= image->y0 ||
      image->numcomps < 1 || image->numcomps > 4)
    Invalid();
  const std::uint32_t width = image->x1 - image->x0;
  const std::uint32_t height = image->y1 - image->y0;
  if (width > LargestSide || height > LargestSide)
    throw Exception("JPEG 2000 image is too large");
  for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
    const opj_image_comp_t &component = image->comps[c];
    if (component.dx != 1 || component.dy != 1 || component.prec < 1 || component.prec > 16)
      Invalid();
  }
  if (!opj_decode(codec.get(), stream.get(), image.get()) ||
      !opj_end_decompress(codec.get(), stream.get()))
    Invalid();
  for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
    if (!image->comps[c].data || image->comps[c].w != width || image->comps[c].h != height)
      Invalid();

  // Grey and grey with alpha repeat the grey sample for red, green and blue; without alpha the
  // picture is opaque.
  TPngImage picture;
  picture.SetSize(int(width), int(height));
  const std::span<std::uint8_t> out = picture.Pixels();
  const std::size_t count = std::size_t(width) * height;
  const OPJ_UINT32 last = image->numcomps - 1;
  const bool alpha = image->numcomps == 2 || image->numcomps == 4;
  for (std::size_t channel = 0; channel < 4; ++channel) {
    if (channel == 3 && !alpha) {
      for (std::size_t i = 0; i < count; ++i)
        out[i * 4 + 3] = 255;
      continue;
    }
    const opj_image_comp_t &component = image->comps[channel == 3           ? last
                                                     : image->numcomps >= 3 ? channel
                                                                            : 0];
    const OPJ_INT32 *samples = component.data;
    if (component.prec == 8 && !component.sgnd) {
      for (std::size_t i = 0; i < count; ++i)
        out[i * 4 + channel] = std::uint8_t(std::clamp(samples[i], 0, 255));
    } else {
      for (std::size_t i = 0; i < count; ++i)
        out[i * 4 + channel] = ToByte(samples[i], component.prec, component.sgnd != 0);
    }
  }
  return picture;
}

} // namespace glyx
