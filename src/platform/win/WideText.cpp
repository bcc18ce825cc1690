// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/WideText.h"

#include <cstdint>

namespace glyx {

// Encodes one value as UTF-8 in 1 to 4 bytes by range; for example U+00E9 gives
// 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9. Values 0xD800..0xDFFF take the three-byte
// branch like any other value below 0x10000.
void AppendUtf8(std::string &Out, std::uint32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

namespace {

bool IsHighSurrogate(std::uint32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::string ToUtf8(std::u16string_view Text) {
  std::string out;
  // The input length is only a first guess: non-ASCII units need two to four bytes each, so the
  // string may still grow.
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    std::uint32_t c = Text[i];
    // Only a high surrogate directly followed by a low one is combined, and the low one is
    // consumed by ++i; for example D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600. Any
    // other surrogate passes through as its own value.
    if (IsHighSurrogate(c) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1]))
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);
    AppendUtf8(out, c);
  }
  return out;
}

std::optional<std::u16string> FromUtf8(std::string_view Text) {
  std::u16string out;
  // One UTF-16 unit per input byte is an upper bound: 1 to 3 bytes give one unit, and 4 bytes give
  // two.
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size();) {
    const auto lead = static_cast<std::uint8_t>(Text[i]);
    std::size_t length;
    std::uint32_t code;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4, code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // A sequence cut off at the end of the text fails instead of reading past it; i < Text.size()
    // keeps the subtraction from wrapping.
    if (Text.size() - i < length)
      return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(Text[i + k]);
      if ((next & 0xC0) != 0x80)
        return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    // Reject overlong forms and values beyond the Unicode range.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return std::nullopt;
    // Values above the BMP become a surrogate pair; for example 0x1F600 - 0x10000 = 0xF600 gives
    // 0xD800+0x3D and 0xDC00+0x200.
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += length;
  }
  return out;
}

// Text must not be empty, because its first byte is read unchecked.
std::size_t Utf8CharLength(std::string_view Text) {
  const auto lead = static_cast<unsigned char>(Text[0]);
  if (lead < 0x80)
    return 1;
  const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || Text.size() < length)
    return 0;
  // The shift yields the lead byte's payload mask: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(Text[k]);
    if ((next & 0xC0) != 0x80)
      return 0;
    code = code << 6 | (next & 0x3F);
  }
  // Stricter than FromUtf8: an encoded surrogate (0xD800..0xDFFF) also counts as invalid here.
  const bool valid = (length != 3 || (code >= 0x800 && (code < 0xD800 || code > 0xDFFF))) &&
                     (length != 4 || (code >= 0x10000 && code <= 0x10FFFF));
  return valid ? length : 0;
}

char16_t FromWindows1252(std::uint8_t Byte) {
  static constexpr char16_t High[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Only 0x80..0x9F go through the table, indexed from 0x80; every other byte is the Latin-1 code
  // point of the same value.
  return Byte >= 0x80 && Byte < 0xA0 ? High[Byte - 0x80] : Byte;
}

char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z')
    return static_cast<char16_t>(c - 0x20);
  // Below 0xE0, every character except a..z is returned as it is, including the Latin-1 capitals
  // and signs.
  if (c < 0xE0)
    return c;
  if (c <= 0xFE && c != 0xF7) // Latin-1 à..þ, without the division sign
    return static_cast<char16_t>(c - 0x20);
  // The only Latin-1 small letter whose capital lies outside Latin-1.
  if (c == 0xFF)
    return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs letters as even upper / odd lower, except a shifted run in the middle.
    const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // For example 0x101 (odd, normal run) folds to 0x100, while 0x13A (even, shifted run) folds to
    // 0x139. The four excluded code points fall through to the final return unchanged.
    return shifted ? static_cast<char16_t>(c % 2 == 0 ? c - 1 : c)
                   : static_cast<char16_t>(c % 2 == 1 ? c - 1 : c);
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) // Greek α..ω, final sigma left alone
    return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) // Cyrillic а..я
    return static_cast<char16_t>(c - 0x20);
  // This block's capitals lie 0x50 lower (0x400..0x40F), not 0x20 lower like а..я.
  if (c >= 0x450 && c <= 0x45F) // Cyrillic ѐ..џ
    return static_cast<char16_t>(c - 0x50);
  return c;
}

int CompareIgnoreCase(std::u16string_view A, std::u16string_view B) {
  const std::size_t common = A.size() < B.size() ? A.size() : B.size();
  // Folded units are compared by their numeric value, so the order is by code unit, not by any
  // language's rules.
  for (std::size_t i = 0; i < common; ++i) {
    const char16_t a = FoldCase(A[i]), b = FoldCase(B[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  // With an equal common part the shorter text sorts first; for example "ab" against "ABC" gives
  // -1.
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

} // namespace glyx
