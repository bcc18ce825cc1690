// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// "Install as cursor theme…": the roles previewed on light and dark, what is missing said, the
// theme installed where asked, and a theme not written here left alone.
#include "app/CursorThemeDlg.h"
#include "desktop/CursorTheme.h"
#include "support/AniBuilder.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;

TEST(CursorThemeDlg, PreviewsRolesAndInstallsOnlyOverItsOwnThemes) {
  test::TempTree tree;
  tree.AddFolder("source");
  const auto cursor = test::IcoBuilder().Cursor().AddBitmap(32, 32, 32).HotSpot(1, 1).Build();
  test::WriteFile(tree.Path("source/Arrow.cur"), cursor);
  test::AniBuilder busy;
  busy.Frames = {cursor, cursor};
  test::WriteFile(tree.Path("source/Busy.ani"), busy.Build());
  const QString themes = QString::fromStdString(tree.Path("themes").string());

  TCursorThemeDlg dialog(QString::fromStdString(tree.Path("source").string()), themes);
  EXPECT_EQ(dialog.eName->text(), "source");
  int pictures = 0, missing = 0;
  for (const QLabel *label : dialog.findChildren<QLabel *>()) {
    pictures += !label->pixmap().isNull();
    missing += label->text() == "missing";
  }
  EXPECT_EQ(pictures, 4); // two roles, each on light and on dark
  EXPECT_EQ(missing, CursorRoleCount - 2);
  EXPECT_TRUE(dialog.mNotes->toPlainText().contains("Help Select: missing"));

  dialog.eName->setText("Mine");
  dialog.eSizes->setText("24,48");
  QString error;
  ASSERT_TRUE(dialog.Install(&error)) << error.toStdString();
  EXPECT_TRUE(fs::is_regular_file(tree.Path("themes/Mine") / CursorThemeMark));
  EXPECT_TRUE(fs::is_symlink(tree.Path("themes/Mine/cursors/left_ptr")));
  ASSERT_TRUE(dialog.Install(&error)) << error.toStdString(); // its own: replaced

  tree.AddFile("themes/Theirs/index.theme", "[Icon Theme]\n");
  dialog.eName->setText("Theirs");
  EXPECT_FALSE(dialog.Install(&error));
  EXPECT_TRUE(error.contains("not written by Glyphary"));
  dialog.eSizes->setText("24,huge");
  EXPECT_FALSE(dialog.Install(&error));
}

// An animated role steps through its frames in the preview; a still one stays as it is.
TEST(CursorThemeDlg, AnimatedRolesStepThroughTheirFrames) {
  test::TempTree tree;
  tree.AddFolder("source");
  const auto small = test::IcoBuilder().Cursor().AddBitmap(16, 16, 32).Build();
  const auto large = test::IcoBuilder().Cursor().AddBitmap(32, 32, 32).HotSpot(1, 1).Build();
  test::WriteFile(tree.Path("source/Arrow.cur"), large);
  test::AniBuilder busy;
  busy.Frames = {small, large};
  busy.DisplayRate = 3; // 50 ms
  test::WriteFile(tree.Path("source/Busy.ani"), busy.Build());

  TCursorThemeDlg dialog(QString::fromStdString(tree.Path("source").string()), {});
  std::vector<std::pair<const QLabel *, qint64>> shown;
  for (const QLabel *label : dialog.findChildren<QLabel *>())
    if (!label->pixmap().isNull())
      shown.emplace_back(label, label->pixmap().cacheKey());
  ASSERT_EQ(shown.size(), 4u);
  const auto stepped = [&] {
    int count = 0;
    for (const auto &[label, key] : shown)
      count += label->pixmap().cacheKey() != key;
    return count;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return stepped() == 2; }, 5000))
      << "the busy cursor steps on light and on dark";
  EXPECT_EQ(stepped(), 2) << "the arrow stays";
}

} // namespace
} // namespace glyx
