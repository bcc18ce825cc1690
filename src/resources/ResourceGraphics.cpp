// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourceGraphics.h"

#include "icons/IconFormat.h"

#include "platform/gdi/BitmapInfo.h"
#include "platform/graphics/PixelFormat.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "resources/ExIcon.h"
#include "resources/ResourceModule.h"

#include <algorithm>
#include <array>
#include <memory>

namespace glyx {

namespace {

// Used both ways: an image looks for its groups at its type plus this, and a group finds its
// images at its type minus this.
constexpr int GroupTypeOffset = 11; // a group's type is its images' type + 11

// Defaults of new resources.
constexpr int DefaultIconSize = 32;
constexpr int DefaultIconBits = 4;
constexpr int DefaultIconColors = 16; // the standard palette below
// Half of DefaultIconSize, the centre of the default cursor.
constexpr std::uint16_t DefaultHotSpot = 16;
constexpr int DefaultBitmapWidth = 128;
constexpr int DefaultBitmapHeight = 96;
// Three bytes per pixel: 128 × 3 = 384-byte rows, already a multiple of four, so FillDefaultData
// writes the pixels without row padding.
constexpr int DefaultBitmapBits = 24;

// The standard 16-colour palette, black first, as red, green, blue.
constexpr std::array<std::array<std::uint8_t, 3>, 16> StandardPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// Both helpers never return; they are passed to ByteReader and are also called directly when a
// size test fails.
[[noreturn]] void InvalidIconOrCursor() {
  throw EInvalidGraphic("Invalid Icon or Cursor");
}
[[noreturn]] void InvalidBitmap() {
  throw EInvalidGraphic("Bitmap image is not valid");
}

using ByteVector = std::vector<std::uint8_t>;

// A BITMAPINFOHEADER with everything after the bit count zero except the colours used, and the
// colour table.
void WriteBitmapHeader(ByteWriter &Out, int Width, int Height, int Bits,
                       std::vector<RGBQUAD> Colors = {}) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biBitCount = static_cast<std::uint16_t>(Bits);
  // Both the used and the important colour counts equal the palette size, 0 when no palette is
  // given.
  info.bmiHeader.biClrUsed = info.bmiHeader.biClrImportant =
      static_cast<std::uint32_t>(Colors.size());
  info.bmiColors = std::move(Colors);
  WriteBitmapInfo(Out, info);
}

bool StartsWithBitmapSignature(std::span<const std::uint8_t> File) {
  // Needs a whole file header as well as the two signature bytes; a shorter buffer starting with
  // "BM" is rejected.
  return File.size() >= BitmapFileHeaderSize && File[0] == 'B' && File[1] == 'M';
}

// The value of a numeric resource name; -1 for names, also for digit strings no 32-bit value
// holds (they cannot name an image).
int NameNumber(const std::u16string &Name) {
  try {
    return ResourceNameToInt(Name);
  } catch (const EConvertError &) {
    return -1;
  }
}

int TypeNumber(const TResourceDetails &Details) {
  return NameNumber(Details.ResourceType());
}

std::u16string ToU16(const std::string &Digits) {
  return std::u16string(Digits.begin(), Digits.end());
}

TMemoryStream StreamOf(ByteVector Data) {
  return TMemoryStream(std::move(Data));
}

// Cursor picks TExCursor, otherwise TExIcon; the caller owns the result.
std::unique_ptr<TExIconCursor> NewIconGraphic(bool Cursor) {
  if (Cursor)
    return std::make_unique<TExCursor>();
  return std::make_unique<TExIcon>();
}

// The group entry of an image resource, described from its own header; the image's number is
// left for the caller.
IconFormat::GroupEntry GroupEntryOf(const TIconCursorResourceDetails &Image) {
  const auto header = Image.BitmapBytes();
  // Reading starts at offset 12 of the info header, past its size, width and height fields, where
  // planes and then bit count are stored.
  ByteReader reader(header, InvalidIconOrCursor, 12);
  IconFormat::GroupEntry entry;
  entry.Width = static_cast<std::uint16_t>(Image.Width());
  entry.Height = static_cast<std::uint16_t>(Image.Height());
  entry.Colors = static_cast<std::uint8_t>(ColorsOfHeader(header)); // 256 is stored as 0
  entry.Planes = reader.U16();
  entry.BitCount = reader.U16();
  // The whole resource size, a cursor's hot spot included, unlike IcoImageOf which counts only the
  // bitmap bytes.
  entry.BytesInRes = static_cast<std::uint32_t>(Image.Bytes().size());
  return entry;
}

// One image of an icon or cursor file being built in memory: its directory entry (without the
// offset, which BuildIco sets) and its bytes.
struct IcoImage {
  IconFormat::DirectoryEntry Entry;
  std::span<const std::uint8_t> Bits;
};

// Writes the header, then every directory entry, then every image's bytes in the same order, so
// each entry's offset is known before any image is written.
ByteVector BuildIco(bool Cursor, std::vector<IcoImage> Images) {
  ByteWriter file;
  IconFormat::WriteHeader(file,
                          {IconFormat::TypeOf(Cursor), static_cast<std::uint16_t>(Images.size())});
  // The position an entry at index Images.size() would take, which is the end of the directory and
  // where the first image begins.
  std::size_t offset = IconFormat::DirectoryEntryAt(Images.size());
  for (IcoImage &image : Images) {
    image.Entry.Offset = static_cast<std::uint32_t>(offset);
    IconFormat::WriteDirectoryEntry(file, image.Entry);
    offset += image.Bits.size();
  }
  for (const IcoImage &image : Images)
    file.Bytes(image.Bits);
  return std::move(file).Take();
}

// The directory entry of an icon file for an image resource, described from its header; a
// cursor's hot spot takes the place of planes and bit count.
IcoImage IcoImageOf(const TIconCursorResourceDetails &Image) {
  const IconFormat::GroupEntry group = GroupEntryOf(Image);
  IcoImage image;
  image.Bits = Image.BitmapBytes();
  // Narrowed to 8 bits as the icon file stores them, so a width of 256 becomes 0.
  image.Entry.Width = static_cast<std::uint8_t>(group.Width);
  image.Entry.Height = static_cast<std::uint8_t>(group.Height);
  image.Entry.Colors = group.Colors;
  image.Entry.Planes = group.Planes;
  image.Entry.BitCount = group.BitCount;
  image.Entry.BytesInRes = static_cast<std::uint32_t>(image.Bits.size());
  // A cursor file keeps the hot spot in the planes and bit count fields; it is read from the first
  // four bytes of the resource, ahead of the bitmap.
  if (Image.IsCursor()) {
    ByteReader hotSpot(Image.Bytes(), InvalidIconOrCursor);
    image.Entry.Planes = hotSpot.U16();
    image.Entry.BitCount = hotSpot.U16();
  }
  return image;
}

void LoadIcoIntoPicture(TPicture &Picture, bool Cursor, std::vector<IcoImage> Images) {
  // The images go through an in-memory icon or cursor file so the graphic class loads them as it
  // would a file; the picture takes the graphic.
  TMemoryStream file = StreamOf(BuildIco(Cursor, std::move(Images)));
  std::unique_ptr<TExIconCursor> graphic = NewIconGraphic(Cursor);
  graphic->LoadFromStream(file);
  Picture.SetGraphic(std::move(graphic));
}

std::uint16_t ImageId(const TResourceDetails &Image) {
  // Truncated to 16 bits: a name gives -1, which becomes 65535.
  return static_cast<std::uint16_t>(NameNumber(Image.ResourceName()));
}

// The header of a group without entries.
ByteVector EmptyGroup(bool Cursor) {
  ByteWriter group;
  IconFormat::WriteHeader(group, {IconFormat::TypeOf(Cursor), 0});
  return std::move(group).Take();
}

} // namespace

