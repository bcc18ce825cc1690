// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TKIcon: one icon or cursor in memory as an ordered list of images, each a bitmap image (a
// colour DIB section plus a 1-bit AND mask) or a PNG image held as its stored stream and decoded
// when its pixels are first needed. It reads and writes the ICO/CUR format and keeps a current
// image that it chooses itself for a requested size.
//
// The container and the ICO/CUR format live in KIcon.cpp, icon handles and drawing in
// KIconDraw.cpp, single-image import, export and editing in KIconEdit.cpp.
#include "icons/IconRecord.h"
#include "icons/KGraphic.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/PngImage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Module.h"

#include <span>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace glyx {

// The file is no module, or a module without icon groups.
class ENoIconResources : public Exception {
public:
  ENoIconResources() : Exception("Invalid module or no icon resources") {}
};

// ---- Size helpers of device-independent bitmaps

// Bytes in one DIB row of Width pixels at Bpp bits, padded to 4 bytes.
std::int64_t RowBytes(std::int64_t Width, std::int64_t Bpp);
// RowBytes x Height; saturates at INT64_MAX for sizes no memory could hold.
std::int64_t BitmapBytes(std::int64_t Width, std::int64_t Bpp, std::int64_t Height);
// Colour-table entries of a bitmap: 2^Bpp up to 8 bits (1 for 0 bits), else 0.
int PaletteSize(int Bpp);
// The header of a 1-bit AND mask of Width x Height with its two colours, black and white.
BITMAPINFO FillMaskInfo(int Width, int Height);

// ---- Images

enum TKIconAlignStyle { asNone, asCenter };
enum TKIconDrawStyle { idsNormal, idsNoMask, idsMaskOnly, idsAlphaChannel };

struct TKIconDimension {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const TKIconDimension &, const TKIconDimension &) = default;
};

// The colour bitmap and the mask bitmap of one image.
struct TKIconHandles {
  HBITMAP hXOR;
  HBITMAP hAND;
  friend bool operator==(const TKIconHandles &, const TKIconHandles &) = default;
};

// The view of one image that the container hands out. A bitmap image has iXOR, hXOR/pXOR and
// hAND/pAND; a PNG image has IsPNG and PNG (its decoded pixels, to be read, not changed: the
// container writes the stream it stored); a record with neither is empty (left by a failed
// load) and is not written. Bitmap pixels are stored as DIBs are: rows bottom-up and padded to
// 4 bytes, 32-bit pixels B, G, R, A with straight alpha; in the mask bit 7 of a byte is the
// leftmost pixel and 1 means transparent.
struct TKIconData : TKIconImageFields {
  HBITMAP hXOR;
  HBITMAP hAND;
  bool IsPNG = false;
  std::shared_ptr<TPngImage> PNG;
};

// What the directory of an icon file lists about one image; reading it decodes nothing.
struct TKIconImageInfo {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Bpp = 0;
  std::int32_t BytesInRes = 0;
  TPoint HotSpot;
  bool IsPNG = false;
};

// One icon group of a module: its name ("#5" for a numbered one) and the resource found at its
// place in the directory.
struct TIconGroup {
  std::u16string Name;
  HRSRC Resource;
};

// ---- The container

class TBitmap;
class TCanvas;
class TKAlphaBitmap;

class TKIcon : public TKGraphic {
public:
  TKIcon();
  ~TKIcon() override;

  const char *ClassName() const override { return "TKIcon"; }

  // Releases every image; CurrentIndex becomes -1. No change event; Cursor stays.
  virtual void Clear();
  // Recomputes the display depth, MaxWidth/MaxHeight and (with OptimalIcon) the current image.
  virtual void UpdateMetrics();

  // Replaces the contents by the icon or cursor at the stream's position. Each image is read
  // from the offset its directory entry gives, relative to where the icon data starts. A PNG
  // image is kept as stored, its size and depth taken from its header chunk; entries that
  // point at the same bytes share them, and their pixels are decoded once. Errors: "Invalid
  // icon format", EOutOfResources, "Error while allocating icon data" and the stream's own
  // errors; the images before the failing one stay usable.
  void LoadFromStream(TStream &Stream) override;
  // Writes the container as ICO or CUR data at the stream's position (nothing when empty). A
  // PNG image is written as the stream it was stored in, byte for byte; one made from pixels
  // is encoded, and its BytesInRes becomes the encoded size.
  void SaveToStream(TStream &Stream) override;
  // Copies another TKIcon (through the ICO format) or, for other graphics, asks them to convert.
  void Assign(const TGraphic *Source) override;

