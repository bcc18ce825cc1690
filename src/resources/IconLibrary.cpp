#include "resources/IconLibrary.h"

#include "icons/IconCount.h"
#include "icons/KIcon.h"
#include "platform/win/ProgramModule.h"
#include "platform/win/WideText.h"
#include "resources/PEResourceModule.h"
#include "resources/ResourceClasses.h"
#include "resources/ResourceGraphics.h"
#include "resources/ResourceMessages.h"

#include <map>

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

// The icon at the source's index of its module, else the file read as an icon file.
void LoadSourceIcon(TKIcon &Icon, const TLibrarySource &Source) {
  try {
    Icon.LoadFromModuleByIndex(Source.FileName, Source.IconIndex);
    return;
  } catch (const std::exception &) {
    // not a module, or no such group: the file may be an icon file
  }
  try {
    Icon.LoadFromFile(Source.FileName);
  } catch (const std::exception &e) {
    throw ELibrarySourceError(Source.FileName, e.what());
  }
}

// The source's icon as the bytes of an icon file, without the images 255 pixels high or more.
TMemoryStream StorableIcon(const TLibrarySource &Source) {
  TKIcon icon;
  icon.SetDisplayAll(false);
  LoadSourceIcon(icon, Source);
  for (int i = icon.IconCount() - 1; i >= 0; --i)
    if (icon.Dimensions(i).Height > LargestStoredHeight)
      icon.Delete(i);
  TMemoryStream file;
  icon.SaveToStream(file);
  file.SetPosition(0);
  return file;
}

// Builds the library in memory: the captions of one run and the groups they belong to.
class LibraryBuilder {
public:
  explicit LibraryBuilder(TPEResourceModule &Module) : FModule(Module) {}

  // Adds the icon; false when no group could hold it (nothing is left of it then).
  bool Add(TStream &IconFile, const std::u16string &Caption, std::string &Reason) {
    auto &group = TResourceDetails::CreateNew<TIconGroupResourceDetails>(
        FModule, 0, FModule.GetUniqueResourceName(IconGroupType));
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

} // namespace

std::span<const std::uint8_t> LibraryTemplate() {
  return ProgramResource(u"ICL", MAKEINTRESOURCEW(RT_RCDATA));
}

TLibraryResult CreateICL(const std::filesystem::path &AFilename,
                         const std::vector<TLibrarySource> &Sources, TLibraryMode Mode,
                         const TLibraryProgress &OnProgress) {
  RegisterResourceClasses();
  TLibraryResult result;
  TPEResourceModule module;
  if (Mode == lmUpdate && std::filesystem::exists(AFilename)) {
    module.LoadFromFile(AFilename);
  } else {
    module.DecodeImage(LibraryTemplate());
    result.FromTemplate = true;
  }

  LibraryBuilder builder(module);
  const int total = static_cast<int>(Sources.size());
  for (int done = 0; done < total; ++done) {
    const TLibrarySource &source = Sources[static_cast<std::size_t>(done)];
    TMemoryStream icon = StorableIcon(source);
    std::string reason;
    if (icon.GetSize() == 0)
      result.LeftOut.push_back({source, "no image smaller than 255 pixels"});
    else if (!builder.Add(icon, source.Caption, reason))
      result.LeftOut.push_back({source, reason});
    else
      ++result.IconsAdded;
    if (OnProgress)
      OnProgress(done + 1, total);
  }

  module.SortResources();
  module.SaveToFile(AFilename);
  return result;
}

bool RemoveFromICL(const std::filesystem::path &AFilename, int AIconIndex) {
  RegisterResourceClasses();
  TPEResourceModule module;
  module.LoadFromFile(AFilename);
  int groups = 0;
  for (int i = 0; i < module.ResourceCount(); ++i) {
    if (module.ResourceDetails(i).ResourceType() != IconGroupType)
      continue;
    if (groups++ == AIconIndex) {
      module.DeleteResource(i);
      module.SaveToFile(AFilename);
      return true;
    }
  }
  return false;
}

std::vector<TLibrarySource> IconsOfFile(const std::filesystem::path &FileName) {
  TKIcon scratch;
  const int count = CountFileIcons(FileName, scratch);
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
