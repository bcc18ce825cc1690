// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/IconLibrary.h"

#include "icons/IconCaptions.h"
#include "icons/IconCount.h"
#include "icons/IconFormat.h"
#include "icons/IconOfFile.h"
#include "icons/IconPicture.h"
#include "icons/KIcon.h"
#include "platform/graphics/PngStream.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/FileLock.h"
#include "platform/win/DataModule.h"
#include "platform/win/ProgramModule.h"
#include "platform/win/WideText.h"
#include "resources/LibraryCaptions.h"
#include "resources/PEResourceModule.h"
#include "resources/ResourceClasses.h"
#include "resources/ResourceGraphics.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace glyx {

namespace {

constexpr int LargestSide = 256;          // what an icon directory can say
constexpr int LargestClassicHeight = 254; // the classic rule keeps out 256-pixel images
const std::u16string IconGroupType = u"14";
const std::u16string IconImageType = u"3";

std::u16string ToText(const std::string &Text) {
  if (auto wide = FromUtf8(Text))
    return *wide;
  return std::u16string(Text.begin(), Text.end()); // a file name that is not UTF-8
}

// The height of an image as an icon file stores it: a PNG's from its header chunk, a bitmap's
// half its header's; 0 when the bytes are too short to say.
int ImageHeight(std::span<const std::uint8_t> Image) {
  if (IconFormat::HasPngSignature(Image)) {
    const auto header = ReadPngHeader(Image);
    return header ? static_cast<int>(std::min<std::uint32_t>(header->Height, 0xFFFF)) : 0;
  }
  struct Short {};
  try {
    ByteReader reader(Image, [] { throw Short{}; });
    reader.Seek(8);
    return reader.I32() / 2;
  } catch (const Short &) {
    return 0;
  }
}

// An icon read for the library: its icon file, or why it stays out; and the images the classic
// rule took out of it.
struct StorableIcon {
  TMemoryStream File; // empty when the icon stays out
  std::string Refusal;
  std::vector<TLeftOutImage> ImagesLeftOut;
};

// What the rule does with the images of one icon, given as (height, PNG-stored) in order: which
// to keep, which images it leaves out, and the reason when the whole icon stays out.
class ImageFilter {
public:
  ImageFilter(TLibraryRule Rule, const TLibrarySource &Source) : FRule(Rule), FSource(Source) {}

  bool Keep(int Width, int Height, int BitCount, bool Png) {
    if (FRule == lrClassic && Height > LargestClassicHeight) {
      FIcon.ImagesLeftOut.push_back({FSource, Width, Height, BitCount, Png});
      return false;
    }
    if (FRule == lrClassic && Png && FIcon.Refusal.empty())
      FIcon.Refusal = "a PNG-stored image (" + std::to_string(Width) + "x" +
                      std::to_string(Height) + ") cannot go into a classic library";
    ++FKept;
    return true;
  }

  // The icon with its file, or without one when the rule keeps it out.
  StorableIcon Finish(TMemoryStream File) {
    if (FKept == 0 && FIcon.Refusal.empty())
      FIcon.Refusal =
          FRule == lrClassic ? "no image smaller than 255 pixels" : "the icon holds no image";
    if (FIcon.Refusal.empty())
      FIcon.File = std::move(File);
    else
      FIcon.ImagesLeftOut.clear(); // the icon is listed, not its images
    return std::move(FIcon);
  }

private:
  TLibraryRule FRule;
  const TLibrarySource &FSource;
  StorableIcon FIcon;
  int FKept = 0;
};

// Reads the sources' icons as icon files under the library's rule. The last file read stays
// open (a module mapped, an animated cursor read), so that the icons of one file in a row cost
// one read of it, not one per icon. A module's group is copied as it is stored, so that images
// never get decoded.
class SourceReader {
public:
  explicit SourceReader(TLibraryRule Rule) : FRule(Rule) {}

  // Icon IconIndex of a module with icon groups, frame IconIndex of an animated cursor, else of
  // an icon file (which holds one icon); ELibrarySourceError for an index beyond them.
  StorableIcon Read(const TLibrarySource &Source) {
    if (!FIcons || FFile != Source.FileName)
      Open(Source.FileName);
    const std::vector<TIconGroup> &groups = FIcons->Groups();
    if (!groups.empty()) {
      if (Source.IconIndex < 0 || static_cast<std::size_t>(Source.IconIndex) >= groups.size())
        throw ELibrarySourceError(Source.FileName, "Invalid icon resource index");
      std::optional<StorableIcon> icon =
          GroupIcon(Source, groups[static_cast<std::size_t>(Source.IconIndex)].Resource);
      try {
        CheckModuleUnchanged(FIcons->Module());
      } catch (const EFileChanged &e) {
        throw ELibrarySourceError(Source.FileName, e.what());
      }
      if (icon)
        return std::move(*icon);
      // A damaged group: the module read as an icon file fails, and its error ends the build.
      return IconFile(Source, [&](TKIcon &Icon) { LoadIconFile(Icon, Source.FileName); });
    }
    return IconFile(Source, [&](TKIcon &Icon) { FIcons->Load(Icon, Source.IconIndex); });
  }

private:
  struct KeptImage {
    IconFormat::GroupEntry Entry;
    std::span<const std::uint8_t> Bytes;
  };

