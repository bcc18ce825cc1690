// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// UTF-16 text as the Windows facilities keep it: conversion to and from UTF-8 for files and
// terminals, and the case-insensitive comparison that resource and registry names use.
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

// The upper-case form used to compare names without regard to case (ASCII, Latin-1, Greek and
// Cyrillic letters; other characters compare as they are).
char16_t FoldCase(char16_t Char);

// Negative, zero or positive like a three-way comparison of the folded texts.
int CompareIgnoreCase(std::u16string_view A, std::u16string_view B);
inline bool EqualsIgnoreCase(std::u16string_view A, std::u16string_view B) {
  return A.size() == B.size() && CompareIgnoreCase(A, B) == 0;
}

} // namespace glyx
