#include "icons/KIcon.h"

#include "icons/IconFormat.h"

#include "icons/IconImage.h"
#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace glyx {

namespace {

// Stores Value in Field; true when it differed.
template <class T> bool StoreIfChanged(T &Field, T Value) {
  if (Field == Value)
    return false;
  Field = Value;
  return true;
}

[[noreturn]] void InvalidIconFormat() {
  throw Exception("Invalid icon format");
}

// The bytes [Offset, Offset + Count) of the icon data that starts at Start; the caller has
// checked that they lie within the stream.
std::vector<std::uint8_t> ReadRange(TStream &Stream, std::int64_t Start, std::uint64_t Offset,
                                    std::uint64_t Count) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Count));
  Stream.SetPosition(Start + static_cast<std::int64_t>(Offset));
  Stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(Count));
  return bytes;
}

bool StartsWithPngSignature(TStream &Stream, std::int64_t Start, std::uint64_t Offset,
                            std::uint64_t Available) {
  constexpr std::size_t signatureSize = 8;
  if (Offset >= Available || Available - Offset < signatureSize)
    return false;
  return HasPngSignature(ReadRange(Stream, Start, Offset, signatureSize));
}

void ReadPngImage(TStream &Stream, std::int64_t Start, std::uint64_t Available, TKIconData &Image) {
  const std::uint64_t offset = static_cast<std::uint32_t>(Image.Offset);
  const std::uint64_t size = static_cast<std::uint32_t>(Image.BytesInRes);
  if (offset + size > Available)
    throw EReadError();
  Image.IsPNG = true;
  Image.PNG = std::make_shared<TPngImage>();
  Image.PNG->LoadFromBytes(ReadRange(Stream, Start, offset, size), TPngImage::MaxIconSide);
}

// A bitmap image: header, colour table, colour pixels and AND mask. Width, height and depth
// come from its own header, whatever the directory says.
void ReadBitmapImage(TStream &Stream, std::int64_t Start, std::uint64_t Available, HDC DC,
                     TKIconData &Image) {
  const std::uint64_t offset = static_cast<std::uint32_t>(Image.Offset);
  const std::uint64_t size = static_cast<std::uint32_t>(Image.BytesInRes);
  if (offset > Available || size > Available - offset)
    InvalidIconFormat();
  ReadBitmapImageData(ReadRange(Stream, Start, offset, size), DC, Image);
  Image.iXOR->bmiHeader.biSizeImage = 0;
}

void PutDirEntry(std::uint8_t *At, const TKIconData &Image, bool Cursor, std::uint32_t Size,
                 std::uint32_t Offset) {
  const bool hotSpot = Cursor && !Image.IsPNG;
  At[0] = static_cast<std::uint8_t>(Image.Width);
  At[1] = static_cast<std::uint8_t>(Image.Height);
  At[2] = static_cast<std::uint8_t>(PaletteSize(Image.Bpp));
  At[3] = 0;
  PutLE(At + 4, hotSpot ? static_cast<std::uint16_t>(Image.HotSpot.X) : 1, 2);
  PutLE(At + 6, static_cast<std::uint16_t>(hotSpot ? Image.HotSpot.Y : Image.Bpp), 2);
  PutLE(At + 8, Size, 4);
  PutLE(At + 12, Offset, 4);
}

std::uint32_t StoredSize(const TKIconData &Image) {
  return Image.IsPNG ? static_cast<std::uint32_t>(Image.BytesInRes)
                     : static_cast<std::uint32_t>(Image.iXORSize + Image.pXORSize + Image.pANDSize);
}

void WriteBitmapImage(TStream &Stream, const TKIconData &Image) {
  // The stored header counts the colour part and the mask in its height.
  BITMAPINFO stored = *Image.iXOR;
  stored.bmiHeader.biHeight =
      static_cast<std::int32_t>(std::int64_t{stored.bmiHeader.biHeight} * 2);
  const std::vector<std::uint8_t> header = BitmapInfoBytes(stored);
  Stream.WriteBuffer(header.data(), Image.iXORSize);
  Stream.WriteBuffer(Image.pXOR, Image.pXORSize);
  Stream.WriteBuffer(Image.pAND, Image.pANDSize);
}

} // namespace

// ---- Size helpers

std::int64_t RowBytes(std::int64_t Width, std::int64_t Bpp) {
  return (Width * Bpp + 31) / 32 * 4;
}

std::int64_t BitmapBytes(std::int64_t Width, std::int64_t Bpp, std::int64_t Height) {
  std::int64_t bytes = 0;
  if (__builtin_mul_overflow(RowBytes(Width, Bpp), Height, &bytes))
    return std::numeric_limits<std::int64_t>::max();
  return bytes;
}