  // Releases image Index and closes the gap; ignored out of range.
  void Delete(int Index);
  // A view of image Index whose pointers and handles still belong to the container (they stay
  // valid until that image is deleted or replaced, or the container cleared); all zero out of
  // range. A PNG image is decoded for it; one that cannot be decoded has no PNG.
  TKIconData GetIconData(int Index) const;
  TKIconData IconData(int Index) const { return GetIconData(Index); }
  // The directory's view of image Index without decoding anything; all zero out of range.
  TKIconImageInfo ImageInfo(int Index) const;
  // Decodes image Index when it is a PNG image not decoded yet; raises the decoder's error
  // ("PNG image is too large" beyond TPngImage::MaxIconSide). Nothing for other images.
  void DecodeImage(int Index) const;
  TKIconDimension Dimensions(int Index) const;
  std::int32_t Widths(int Index) const { return Dimensions(Index).Width; }
  std::int32_t Heights(int Index) const { return Dimensions(Index).Height; }
  TPoint HotSpot(int Index) const;
  void SetHotSpot(int Index, TPoint Value);
  TKIconHandles Handles(int Index) const;

  // ---- Loading from modules and file associations (KIconModules.cpp)
  //
  // A module is mapped as a data file for the call and freed before it returns. Icon groups are
  // numbered in the order of the module's resource directory: named groups first, then numbered
  // ones by ascending number. A group is read as a cursor group when Cursor is set. Errors:
  // "Invalid module or no icon resources" (not a module, or no icon group), "Invalid icon
  // resource index", "Invalid icon resource" (group or image missing, damaged or of the wrong
  // kind, or naming more image bytes than the module holds), the image errors of LoadFromStream,
  // "changed while being read" (the module's file shrank while it was read) and "Out of memory".
  // A failure before the first image leaves the container untouched; a later one leaves it as a
  // failed LoadFromStream does.

  // The icon group at position Index (0-based) among the module's icon groups.
  void LoadFromModuleByIndex(const std::filesystem::path &ModuleName, int Index);
  // The group named ResName; "#n" names the group with the numeric ID n.
  void LoadFromModule(const std::filesystem::path &ModuleName, const std::u16string &ResName);
  void LoadFromModule(const std::filesystem::path &ModuleName, std::uint16_t ID);
  // The same on a module the caller has loaded and keeps.
  void LoadFromResourceByIndex(HMODULE Instance, int Index);
  // The icon group found at its place in the module's directory (see IconGroups), also when
  // another group has a name that a look-up cannot tell from its own. A container that reads
  // cursors looks up the cursor group of the same name.
  void LoadFromGroup(HMODULE Instance, const TIconGroup &Group);
  void LoadFromResource(HMODULE Instance, const std::u16string &ResName);
  void LoadFromResource(HMODULE Instance, std::uint16_t ID);
  // The icon that HKEY_CLASSES_ROOT associates with Extension (with its leading dot); every
  // failure raises "Error while resolving associated icon".
  void LoadFromAssocExtension(const std::u16string &Extension);
  // The icon associated with the file's extension, else the file's first icon group.
  void LoadFromAssocFile(const std::filesystem::path &FileName);

  // Only the constructor sets Transparent; the container always reports itself transparent.
  void SetTransparent(bool Value) override;

  // ---- Icon handles and drawing (KIconDraw.cpp)

  // An icon handle of image Index (out of range: image 0 with DisplayAll, else the current
  // image) at the display's colour depth, which the caller destroys with DestroyIcon; 0 when the
  // container is empty. A PNG image has no bitmaps to make one from: EOutOfResources.
  HICON CreateHandle(int Index = -1);
  // Draws the current image, or with DisplayAll every image in a row or column, into Rect:
  // stretched to it when StretchEnabled, else at their own size centred in it. Styles as
  // TKIconDrawStyle says. A PNG image that cannot be decoded is left out, as an empty record.
  void Draw(TCanvas &Canvas, const TRect &Rect) override;

  // ---- Single-image import, export and editing (KIconEdit.cpp)

