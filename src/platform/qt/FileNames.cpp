// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/FileNames.h"

#include "platform/win/WideText.h"

#include <cstddef>
#include <utility>

namespace glyx {

namespace {

constexpr char16_t EscapedBytes = 0xDC00; // U+DC80 to U+DCFF hold the bytes 0x80 to 0xFF

// The code point of the valid UTF-8 sequence at the start of Bytes and its length, or length 0.
std::pair<char32_t, std::size_t> DecodeOne(std::string_view Bytes) {
  const auto byte = [&](std::size_t At) { return static_cast<unsigned char>(Bytes[At]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80)
    return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0; // shorter forms of a code point are invalid
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (Bytes.size() < length)
    return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80)
      return {0, 0};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {0, 0};
  return {code, length};
}

} // namespace

QString FileNameText(std::string_view Bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(Bytes.size()));
  while (!Bytes.empty()) {
    const auto [code, length] = DecodeOne(Bytes);
    if (length == 0) {
      text += QChar(static_cast<char16_t>(EscapedBytes + static_cast<unsigned char>(Bytes[0])));
      Bytes.remove_prefix(1);
      continue;
    }
    if (code >= 0x10000) {
      text += QChar(QChar::highSurrogate(code));
      text += QChar(QChar::lowSurrogate(code));
    } else {
      text += QChar(static_cast<char16_t>(code));
    }
    Bytes.remove_prefix(length);
  }
  return text;
}

std::string FileNameBytes(const QString &Text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(Text.size()));
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const char16_t unit = Text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < Text.size() &&
        QChar::isLowSurrogate(Text[i + 1].unicode())) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(unit, Text[++i].unicode()));
    } else if (unit >= EscapedBytes + 0x80 && unit <= EscapedBytes + 0xFF) {
      bytes += static_cast<char>(unit - EscapedBytes);
    } else {
      AppendUtf8(bytes, unit); // another lone surrogate cannot be a name's: kept as it came
    }
  }
  return bytes;
}

} // namespace glyx
