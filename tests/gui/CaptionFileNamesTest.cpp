// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CaptionFileNames.h"
#include "icons/PngSet.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

// Captions come from the files' own string tables and resource names: whatever they hold, the
// name stays one plain name in the chosen folder, and no name is given twice.
TEST(CaptionFileNames, EveryCaptionGivesOnePlainNameOnce) {
  TCaptionFileNames names(".ico");
  const struct {
    const char *Caption, *Name;
  } cases[] = {{"Folder", "Folder.ico"},
               {"folder", "folder (2).ico"},
               {"a/b", "a_b.ico"},
               {"line\r\nbreak", "line__break.ico"},
               {"..", "icon.ico"},
               {"", "icon (2).ico"},
               {"\x1b]0;title\x07", "_]0;title_.ico"}};
  for (const auto &c : cases)
    EXPECT_EQ(names.Next(QString::fromUtf8(c.Caption)).toStdString(), c.Name) << c.Caption;
}

// A caption longer than a file name may be (a 16-bit library's 255 Latin-1 characters are 510
// bytes in UTF-8) is shortened by whole characters to 255 bytes, its number included.
TEST(CaptionFileNames, LongCaptionsAreShortenedToFit) {
  TCaptionFileNames names(".ico");
  const QString latin(255, QChar(0xE9));
  const QString first = names.Next(latin);
  EXPECT_EQ(first.toUtf8().size(), 254); // 125 two-byte characters and ".ico"
  EXPECT_TRUE(first.startsWith(QString(125, QChar(0xE9))));
  const QString second = names.Next(latin);
  EXPECT_LE(second.toUtf8().size(), 255);
  EXPECT_TRUE(second.endsWith(" (2).ico"));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100); // 4 bytes each
  const QString third = names.Next(emoji);
  EXPECT_EQ(third.toUtf8().size(), 62 * 4 + 4);
  EXPECT_FALSE(third.contains(QChar(0xFFFD)));
}

// The bases of PNG sets leave room for the longest ending the set writer adds to them, so that
// "Save to PNG" of an icon with a long caption writes its files instead of failing on the name.
TEST(CaptionFileNames, BasesOfPngSetsLeaveRoomForTheirEndings) {
  TCaptionFileNames names("", PngSetNameTailBytes);
  const QString first = names.Next(QString(300, 'a'));
  EXPECT_EQ(first.size(), 255 - static_cast<qsizetype>(PngSetNameTailBytes));
  EXPECT_EQ(first.toUtf8().size() + std::string("_65535x65535_32_65535.png").size(), 255u);
  EXPECT_TRUE(names.Next(QString(300, 'a')).endsWith(" (2)"));
}

} // namespace
} // namespace glyx