// ---- TGraphicsResourceDetails

void TGraphicsResourceDetails::SetImage(const TPicture &Image) {
  // Writes straight into Data(), so an override of ChangeData is not involved; with no graphic the
  // resource ends up empty.
  Data().Clear();
  if (Image.Graphic())
    Image.Graphic()->SaveToStream(Data());
  Data().SetPosition(0);
}

// ---- Bitmaps

void TBitmapResourceDetails::LoadImage(const std::filesystem::path &FileName) {
  ByteVector file = ReadFileBytes(FileName);
  // The file must be a bitmap file; when this resource keeps no file header, that header is cut
  // off before storing.
  if (!StartsWithBitmapSignature(file))
    InvalidBitmap();
  if (!HasFileHeader())
    file.erase(file.begin(), file.begin() + BitmapFileHeaderSize);
  ChangeData(file);
}

void TBitmapResourceDetails::GetImage(TPicture &Picture) const {
  ByteWriter file;
  // Headerless data gets a file header rebuilt in front so the picture loader sees a whole bitmap
  // file.
  if (!HasFileHeader()) {
    // The pixels follow the info header and its colour table.
    std::size_t pixelOffset = BitmapFileHeaderSize + IconFormat::BitmapHeaderSize;
    // With fewer bytes than an info header the offset assumes a bare header and no colour table.
    if (Bytes().size() >= IconFormat::BitmapHeaderSize) {
      ByteReader reader(Bytes(), InvalidBitmap);
      // File header, plus the info header size read from the data, plus four bytes per colour: a
      // 40-byte header with 16 colours gives BitmapFileHeaderSize + 40 + 64.
      pixelOffset = BitmapFileHeaderSize + reader.U32() + 4 * ColorsOfHeader(Bytes());
    }
    WriteBitmapFileHeader(file, static_cast<std::uint32_t>(BitmapFileHeaderSize + Bytes().size()),
                          static_cast<std::uint32_t>(pixelOffset));
  }
  file.Bytes(Bytes());
  TMemoryStream stream = StreamOf(std::move(file).Take());
  Picture.LoadFromStream(stream, "BMP");
}

