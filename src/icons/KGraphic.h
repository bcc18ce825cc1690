// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TKGraphic: the base of the icon library's own graphics. It adds a description and the file
// filter of the format, for save dialogs and format lists.
#include "platform/graphics/Graphic.h"

#include <string>

namespace glyx {

class TKGraphic : public TGraphic {
public:
  const std::string &Description() const { return FDescription; }
  void SetDescription(std::string Value) { FDescription = std::move(Value); }
  const std::string &FileFilter() const { return FFileFilter; }
  void SetFileFilter(std::string Value) { FFileFilter = std::move(Value); }

private:
  std::string FDescription;
  std::string FFileFilter;
};

} // namespace glyx
