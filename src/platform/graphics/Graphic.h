// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TGraphic: the abstract picture that icons, bitmaps and PNG images share. It has a size, may be
// empty or transparent, loads from and saves to streams and files, copies itself from another
// graphic with Assign, and tells listeners about changes through OnChange.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace glyx {

// Picture data that a graphic class cannot read, or a picture file of an unknown kind.
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

// Bits per pixel of a bitmap: 15 and 16 bits differ in their colour masks.
enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};

// A point in pixels.
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint &, const TPoint &) = default;
};

// A rectangle in pixels: Left and Top inside, Right and Bottom just outside.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  std::int32_t Width() const { return Right - Left; }
  std::int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect &, const TRect &) = default;
};

class TCanvas;
class TGraphic;
using TNotifyEvent = std::function<void(TGraphic &Sender)>;

class TGraphic {
public:
  TGraphic() = default;
  virtual ~TGraphic() = default;
  TGraphic(const TGraphic &) = delete;
  TGraphic &operator=(const TGraphic &) = delete;

  // The name of the class, used in conversion errors.
  virtual const char *ClassName() const = 0;

  int Width() const { return GetWidth(); }
  int Height() const { return GetHeight(); }
  // A graphic that cannot change its size ignores these.
  virtual void SetWidth(int) {}
  virtual void SetHeight(int) {}
  bool Empty() const { return GetEmpty(); }
  bool Transparent() const { return GetTransparent(); }
  virtual void SetTransparent(bool Value) { FTransparent = Value; }

  // Reads the graphic from the stream's position; replaces the present contents.
  virtual void LoadFromStream(TStream &Stream) = 0;
  // Writes the graphic at the stream's position.
  virtual void SaveToStream(TStream &Stream) = 0;
  void LoadFromFile(const std::filesystem::path &FileName);
  // Writes the file completely or not at all: a previous file stays intact when saving fails.
  // As an export it waits for the disk only when it replaces a file (TFlush::WhenReplacing).
  void SaveToFile(const std::filesystem::path &FileName);

  // Copies Source into this graphic. The generic form asks Source to convert itself (AssignTo)
  // and raises EConvertError "Cannot assign a X to a Y" when it cannot; Source nil counts as
  // "nil". Subclasses handle the sources they know and call this for the rest.
  virtual void Assign(const TGraphic *Source);

  // Draws the graphic into Rect of the canvas; TCanvas::Draw and StretchDraw call it. A graphic
  // that cannot draw itself draws nothing.
  virtual void Draw(TCanvas &Canvas, const TRect &Rect);

  TNotifyEvent OnChange;

protected:
  // Converts this graphic into Dest; false when it does not know how.
  virtual bool AssignTo(TGraphic &Dest) const;
  // Fires OnChange; subclasses run their own updates first.
  virtual void Changed();

  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual bool GetEmpty() const = 0;
  virtual bool GetTransparent() const { return FTransparent; }

private:
  bool FTransparent = false;
};

} // namespace glyx