  void Open(const std::filesystem::path &FileName) {
    FIcons.reset(); // one file at a time
    try {
      FIcons = std::make_unique<TFileIcons>(FileName);
    } catch (const std::bad_alloc &) {
      throw;
    } catch (const std::exception &e) {
      throw ELibrarySourceError(FileName, e.what());
    }
    FFile = FileName;
    std::error_code error;
    FModuleSize = std::filesystem::file_size(FileName, error);
  }

  // The group resource Group of the open module as an icon file; nothing when it or one of
  // its images cannot be read.
  std::optional<StorableIcon> GroupIcon(const TLibrarySource &Source, HRSRC Group) {
    const HMODULE module = FIcons->Module();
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
      const std::vector<IconFormat::GroupEntry> entries =
          IconFormat::ReadGroup(bytesOf(Group), false, damaged);
      // A group listing one image many times would make a copy far larger than the module.
      IconFormat::CheckGroupFitsModule(
          entries, FModuleSize,
          [&](const IconFormat::GroupEntry &Entry) -> std::uint64_t {
            return imageOf(Entry).size();
          },
          damaged);
      ImageFilter filter(FRule, Source);
      std::vector<KeptImage> kept;
      for (const IconFormat::GroupEntry &entry : entries) {
        const auto image = imageOf(entry);
        if (image.empty())
          return std::nullopt;
        if (filter.Keep(IconFormat::FullSide(entry.Width), ImageHeight(image), entry.BitCount,
                        IconFormat::HasPngSignature(image)))
          kept.push_back({entry, image});
      }
      return filter.Finish(IcoFile(kept));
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

  // The source read through the icon container with Load: an icon or cursor file, or a frame
  // of an animated cursor.
  template <class Loader>
  StorableIcon IconFile(const TLibrarySource &Source, const Loader &Load) const {
    TKIcon icon;
    icon.SetDisplayAll(false);
    try {
      Load(icon);
      ShrinkLargeImages(icon, LargestSide); // from an Apple icon file, say
    } catch (const std::exception &e) {
      throw ELibrarySourceError(Source.FileName, e.what());
    }
    if (icon.Cursor()) {
      StorableIcon cursor;
      cursor.Refusal = "a cursor; cursors do not go into icon libraries";
      return cursor;
    }
    ImageFilter filter(FRule, Source);
    std::vector<int> dropped;
    for (int i = 0; i < icon.IconCount(); ++i) {
      const TKIconImageInfo image = icon.ImageInfo(i);
      if (!filter.Keep(image.Width, image.Height, image.Bpp, image.IsPNG))
        dropped.push_back(i);
    }
    for (auto i = dropped.rbegin(); i != dropped.rend(); ++i)
      icon.Delete(*i);
    TMemoryStream file;
    if (icon.IconCount() > 0)
      icon.SaveToStream(file);
    file.SetPosition(0);
    return filter.Finish(std::move(file));
  }

  TLibraryRule FRule;
  std::unique_ptr<TFileIcons> FIcons;
  std::filesystem::path FFile;
  std::uintmax_t FModuleSize = 0;
};

// What a library has room for: the group and image numbers left below 16 bits, and the bytes
// left below MaxLibraryBytes.
class LibraryRoom {
public:
  LibraryRoom(const TPEResourceModule &Module, std::uint64_t Bytes)
      : FGroups(Free(Module, IconGroupType, MaxLibraryIcons)),
        FImages(Free(Module, IconImageType, MaxLibraryImages)), FBytes(Bytes) {}