int PaletteSize(int Bpp) {
  return Bpp >= 0 && Bpp <= 8 ? 1 << Bpp : 0;
}

BITMAPINFO FillMaskInfo(int Width, int Height) {
  BITMAPINFO info;
  info.bmiHeader.biSize = BitmapInfoHeaderSize;
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 1;
  info.bmiColors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  return info;
}

// ---- Life

TKIcon::TKIcon() {
  FCreating = true;
  SetTransparent(true);
  FCreating = false;
  SetDescription("Icons");
  SetFileFilter("*.ico");
  Clear();
}

TKIcon::~TKIcon() {
  Clear();
}

void TKIcon::ReleaseIconData(TKIconData &Data) {
  if (Data.hXOR)
    DeleteObject(Data.hXOR);
  if (Data.hAND)
    DeleteObject(Data.hAND);
  Data = TKIconData{};
}

void TKIcon::Clear() {
  for (TKIconData &data : FIconData)
    ReleaseIconData(data);
  FIconData.clear();
  FIconCount = 0;
  UpdateMetrics();
}

void TKIcon::Changed() {
  UpdateMetrics();
  TKGraphic::Changed();
}

void TKIcon::SetTransparent(bool Value) {
  if (FCreating)
    TKGraphic::SetTransparent(Value);
}

// ---- Choosing the current image

void TKIcon::UpdateMetrics() {
  FBpp = 0;
  FMaxWidth = 0;
  FMaxHeight = 0;
  if (FIconData.empty()) {
    FCurrentIndex = -1;
    return;
  }
  {
    ScreenDC dc;
    FBpp = GetDeviceCaps(dc.Handle(), PLANES) * GetDeviceCaps(dc.Handle(), BITSPIXEL);
  }

  for (std::size_t i = 0; i < FIconData.size(); ++i) {
    const TKIconData &image = FIconData[i];
    const int gap = i > 0 ? FSpacing : 0;
    if (FDisplayAll && FDisplayHorz) {
      FMaxWidth += gap + image.Width;
      FMaxHeight = std::max(FMaxHeight, image.Height);
    } else if (FDisplayAll) {
      FMaxWidth = std::max(FMaxWidth, image.Width);
      FMaxHeight += gap + image.Height;
    } else {
      FMaxWidth = std::max(FMaxWidth, image.Width);
      FMaxHeight = std::max(FMaxHeight, image.Height);
    }
  }

  if (!FOptimalIcon || FIconData.size() < 2) {
    if (!ValidIndex(FCurrentIndex))
      FCurrentIndex = 0;
    return;
  }

  // An image larger than requested costs OverSizeWeight per extra pixel (rounded half to even),
  // a smaller one 1 per missing pixel. Images deeper than the display, or shallower than the
  // deepest one seen so far, are skipped; a later image wins a tie.
  const auto cost = [this](std::int64_t Missing) -> std::int64_t {
    if (Missing >= 0)
      return Missing;
    const double penalty = std::nearbyint(double(-Missing) * double(FOverSizeWeight));
    if (!(penalty < 4e18)) // also NaN: never preferred
      return std::numeric_limits<std::int64_t>::max() / 4;
    return static_cast<std::int64_t>(penalty);
  };
  FCurrentIndex = 0;
  int floor = FIconData[0].Bpp;
  std::int64_t best = std::numeric_limits<std::int32_t>::max();
  for (std::size_t j = 0; j < FIconData.size(); ++j) {
    const TKIconData &image = FIconData[j];
    if (image.Bpp > FBpp || image.Bpp < floor)
      continue;
    floor = image.Bpp;
    const std::int64_t score = cost(std::int64_t{FRequestedSize.Width} - image.Width) +
                               cost(std::int64_t{FRequestedSize.Height} - image.Height);
    if (score <= best) {
      best = score;
      FCurrentIndex = static_cast<int>(j);
    }
  }
}

// ---- Images

void TKIcon::Delete(int Index) {
  if (!ValidIndex(Index))
    return;
  ReleaseIconData(FIconData[Index]);
  FIconData.erase(FIconData.begin() + Index);
  --FIconCount;
  Changed();
}

TKIconData TKIcon::GetIconData(int Index) const {
  return ValidIndex(Index) ? FIconData[Index] : TKIconData{};
}

TKIconDimension TKIcon::Dimensions(int Index) const {
  if (!ValidIndex(Index))
    return {};
  return {FIconData[Index].Width, FIconData[Index].Height};
}

TPoint TKIcon::HotSpot(int Index) const {
  return ValidIndex(Index) ? FIconData[Index].HotSpot : TPoint{};
}

