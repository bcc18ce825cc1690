// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The picture registry: which graphic class reads a picture file of a given extension, with a
// description for file dialogs, and TPicture, the holder of one graphic of any class.
//
//   RegisterFileFormat("ICO", "Icons", GraphicClassOf<TExIcon>());
//   TPicture picture;
//   picture.LoadFromFile("a.ico"); // picture.Graphic() is a TExIcon
#include "platform/graphics/Graphic.h"
#include "platform/rtl/Exceptions.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glyx {

// A graphic class as a value: its name and how to make an empty object of it.
struct TGraphicClass {
  const char *Name;
  std::unique_ptr<TGraphic> (*Create)();
};

template <class T> const TGraphicClass &GraphicClassOf() {
  static const TGraphicClass record{
      T().ClassName(), []() -> std::unique_ptr<TGraphic> { return std::make_unique<T>(); }};
  return record;
}

struct TFileFormat {
  std::string Extension; // without the dot, as registered ("ICO")
  std::string Description;
  const TGraphicClass *GraphicClass;
};

// Adds a format; a later registration of the same extension takes precedence. The registry is
// process-wide and filled at start-up.
void RegisterFileFormat(std::string Extension, std::string Description,
                        const TGraphicClass &GraphicClass);
// Withdraws every format of the class.
void UnregisterGraphicClass(const TGraphicClass &GraphicClass);
// The format of an extension (with or without its dot, without regard to case), else null.
const TFileFormat *FindFileFormat(std::string_view Extension);
// The registered formats, most recent first.
std::vector<TFileFormat> FileFormats();

class TPicture {
public:
  TGraphic *Graphic() const { return FGraphic.get(); }
  // The picture takes the graphic; null empties the picture.
  void SetGraphic(std::unique_ptr<TGraphic> Value) { FGraphic = std::move(Value); }
  void Clear() { FGraphic.reset(); }

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Reads the stream with the graphic class registered for Extension. Raises EInvalidGraphic
  // "Unknown picture file extension (.ext)" when none is; the picture is unchanged on any error.
  void LoadFromStream(TStream &Stream, std::string_view Extension);
  // The same with the file's own extension.
  void LoadFromFile(const std::filesystem::path &FileName);

private:
  std::unique_ptr<TGraphic> FGraphic;
};

} // namespace glyx
