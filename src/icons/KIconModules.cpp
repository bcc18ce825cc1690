// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading icons out of modules mapped as data files, by a group's position or name, and out of
// the icon that the registry associates with a file type; counting a module's icon groups.
#include "icons/IconCount.h"

#include "icons/IconFormat.h"
#include "icons/IconImage.h"
#include "icons/KIcon.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/registry/RegistryApi.h"
#include "platform/graphics/PngStream.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/DataModule.h"
#include "platform/win/WideText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glyx {

namespace {

[[noreturn]] void NoIconResources() {
  throw ENoIconResources();
}
[[noreturn]] void InvalidIconResource() {
  throw Exception("Invalid icon resource");
}
[[noreturn]] void AssocFailure() {
  throw Exception("Error while resolving associated icon");
}

std::u16string HashName(std::uint16_t ID) {
  return ResourceId(ID).ToString();
}

// The entries of a group resource, as the one group walk reads them; every fault of the group
// is an invalid icon resource.
std::vector<IconFormat::GroupEntry> ReadGroup(HMODULE Module, std::span<const std::uint8_t> Group,
                                              bool Cursor) {
  const auto invalid = [](IconFormat::WalkFault, std::size_t) { InvalidIconResource(); };
  std::vector<IconFormat::GroupEntry> entries = IconFormat::ReadGroup(Group, Cursor, invalid);
  const ResourceId imageType = Cursor ? RT_CURSOR : RT_ICON;
  IconFormat::CheckGroupFitsModule(
      entries, SizeofModule(Module),
      [&](const IconFormat::GroupEntry &Entry) -> std::uint64_t {
        const HRSRC image = FindResourceW(Module, Entry.Id, imageType);
        return image ? ExactSizeofResource(Module, image, Entry.BytesInRes) : 0;
      },
      invalid);
  return entries;
}

// A resource found, loaded and locked; released when the scope ends.
class LockedResource {
public:
  LockedResource(HMODULE Module, HRSRC Found)
      : FFound(Found), FData(FFound ? LoadResource(Module, FFound) : HGLOBAL{}) {
    if (!FData)
      InvalidIconResource();
  }
  LockedResource(HMODULE Module, const ResourceId &Name, const ResourceId &Type)
      : LockedResource(Module, FindResourceW(Module, Name, Type)) {}
  ~LockedResource() { FreeResource(FData); }
  LockedResource(const LockedResource &) = delete;
  LockedResource &operator=(const LockedResource &) = delete;

