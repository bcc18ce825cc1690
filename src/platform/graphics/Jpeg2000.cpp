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

// JP2 files begin with these twelve bytes; the decoder picks the JP2 codec when Data starts with
// them and the bare codestream codec otherwise.
constexpr std::array<std::uint8_t, 12> Jp2Signature = {0,   0,   0,    0x0C, 'j',  'P',
                                                       ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
// The first four bytes of a bare codestream.
constexpr std::array<std::uint8_t, 4> CodestreamStart = {0xFF, 0x4F, 0xFF, 0x51};

// Every header, decode or consistency failure ends here with the same message, so callers cannot
// tell one cause from another.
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

// Called by libopenjp2 for each read. It copies at most the bytes left after Position and advances
// past them; once Position reaches the end it returns (OPJ_SIZE_T)-1, which the library takes as
// end of stream.
OPJ_SIZE_T ReadSource(void *Buffer, OPJ_SIZE_T Count, void *User) {
  auto &source = *static_cast<TSource *>(User);
  if (source.Position >= source.Data.size())
    return static_cast<OPJ_SIZE_T>(-1);
  const std::size_t count = std::min<std::size_t>(Count, source.Data.size() - source.Position);
  std::memcpy(Buffer, source.Data.data() + source.Position, count);
  source.Position += count;
  return count;
}

// Moves by Count but never before the start or past the end and returns the distance actually
// moved: at Position 10 of 20 bytes a skip of 50 lands on 20 and returns 10, and a skip of -30
// lands on 0 and returns -10.
OPJ_OFF_T SkipSource(OPJ_OFF_T Count, void *User) {
  auto &source = *static_cast<TSource *>(User);
  const auto position = static_cast<OPJ_OFF_T>(source.Position);
  const OPJ_OFF_T target =
      std::clamp<OPJ_OFF_T>(position + Count, 0, static_cast<OPJ_OFF_T>(source.Data.size()));
  source.Position = static_cast<std::size_t>(target);
  return target - position;
}

// Seeking exactly to the end is allowed; a negative offset or one past the end fails and leaves
// Position as it was.
OPJ_BOOL SeekSource(OPJ_OFF_T Offset, void *User) {
  auto &source = *static_cast<TSource *>(User);
  if (Offset < 0 || static_cast<std::uint64_t>(Offset) > source.Data.size())
    return OPJ_FALSE;
  source.Position = static_cast<std::size_t>(Offset);
  return OPJ_TRUE;
}

// Installed as the info, warning and error handler so libopenjp2 prints nothing; failures reach
// the caller only as return values.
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
  // Signed samples are first shifted up by half the range, so an 8-bit signed -128 becomes 0 and
  // 127 becomes 255.
  std::int64_t value = Value;
  if (Signed)
    value += std::int64_t{1} << (Precision - 1);
  const std::int64_t top = (std::int64_t{1} << Precision) - 1;
  value = std::clamp<std::int64_t>(value, 0, top);
  // Rounds to the nearest of 0..255: a 12-bit sample (top 4095) of 2048 gives (2048 x 255 + 2047)
  // / 4095 = 128, and 4095 gives 255. Precision stays within 1..16 because the constructor checks
  // it, which keeps both shifts valid.
  return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

// A decoder over Data with the picture's header read and checked: one to four components of
// full resolution, 1 to 16 bits each.
class TDecoder {
public:
  // FSource is a member so it outlives the stream that reads it; the stream is given a null free
  // function because it does not own it.
  explicit TDecoder(std::span<const std::uint8_t> Data) : FSource{Data} {
    // The signature is checked before any libopenjp2 object is made, so foreign data costs
    // nothing.
    if (!HasJpeg2000Signature(Data))
      Invalid();
    // An input stream with a 64 KiB buffer.
    FStream.reset(opj_stream_create(1 << 16, OPJ_TRUE));
    FCodec.reset(
        opj_create_decompress(StartsWith(Data, Jp2Signature) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!FStream || !FCodec)
      throw std::bad_alloc();
    opj_stream_set_user_data(FStream.get(), &FSource, nullptr);
    opj_stream_set_user_data_length(FStream.get(), Data.size());
    opj_stream_set_read_function(FStream.get(), ReadSource);
    opj_stream_set_skip_function(FStream.get(), SkipSource);
    opj_stream_set_seek_function(FStream.get(), SeekSource);
    opj_set_info_handler(FCodec.get(), Quiet, nullptr);
    opj_set_warning_handler(FCodec.get(), Quiet, nullptr);
    opj_set_error_handler(FCodec.get(), Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(FCodec.get(), &parameters))
      Invalid();
    opj_image_t *header = nullptr;
    const bool headerRead = opj_read_header(FStream.get(), FCodec.get(), &header);
    // FImage takes the header even when reading failed, so a partly built image is still
    // destroyed.
    FImage.reset(header);
    // An empty extent or more than four components cannot map onto RGBA, so Invalid.
    if (!headerRead || !FImage || FImage->x1 <= FImage->x0 || FImage->y1 <= FImage->y0 ||
        FImage->numcomps < 1 || FImage->numcomps > 4)
      Invalid();
    for (OPJ_UINT32 c = 0; c < FImage->numcomps; ++c) {
      const opj_image_comp_t &component = FImage->comps[c];
      // Subsampled components would not be Width x Height samples, and a precision outside 1..16
      // would break ToByte's shifts.
      if (component.dx != 1 || component.dy != 1 || component.prec < 1 || component.prec > 16)
        Invalid();
    }
  }

  // Extents are relative to the image origin: x0 = 10, x1 = 110 gives a width of 100.
  std::uint32_t Width() const { return FImage->x1 - FImage->x0; }
  std::uint32_t Height() const { return FImage->y1 - FImage->y0; }

  // The components, every one Width x Height samples.
  const opj_image_t &Decode() {
    // Code blocks decode in parallel; a decoder built without threads decodes on this one.
    opj_codec_set_threads(FCodec.get(),
                          int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    // Both the decode and the end of decompression must succeed; a truncated stream fails here
    // rather than yielding a partial picture.
    if (!opj_decode(FCodec.get(), FStream.get(), FImage.get()) ||
        !opj_end_decompress(FCodec.get(), FStream.get()))
      Invalid();
    // The library's output is checked before use, so DecodeJpeg2000 can read Width x Height
    // samples from each component without going out of bounds.
    for (OPJ_UINT32 c = 0; c < FImage->numcomps; ++c)
      if (!FImage->comps[c].data || FImage->comps[c].w != Width() || FImage->comps[c].h != Height())
        Invalid();
    return *FImage;
  }

private:
  TSource FSource;
  std::unique_ptr<opj_stream_t, TStreamFree> FStream;
  std::unique_ptr<opj_codec_t, TCodecFree> FCodec;
  std::unique_ptr<opj_image_t, TImageFree> FImage;
};

} // namespace

bool HasJpeg2000Signature(std::span<const std::uint8_t> Data) {
  return StartsWith(Data, Jp2Signature) || StartsWith(Data, CodestreamStart);
}

// Only the header is read, not the samples. Exceptions derived from glyx::Exception become none;
// the std::bad_alloc the constructor throws is not one of them and passes through.
std::optional<TJpeg2000Size> ReadJpeg2000Size(std::span<const std::uint8_t> Data) {
  try {
    const TDecoder decoder(Data);
    return TJpeg2000Size{decoder.Width(), decoder.Height()};
  } catch (const Exception &) {
    return std::nullopt;
  }
}

TPngImage DecodeJpeg2000(std::span<const std::uint8_t> Data, std::uint32_t LargestSide) {
  TDecoder decoder(Data);
  const std::uint32_t width = decoder.Width();
  const std::uint32_t height = decoder.Height();
  // The declared size is refused before Decode, so an oversized header never causes sample memory
  // to be allocated.
  if (width > LargestSide || height > LargestSide)
    throw Exception("JPEG 2000 image is too large");
  const opj_image_t &image = decoder.Decode();
  // Grey and grey with alpha repeat the grey sample for red, green and blue; without alpha the
  // picture is opaque.
  TPngImage picture;
  picture.SetSize(int(width), int(height));
  const std::span<std::uint8_t> out = picture.Pixels();
  const std::size_t count = std::size_t(width) * height;
  // The last component is the alpha when there is one.
  const OPJ_UINT32 last = image.numcomps - 1;
  // Two components are grey with alpha and four are RGBA; one or three have no alpha.
  const bool alpha = image.numcomps == 2 || image.numcomps == 4;
  for (std::size_t channel = 0; channel < 4; ++channel) {
    if (channel == 3 && !alpha) {
      for (std::size_t i = 0; i < count; ++i)
        out[i * 4 + 3] = 255;
      continue;
    }
    // With two components, channels 0 to 2 read component 0 and channel 3 reads component 1; with
    // three, channel c reads component c; with one, every colour channel reads component 0.
    const opj_image_comp_t &component = image.comps[channel == 3          ? last
                                                    : image.numcomps >= 3 ? channel
                                                                          : 0];
    const OPJ_INT32 *samples = component.data;
    // Unsigned 8-bit samples need no scaling, only clamping into 0..255.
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
