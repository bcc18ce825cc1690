// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/PictureFormats.h"

#include <algorithm>
#include <cctype>

namespace glyx {

namespace {

// A function-local static, so formats registered from other files' static initialisers find the
// vector already constructed.
std::vector<TFileFormat> &Formats() {
  static std::vector<TFileFormat> formats;
  return formats;
}

// Strips only one leading dot: ".png" gives "png", "..png" gives ".png", "" stays "".
std::string_view WithoutDot(std::string_view Extension) {
  return !Extension.empty() && Extension.front() == '.' ? Extension.substr(1) : Extension;
}

bool SameText(std::string_view A, std::string_view B) {
  // Compares byte by byte with std::tolower; the cast to unsigned char keeps bytes above 127 from
  // being passed as negative values.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

} // namespace

void RegisterFileFormat(std::string Extension, std::string Description,
                        const TGraphicClass &GraphicClass) {
  // Inserted at the front, so FindFileFormat, which returns the first match, finds the newest
  // registration of an extension.
  Formats().insert(Formats().begin(),
                   {std::string(WithoutDot(Extension)), std::move(Description), &GraphicClass});
}

void UnregisterGraphicClass(const TGraphicClass &GraphicClass) {
  std::erase_if(Formats(),
                [&](const TFileFormat &Format) { return Format.GraphicClass == &GraphicClass; });
}

const TFileFormat *FindFileFormat(std::string_view Extension) {
  const std::string_view wanted = WithoutDot(Extension);
  for (const TFileFormat &format : Formats())
    if (SameText(format.Extension, wanted))
      return &format;
  return nullptr;
}

// Returns a copy, so later registrations do not change a list already handed out.
std::vector<TFileFormat> FileFormats() {
  return Formats();
}

void TPicture::LoadFromStream(TStream &Stream, std::string_view Extension) {
  const TFileFormat *format = FindFileFormat(Extension);
  if (!format)
    throw EInvalidGraphic("Unknown picture file extension (." + std::string(WithoutDot(Extension)) +
                          ")");
  // A fresh graphic is created and loaded; FGraphic is replaced only after LoadFromStream returns,
  // so a throwing load leaves the picture as it was.
  std::unique_ptr<TGraphic> graphic = format->GraphicClass->Create();
  graphic->LoadFromStream(Stream);
  FGraphic = std::move(graphic);
}

void TPicture::LoadFromFile(const std::filesystem::path &FileName) {
  TFileStream stream(FileName, fmOpenRead);
  // extension() keeps the dot (".ico" for "a.ico"), which WithoutDot removes; a name with no
  // extension looks up "".
  LoadFromStream(stream, FileName.extension().string());
}

} // namespace glyx
