#include "resources/ResourceGraphics.h"

#include "icons/IconFormat.h"

#include "platform/rtl/ByteReader.h"
#include "resources/ExIcon.h"
#include "resources/ResourceModule.h"

#include <algorithm>
#include <array>
#include <memory>

namespace glyx {

namespace {

constexpr std::size_t BitmapFileHeaderSize = 14;
constexpr int GroupTypeOffset = 11; // a group's type is its images' type + 11

// Defaults of new resources.
constexpr int DefaultIconSize = 32;
constexpr int DefaultIconBits = 4;
constexpr int DefaultIconColors = 16;
constexpr std::uint16_t DefaultHotSpot = 16;
constexpr int DefaultBitmapWidth = 128;
constexpr int DefaultBitmapHeight = 96;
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

[[noreturn]] void InvalidIconOrCursor() {
  throw EInvalidGraphic("Invalid Icon or Cursor");
}
[[noreturn]] void InvalidBitmap() {
  throw EInvalidGraphic("Bitmap image is not valid");
}

using ByteVector = std::vector<std::uint8_t>;

void Append(ByteVector &Out, std::uint64_t Value, std::size_t Count) {
  const std::size_t at = Out.size();
  Out.resize(at + Count);
  PutLE(Out.data() + at, Value, Count);
}

// A BITMAPINFOHEADER with everything after the bit count zero except the colours used.
void AppendBitmapHeader(ByteVector &Out, int Width, int Height, int Bits, int ColorsUsed) {
  Append(Out, IconFormat::BitmapHeaderSize, 4);
  Append(Out, static_cast<std::uint32_t>(Width), 4);
  Append(Out, static_cast<std::uint32_t>(Height), 4);
  Append(Out, 1, 2);
  Append(Out, Bits, 2);
  Out.resize(Out.size() + 4 * 4, 0); // compression, image size, resolutions
  Append(Out, ColorsUsed, 4);
  Append(Out, ColorsUsed, 4);
}

// "BM", the file size, reserved words and the offset of the pixels.
void AppendBitmapFileHeader(ByteVector &Out, std::size_t FileSize, std::size_t PixelOffset) {
  Append(Out, 0x4D42, 2);
  Append(Out, FileSize, 4);
  Append(Out, 0, 4);
  Append(Out, PixelOffset, 4);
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

std::unique_ptr<TExIconCursor> NewIconGraphic(bool Cursor) {
  if (Cursor)
    return std::make_unique<TExCursor>();
  return std::make_unique<TExIcon>();
}

// One image of an icon or cursor file being built in memory.
struct IcoImage {
  std::uint8_t Width, Height, Colors;
  std::uint16_t PlanesOrHotSpotX, BitsOrHotSpotY;
  std::span<const std::uint8_t> Bits;
};

ByteVector BuildIco(bool Cursor, const std::vector<IcoImage> &Images) {
  ByteVector file;
  Append(file, 0, 2);
  Append(file, Cursor ? 2 : 1, 2);
  Append(file, Images.size(), 2);
  std::size_t offset = IconFormat::GroupHeaderSize + IconFormat::DirectoryEntrySize * Images.size();
  for (const IcoImage &image : Images) {
    Append(file, image.Width, 1);
    Append(file, image.Height, 1);
    Append(file, image.Colors, 1);
    Append(file, 0, 1);
    Append(file, image.PlanesOrHotSpotX, 2);
    Append(file, image.BitsOrHotSpotY, 2);
    Append(file, image.Bits.size(), 4);
    Append(file, offset, 4);
    offset += image.Bits.size();
  }
  for (const IcoImage &image : Images)
    file.insert(file.end(), image.Bits.begin(), image.Bits.end());
  return file;
}

// The directory entry of an icon file for an image resource, described from its header.
IcoImage IcoImageOf(const TIconCursorResourceDetails &Image) {
  const auto header = Image.BitmapBytes();
  ByteReader reader(header, InvalidIconOrCursor);
  reader.Seek(12);
  const std::uint16_t planes = reader.U16(), bits = reader.U16();
  IcoImage entry{static_cast<std::uint8_t>(Image.Width()),
                 static_cast<std::uint8_t>(Image.Height()),
                 static_cast<std::uint8_t>(ColorsOfHeader(header)),
                 planes,
                 bits,
                 header};
  if (Image.IsCursor()) {
    ByteReader hotSpot(Image.Bytes(), InvalidIconOrCursor);
    entry.PlanesOrHotSpotX = hotSpot.U16();
    entry.BitsOrHotSpotY = hotSpot.U16();
  }
  return entry;
}

void LoadIcoIntoPicture(TPicture &Picture, bool Cursor, const std::vector<IcoImage> &Images) {
  TMemoryStream file = StreamOf(BuildIco(Cursor, Images));
  std::unique_ptr<TExIconCursor> graphic = NewIconGraphic(Cursor);
  graphic->LoadFromStream(file);
  Picture.SetGraphic(std::move(graphic));
}

std::uint16_t ImageId(const TResourceDetails &Image) {
  return static_cast<std::uint16_t>(NameNumber(Image.ResourceName()));
}

} // namespace

// ---- TGraphicsResourceDetails

void TGraphicsResourceDetails::SetImage(const TPicture &Image) {
  Data().Clear();
  if (Image.Graphic())
    Image.Graphic()->SaveToStream(Data());
  Data().SetPosition(0);
}

// ---- Bitmaps

void TBitmapResourceDetails::LoadImage(const std::filesystem::path &FileName) {
  ByteVector file = ReadFileBytes(FileName);
  if (file.size() < BitmapFileHeaderSize || file[0] != 'B' || file[1] != 'M')
    InvalidBitmap();
  if (!HasFileHeader())
    file.erase(file.begin(), file.begin() + BitmapFileHeaderSize);
  ChangeData(file);
}

void TBitmapResourceDetails::GetImage(TPicture &Picture) const {
  ByteVector file;
  if (!HasFileHeader()) {
    // The pixels follow the info header and its colour table.
    std::size_t pixelOffset = BitmapFileHeaderSize + IconFormat::BitmapHeaderSize;
    if (Bytes().size() >= IconFormat::BitmapHeaderSize) {
      ByteReader reader(Bytes(), InvalidBitmap);
      pixelOffset = BitmapFileHeaderSize + reader.U32() + 4 * ColorsOfHeader(Bytes());
    }
    AppendBitmapFileHeader(file, BitmapFileHeaderSize + Bytes().size(), pixelOffset);
  }
  file.insert(file.end(), Bytes().begin(), Bytes().end());
  TMemoryStream stream = StreamOf(std::move(file));
  Picture.LoadFromStream(stream, "BMP");
}

void TBitmapResourceDetails::SetImage(const TPicture &Image) {
  TMemoryStream file;
  if (Image.Graphic())
    Image.Graphic()->SaveToStream(file);
  const auto &bytes = file.Bytes();
  if (bytes.size() < BitmapFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
    InvalidBitmap();
  ChangeData(HasFileHeader() ? std::span(bytes) : std::span(bytes).subspan(BitmapFileHeaderSize));
}

void TBitmapResourceDetails::FillDefaultData() {
  ByteVector bitmap;
  AppendBitmapHeader(bitmap, DefaultBitmapWidth, DefaultBitmapHeight, DefaultBitmapBits, 0);
  bitmap.resize(bitmap.size() +
                static_cast<std::size_t>(DefaultBitmapWidth * 3) * DefaultBitmapHeight);
  ChangeData(bitmap);
}

int TBitmapResourceDetails::GetWidth() const {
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
  if (Data.size() < 18)
    return false;
  const auto at = [&](std::size_t Offset, std::size_t Count) {
    return GetLE(Data.data() + Offset, Count);
  };
  const auto infoSize = at(14, 4);
  return at(0, 2) == 0x4D42 && at(6, 2) == 0 && at(8, 2) == 0 &&
         (infoSize == 40 || infoSize == 108 || infoSize == 124);
}

void TDIBResourceDetails::FillDefaultData() {
  TBitmapResourceDetails::FillDefaultData();
  ByteVector file;
  AppendBitmapFileHeader(file, BitmapFileHeaderSize + Bytes().size(),
                         BitmapFileHeaderSize + IconFormat::BitmapHeaderSize);
  file.insert(file.end(), Bytes().begin(), Bytes().end());
  ChangeData(file);
}

// ---- Icon and cursor images

std::span<const std::uint8_t> TIconCursorResourceDetails::BitmapBytes() const {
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
  return reader.I32() / 2;
}

TPixelFormat TIconCursorResourceDetails::GetPixelFormat() const {
  return PixelFormatOfHeader(BitmapBytes());
}

void TIconCursorResourceDetails::FillDefaultData() {
  ByteVector image;
  if (IsCursor()) {
    Append(image, DefaultHotSpot, 2);
    Append(image, DefaultHotSpot, 2);
  }
  AppendBitmapHeader(image, DefaultIconSize, 2 * DefaultIconSize, DefaultIconBits,
                     DefaultIconColors);
  for (const auto &colour : StandardPalette) {
    Append(image, colour[2], 1);
    Append(image, colour[1], 1);
    Append(image, colour[0], 1);
    Append(image, 0, 1);
  }
  const std::size_t colourRow = DefaultIconSize * DefaultIconBits / 8;
  const std::size_t maskRow = 4;
  image.resize(image.size() + colourRow * DefaultIconSize, 0);
  image.resize(image.size() + maskRow * DefaultIconSize, 0xFF);
  ChangeData(image);
}

void TIconCursorResourceDetails::GetImage(TPicture &Picture) const {
  LoadIcoIntoPicture(Picture, IsCursor(), {IcoImageOf(*this)});
}

void TIconCursorResourceDetails::SetImage(const TPicture &Image) {
  if (!Image.Graphic())
    InvalidIconOrCursor();
  TMemoryStream file;
  Image.Graphic()->SaveToStream(file);
  file.SetPosition(0);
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
  const int groupType = TypeNumber(*this) + GroupTypeOffset;
  for (int i = 0; i < module->ResourceCount(); ++i) {
    auto *group = dynamic_cast<TIconCursorGroupResourceDetails *>(&module->ResourceDetails(i));
    if (group && TypeNumber(*group) == groupType && group->Contains(*this)) {
      group->RemoveFromGroup(*this); // may free the group
      return;
    }
  }
}

// ---- Icon and cursor groups

int TIconCursorGroupResourceDetails::ResourceCount() const {
  const auto group = Bytes();
  if (group.size() < IconFormat::GroupHeaderSize)
    return 0;
  const std::size_t stored =
      (group.size() - IconFormat::GroupHeaderSize) / IconFormat::GroupEntrySize;
  return static_cast<int>(std::min<std::size_t>(GetLE(group.data() + 4, 2), stored));
}

TIconGroupEntry TIconCursorGroupResourceDetails::Entry(int Idx) const {
  if (Idx < 0 || Idx >= ResourceCount())
    throw EListError(Idx);
  ByteReader reader(Bytes(), InvalidIconOrCursor,
                    IconFormat::GroupHeaderSize + IconFormat::GroupEntrySize * Idx);
  TIconGroupEntry entry{};
  if (IsCursor()) {
    entry.Width = reader.U16();
    entry.Height = reader.U16();
  } else {
    entry.Width = reader.U8();
    entry.Height = reader.U8();
    entry.Colors = reader.U8();
    reader.U8();
  }
  entry.Planes = reader.U16();
  entry.Bits = reader.U16();
  entry.BytesInRes = reader.U32();
  entry.Id = reader.U16();
  return entry;
}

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
  if (TypeNumber(*this) != TypeNumber(Details) + GroupTypeOffset)
    return false;
  const int id = NameNumber(Details.ResourceName());
  for (int i = 0; i < ResourceCount(); ++i)
    if (Entry(i).Id == id)
      return true;
  return false;
}

void TIconCursorGroupResourceDetails::AppendEntry(const TIconGroupEntry &Entry) {
  ByteVector group(Bytes().begin(), Bytes().end());
  if (group.size() < IconFormat::GroupHeaderSize) {
    group.assign(IconFormat::GroupHeaderSize, 0);
    PutLE(group.data() + 2, IsCursor() ? 2 : 1, 2);
  }
  const int count = ResourceCount();
  group.resize(IconFormat::GroupHeaderSize + IconFormat::GroupEntrySize * count);
  if (IsCursor()) {
    Append(group, static_cast<std::uint16_t>(Entry.Width), 2);
    Append(group, static_cast<std::uint16_t>(Entry.Height), 2);
  } else {
    Append(group, static_cast<std::uint8_t>(Entry.Width), 1);
    Append(group, static_cast<std::uint8_t>(Entry.Height), 1);
    Append(group, static_cast<std::uint8_t>(Entry.Colors), 1);
    Append(group, 0, 1);
  }
  Append(group, Entry.Planes, 2);
  Append(group, Entry.Bits, 2);
  Append(group, Entry.BytesInRes, 4);
  Append(group, Entry.Id, 2);
  PutLE(group.data() + 4, count + 1, 2);
  ChangeData(group);
}

void TIconCursorGroupResourceDetails::AddToGroup(const TIconCursorResourceDetails &Details) {
  const auto header = Details.BitmapBytes();
  ByteReader reader(header, InvalidIconOrCursor, 12);
  const int planes = reader.U16(), bits = reader.U16();
  const int colors = ColorsOfHeader(header);
  AppendEntry({Details.Width(), Details.Height(), colors > 255 ? 0 : colors, planes, bits,
               Details.Bytes().size(), ImageId(Details)});
}

void TIconCursorGroupResourceDetails::RemoveFromGroup(const TIconCursorResourceDetails &Details) {
  if (TypeNumber(*this) != TypeNumber(Details) + GroupTypeOffset)
    return;
  const int id = NameNumber(Details.ResourceName());
  const int count = ResourceCount();
  for (int i = 0; i < count; ++i) {
    if (Entry(i).Id != id)
      continue;
    ByteVector group(Bytes().begin(), Bytes().begin() + IconFormat::GroupHeaderSize +
                                          IconFormat::GroupEntrySize * count);
    const auto entry = group.begin() + static_cast<std::ptrdiff_t>(IconFormat::GroupHeaderSize +
                                                                   IconFormat::GroupEntrySize * i);
    group.erase(entry, entry + IconFormat::GroupEntrySize);
    PutLE(group.data() + 4, count - 1, 2);
    ChangeData(group);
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
  BeforeDelete();
  std::unique_ptr<TExIconCursor> graphic = NewIconGraphic(IsCursor());
  graphic->LoadFromStream(Stream);

  const std::u16string imageType = ImageType();
  const std::int64_t firstId = ResourceNameToInt(module->GetUniqueResourceName(imageType));
  if (firstId + graphic->ImageCount() - 1 > 0xFFFF)
    throw EResourceModuleError("No free image numbers in the module");

  ByteVector header(IconFormat::GroupHeaderSize, 0);
  PutLE(header.data() + 2, IsCursor() ? 2 : 1, 2);
  ChangeData(header);
  // Each image is added before the next is named, so they are numbered on from the first.
  std::int64_t nextId = firstId;
  for (const TExIconImage &image : graphic->Images()) {
    const std::u16string name = ToU16(std::to_string(nextId++));
    std::unique_ptr<TIconCursorResourceDetails> details;
    if (IsCursor())
      details =
          Create<TCursorResourceDetails>(module, ResourceLanguage(), name, imageType, image.Memory);
    else
      details =
          Create<TIconResourceDetails>(module, ResourceLanguage(), name, imageType, image.Memory);
    const TIconGroupEntry entry{image.Width,
                                image.Height,
                                ColorsForPixelFormat(image.PixelFormat) & 0xFF,
                                1,
                                BitsForPixelFormat(image.PixelFormat),
                                image.Memory.size(),
                                ImageId(*details)};
    module->AddResource(std::move(details));
    AppendEntry(entry);
  }
}

void TIconCursorGroupResourceDetails::GetImage(TPicture &Picture) const {
  if (ResourceCount() == 0) {
    Picture.Clear();
    return;
  }
  std::vector<IcoImage> images;
  for (int i = 0; i < ResourceCount(); ++i) {
    const TIconCursorResourceDetails *image = GetResourceDetails(i);
    if (!image)
      throw EListError(-1);
    images.push_back(IcoImageOf(*image));
  }
  LoadIcoIntoPicture(Picture, IsCursor(), images);
}

void TIconCursorGroupResourceDetails::BeforeDelete() {
  TResourceModule *module = Parent();
  if (!module)
    return;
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
  ByteVector header(IconFormat::GroupHeaderSize, 0);
  PutLE(header.data() + 2, IsCursor() ? 2 : 1, 2);
  ChangeData(header);
  TResourceModule *module = Parent();
  if (!module)
    return;
  const std::u16string name = module->GetUniqueResourceName(ImageType());
  const TIconCursorResourceDetails &image =
      IsCursor() ? static_cast<const TIconCursorResourceDetails &>(
                       CreateNew<TCursorResourceDetails>(*module, ResourceLanguage(), name))
                 : CreateNew<TIconResourceDetails>(*module, ResourceLanguage(), name);
  AppendEntry({DefaultIconSize, DefaultIconSize, IsCursor() ? 0 : DefaultIconColors, 1,
               DefaultIconBits, image.Bytes().size(), ImageId(image)});
}

// ---- Registration

void RegisterGraphicsResourceClasses() {
  RegisterDetailsClass(DetailsClassOf<TBitmapResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TDIBResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TIconGroupResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TCursorGroupResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TIconResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TCursorResourceDetails>());
  RegisterFileFormat("ICO", "Icons", GraphicClassOf<TExIcon>());
  RegisterFileFormat("CUR", "Cursors", GraphicClassOf<TExCursor>());
}

void UnregisterGraphicsResourceClasses() {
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
