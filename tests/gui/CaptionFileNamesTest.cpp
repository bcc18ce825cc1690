#include "app/CaptionFileNames.h"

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

} // namespace
} // namespace glyx
