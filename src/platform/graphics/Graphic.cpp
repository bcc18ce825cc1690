// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/Graphic.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <string>

namespace glyx {

void TGraphic::LoadFromFile(const std::filesystem::path &FileName) {
  TFileStream stream(FileName, fmOpenRead);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::filesystem::path &FileName) {
  // A picture saved to a file is an export: its source is still there.
  WriteFileAtomically(
      FileName, [this](TStream &Stream) { SaveToStream(Stream); }, TFlush::WhenReplacing);
}

void TGraphic::Assign(const TGraphic *Source) {
  if (Source && Source->AssignTo(*this))
    return;
  throw EConvertError(std::string("Cannot assign a ") + (Source ? Source->ClassName() : "nil") +
                      " to a " + ClassName());
}

void TGraphic::Draw(TCanvas &, const TRect &) {}

bool TGraphic::AssignTo(TGraphic &) const {
  return false;
}

void TGraphic::Changed() {
  if (OnChange)
    OnChange(*this);
}

} // namespace glyx
