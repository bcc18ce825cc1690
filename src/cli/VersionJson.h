// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A module's version resource as the commands print it in JSON: null when the module has none.
#include "platform/win/WideText.h"
#include "update/VersionInfo.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace glyx::cli {

template <class Json = nlohmann::ordered_json>
Json VersionJson(const std::optional<TVersionInfo> &Info) {
  if (!Info)
    return nullptr;
  return Json{{"productName", ToUtf8(Info->ProductName)},
              {"description", ToUtf8(Info->Description)},
              {"company", ToUtf8(Info->CompanyName)},
              {"copyright", ToUtf8(Info->Copyright)},
              {"fileVersion", FileVersionNumber(*Info)},
              {"productVersion", ProductVersionNumber(*Info)},
              {"fileVersionText", ToUtf8(Info->FileVersionText)},
              {"productVersionText", ToUtf8(Info->ProductVersionText)}};
}

} // namespace glyx::cli