  // Takes the room of one more icon; raises ELibraryFull, naming how many of Asked icons fit,
  // when there is none.
  void Take(TMemoryStream &IconFile, int Fitted, int Asked) {
    const int images = ImageCount(IconFile);
    const auto bytes = static_cast<std::uint64_t>(IconFile.GetSize());
    if (FGroups < 1 || FImages < images || FBytes + bytes > MaxLibraryBytes)
      throw ELibraryFull("only the first " + std::to_string(Fitted) + " of " +
                         std::to_string(Asked) + " icons fit into one library (at most " +
                         std::to_string(MaxLibraryIcons) + " icons, " +
                         std::to_string(MaxLibraryImages) + " images and " +
                         std::to_string(MaxLibraryBytes >> 20) + " MB)");
    FGroups -= 1;
    FImages -= images;
    FBytes += bytes;
  }

private:
  // The numbers left for resources of Type: they are given on from the highest present.
  static std::int64_t Free(const TPEResourceModule &Module, const std::u16string &Type,
                           int Largest) {
    return Largest - std::int64_t{ResourceNameToInt(Module.GetUniqueResourceName(Type))} + 1;
  }
  static int ImageCount(TMemoryStream &IconFile) {
    ByteReader reader(
        IconFile.Bytes(), [] { throw Exception("Invalid icon format"); }, IconFormat::CountAt);
    return reader.U16();
  }

  std::int64_t FGroups, FImages;
  std::uint64_t FBytes;
};

// Builds the library in memory: each icon added takes the next position after the icons the
// library holds, its caption the string of that position.
class LibraryBuilder {
public:
  explicit LibraryBuilder(TPEResourceModule &Module)
      : FModule(Module), FCaptions(Module), FPosition(IconGroupCount(Module)) {}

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
    FCaptions.Set(FPosition++, Caption);
    return true;
  }

private:
  static int IconGroupCount(const TPEResourceModule &Module) {
    int groups = 0;
    for (int i = 0; i < Module.ResourceCount(); ++i)
      groups += Module.ResourceDetails(i).ResourceType() == IconGroupType;
    return groups;
  }

  TPEResourceModule &FModule;
  TLibraryCaptions FCaptions;
  int FPosition;
};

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
                         const TLibraryProgress &OnProgress, TLibraryRule Rule) {
  RegisterResourceClasses();
  const TFileEditLock lock(Filename);
  TLibraryResult result;
  TPEResourceModule module;
  std::uint64_t startBytes = LibraryTemplate().size();
  if (Mode == lmUpdate && std::filesystem::exists(Filename)) {
    module.LoadFromFile(Filename);
    startBytes = std::filesystem::file_size(Filename);
  } else {
    module.DecodeImage(LibraryTemplate());
    result.FromTemplate = true;
  }
  LibraryRoom room(module, startBytes);

  {
    SourceReader reader(Rule); // releases the last source's mapping before the library is written
    LibraryBuilder builder(module);
    const int total = static_cast<int>(Sources.size());
    for (int done = 0; done < total; ++done) {
      const TLibrarySource &source = Sources[static_cast<std::size_t>(done)];
      StorableIcon icon = reader.Read(source);
      std::string reason;
      if (icon.Refusal.empty())
        room.Take(icon.File, result.IconsAdded, total);
      if (!icon.Refusal.empty()) {
        result.LeftOut.push_back({source, icon.Refusal});
      } else if (!builder.Add(icon.File, source.Caption, reason)) {
        result.LeftOut.push_back({source, reason});
      } else {
        ++result.IconsAdded;
        result.ImagesLeftOut.insert(result.ImagesLeftOut.end(), icon.ImagesLeftOut.begin(),
                                    icon.ImagesLeftOut.end());
      }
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
  TLibraryCaptions captions(module);
  int removed = 0;
  for (const int position : IconIndices) {
    int groups = 0;
    for (int i = 0; i < module.ResourceCount(); ++i) {
      if (module.ResourceDetails(i).ResourceType() != IconGroupType || groups++ != position)
        continue;
      module.DeleteResource(i);
      captions.Remove(position);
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
  for (int i = 0; i < module.ResourceCount(); ++i) {
    if (auto *group = dynamic_cast<TIconGroupResourceDetails *>(&module.ResourceDetails(i))) {
      TLibraryIcon icon{group->ResourceName(), {}, {}};
      for (int e = 0; e < group->ResourceCount(); ++e) {
        const TIconGroupEntry entry = group->Entry(e);
        icon.Images.push_back({ToText(std::to_string(entry.Id)),
                               entry.Width == 0 ? 256 : entry.Width,
                               entry.Height == 0 ? 256 : entry.Height, entry.Bits,
                               static_cast<std::uint32_t>(entry.BytesInRes)});
      }
      icons.push_back(std::move(icon));
    }
  }

  // The captions as the platform's string loader reads them: string p names icon p.
  const DataModule mapped(FileName);
  if (mapped) {
    const std::vector<std::u16string> captions =
        ModuleStrings(mapped.Handle(), static_cast<int>(icons.size()));
    for (std::size_t p = 0; p < captions.size() && p < icons.size(); ++p)
      icons[p].Caption = captions[p];
  }
  return icons;
}

} // namespace glyx
