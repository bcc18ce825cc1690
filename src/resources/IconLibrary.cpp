#include "resources/IconLibrary.h"

#include "icons/IconCaptions.h"
#include "icons/IconCount.h"
#include "icons/IconFormat.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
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

std::u16string ToText(const std::string &Text) {
  if (auto wide = FromUtf8(Text))
    return *wide;
  return std::u16string(Text.begin(), Text.end()); // a file name that is not UTF-8
}

// The height of an image as an icon file stores it: a PNG's from its header chunk (big-endian),
// a bitmap's half its header's; 0 when the bytes are too short to say.
int ImageHeight(std::span<const std::uint8_t> Image) {
  struct Short {};
  try {
    ByteReader reader(Image, [] { throw Short{}; });
    if (IconFormat::HasPngSignature(Image)) {
      reader.Seek(20);
      std::uint64_t height = 0;
      for (std::uint8_t b : reader.Bytes(4))
        height = height << 8 | b;
      return static_cast<int>(std::min<std::uint64_t>(height, 0xFFFF));
    }
    reader.Seek(8);
    return reader.I32() / 2;
  } catch (const Short &) {
    return 0;
  }
}

// Reads the sources' icons as icon files, without the images 255 pixels high or more. The
// module of the latest source stays mapped, so that the icons of one file are read without
// mapping and checking the file again for each. A module's group is copied as it is stored,
// so that images that stay out are never decoded.
class SourceReader {
public:
  // Icon IconIndex of a module with icon groups, else of an icon file (which holds one icon);
  // ELibrarySourceError for an index beyond them.
  TMemoryStream StorableIcon(const TLibrarySource &Source) {
    if (!FModule || FModuleFile != Source.FileName)
      Map(Source.FileName);
    const std::size_t icons = FGroups.empty() ? 1 : FGroups.size();
    if (Source.IconIndex < 0 || static_cast<std::size_t>(Source.IconIndex) >= icons)
      throw ELibrarySourceError(Source.FileName, "Invalid icon resource index");
    if (!FGroups.empty()) {
      std::optional<TMemoryStream> icon = GroupIcon(static_cast<std::size_t>(Source.IconIndex));
      try {
        CheckModuleUnchanged(FModule->Handle());
      } catch (const EFileChanged &e) {
        throw ELibrarySourceError(Source.FileName, e.what());
      }
      if (icon)
        return std::move(*icon);
    }
    return IconFile(Source); // also a damaged group: the icon file reader's error ends the build
  }

private:
  struct KeptImage {
    IconFormat::GroupEntry Entry;
    std::span<const std::uint8_t> Bytes;
  };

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

  // Group Index of the mapped module as an icon file; nothing when it or one of its images
  // cannot be read.
  std::optional<TMemoryStream> GroupIcon(std::size_t Index) {
    const HMODULE module = FModule->Handle();
    const auto bytesOf = [&](HRSRC Found) {
      return Found ? LockResource(LoadResource(module, Found)) : std::span<const std::uint8_t>{};
    };
    // The image's bytes, without the padding a 16-bit module rounds its sizes up with.
    const auto imageOf = [&](const IconFormat::GroupEntry &Entry) {
      const HRSRC found = FindResourceW(module, ResourceId(Entry.Id), RT_ICON);
      const auto bytes = bytesOf(found);
      return bytes.first(std::min<std::size_t>(
          bytes.size(), ExactSizeofResource(module, found, Entry.BytesInRes)));
    };
    struct Damaged {};
    try {
      const auto damaged = [](IconFormat::WalkFault, std::size_t) { throw Damaged{}; };
      const std::vector<IconFormat::GroupEntry> entries = IconFormat::ReadGroup(
          bytesOf(FindResourceW(module, FGroups[Index], RT_GROUP_ICON)), false, damaged);
      // A group listing one image many times would make a copy far larger than the module.
      IconFormat::CheckGroupFitsModule(
          entries, FModuleSize,
          [&](const IconFormat::GroupEntry &Entry) -> std::uint64_t {
            return imageOf(Entry).size();
          },
          damaged);
      std::vector<KeptImage> kept;
      for (const IconFormat::GroupEntry &entry : entries) {
        const auto image = imageOf(entry);
        if (image.empty())
          return std::nullopt;
        if (ImageHeight(image) <= LargestStoredHeight)
          kept.push_back({entry, image});
      }
      return IcoFile(kept);
    } catch (const Damaged &) {
      return std::nullopt;
    }
  }