  // Appends / inserts / replaces an image copied from a colour and a mask bitmap (the handles
  // stay the caller's). A pair without mask, or one that holds the record's own handles, raises
  // "Invalid icon bitmap handles"; a pair without colour bitmap is refused for a new record.
  void Add(const TKIconHandles &Handles);
  void Insert(int Index, const TKIconHandles &Handles);
  void SetHandles(int Index, const TKIconHandles &Value);
  // Replaces the contents by the one image of an icon handle (InHandleBpp may force its depth).
  void LoadFromHandle(HICON Handle);
  // Append one image: up to 32 pixels wide as a bitmap image, wider as a PNG image (a bitmap
  // buffer is always added as a bitmap image). Nil does nothing.
  void AddFromBitmap(TBitmap *Bitmap);
  void AddFromAlphaBitmap(TKAlphaBitmap *Bitmap);
  // How AddFromPng stores the image: by its width (as above), or as PNG or as a 32-bit bitmap
  // whatever its size.
  enum class TStorage { ByWidth, Png, Bitmap };
  void AddFromPng(TPngImage *PngImage, TStorage Storage = TStorage::ByWidth);
  // Appends a PNG image of Png, of the size and depth its header gives, decoded when first
  // needed.
  void AddStoredPng(std::shared_ptr<TStoredPng> Png);
  // Write image Index into an object the caller owns; nothing out of range or for nil. A PNG
  // image that cannot be decoded raises the decoder's error.
  void CopyToBitmap(int Index, TBitmap *Bitmap);
  void CopyToAlphaBitmap(int Index, TKAlphaBitmap *Bitmap);
  void CopyToPng(int Index, TPngImage *Png) const;
  // The PNG stream image Index is written as (as stored, or as last encoded); empty for a bitmap
  // image.
  std::span<const std::uint8_t> PngStream(int Index) const;
  // Rebuilds the mask of image Index: pixels of Color (a colour value; with HasAlpha its top
  // byte is compared with the alpha too) become transparent, all others opaque. A PNG image has
  // no mask and is left alone.
  void MaskFromColor(int Index, std::uint32_t Color, bool HasAlpha);
  // Rebuilds the mask of 32-bit bitmap image Index from its alpha: wholly transparent pixels
  // become transparent in the mask too, so that drawing without alpha shows the same outline (a
  // partly transparent pixel keeps its alpha and stays in the mask). Images without alpha and
  // PNG images are left alone.
  void MaskFromAlpha(int Index);
  // Change the canvas size of image Index (pixels are moved, not scaled, anchored by
  // AlignStyle); sizes below 1 and the present size are ignored. PNG images keep their size.
  void SetDimensions(int Index, TKIconDimension Value);
  void SetWidths(int Index, std::int32_t Value);
  void SetHeights(int Index, std::int32_t Value);
  // The current image's, while DisplayAll is false.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;