void TKIcon::SetHotSpot(int Index, TPoint Value) {
  if (!ValidIndex(Index) || FIconData[Index].HotSpot == Value)
    return;
  FIconData[Index].HotSpot = Value;
  Changed();
}

TKIconHandles TKIcon::Handles(int Index) const {
  if (!ValidIndex(Index))
    return {};
  return {FIconData[Index].hXOR, FIconData[Index].hAND};
}

int TKIcon::GetWidth() const {
  if (FDisplayAll && !FIconData.empty())
    return FMaxWidth;
  return Widths(FCurrentIndex);
}

int TKIcon::GetHeight() const {
  if (FDisplayAll && !FIconData.empty())
    return FMaxHeight;
  return Heights(FCurrentIndex);
}

// ---- Setters

void TKIcon::SetCurrentIndex(int Value) {
  if (!ValidIndex(Value) || Value == FCurrentIndex)
    return;
  FCurrentIndex = Value;
  Changed();
}

void TKIcon::SetDisplayAll(bool Value) {
  if (StoreIfChanged(FDisplayAll, Value))
    Changed();
}
void TKIcon::SetDisplayHorz(bool Value) {
  if (StoreIfChanged(FDisplayHorz, Value))
    Changed();
}
void TKIcon::SetIconDrawStyle(TKIconDrawStyle Value) {
  if (StoreIfChanged(FIconDrawStyle, Value))
    Changed();
}
void TKIcon::SetOptimalIcon(bool Value) {
  if (StoreIfChanged(FOptimalIcon, Value))
    Changed();
}
void TKIcon::SetOverSizeWeight(float Value) {
  if (StoreIfChanged(FOverSizeWeight, Value)) // a NaN never equals the stored value
    Changed();
}
void TKIcon::SetSpacing(int Value) {
  if (StoreIfChanged(FSpacing, Value))
    Changed();
}
void TKIcon::SetStretchEnabled(bool Value) {
  if (StoreIfChanged(FStretchEnabled, Value))
    Changed();
}

void TKIcon::SetRequestedSize(TKIconDimension Value) {
  if (Value.Width <= 0 || Value.Height <= 0)
    return;
  FRequestedSize = Value;
  Changed();
}

void TKIcon::SetInHandleBpp(int Value) {
  if (Value == 0 || Value == 1 || Value == 4 || Value == 8 || Value == 32)
    FInHandleBpp = Value;
}

// ---- Reading and writing

void TKIcon::LoadFromStream(TStream &Stream) {
  ScreenDC dc;
  Clear();
  const std::int64_t start = Stream.GetPosition();
  const std::uint64_t available =
      static_cast<std::uint64_t>(std::max<std::int64_t>(0, Stream.GetSize() - start));

  // Header and directory, checked against the stream before anything is allocated.
  if (available < IconFormat::FileHeaderSize)
    InvalidIconFormat();
  const auto head = ReadRange(Stream, start, 0, IconFormat::FileHeaderSize);
  ByteReader header(head, InvalidIconFormat);
  header.U16(); // reserved
  const bool cursor = header.U16() == IconFormat::TypeCursor;
  const std::size_t count = header.U16();
  if (available - IconFormat::FileHeaderSize < count * IconFormat::DirectoryEntrySize)
    InvalidIconFormat();
  const auto dirBytes =
      ReadRange(Stream, start, IconFormat::FileHeaderSize, count * IconFormat::DirectoryEntrySize);
  ByteReader dir(dirBytes, InvalidIconFormat);

  FCursor = cursor;
  FIconData.resize(count);
  FIconCount = static_cast<int>(count);
  for (TKIconData &image : FIconData) {
    const std::uint8_t width = dir.U8();
    const std::uint8_t height = dir.U8();
    dir.Skip(2); // colour count, reserved
    const std::uint16_t planes = dir.U16();
    const std::uint16_t bitCount = dir.U16();
    image.Width = width == 0 ? 256 : width;
    image.Height = height == 0 ? 256 : height;
    if (FCursor)
      image.HotSpot = {planes, bitCount};
    image.Bpp = bitCount;
    image.BytesInRes = static_cast<std::int32_t>(dir.U32());
    image.Offset = static_cast<std::int32_t>(dir.U32());
  }

  std::uint64_t end = IconFormat::FileHeaderSize + count * IconFormat::DirectoryEntrySize;
  for (TKIconData &image : FIconData) {
    const std::uint64_t offset = static_cast<std::uint32_t>(image.Offset);
    try {
      if (StartsWithPngSignature(Stream, start, offset, available))
        ReadPngImage(Stream, start, available, image);
      else
        ReadBitmapImage(Stream, start, available, dc.Handle(), image);
    } catch (...) {
      ReleaseIconData(image);
      throw;
    }
    end = std::max<std::uint64_t>(end, offset + static_cast<std::uint32_t>(image.BytesInRes));
  }
  Stream.SetPosition(start + static_cast<std::int64_t>(end));
  Changed();
}

