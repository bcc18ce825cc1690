#include "resources/IconLibrary.h"

#include "icons/IconCount.h"
#include "icons/KIcon.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/FileLock.h"
#include "platform/win/DataModule.h"
#include "platform/win/ProgramModule.h"
#include "platform/win/WideText.h"
#include "resources/PEResourceModule.h"
#include "resources/ResourceClasses.h"
#include "resources/ResourceGraphics.h"
#include "resources/ResourceMessages.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace glyx {

namespace {

constexpr int LargestStoredHeight = 254; // 256-pixel images never enter a library
constexpr int CaptionsPerBlock = 16;
const std::u16string IconGroupType = u"14";
const std::u16string StringTableType = u"6";
// idReserved 0, idType 1 (icon), idCount 0.
constexpr std::uint8_t EmptyGroup[] = {0, 0, 1, 0, 0, 0};

std::u16string ToText(const std::string &Text) {
  if (auto wide = FromUtf8(Text))
    return *wide;
  return std::u16string(Text.begin(), Text.end()); // a file name that is not UTF-8
}

std::uint64_t GetBE(std::span<const std::uint8_t> Bytes) {
  std::uint64_t value = 0;
  for (std::uint8_t b : Bytes)
    value = value << 8 | b;
  return value;
}

// The height of an image as an icon file stores it: a PNG's from its header, a bitmap's half
// its header's; 0 when the bytes say neither.
int ImageHeight(std::span<const std::uint8_t> Image) {
  static constexpr std::uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (Image.size() >= 24 &&
      std::equal(std::begin(PngSignature), std::end(PngSignature), Image.begin()))
    return static_cast<int>(std::min<std::uint64_t>(GetBE(Image.subspan(20, 4)), 0xFFFF));
  if (Image.size() >= 12)
    return static_cast<std::int32_t>(GetLE(Image.data() + 8, 4)) / 2;
  return 0;
}

// Reads the sources' icons as icon files, without the images 255 pixels high or more. The
// module of the latest source stays mapped, so that the icons of one file are read without
// mapping and checking the file again for each. A module's group is copied as it is stored,
// so that images that stay out are never decoded.
class SourceReader {
public:
  TMemoryStream StorableIcon(const TLibrarySource &Source) {
    if (!FModule || FModuleFile != Source.FileName)
      Map(Source.FileName);
    if (auto icon = GroupIcon(Source.IconIndex))
      return std::move(*icon);
    return IconFile(Source);
  }

private:
  void Map(const std::filesystem::path &FileName) {
    FModule.reset(); // one mapping at a time
    FGroups.clear();
    FModule = std::make_unique<DataModule>(FileName);
    FModuleFile = FileName;
    std::error_code error;
    FModuleSize = std::filesystem::file_size(FileName, error);
    if (*FModule)
      EnumResourceNamesW(FModule->Handle(), RT_GROUP_ICON,
                         [&](HMODULE, const ResourceId &, const ResourceId &Name) {
                           FGroups.push_back(Name);
                           return true;
                         });
  }

  // Group Index of the mapped module as an icon file; nothing when there is no such group or
  // it or one of its images cannot be read.
  std::optional<TMemoryStream> GroupIcon(int Index) {
    if (Index < 0 || Index >= static_cast<int>(FGroups.size()))
      return std::nullopt;
    const HMODULE module = FModule->Handle();
    const auto resource = [&](const ResourceId &Name, std::uint16_t Type) {
      const HRSRC found = FindResourceW(module, Name, Type);
      return found ? LockResource(LoadResource(module, found)) : std::span<const std::uint8_t>{};
    };
    struct Damaged {};
    try {
      ByteReader group(resource(FGroups[static_cast<std::size_t>(Index)], RT_GROUP_ICON),
                       [] { throw Damaged{}; });
      group.U16();
      if (group.U16() != 1)
        return std::nullopt;
      const std::size_t count = group.U16();
      std::uintmax_t total = 0;
      std::vector<std::pair<std::span<const std::uint8_t>, std::span<const std::uint8_t>>> kept;
      for (std::size_t i = 0; i < count; ++i) {
        const auto entry = group.Bytes(12); // as in an icon file, without the offset
        const std::uint16_t id = group.U16();
        const auto image = resource(ResourceId(id), RT_ICON);
        if (image.empty())
          return std::nullopt;
        if (ImageHeight(image) <= LargestStoredHeight)
          kept.emplace_back(entry, image);
        // A group listing one image many times would make a copy far larger than the module.
        total += image.size();
        if (total > FModuleSize)
          return std::nullopt;
      }
      return IcoFile(kept);
    } catch (const Damaged &) {
      return std::nullopt;
    }
  }

