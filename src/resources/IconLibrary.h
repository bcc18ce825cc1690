// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Icon libraries: resource-only 32-bit DLLs (.icl, .dll) holding one icon group per icon and a
// string table with one caption per icon. New libraries start from the template the program
// carries as its resource "10"/"ICL"; existing ones can be extended in place.
//
// A library is written only through the safe save: it is built in memory, every icon is read
// first, and only then does the new file replace the old one (kept as its backup, lib.~icl).
// Any failure leaves the previous file as it was. Edits hold the file's edit lock
// (TFileEditLock) from reading to saving; EFileBusy when another program keeps it too long.
//
//   std::vector<TLibrarySource> sources = IconsOfFile("shell.dll");
//   TLibraryResult result = CreateICL("my.icl", sources, lmUpdate,
//                                     [](int Done, int Total) { return !cancelled; });
//   for (const TLeftOutIcon &icon : result.LeftOut) ... // icons that could not be stored
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace glyx {

// One icon to put into a library: the icon at IconIndex among the file's icon groups (an icon
// or cursor file is read whole when the file is not a module), stored with Caption.
struct TLibrarySource {
  std::filesystem::path FileName;
  int IconIndex = 0;
  std::u16string Caption;
};

// An icon that could not be stored: it takes no group and no caption.
struct TLeftOutIcon {
  TLibrarySource Source;
  std::string Reason; // what the classic rule refused, or the group reader's error
};

// An image that the classic rule kept out of an icon that was stored.
struct TLeftOutImage {
  TLibrarySource Source;
  int Width = 0, Height = 0, BitCount = 0;
  bool Png = false;
};

// Which images a library keeps.
enum TLibraryRule : int {
  lrKeepAll, // every image as stored, 256-pixel and PNG-stored images included
  lrClassic, // for systems before 2007: no image 255 pixels high or more, no PNG-stored image
};

struct TLibraryResult {
  int IconsAdded = 0;
  std::vector<TLeftOutIcon> LeftOut;
  std::vector<TLeftOutImage> ImagesLeftOut;
  bool FromTemplate = false; // a new library, not an extended one
  bool Cancelled = false;    // the progress callback stopped the build: nothing was written
};

enum TLibraryMode {
  lmOverwrite, // a new library from the template; an existing file is replaced (and backed up)
  lmUpdate,    // extend an existing library in place; a new one from the template otherwise
};

// Called after each source with the number of sources done and their total; false stops the
// build before anything is written.
using TLibraryProgress = std::function<bool(int Done, int Total)>;

// A source that can be read neither as an icon group of a module nor as an icon file, or whose
// index lies beyond the file's icons ("Invalid icon resource index"); the whole command stops
// and nothing is written.
class ELibrarySourceError : public Exception {
public:
  ELibrarySourceError(std::filesystem::path FileName, const std::string &Message)
      : Exception(Message), FFileName(std::move(FileName)) {}
  const std::filesystem::path &FileName() const { return FFileName; }

private:
  std::filesystem::path FFileName;
};

// The most one library holds: its icon groups and their images are resources numbered with
// 16 bits, and its file is kept to a size that every reader can map at once.
inline constexpr int MaxLibraryIcons = 0xFFFF;
inline constexpr int MaxLibraryImages = 0xFFFF;
inline constexpr std::uint64_t MaxLibraryBytes = std::uint64_t{128} << 20;

// The sources would pass what one library holds (MaxLibraryIcons groups, MaxLibraryImages
// images, MaxLibraryBytes): the build stops before anything is written, and the message names
// how many of the sources' icons fit.
class ELibraryFull : public Exception {
public:
  using Exception::Exception;
};

// Builds or extends the library Filename with the sources, in order. Icon groups are named on
// from the highest group number present, their images on from the highest image number; the
// captions of the run go to new string-table blocks, 16 per block, caption k at position
// k mod 16. Every image is kept as stored; under lrClassic images 255 pixels high or more are
// dropped from every icon (listed in ImagesLeftOut) and an icon that still holds a PNG-stored
// image, or holds no image then, is left out. Errors: the loader's errors for an existing file
// that is not a PE32 image (lmUpdate), ELibrarySourceError, ELibraryFull, and the errors of the
// safe save; with any of them nothing is written.
TLibraryResult CreateICL(const std::filesystem::path &Filename,
                         const std::vector<TLibrarySource> &Sources, TLibraryMode Mode,
                         const TLibraryProgress &OnProgress = {}, TLibraryRule Rule = lrKeepAll);

// Removes the icon at position IconIndex (0-based, among the icon groups in directory order)
// with its images and its caption: captions are keyed by position, so the captions of the icons
// behind it move up one place and every icon keeps its own. False, and nothing written, when
// there is no such icon.
bool RemoveFromICL(const std::filesystem::path &Filename, int IconIndex);
// Removes several icons in one edit of the file (one backup); positions as above, counted
// before any is removed. Returns how many were removed; nothing is written when none was.
int RemoveFromICL(const std::filesystem::path &Filename, std::vector<int> IconIndices);

// Every icon of a file, captioned "<file name without its last extension>_<index>", or, in a
// classic 16-bit library, by its group's name when it has one; a file without icons gives none.
std::vector<TLibrarySource> IconsOfFile(const std::filesystem::path &FileName);

// One icon of a library as the icon view shows it.
struct TLibraryImage {
  std::u16string Name; // of the image resource
  int Width = 0, Height = 0, BitCount = 0;
  std::uint32_t Size = 0;
};
struct TLibraryIcon {
  std::u16string GroupName;
  std::u16string Caption; // empty when the icon view shows its default caption
  std::vector<TLibraryImage> Images;
};

// The icon groups of a library in directory order with their images (as the group lists
// them) and captions: the non-empty strings among the identifiers 0 to n - 1 (n icons), in
// identifier order, given to the icons in their order.
std::vector<TLibraryIcon> ListICL(const std::filesystem::path &FileName);

// The library template: a PE32 resource-only DLL with one version resource and nothing else.
std::span<const std::uint8_t> LibraryTemplate();

} // namespace glyx