void TKIcon::WriteIconStream(
    TStream &Stream, const std::function<void(std::size_t, std::int32_t)> &OnPngSize) const {
  std::vector<std::size_t> written;
  for (std::size_t i = 0; i < FIconData.size(); ++i)
    if (FIconData[i].iXOR || FIconData[i].IsPNG)
      written.push_back(i);

  const std::int64_t base = Stream.GetPosition();
  std::vector<std::uint8_t> head(IconFormat::FileHeaderSize +
                                 IconFormat::DirectoryEntrySize * written.size());
  PutLE(head.data(), 0, 2);
  PutLE(head.data() + 2, FCursor ? IconFormat::TypeCursor : IconFormat::TypeIcon, 2);
  PutLE(head.data() + 4, written.size(), 2);
  std::uint32_t offset = static_cast<std::uint32_t>(head.size());
  for (std::size_t k = 0; k < written.size(); ++k) {
    const TKIconData &image = FIconData[written[k]];
    PutDirEntry(head.data() + IconFormat::FileHeaderSize + IconFormat::DirectoryEntrySize * k,
                image, FCursor, StoredSize(image), offset);
    offset += StoredSize(image);
  }
  Stream.WriteBuffer(head.data(), static_cast<std::int64_t>(head.size()));

  for (std::size_t k = 0; k < written.size(); ++k) {
    const TKIconData &image = FIconData[written[k]];
    if (!image.IsPNG) {
      WriteBitmapImage(Stream, image);
      continue;
    }
    // The PNG is encoded anew; when its size changed, its entry gets the new size and every
    // later entry moves by the difference.
    const std::vector<std::uint8_t> png = image.PNG->SaveToBytes();
    const auto newSize = static_cast<std::uint32_t>(png.size());
    const std::uint32_t oldSize = StoredSize(image);
    if (newSize != oldSize) {
      OnPngSize(written[k], static_cast<std::int32_t>(newSize));
      std::uint8_t *entry =
          head.data() + IconFormat::FileHeaderSize + IconFormat::DirectoryEntrySize * k;
      PutLE(entry + 8, newSize, 4);
      for (std::size_t later = k + 1; later < written.size(); ++later) {
        std::uint8_t *at =
            head.data() + IconFormat::FileHeaderSize + IconFormat::DirectoryEntrySize * later + 12;
        PutLE(at, static_cast<std::uint32_t>(GetLE(at, 4)) + newSize - oldSize, 4);
      }
      const std::int64_t resume = Stream.GetPosition();
      Stream.SetPosition(base + static_cast<std::int64_t>(IconFormat::FileHeaderSize));
      Stream.WriteBuffer(head.data() + IconFormat::FileHeaderSize,
                         static_cast<std::int64_t>(head.size() - IconFormat::FileHeaderSize));
      Stream.SetPosition(resume);
    }
    Stream.WriteBuffer(png.data(), static_cast<std::int64_t>(png.size()));
  }
}

void TKIcon::SaveToStream(TStream &Stream) {
  if (FIconData.empty())
    return;
  WriteIconStream(
      Stream, [this](std::size_t Index, std::int32_t Size) { FIconData[Index].BytesInRes = Size; });
}

void TKIcon::Assign(const TGraphic *Source) {
  const auto *icon = dynamic_cast<const TKIcon *>(Source);
  if (Source && !icon) {
    TKGraphic::Assign(Source);
    return;
  }
  if (icon == this)
    return;
  Clear();
  if (!icon) {
    Changed();
    return;
  }
  FAlignStyle = icon->FAlignStyle;
  FCursor = icon->FCursor;
  FDisplayAll = icon->FDisplayAll;
  FIconDrawStyle = icon->FIconDrawStyle;
  FInHandleBpp = icon->FInHandleBpp;
  FInHandleFullAlpha = icon->FInHandleFullAlpha;
  FOptimalIcon = icon->FOptimalIcon;
  FOverSizeWeight = icon->FOverSizeWeight;
  FRequestedSize = icon->FRequestedSize;
  FSpacing = icon->FSpacing;
  FStretchEnabled = icon->FStretchEnabled;
  if (icon->Empty()) {
    Changed();
    return;
  }
  TMemoryStream stream;
  icon->WriteIconStream(stream, [](std::size_t, std::int32_t) {});
  stream.SetPosition(0);
  LoadFromStream(stream);
  FCurrentIndex = icon->FCurrentIndex;
}

} // namespace glyx