  static TMemoryStream
  IcoFile(const std::vector<std::pair<std::span<const std::uint8_t>, std::span<const std::uint8_t>>>
              &Images) {
    TMemoryStream file;
    if (Images.empty())
      return file;
    std::vector<std::uint8_t> header(6 + 16 * Images.size(), 0);
    PutLE(header.data() + 2, 1, 2);
    PutLE(header.data() + 4, Images.size(), 2);
    std::size_t offset = header.size();
    for (std::size_t i = 0; i < Images.size(); ++i) {
      std::uint8_t *entry = header.data() + 6 + 16 * i;
      std::copy(Images[i].first.begin(), Images[i].first.end(), entry);
      PutLE(entry + 8, Images[i].second.size(), 4);
      PutLE(entry + 12, offset, 4);
      offset += Images[i].second.size();
    }
    file.WriteBuffer(header.data(), static_cast<std::int64_t>(header.size()));
    for (const auto &image : Images)
      file.WriteBuffer(image.second.data(), static_cast<std::int64_t>(image.second.size()));
    file.SetPosition(0);
    return file;
  }

  // The source read as an icon file through the icon container.
  static TMemoryStream IconFile(const TLibrarySource &Source) {
    TKIcon icon;
    icon.SetDisplayAll(false);
    try {
      icon.LoadFromFile(Source.FileName);
    } catch (const std::exception &e) {
      throw ELibrarySourceError(Source.FileName, e.what());
    }
    for (int i = icon.IconCount() - 1; i >= 0; --i)
      if (icon.Dimensions(i).Height > LargestStoredHeight)
        icon.Delete(i);
    TMemoryStream file;
    icon.SaveToStream(file);
    file.SetPosition(0);
    return file;
  }

  std::unique_ptr<DataModule> FModule;
  std::filesystem::path FModuleFile;
  std::uintmax_t FModuleSize = 0;
  std::vector<ResourceId> FGroups;
};

// Builds the library in memory: the captions of one run and the groups they belong to.
class LibraryBuilder {
public:
  explicit LibraryBuilder(TPEResourceModule &Module) : FModule(Module) {}

  // Adds the icon; false when no group could hold it (nothing is left of it then).
  bool Add(TStream &IconFile, const std::u16string &Caption, std::string &Reason) {
    // The group starts empty: a default image would only be deleted again by LoadImage.
    auto made = TResourceDetails::Create<TIconGroupResourceDetails>(
        &FModule, 0, FModule.GetUniqueResourceName(IconGroupType), IconGroupType, EmptyGroup);
    auto &group = *made;
    FModule.AddResource(std::move(made));
    group.SetDirty(true);
    try {
      group.LoadImage(IconFile);
    } catch (const std::exception &e) {
      Reason = e.what();
      FModule.DeleteResource(FModule.IndexOfResource(&group));
      return false;
    }
    AddCaption(Caption);
    return true;
  }

private:
  void AddCaption(const std::u16string &Caption) {
    if (FCaptions % CaptionsPerBlock == 0) {
      FBlock = &TResourceDetails::CreateNew<TStringResourceDetails>(
          FModule, 0, FModule.GetUniqueResourceName(StringTableType));
      FBlock->SetDirty(true);
    }
    const int position = FCaptions % CaptionsPerBlock;
    FBlock->SetString(position, Caption);
    FBlock->SetId(position, FCaptions);
    ++FCaptions;
  }

  TPEResourceModule &FModule;
  TStringResourceDetails *FBlock = nullptr;
  int FCaptions = 0;
};

// Removes the caption at Position from every language's string table: the strings behind it
// move up one identifier. A block left without any text goes.
void RemoveCaption(TPEResourceModule &Module, int Position) {
  std::map<std::uint32_t, std::map<int, TStringResourceDetails *>> blocks; // language, number
  for (int i = 0; i < Module.ResourceCount(); ++i)
    if (auto *block = dynamic_cast<TStringResourceDetails *>(&Module.ResourceDetails(i)))
      if (const int number = ResourceNameToInt(block->ResourceName()); number > 0)
        blocks[block->ResourceLanguage()].emplace(number, block);

  for (auto &[language, numbered] : blocks) {
    std::map<std::int64_t, std::u16string> moved; // the strings behind Position, one id lower
    for (auto &[number, block] : numbered)
      for (int s = 0; s < block->Count(); ++s)
        if (const std::int64_t id = block->GetId(s); id > Position)
          moved.emplace(id - 1, block->GetString(s));
    for (auto &[number, block] : numbered) {
      if (block->Count() == 0 || block->GetId(block->Count() - 1) < Position)
        continue; // wholly before the removed caption
      bool hasText = false;
      for (int s = 0; s < block->Count(); ++s) {
        if (const std::int64_t id = block->GetId(s); id >= Position) {
          const auto text = moved.find(id);
          block->SetString(s, text == moved.end() ? std::u16string() : text->second);
        }
        hasText = hasText || !block->GetString(s).empty();
      }
      if (!hasText)
        Module.DeleteResource(Module.IndexOfResource(block));
    }
  }
}

} // namespace