void TBitmapResourceDetails::SetImage(const TPicture &Image) {
  TMemoryStream file;
  if (Image.Graphic())
    Image.Graphic()->SaveToStream(file);
  const auto &bytes = file.Bytes();
  // Whatever graphic the picture holds must save as a bitmap file; an empty picture fails too,
  // since nothing is written.
  if (!StartsWithBitmapSignature(bytes))
    InvalidBitmap();
  ChangeData(HasFileHeader() ? std::span(bytes) : std::span(bytes).subspan(BitmapFileHeaderSize));
}

void TBitmapResourceDetails::FillDefaultData() {
  ByteWriter bitmap;
  WriteBitmapHeader(bitmap, DefaultBitmapWidth, DefaultBitmapHeight, DefaultBitmapBits);
  // All-zero pixels, 384 bytes per row for 96 rows, making a black 128 by 96 image.
  bitmap.Zeros(static_cast<std::size_t>(DefaultBitmapWidth * 3) * DefaultBitmapHeight);
  ChangeData(bitmap.Data());
}

int TBitmapResourceDetails::GetWidth() const {
  // Width is at offset 4 of the info header and height at 8, shifted by the file header when the
  // resource keeps one.
  ByteReader reader(Bytes(), InvalidBitmap, (HasFileHeader() ? BitmapFileHeaderSize : 0) + 4);
  return reader.I32();
}

int TBitmapResourceDetails::GetHeight() const {
  ByteReader reader(Bytes(), InvalidBitmap, (HasFileHeader() ? BitmapFileHeaderSize : 0) + 8);
  return reader.I32();
}

TPixelFormat TBitmapResourceDetails::GetPixelFormat() const {
  return PixelFormatOfHeader(Bytes().subspan(HasFileHeader() ? BitmapFileHeaderSize : 0));
}

