// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of the readers of icon-group and string resources: any bytes read as an icon or
// cursor file for a group (TExIcon, TExCursor), as a group or image resource, as a string-table
// block or as a message table either work or raise glyx::Exception; never a crash or a read out
// of bounds. What a group accepts is turned back into a picture with the same images.
#include "resources/ExIcon.h"
#include "resources/PEResourceModule.h"
#include "resources/ResourceClasses.h"
#include "resources/ResourceGraphics.h"
#include "resources/ResourceMessages.h"

#include <cstdlib>

namespace {

using glyx::Exception;

void AsGroupFile(const std::vector<std::uint8_t> &Bytes, glyx::TPEResourceModule &Module,
                 bool Cursor) {
  glyx::TIconCursorGroupResourceDetails *group;
  if (Cursor)
    group = &glyx::TResourceDetails::CreateNew<glyx::TCursorGroupResourceDetails>(Module, 0, u"1");
  else
    group = &glyx::TResourceDetails::CreateNew<glyx::TIconGroupResourceDetails>(Module, 0, u"1");
  glyx::TMemoryStream stream{std::vector<std::uint8_t>(Bytes)};
  try {
    group->LoadImage(stream);
  } catch (const Exception &) {
    return;
  }
  glyx::TPicture picture;
  group->GetImage(picture); // an exception here is a finding
  const auto *icon = dynamic_cast<const glyx::TExIconCursor *>(picture.Graphic());
  if (group->ResourceCount() > 0 && (!icon || icon->ImageCount() != group->ResourceCount()))
    std::abort();
  Module.DeleteResource(Module.IndexOfResource(group));
}

template <class T> void AsResource(const std::vector<std::uint8_t> &Bytes, const char16_t *Type) {
  auto details = glyx::TResourceDetails::Create<T>(nullptr, 0, u"1", Type, Bytes);
  try {
    if constexpr (std::is_base_of_v<glyx::TTextResourceDetails, T>) {
      for (int i = 0; i < details->Count(); ++i)
        details->GetString(i);
    } else if constexpr (std::is_base_of_v<glyx::TIconCursorGroupResourceDetails, T>) {
      for (int i = 0; i < details->ResourceCount(); ++i)
        details->Entry(i);
    } else {
      details->Width();
      details->Height();
      details->PixelFormat();
    }
  } catch (const Exception &) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  glyx::RegisterResourceClasses();
  const std::vector<std::uint8_t> bytes(Data, Data + Size);
  glyx::TPEResourceModule module;
  AsGroupFile(bytes, module, false);
  AsGroupFile(bytes, module, true);
  AsResource<glyx::TIconGroupResourceDetails>(bytes, u"14");
  AsResource<glyx::TIconResourceDetails>(bytes, u"3");
  AsResource<glyx::TCursorResourceDetails>(bytes, u"1");
  AsResource<glyx::TBitmapResourceDetails>(bytes, u"2");
  AsResource<glyx::TStringResourceDetails>(bytes, u"6");
  AsResource<glyx::TMessageResourceDetails>(bytes, u"11");
  return 0;
}
