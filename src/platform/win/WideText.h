// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// UTF-16 text as the Windows facilities keep it: conversion to and from UTF-8 for files and
// terminals, and the case-insensitive comparison that resource and registry names use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glyx {

// Encodes UTF-16 as UTF-8. An unpaired surrogate is kept as its own three-byte sequence, so
// every UTF-16 text survives a round trip through FromUtf8.
std::string ToUtf8(std::u16string_view Text);

// Decodes UTF-8 (including the three-byte form of unpaired surrogates); nullopt when the bytes
// are not well-formed.
std::optional<std::u16string> FromUtf8(std::string_view Text);

// Code (a code point, or an unpaired surrogate in its three-byte form) appended to Out as UTF-8.
void AppendUtf8(std::string &Out, std::uint32_t Code);

// The length of the UTF-8 character that starts Text (not empty), strictly read: 0 when it is
// not one (malformed, overlong, an encoded surrogate or beyond U+10FFFF).
std::size_t Utf8CharLength(std::string_view Text);

// A byte of Windows-1252 text (the code page of the neutral language, which 16-bit modules
// have) as UTF-16: as Latin-1 but for 0x80..0x9F, which hold "€", "›" and other signs there
// rather than control characters. Bytes that 1252 leaves unassigned keep their value.
char16_t FromWindows1252(std::uint8_t Byte);

// The upper-case form used to compare names without regard to case (ASCII, Latin-1, Greek and
// Cyrillic letters; other characters compare as they are).
char16_t FoldCase(char16_t Char);

// Negative, zero or positive like a three-way comparison of the folded texts.
int CompareIgnoreCase(std::u16string_view A, std::u16string_view B);
inline bool EqualsIgnoreCase(std::u16string_view A, std::u16string_view B) {
  return A.size() == B.size() && CompareIgnoreCase(A, B) == 0;
}

} // namespace glyx