std::span<const std::uint8_t> LibraryTemplate() {
  return ProgramResource(u"ICL", MAKEINTRESOURCEW(RT_RCDATA));
}

TLibraryResult CreateICL(const std::filesystem::path &Filename,
                         const std::vector<TLibrarySource> &Sources, TLibraryMode Mode,
                         const TLibraryProgress &OnProgress) {
  RegisterResourceClasses();
  const TFileEditLock lock(Filename);
  TLibraryResult result;
  TPEResourceModule module;
  if (Mode == lmUpdate && std::filesystem::exists(Filename)) {
    module.LoadFromFile(Filename);
  } else {
    module.DecodeImage(LibraryTemplate());
    result.FromTemplate = true;
  }

  {
    SourceReader reader; // releases the last source's mapping before the library is written
    LibraryBuilder builder(module);
    const int total = static_cast<int>(Sources.size());
    for (int done = 0; done < total; ++done) {
      const TLibrarySource &source = Sources[static_cast<std::size_t>(done)];
      TMemoryStream icon = reader.StorableIcon(source);
      std::string reason;
      if (icon.GetSize() == 0)
        result.LeftOut.push_back({source, "no image smaller than 255 pixels"});
      else if (!builder.Add(icon, source.Caption, reason))
        result.LeftOut.push_back({source, reason});
      else
        ++result.IconsAdded;
      if (OnProgress && !OnProgress(done + 1, total)) {
        result.Cancelled = true;
        return result;
      }
    }
  }

  module.SortResources();
  module.SaveToFile(Filename);
  return result;
}

bool RemoveFromICL(const std::filesystem::path &Filename, int IconIndex) {
  RegisterResourceClasses();
  const TFileEditLock lock(Filename);
  TPEResourceModule module;
  module.LoadFromFile(Filename);
  int groups = 0;
  for (int i = 0; i < module.ResourceCount(); ++i) {
    if (module.ResourceDetails(i).ResourceType() != IconGroupType)
      continue;
    if (groups++ == IconIndex) {
      module.DeleteResource(i);
      RemoveCaption(module, IconIndex);
      module.SaveToFile(Filename);
      return true;
    }
  }
  return false;
}

std::vector<TLibrarySource> IconsOfFile(const std::filesystem::path &FileName) {
  const int count = CountFileIcons(FileName);
  const std::u16string stem = ToText(FileName.stem().string());
  std::vector<TLibrarySource> sources;
  for (int index = 0; index < count; ++index)
    sources.push_back({FileName, index, stem + u"_" + ToText(std::to_string(index))});
  return sources;
}

std::vector<TLibraryIcon> ListICL(const std::filesystem::path &FileName) {
  RegisterResourceClasses();
  TPEResourceModule module;
  module.LoadFromFile(FileName);

  std::vector<TLibraryIcon> icons;
  std::map<std::int64_t, std::u16string> strings; // the first string of each identifier
  for (int i = 0; i < module.ResourceCount(); ++i) {
    TResourceDetails &details = module.ResourceDetails(i);
    if (auto *group = dynamic_cast<TIconGroupResourceDetails *>(&details)) {
      TLibraryIcon icon{group->ResourceName(), {}, {}};
      for (int e = 0; e < group->ResourceCount(); ++e) {
        const TIconGroupEntry entry = group->Entry(e);
        icon.Images.push_back({ToText(std::to_string(entry.Id)),
                               entry.Width == 0 ? 256 : entry.Width,
                               entry.Height == 0 ? 256 : entry.Height, entry.Bits,
                               static_cast<std::uint32_t>(entry.BytesInRes)});
      }
      icons.push_back(std::move(icon));
    } else if (auto *block = dynamic_cast<TStringResourceDetails *>(&details)) {
      try {
        for (int s = 0; s < block->Count(); ++s)
          strings.emplace(block->GetId(s), block->GetString(s));
      } catch (const EConvertError &) {
        // a block with a name that is not a number holds no strings the view could find
      }
    }
  }

  auto icon = icons.begin();
  for (const auto &[id, text] : strings)
    if (id >= 0 && id < static_cast<std::int64_t>(icons.size()) && !text.empty() &&
        icon != icons.end())
      (icon++)->Caption = text;
  return icons;
}

} // namespace glyx