bool TDIBResourceDetails::AcceptsData(std::span<const std::uint8_t> Data) {
  // The size test keeps all five reads below inside the data.
  if (Data.size() < BitmapFileHeaderSize + 4)
    return false;
  ByteReader reader(Data, InvalidBitmap);
  const std::uint16_t signature = reader.U16();
  reader.Skip(4); // file size
  const std::uint16_t reserved1 = reader.U16(), reserved2 = reader.U16();
  reader.Skip(4); // offset of the pixels
  const std::uint32_t infoSize = reader.U32();
  // Accepts only a file header with both reserved fields zero followed by an info header of one of
  // the three listed sizes.
  return signature == 0x4D42 && reserved1 == 0 && reserved2 == 0 &&
         (infoSize == 40 || infoSize == 108 || infoSize == 124);
}

void TDIBResourceDetails::FillDefaultData() {
  // The bitmap default is written first; its bytes are then copied behind a new file header whose
  // pixel offset assumes no colour table, as the 24-bit default has none.
  TBitmapResourceDetails::FillDefaultData();
  ByteWriter file;
  WriteBitmapFileHeader(file, static_cast<std::uint32_t>(BitmapFileHeaderSize + Bytes().size()),
                        BitmapFileHeaderSize + IconFormat::BitmapHeaderSize);
  file.Bytes(Bytes());
  ChangeData(file.Data());
}

// ---- Icon and cursor images

std::span<const std::uint8_t> TIconCursorResourceDetails::BitmapBytes() const {
  // A cursor resource starts with its hot spot, which is skipped; data too short to hold a bitmap
  // info header after it is invalid.
  const std::size_t prefix = IsCursor() ? IconFormat::HotSpotSize : 0;
  if (Bytes().size() < prefix + IconFormat::BitmapHeaderSize)
    InvalidIconOrCursor();
  return Bytes().subspan(prefix);
}

int TIconCursorResourceDetails::GetWidth() const {
  ByteReader reader(BitmapBytes(), InvalidIconOrCursor, 4);
  return reader.I32();
}

int TIconCursorResourceDetails::GetHeight() const {
  ByteReader reader(BitmapBytes(), InvalidIconOrCursor, 8);
  // The stored height covers the colour image and its mask, so it is halved: 64 gives 32.
  return reader.I32() / 2;
}

TPixelFormat TIconCursorResourceDetails::GetPixelFormat() const {
  return PixelFormatOfHeader(BitmapBytes());
}

void TIconCursorResourceDetails::FillDefaultData() {
  ByteWriter image;
  if (IsCursor()) {
    image.U16(DefaultHotSpot);
    image.U16(DefaultHotSpot);
  }
  std::vector<RGBQUAD> palette;
  // The table lists red, green, blue, while RGBQUAD stores blue, green, red and a reserved zero.
  for (const auto &colour : StandardPalette)
    palette.push_back({colour[2], colour[1], colour[0], 0});
  // The header height is doubled for the mask that follows the colour pixels.
  WriteBitmapHeader(image, DefaultIconSize, 2 * DefaultIconSize, DefaultIconBits,
                    std::move(palette));
  // 32 pixels at 4 bits give 16-byte colour rows, and a 1-bit mask row of 32 pixels is 4 bytes; so
  // 512 zero bytes, all palette entry 0, are followed by 128 bytes with every mask bit set.
  const std::size_t colourRow = DefaultIconSize * DefaultIconBits / 8;
  const std::size_t maskRow = 4;
  image.Zeros(colourRow * DefaultIconSize);
  image.Bytes(ByteVector(maskRow * DefaultIconSize, 0xFF));
  ChangeData(image.Data());
}

void TIconCursorResourceDetails::GetImage(TPicture &Picture) const {
  // A one-image icon or cursor file built from this resource alone.
  LoadIcoIntoPicture(Picture, IsCursor(), {IcoImageOf(*this)});
}

void TIconCursorResourceDetails::SetImage(const TPicture &Image) {
  if (!Image.Graphic())
    InvalidIconOrCursor();
  TMemoryStream file;
  Image.Graphic()->SaveToStream(file);
  file.SetPosition(0);
  // The saved graphic is read back as an icon or cursor so that one image's memory can be taken;
  // only the current image is kept.
  std::unique_ptr<TExIconCursor> graphic = NewIconGraphic(IsCursor());
  graphic->LoadFromStream(file);
  if (graphic->Empty())
    InvalidIconOrCursor();
  ChangeData(graphic->Image(graphic->CurrentImage()).Memory);
}

