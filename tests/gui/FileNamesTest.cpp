// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/FileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace glyx {
namespace {

// Every name comes back as the same bytes; valid UTF-8 reads as its text.
TEST(FileNamesTest, NamesKeepTheirBytesBothWays) {
  const struct {
    std::string Bytes;
    bool Utf8;
  } names[] = {
      {"plain.ico", true},
      {"Z\xC3\xBCrich.ico", true},
      {"\xF0\x9F\x98\x80.ico", true},  // a character beyond the 16-bit plane
      {"\xED\xA0\x80.ico", false},     // an encoded surrogate
      {"caf\xE9.ico", false},          // Latin-1
      {"\xC0\xAF.ico", false},         // an overlong "/"
      {"\xE2\x82", false},             // a character cut short at the end
      {"\xF4\x90\x80\x80.ico", false}, // beyond U+10FFFF
      {"\xFF\xFE", false},
  };
  for (const auto &name : names) {
    const QString text = FileNameText(name.Bytes);
    EXPECT_EQ(FileNameBytes(text), name.Bytes) << name.Bytes;
    EXPECT_EQ(text == QString::fromUtf8(name.Bytes), name.Utf8) << name.Bytes;
  }
  EXPECT_EQ(FileNameText("caf\xE9").size(), 4); // one stand-in per odd byte
}

} // namespace
} // namespace glyx