  // ---- Properties
  TKIconAlignStyle AlignStyle() const { return FAlignStyle; }
  void SetAlignStyle(TKIconAlignStyle Value) { FAlignStyle = Value; }
  int CurrentIndex() const { return FCurrentIndex; }
  void SetCurrentIndex(int Value);
  bool Cursor() const { return FCursor; }
  void SetCursor(bool Value) { FCursor = Value; }
  bool DisplayAll() const { return FDisplayAll; }
  void SetDisplayAll(bool Value);
  bool DisplayHorz() const { return FDisplayHorz; }
  void SetDisplayHorz(bool Value);
  int IconCount() const { return static_cast<int>(FIconData.size()); }
  TKIconDrawStyle IconDrawStyle() const { return FIconDrawStyle; }
  void SetIconDrawStyle(TKIconDrawStyle Value);
  int InHandleBpp() const { return FInHandleBpp; }
  void SetInHandleBpp(int Value);
  bool InHandleFullAlpha() const { return FInHandleFullAlpha; }
  void SetInHandleFullAlpha(bool Value) { FInHandleFullAlpha = Value; }
  int MaxHeight() const { return FMaxHeight; }
  int MaxWidth() const { return FMaxWidth; }
  bool OptimalIcon() const { return FOptimalIcon; }
  void SetOptimalIcon(bool Value);
  float OverSizeWeight() const { return FOverSizeWeight; }
  void SetOverSizeWeight(float Value);
  TKIconDimension RequestedSize() const { return FRequestedSize; }
  void SetRequestedSize(TKIconDimension Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  bool StretchEnabled() const { return FStretchEnabled; }
  void SetStretchEnabled(bool Value);

protected:
  // Runs UpdateMetrics, then fires OnChange.
  void Changed() override;
  int GetWidth() const override;
  int GetHeight() const override;
  bool GetEmpty() const override { return FIconData.empty(); }

private:
  // Reads the group resource Group and its images into the container (KIconModules.cpp).
  void LoadGroup(HMODULE Instance, HRSRC Group);
  // The same, then the check that the module's file did not change meanwhile, and Changed.
  void LoadGroupChecked(HMODULE Instance, HRSRC Group);
  // Draws image Index at (X, Y) into a target of Width x Height (KIconDraw.cpp).
  void DrawImage(TCanvas &Canvas, int Index, int X, int Y, int Width, int Height);
  // Copies the bitmaps of Handles into record Index (KIconEdit.cpp); KeepHandleBpp ignores
  // InHandleBpp.
  void LoadImageFromHandles(int Index, const TKIconHandles &Handles, bool KeepHandleBpp);
  // Rebuilds the mask of bitmap image Index: pixels (B, G, R, A) for which Transparent holds
  // become transparent, all others opaque.
  void RebuildMask(int Index, const std::function<bool(const std::uint8_t *Pixel)> &Transparent);
  // Moves the pixels of record Index onto a canvas of the new size (KIconEdit.cpp).
  void ResizeImage(int Index, TKIconDimension NewSize);
  // Appends a zeroed record of the given size and depth; its index.
  int AppendRecord(int Width, int Height, int Bpp);

  bool ValidIndex(int Index) const { return Index >= 0 && Index < IconCount(); }
  // The decoded pixels of a PNG record; the decoder's error when they cannot be had.
  static TPngImage &PngPixels(const TKIconImage &Image) { return *Image.PNG->Decoded(); }
  // Writes the ICO/CUR data, encoding the PNG images that have no stream yet.
  void WriteIconStream(TStream &Stream) const;

  TKIconAlignStyle FAlignStyle = asCenter;
  int FBpp = 0;
  bool FCreating = false;
  int FCurrentIndex = -1;
  bool FCursor = false;
  bool FDisplayAll = false;
  bool FDisplayHorz = false;
  std::vector<TKIconImage> FIconData;
  TKIconDrawStyle FIconDrawStyle = idsNormal;
  int FInHandleBpp = 0;
  bool FInHandleFullAlpha = true;
  int FMaxHeight = 0;
  int FMaxWidth = 0;
  bool FOptimalIcon = true;
  float FOverSizeWeight = 1000.0f;
  TKIconDimension FRequestedSize{32, 32};
  int FSpacing = 2;
  bool FStretchEnabled = true;
};

// ---- Counting a module's resources (KIconModules.cpp; CountModuleIcons is in IconCount.h)

// The number of resource names of Type in the module (icon groups by default).
int CountResources(HMODULE Module, const ResourceId &Type = RT_GROUP_ICON);
// The module's icon groups in directory order, the positions LoadFromResourceByIndex counts.
std::vector<TIconGroup> IconGroups(HMODULE Module);

// ---- Drawing helpers (KIconDraw.cpp)

// Blends Count 32-bit straight-alpha pixels (B, G, R, A) over Dest: each of B, G, R becomes
// ((a + 1) x source + (256 - a) x dest) shr 8; the destination's alpha stays.
void BlendLine(const std::uint8_t *Source, std::uint8_t *Dest, int Count);
// True when any pixel of the 32-bit pixels (B, G, R, A) has an alpha byte other than 0: such an
// image is drawn and exported by its alpha alone, its mask ignored.
bool HasAlpha(std::span<const std::uint8_t> Pixels);
// A monochrome device bitmap of Width x Height without initial bits; EOutOfResources on failure.
HBITMAP CreateMaskBitmap(int Width, int Height);
// The pixels of a bitmap as a bottom-up DIB of its own depth (rows padded to 4 bytes).
std::vector<std::uint8_t> GetBitmapPixels(HBITMAP Bitmap);
// Composes one image of Width x Height onto the canvas at (X, Y) in a draw style. The colour
// and mask pixels are the image's own DIB memory when given (unstretched drawing), else they
// are read from the bitmaps; MaskDC and ColorDC are memory contexts holding the bitmaps (MaskDC
// may be 0). A 32-bit image with any alpha byte other than 0 is blended by its alpha and its
// mask is not applied; one whose alpha bytes are all 0 is opaque and cut out by its mask.
void DrawIconParts(TCanvas &Canvas, int X, int Y, TKIconDrawStyle Style, int Bpp,
                   std::span<const std::uint8_t> AndPixels, std::span<const std::uint8_t> XorPixels,
                   HBITMAP Mask, HBITMAP Color, HDC MaskDC, HDC ColorDC, int Height, int Width);

// ---- Editing helpers (KIconEdit.cpp)

// Sets every fourth byte (3, 7, 11, ... below Count) to Value when all of them are 0.
void FillAlphaIfEmpty(std::uint8_t *Pixels, std::size_t Count, std::uint8_t Value);
// Fills the buffer from a colour bitmap and an AND mask (rows RowBytes(width, 1) apart, the
// buffer's size) as the image is drawn: a 32-bit image with any alpha keeps its own alpha and
// the mask is ignored; otherwise masked pixels get alpha 0 and the others 255. Nothing when a
// part is missing.
void AlphaBitmapFromParts(TKAlphaBitmap *Buffer, HBITMAP Color, const std::uint8_t *AndPixels,
                          int Bpp);
// Copies Count bits (most significant first) from Source to Dest; a positive Offset skips
// that many bits of Dest, a negative one -Offset bits of Source. Other bits of Dest stay.
void CopyBits(const std::uint8_t *Source, std::uint8_t *Dest, std::int64_t Count,
              std::int64_t Offset);

} // namespace glyx