void TIconCursorResourceDetails::BeforeDelete() {
  TResourceModule *module = Parent();
  if (!module)
    return;
  // Only a group of the matching type that lists this image's number is changed, and only the
  // first one found.
  const int groupType = TypeNumber(*this) + GroupTypeOffset;
  for (int i = 0; i < module->ResourceCount(); ++i) {
    auto *group = dynamic_cast<TIconCursorGroupResourceDetails *>(&module->ResourceDetails(i));
    if (group && TypeNumber(*group) == groupType && group->Contains(*this)) {
      group->RemoveFromGroup(*this); // may free the group
      // Returns straight away: the group, and the module's list it was found in, may have changed.
      return;
    }
  }
}

// ---- Icon and cursor groups

int TIconCursorGroupResourceDetails::ResourceCount() const {
  const auto group = Bytes();
  // Data shorter than the header counts as an empty group.
  if (group.size() < IconFormat::GroupHeaderSize)
    return 0;
  const std::size_t stored =
      (group.size() - IconFormat::GroupHeaderSize) / IconFormat::GroupEntrySize;
  ByteReader reader(group, InvalidIconOrCursor);
  // The header count is capped by the entries actually stored: a header claiming 5 with room for 3
  // gives 3.
  return static_cast<int>(std::min<std::size_t>(IconFormat::ReadHeader(reader).Count, stored));
}

TIconGroupEntry TIconCursorGroupResourceDetails::Entry(int Idx) const {
  if (Idx < 0 || Idx >= ResourceCount())
    throw EListError(Idx);
  ByteReader reader(Bytes(), InvalidIconOrCursor, IconFormat::GroupEntryAt(Idx));
  const IconFormat::GroupEntry entry = IconFormat::ReadGroupEntry(reader, IsCursor());
  return {entry.Width,    entry.Height,     entry.Colors, entry.Planes,
          entry.BitCount, entry.BytesInRes, entry.Id};
}

// Looks the image up in the parent module by type (group type minus 11) and numeric name; the
// first match wins, and no module or no match gives null.
TIconCursorResourceDetails *TIconCursorGroupResourceDetails::GetResourceDetails(int Idx) const {
  if (Idx < 0 || Idx >= ResourceCount())
    throw EListError(Idx);
  TResourceModule *module = Parent();
  if (!module)
    return nullptr;
  const int imageType = TypeNumber(*this) - GroupTypeOffset;
  const int id = Entry(Idx).Id;
  for (int i = 0; i < module->ResourceCount(); ++i) {
    auto *image = dynamic_cast<TIconCursorResourceDetails *>(&module->ResourceDetails(i));
    if (image && TypeNumber(*image) == imageType && NameNumber(image->ResourceName()) == id)
      return image;
  }
  return nullptr;
}

bool TIconCursorGroupResourceDetails::Contains(const TIconCursorResourceDetails &Details) const {
  // A group only holds images of its type minus 11, so other types are rejected before scanning
  // the entries.
  if (TypeNumber(*this) != TypeNumber(Details) + GroupTypeOffset)
    return false;
  const int id = NameNumber(Details.ResourceName());
  for (int i = 0; i < ResourceCount(); ++i)
    if (Entry(i).Id == id)
      return true;
  return false;
}

void TIconCursorGroupResourceDetails::AppendEntry(const IconFormat::GroupEntry &Entry) {
  const int count = ResourceCount();
  ByteWriter group;
  // Data too short for a header starts a fresh one; otherwise the header and the first count
  // entries are kept and any bytes after them are dropped.
  if (Bytes().size() < IconFormat::GroupHeaderSize)
    IconFormat::WriteHeader(group, {IconFormat::TypeOf(IsCursor()), 0});
  else
    group.Bytes(Bytes().first(IconFormat::GroupEntryAt(count)));
  IconFormat::WriteGroupEntry(group, Entry, IsCursor());
  // The count field is rewritten after the new entry is appended: 3 becomes 4.
  group.PatchU16(IconFormat::CountAt, static_cast<std::uint16_t>(count + 1));
  ChangeData(group.Data());
}