  HRSRC Found() const { return FFound; }
  std::span<const std::uint8_t> Bytes() const { return LockResource(FData); }

private:
  HRSRC FFound;
  HGLOBAL FData;
};

// Reads the image that a group entry points at into Image.
void ReadGroupImage(HMODULE Module, bool Cursor, const IconFormat::GroupEntry &Entry, HDC DC,
                    TKIconImage &Image) {
  const LockedResource resource(Module, Entry.Id, Cursor ? RT_CURSOR : RT_ICON);
  std::span<const std::uint8_t> data = resource.Bytes();
  if (Cursor) {
    ByteReader hotSpot(data, InvalidIconResource);
    Image.HotSpot = {hotSpot.U16(), hotSpot.U16()};
    data = data.subspan(IconFormat::HotSpotSize);
  }
  Image.Width = IconFormat::FullSide(Entry.Width);
  Image.Height = IconFormat::FullSide(Entry.Height);
  Image.Bpp = Entry.BitCount;

  // The image's size is the one stored for its resource, or, when that is 0, the group entry's
  // byte count. A cursor resource (and so its entry's count) includes the hot spot in front of
  // the image data, which is not part of the image. A 16-bit module stores sizes rounded up,
  // which the entry's exact count narrows.
  const std::uint32_t stored = ExactSizeofResource(Module, resource.Found(), Entry.BytesInRes);
  const std::uint32_t size = stored != 0 ? stored : Entry.BytesInRes;
  Image.BytesInRes = static_cast<std::int32_t>(
      Cursor ? size - std::min<std::uint32_t>(size, IconFormat::HotSpotSize) : size);

  const std::size_t signatureBytes = std::min<std::size_t>(Image.BytesInRes, PngSignature.size());
  if (IconFormat::HasPngSignature(data.first(std::min(signatureBytes, data.size())))) {
    ReadPngImageData(data, Image);
    return;
  }
  ReadBitmapImageData(data, DC, Image);
}

// A decimal integer with an optional sign and nothing else, within 32 bits.
std::optional<int> ParseInteger(std::u16string_view Text) {
  const bool negative = !Text.empty() && Text[0] == u'-';
  if (!Text.empty() && (Text[0] == u'-' || Text[0] == u'+'))
    Text.remove_prefix(1);
  if (Text.empty())
    return std::nullopt;
  std::int64_t value = 0;
  for (char16_t c : Text) {
    if (c < u'0' || c > u'9')
      return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > (std::int64_t{1} << 31))
      return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

constexpr std::u16string_view Blanks = u"\t ";

std::u16string Trimmed(std::u16string_view Text, std::u16string_view Characters) {
  const std::size_t first = Text.find_first_not_of(Characters);
  if (first == std::u16string_view::npos)
    return {};
  const std::size_t last = Text.find_last_not_of(Characters);
  return std::u16string(Text.substr(first, last - first + 1));
}

std::u16string TrimmedLeft(std::u16string_view Text) {
  const std::size_t first = Text.find_first_not_of(Blanks);
  return first == std::u16string_view::npos ? std::u16string() : std::u16string(Text.substr(first));
}

std::string LowerCaseExtension(const std::filesystem::path &File) {
  std::string extension = File.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The non-empty text of a key's default value, or nullopt.
std::optional<std::u16string> DefaultText(std::u16string_view KeyPath) {
  HKEY key{};
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, KeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = REG_NONE;
  std::vector<std::uint8_t> data;
  const LSTATUS status = RegQueryValueExW(key, u"", &type, &data);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  std::optional<std::u16string> text = RegStringFromData(data);
  if (!text || text->empty())
    return std::nullopt;
  return text;
}

// A path that starts with %NAME% gets the value of the environment variable NAME in its place
// when that is set and not empty. The leading "%" goes in any case.
std::u16string ExpandLeadingVariable(std::u16string Path) {
  if (Path.empty() || Path[0] != u'%')
    return Path;
  Path.erase(0, 1);
  const std::size_t end = Path.find(u'%');
  if (end == std::u16string::npos)
    return Path;
  const char *value = std::getenv(ToUtf8(Path.substr(0, end)).c_str());
  const std::optional<std::u16string> expanded =
      value ? FromUtf8(value) : std::optional<std::u16string>();
  if (!expanded || expanded->empty())
    return Path;
  return *expanded + Path.substr(end + 1);
}

std::filesystem::path ToPath(const std::u16string &Text) {
  return std::filesystem::path(ToUtf8(Text));
}

} // namespace

// ---- Counting

int CountResources(HMODULE Module, const ResourceId &Type) {
  int count = 0;
  EnumResourceNamesW(Module, Type, [&](HMODULE, const ResourceId &, const ResourceId &) {
    ++count;
    return true;
  });
  return count;
}

std::vector<TIconGroup> IconGroups(HMODULE Module) {
  std::vector<TIconGroup> groups;
  EnumResourcesW(Module, RT_GROUP_ICON, [&](const ResourceId &Name, HRSRC Resource) {
    groups.push_back({Name.ToString(), Resource});
    return true;
  });
  CheckModuleUnchanged(Module);
  return groups;
}

// ---- Loading from a module file

void TKIcon::LoadFromModuleByIndex(const std::filesystem::path &ModuleName, int Index) {
  const DataModule module(ModuleName);
  if (!module)
    NoIconResources();
  LoadFromResourceByIndex(module.Handle(), Index);
}

void TKIcon::LoadFromModule(const std::filesystem::path &ModuleName,
                            const std::u16string &ResName) {
  const DataModule module(ModuleName);
  if (!module)
    NoIconResources();
  LoadFromResource(module.Handle(), ResName);
}

void TKIcon::LoadFromModule(const std::filesystem::path &ModuleName, std::uint16_t ID) {
  LoadFromModule(ModuleName, HashName(ID));
}

// ---- Loading from a loaded module

void TKIcon::LoadFromResourceByIndex(HMODULE Instance, int Index) {
  // Positions count icon groups even when the container reads cursors.
  int seen = 0;
  std::optional<TIconGroup> wanted;
  EnumResourcesW(Instance, RT_GROUP_ICON, [&](const ResourceId &Name, HRSRC Resource) {
    if (seen++ == Index)
      wanted = TIconGroup{Name.ToString(), Resource};
    return !wanted;
  });
  CheckModuleUnchanged(Instance);
  if (!wanted) {
    if (seen == 0)
      NoIconResources();
    throw Exception("Invalid icon resource index");
  }
  LoadFromGroup(Instance, *wanted);
}

void TKIcon::LoadFromGroup(HMODULE Instance, const TIconGroup &Group) {
  if (FCursor)
    LoadFromResource(Instance, Group.Name);
  else
    LoadGroupChecked(Instance, Group.Resource);
}

void TKIcon::LoadFromResource(HMODULE Instance, std::uint16_t ID) {
  LoadFromResource(Instance, HashName(ID));
}

void TKIcon::LoadFromResource(HMODULE Instance, const std::u16string &ResName) {
  LoadGroupChecked(Instance, FindResourceW(Instance, ResourceId(ResName),
                                           FCursor ? RT_GROUP_CURSOR : RT_GROUP_ICON));
}

void TKIcon::LoadGroupChecked(HMODULE Instance, HRSRC Group) {
  // What the group and its images are read from must still be the file: a file that shrank
  // while it was read fails as changed, whatever the zeros read in its place looked like.
  try {
    LoadGroup(Instance, Group);
  } catch (const Exception &) {
    CheckModuleUnchanged(Instance);
    throw;
  }
  CheckModuleUnchanged(Instance);
  Changed();
}

void TKIcon::LoadGroup(HMODULE Instance, HRSRC Group) {
  const LockedResource group(Instance, Group);
  const std::vector<IconFormat::GroupEntry> entries = ReadGroup(Instance, group.Bytes(), FCursor);

  ScreenDC dc;
  Clear();
  // Each image moves into its record when whole; the record of a failing image stays empty.
  // Entries naming the same image resource share its PNG stream (and decode it once).
  FIconData.resize(entries.size());
  std::map<std::pair<std::uint16_t, std::int32_t>, std::shared_ptr<TStoredPng>> pngs;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TKIconImage image;
    ReadGroupImage(Instance, FCursor, entries[i], dc.Handle(), image);
    if (image.PNG)
      image.PNG = pngs.emplace(std::pair{entries[i].Id, image.BytesInRes}, image.PNG).first->second;
    FIconData[i] = std::move(image);
  }
}

// ---- File associations

void TKIcon::LoadFromAssocExtension(const std::u16string &Extension) {
  if (Extension.empty())
    AssocFailure();
  const std::optional<std::u16string> typeName = DefaultText(Extension);
  if (!typeName)
    AssocFailure();
  const std::optional<std::u16string> value = DefaultText(*typeName + u"\\DefaultIcon");
  if (!value)
    AssocFailure();

  // "path,index": a comma at the very start belongs to the path.
  const std::u16string_view whole = *value;
  const std::size_t comma = whole.find(u',');
  const bool hasIndex = comma != std::u16string_view::npos && comma >= 1;
  const std::u16string path =
      ExpandLeadingVariable(Trimmed(hasIndex ? whole.substr(0, comma) : whole, u"\t \"'"));

  try {
    const std::filesystem::path file = ToPath(path);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(file, error))
      AssocFailure();
    if (LowerCaseExtension(file) == ".ico") {
      LoadFromFile(file);
      return;
    }
    if (!hasIndex) {
      LoadFromModuleByIndex(file, 0);
      return;
    }
    // A number is a position, a negative number -n the group with ID n, anything else a name.
    const std::u16string index = TrimmedLeft(whole.substr(comma + 1));
    const std::optional<int> number = ParseInteger(index);
    if (!number)
      LoadFromModule(file, index);
    else if (*number < 0)
      LoadFromModule(file, u"#" + index.substr(1));
    else
      LoadFromModuleByIndex(file, *number);
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const EOutOfMemory &) {
    throw;
  } catch (...) {
    AssocFailure();
  }
}

void TKIcon::LoadFromAssocFile(const std::filesystem::path &FileName) {
  try {
    LoadFromAssocExtension(FromUtf8(FileName.extension().string()).value_or(u""));
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const EOutOfMemory &) {
    throw;
  } catch (...) {
    LoadFromModuleByIndex(FileName, 0);
  }
}

} // namespace glyx
