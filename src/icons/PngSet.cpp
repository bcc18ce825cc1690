// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/PngSet.h"

#include "icons/IconExport.h"
#include "icons/KIcon.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace glyx {

// Images are named in order, keyed by width, height and depth, and the key's running count picks
// the suffix. For example, images of 16x16x32, 32x32x32 and 16x16x32 with Base "dir/app_3" give
// dir/app_3_16x16_32.png, dir/app_3_32x32_32.png and dir/app_3_16x16_32_2.png.
std::vector<std::filesystem::path> PngSetNames(const TKIcon &Icon,
                                               const std::filesystem::path &Base) {
  std::vector<std::filesystem::path> names;
  std::map<std::tuple<int, int, int>, int> seen; // images so far of each size and depth
  for (int image = 0; image < Icon.IconCount(); ++image) {
    const TKIconImageInfo info = Icon.ImageInfo(image);
    const int repeat = ++seen[{info.Width, info.Height, info.Bpp}];
    std::string name = Base.filename().string() + "_" + std::to_string(info.Width) + "x" +
                       std::to_string(info.Height) + "_" + std::to_string(info.Bpp);
    if (repeat > 1)
      name += "_" + std::to_string(repeat);
    names.push_back(Base.parent_path() / (name + ".png"));
  }
  return names;
}

namespace {

// Runs Work and turns any error it raises, but running out of memory, into an EPngSetFile about
// File.
template <class Work> decltype(auto) ForImageFile(const std::filesystem::path &File, Work &&work) {
  // An EPngSetFile from a nested call passes on unchanged, so it keeps the file it already names.
  // Any other std::exception except bad_alloc takes File and its message.
  try {
    return std::forward<Work>(work)();
  } catch (const EPngSetFile &) {
    throw;
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const std::exception &e) {
    throw EPngSetFile(File, e.what());
  }
}

// What a waiting image weighs besides its pixels or stream: its name and bookkeeping.
constexpr std::size_t ImageOverhead = 1024;

} // namespace

// The first function runs on worker threads and encodes through the shared cache. The second runs
// on the caller's thread, in the order added, and adds the bytes to the batch. FEncoders is
// declared last, so it is destroyed before the FBatch and FEncoded that these functions use.
TPngSetWriter::TPngSetWriter(std::function<void(const std::filesystem::path &)> OnWritten,
                             unsigned Workers)
    : FBatch(std::move(OnWritten), TFlush::WhenReplacing),
      FEncoders(
          [this](TImageFile &Image) {
            return ForImageFile(Image.File, [&] { return FEncoded.Encode(Image.Png); });
          },
          [this](TImageFile &Image, std::vector<std::uint8_t> &Bytes) {
            ForImageFile(Image.File, [&] {
              FBatch.Add(Image.File, [&](TStream &Stream) {
                Stream.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
              });
            });
          },
          Workers, MaxWaitingBytes) {}

// The lock is held only for the lookup and the store, not while encoding. Two threads may
// therefore encode the same source at once, and both get correct bytes.
std::vector<std::uint8_t> TPngSetWriter::TEncodedSources::Encode(TTransparentPng &Png) {
  std::string source = Png.Source();
  {
    const std::lock_guard lock(FLock);
    if (const auto found = FEncoded.find(source); found != FEncoded.end())
      return found->second;
  }
  std::vector<std::uint8_t> bytes = Png.Encode();
  const std::lock_guard lock(FLock);
  const std::size_t kept = source.size() + bytes.size();
  // The store fails when another thread stored this source in the meantime, and then its bytes are
  // not counted twice. Once the cache is full, new sources are encoded on every use.
  if (FKeptBytes + kept <= MaxKeptBytes && FEncoded.emplace(std::move(source), bytes).second)
    FKeptBytes += kept;
  return bytes;
}

// The pixels are copied into a TTransparentPng here, on the caller's thread, before Add returns.
// The weight lets FEncoders bound the bytes waiting to MaxWaitingBytes.
int TPngSetWriter::Add(const TKIcon &Icon, const std::filesystem::path &Base) {
  const std::vector<std::filesystem::path> names = PngSetNames(Icon, Base);
  try {
    for (int image = 0; image < Icon.IconCount(); ++image) {
      const std::filesystem::path &file = names[static_cast<std::size_t>(image)];
      std::optional<TTransparentPng> png;
      try {
        png.emplace(ForImageFile(file, [&] { return TTransparentPng(Icon, image); }));
      } catch (const EPngSetFile &) {
        FEncoders.Finish(); // the files before it go first, and so does an error among them
        throw;
      }
      const std::size_t weight = png->Size() + ImageOverhead;
      FEncoders.Add({file, std::move(*png)}, weight);
    }
  } catch (...) {
    // Cancel drops the images still queued, so none after the failing one reaches the batch.
    FEncoders.Cancel();
    throw;
  }
  return Icon.IconCount();
}

// FBatch.Commit is reached only after every queued image has been added to the batch without
// error.
void TPngSetWriter::Commit() {
  try {
    FEncoders.Finish();
  } catch (...) {
    FEncoders.Cancel();
    throw;
  }
  FBatch.Commit();
}

} // namespace glyx