void TIconCursorGroupResourceDetails::AddToGroup(const TIconCursorResourceDetails &Details) {
  // Only the group data changes; the image itself is not added to the module here.
  IconFormat::GroupEntry entry = GroupEntryOf(Details);
  entry.Id = ImageId(Details);
  AppendEntry(entry);
}

void TIconCursorGroupResourceDetails::RemoveFromGroup(const TIconCursorResourceDetails &Details) {
  if (TypeNumber(*this) != TypeNumber(Details) + GroupTypeOffset)
    return;
  const int id = NameNumber(Details.ResourceName());
  const int count = ResourceCount();
  for (int i = 0; i < count; ++i) {
    if (Entry(i).Id != id)
      continue;
    ByteWriter group;
    // The entry at i is cut out by joining the bytes before it with the count - i - 1 entries
    // after it.
    group.Bytes(Bytes().first(IconFormat::GroupEntryAt(i)));
    group.Bytes(Bytes().subspan(IconFormat::GroupEntryAt(i + 1),
                                IconFormat::GroupEntrySize * (count - i - 1)));
    group.PatchU16(IconFormat::CountAt, static_cast<std::uint16_t>(count - 1));
    ChangeData(group.Data());
    // An emptied group deletes itself unless it is already being deleted; this object is freed
    // then, so nothing may touch it afterwards.
    if (count == 1 && !FDeleting && Parent())
      Parent()->DeleteResource(Parent()->IndexOfResource(this)); // frees this group
    return;
  }
}

void TIconCursorGroupResourceDetails::LoadImage(const std::filesystem::path &FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadImage(file);
}

void TIconCursorGroupResourceDetails::LoadImage(TStream &Stream) {
  TResourceModule *module = Parent();
  if (!module)
    throw EResourceModuleError("The group is not in a module");
  // Deletes every current image first, the group staying alive through FDeleting; if loading or
  // the number check below then throws, those images are already gone.
  BeforeDelete();
  std::unique_ptr<TExIconCursor> graphic = NewIconGraphic(IsCursor());
  graphic->LoadFromStream(Stream);

  const std::u16string imageType = ImageType();
  // Example: a first free number of 65534 with three images needs 65536, which does not fit 16
  // bits, so nothing is added.
  const std::int64_t firstId = ResourceNameToInt(module->GetUniqueResourceName(imageType));
  if (firstId + graphic->ImageCount() - 1 > 0xFFFF)
    throw EResourceModuleError("No free image numbers in the module");

  // The group is emptied before the loop so AppendEntry starts from a bare header.
  ChangeData(EmptyGroup(IsCursor()));
  // Each image is added before the next is named, so they are numbered on from the first.
  std::int64_t nextId = firstId;
  for (const TExIconImage &image : graphic->Images()) {
    const std::u16string name = ToU16(std::to_string(nextId++));
    std::unique_ptr<TIconCursorResourceDetails> details;
    // Create rather than CreateNew: the image already has its bytes, so no default data is
    // written.
    if (IsCursor())
      details =
          Create<TCursorResourceDetails>(module, ResourceLanguage(), name, imageType, image.Memory);
    else
      details =
          Create<TIconResourceDetails>(module, ResourceLanguage(), name, imageType, image.Memory);
    IconFormat::GroupEntry entry;
    entry.Width = image.Width; // as the file stores it: 0 stays 0
    entry.Height = image.Height;
    entry.Colors = static_cast<std::uint8_t>(ColorsForPixelFormat(image.PixelFormat));
    entry.Planes = 1;
    entry.BitCount = static_cast<std::uint16_t>(BitsForPixelFormat(image.PixelFormat));
    entry.BytesInRes = static_cast<std::uint32_t>(image.Memory.size());
    entry.Id = ImageId(*details);
    module->AddResource(std::move(details));
    AppendEntry(entry);
  }
}

