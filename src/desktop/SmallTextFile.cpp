// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/SmallTextFile.h"

#include "platform/rtl/Streams.h"

namespace glyx {

std::optional<std::string> ReadSmallTextFile(const std::filesystem::path &File, std::size_t Limit) {
  try {
    TFileStream stream(File, fmOpenRead);
    const std::int64_t size = stream.GetSize();
    // A negative size, or one above Limit, gives none before any buffer is allocated.
    if (size < 0 || static_cast<std::uint64_t>(size) > Limit)
      return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    stream.ReadBuffer(text.data(), size);
    return text;
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

} // namespace glyx