  // The images as an icon file, their directory entries as the group gives them.
  static TMemoryStream IcoFile(const std::vector<KeptImage> &Images) {
    if (Images.empty())
      return {};
    ByteWriter out;
    IconFormat::WriteHeader(out, {IconFormat::TypeIcon, static_cast<std::uint16_t>(Images.size())});
    std::size_t offset = IconFormat::DirectoryEntryAt(Images.size());
    for (const KeptImage &image : Images) {
      const IconFormat::GroupEntry &entry = image.Entry;
      IconFormat::WriteDirectoryEntry(out, {static_cast<std::uint8_t>(entry.Width),
                                            static_cast<std::uint8_t>(entry.Height), entry.Colors,
                                            entry.Planes, entry.BitCount,
                                            static_cast<std::uint32_t>(image.Bytes.size()),
                                            static_cast<std::uint32_t>(offset)});
      offset += image.Bytes.size();
    }
    for (const KeptImage &image : Images)
      out.Bytes(image.Bytes);
    return TMemoryStream(std::move(out).Take());
  }

  // The source read as an icon file through the icon container.
  static TMemoryStream IconFile(const TLibrarySource &Source) {
    TKIcon icon;
    icon.SetDisplayAll(false);
    try {
      LoadIconFile(icon, Source.FileName);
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
    // The group starts empty: a default image would only be deleted again by LoadImage. It
    // joins the module once it holds its images, so that a failed one costs no search for it
    // (the list is sorted before it is written, so the order of adding does not show).
    ByteWriter empty;
    IconFormat::WriteHeader(empty, {IconFormat::TypeIcon, 0});
    auto group = TResourceDetails::Create<TIconGroupResourceDetails>(
        &FModule, 0, FModule.GetUniqueResourceName(IconGroupType), IconGroupType, empty.Data());
    group->SetDirty(true);
    try {
      group->LoadImage(IconFile);
    } catch (const std::bad_alloc &) {
      throw;
    } catch (const std::exception &e) {
      Reason = e.what();
      if (group->ResourceCount() > 0) // images already added leave with their group
        FModule.DeleteResource(FModule.AddResource(std::move(group)));
      return false;
    }
    FModule.AddResource(std::move(group));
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

// A classic 16-bit library names its icons only by their groups' names: a library made of it
// keeps them as captions. Nothing for any other file.
std::vector<std::u16string> SixteenBitCaptions(const std::filesystem::path &FileName) {
  const DataModule module(FileName);
  if (!module || !IsSixteenBitModule(module.Handle()))
    return {};
  return ModuleIconCaptions(module.Handle(), FileName);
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

  // Nothing added: neither the library nor its backup is touched.
  if (result.IconsAdded == 0)
    return result;
  module.SortResources();
  module.SaveToFile(Filename);
  return result;
}

bool RemoveFromICL(const std::filesystem::path &Filename, int IconIndex) {
  return RemoveFromICL(Filename, std::vector<int>{IconIndex}) == 1;
}

int RemoveFromICL(const std::filesystem::path &Filename, std::vector<int> IconIndices) {
  RegisterResourceClasses();
  const TFileEditLock lock(Filename);
  TPEResourceModule module;
  module.LoadFromFile(Filename);
  // From the last position to the first, so that the earlier positions stay where they were.
  std::sort(IconIndices.begin(), IconIndices.end(), std::greater<>());
  IconIndices.erase(std::unique(IconIndices.begin(), IconIndices.end()), IconIndices.end());
  int removed = 0;
  for (const int position : IconIndices) {
    int groups = 0;
    for (int i = 0; i < module.ResourceCount(); ++i) {
      if (module.ResourceDetails(i).ResourceType() != IconGroupType || groups++ != position)
        continue;
      module.DeleteResource(i);
      RemoveCaption(module, position);
      ++removed;
      break;
    }
  }
  if (removed > 0)
    module.SaveToFile(Filename);
  return removed;
}

std::vector<TLibrarySource> IconsOfFile(const std::filesystem::path &FileName) {
  const int count = CountFileIcons(FileName);
  const std::u16string stem = ToText(FileName.stem().string());
  const std::vector<std::u16string> named = SixteenBitCaptions(FileName);
  std::vector<TLibrarySource> sources;
  for (int index = 0; index < count; ++index)
    sources.push_back({FileName, index,
                       static_cast<std::size_t>(index) < named.size()
                           ? named[static_cast<std::size_t>(index)]
                           : stem + u"_" + ToText(std::to_string(index))});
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