void TIconCursorGroupResourceDetails::GetImage(TPicture &Picture) const {
  // No images clears the picture rather than loading an empty file.
  if (ResourceCount() == 0) {
    Picture.Clear();
    return;
  }
  std::vector<IcoImage> images;
  for (int i = 0; i < ResourceCount(); ++i) {
    const TIconCursorResourceDetails *image = GetResourceDetails(i);
    // An entry whose image is not in the module makes the whole group unreadable.
    if (!image)
      throw EListError(-1);
    images.push_back(IcoImageOf(*image));
  }
  LoadIcoIntoPicture(Picture, IsCursor(), std::move(images));
}

void TIconCursorGroupResourceDetails::BeforeDelete() {
  TResourceModule *module = Parent();
  if (!module)
    return;
  // FDeleting stays set for the loop and is cleared even when a deletion throws, so
  // RemoveFromGroup does not delete this group while it empties itself.
  struct DeletingScope {
    bool &Flag;
    explicit DeletingScope(bool &Flag) : Flag(Flag) { Flag = true; }
    ~DeletingScope() { Flag = false; }
  } deleting(FDeleting);
  // Each image leaves this group as it goes; a missing image raises EListError.
  while (ResourceCount() > 0)
    module->DeleteResource(module->IndexOfResource(GetResourceDetails(0)));
}

void TIconCursorGroupResourceDetails::FillDefaultData() {
  // The group is emptied first so AppendEntry below finds a valid header; without a module it
  // stays empty.
  ChangeData(EmptyGroup(IsCursor()));
  TResourceModule *module = Parent();
  if (!module)
    return;
  const std::u16string name = module->GetUniqueResourceName(ImageType());
  // CreateNew adds the image to the module and writes its default data before this entry is built,
  // so its size is known.
  const TIconCursorResourceDetails &image =
      IsCursor() ? static_cast<const TIconCursorResourceDetails &>(
                       CreateNew<TCursorResourceDetails>(*module, ResourceLanguage(), name))
                 : CreateNew<TIconResourceDetails>(*module, ResourceLanguage(), name);
  IconFormat::GroupEntry entry;
  entry.Width = entry.Height = DefaultIconSize;
  // A cursor entry records 0 colours; an icon the 16 of the standard palette.
  entry.Colors = IsCursor() ? 0 : DefaultIconColors;
  entry.Planes = 1;
  entry.BitCount = DefaultIconBits;
  entry.BytesInRes = static_cast<std::uint32_t>(image.Bytes().size());
  entry.Id = ImageId(image);
  AppendEntry(entry);
}

// ---- Registration

void RegisterGraphicsResourceClasses() {
  // The factory asks classes in this order, so the order decides which class wins when several
  // accept the same bytes.
  RegisterDetailsClass(DetailsClassOf<TBitmapResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TDIBResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TIconGroupResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TCursorGroupResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TIconResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TCursorResourceDetails>());
  // The icon and cursor graphic classes also become picture formats under the ICO and CUR
  // extensions.
  RegisterFileFormat("ICO", "Icons", GraphicClassOf<TExIcon>());
  RegisterFileFormat("CUR", "Cursors", GraphicClassOf<TExCursor>());
}

void UnregisterGraphicsResourceClasses() {
  // Reverse order of registration.
  UnregisterGraphicClass(GraphicClassOf<TExCursor>());
  UnregisterGraphicClass(GraphicClassOf<TExIcon>());
  UnregisterDetailsClass(DetailsClassOf<TCursorResourceDetails>());
  UnregisterDetailsClass(DetailsClassOf<TIconResourceDetails>());
  UnregisterDetailsClass(DetailsClassOf<TCursorGroupResourceDetails>());
  UnregisterDetailsClass(DetailsClassOf<TIconGroupResourceDetails>());
  UnregisterDetailsClass(DetailsClassOf<TDIBResourceDetails>());
  UnregisterDetailsClass(DetailsClassOf<TBitmapResourceDetails>());
}

} // namespace glyx
