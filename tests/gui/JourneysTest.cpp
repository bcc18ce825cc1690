// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Features used one after another, the way users do: each test walks a journey through the real
// window and checks what a user would check (files on disk, what the view and the image list
// show, the selection, the window's size).
#include "app/DragOut.h"
#include "app/ExportCommands.h"
#include "app/FileListModel.h"
#include "app/FileListPanel.h"
#include "app/FolderPanel.h"
#include "app/IconPreview.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/LibraryCommands.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/OmniBar.h"
#include "gui/GuiTestHelpers.h"
#include "gui/MessageBoxCatcher.h"
#include "resources/IconLibrary.h"
#include "support/AniBuilder.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// A module of icons named by its string table, each one 16 x 16 and one 32 x 32 image.
Bytes NamedModule(const std::vector<std::u16string> &Names) {
  std::vector<IconGroup> groups;
  std::map<unsigned, std::u16string> strings;
  for (unsigned i = 0; i < Names.size(); ++i) {
    groups.push_back(
        {Number(i + 1), {BitmapImage(16, 16, 32, 2 * i + 1), BitmapImage(32, 32, 32, 2 * i + 2)}});
    strings[i] = Names[i];
  }
  return IconModule(groups, {}, StringTables(strings));
}

class JourneysTest : public ::testing::Test {
protected:
  void Start(const std::vector<fs::path> &Files) { window = StartWindow(Files, {900, 650}); }
  TIconViewPanel &view() { return window->IconView(); }
  QString Status() { return window->Frame().gbStat0()->Caption(); }
  std::vector<int> Selected() {
    std::vector<int> positions;
    for (int i = 0; i < view().ThumbnailCount(); ++i)
      if (view().IsSelected(i))
        positions.push_back(i);
    return positions;
  }
  int Row(const fs::path &File) {
    TFileListModel &rows = window->Files().FileListModel();
    for (int row = 0; row < rows.rowCount(); ++row)
      if (rows.Node(row).FilePath == Q(File))
        return row;
    return -1;
  }
  void Show(const fs::path &File) {
    window->FileListChange(&window->Files().FileListModel().Node(Row(File)));
  }

  TempTree tree;
  std::unique_ptr<Twnd_glyx_Main> window;
  MessageBoxCatcher boxes;
};

// An animated cursor, a frame clicked and previewed, then a module: its icons list their images.
// A frame's long name leaves the window as wide as it was.
TEST_F(JourneysTest, ACursorFrameThenAModuleIcon) {
  AniBuilder animation;
  animation.Frames = {IcoBuilder().Cursor().AddBitmap(32, 32, 32, 1).Build(),
                      IcoBuilder().Cursor().AddBitmap(32, 32, 32, 2).Build()};
  const fs::path cursor =
      WriteFile(tree.Path(std::string(120, 'w') + "_hourglass.ani"), animation.Build());
  const fs::path module = WriteFile(tree.Path("shell.dll"), NamedModule({u"Open", u"Close"}));
  Start({cursor, module});
  Show(cursor);
  const int width = window->width();
  ASSERT_EQ(view().ThumbnailCount(), 2);
  ClickThumbnail(view(), 1);
  EXPECT_EQ(window->ImageList().IconBox()->count(), 1);
  QTest::keyClick(view().Grid(), Qt::Key_Return);
  ASSERT_NE(window->Preview(), nullptr);
  EXPECT_EQ(window->Preview()->ImageIndex(), 0);
  window->Preview()->close();
  Pump();
  EXPECT_EQ(window->width(), width);

  Show(module);
  ClickThumbnail(view(), 1);
  EXPECT_EQ(window->ImageList().IconBox()->count(), 2) << Status().toStdString();
  EXPECT_EQ(window->ImageList().IconBoxHeader()->text(), "Close - 2 images");
  EXPECT_FALSE(Status().contains("cannot be shown")) << Status().toStdString();
  QTest::keyClick(view().Grid(), Qt::Key_Return);
  EXPECT_EQ(window->Preview()->ImageIndex(), 1); // the largest image
  EXPECT_EQ(window->width(), width);
}

// Select, filter, clear the filter: the selection outlives it. A drag let go inside the window
// is no drop of files. Saving while filtered writes the selected icons that are shown.
TEST_F(JourneysTest, SelectFilterDragAndSave) {
  const fs::path module = WriteFile(tree.Path("tools.dll"),
                                    NamedModule({u"Hammer", u"Saw", u"Drill", u"Screw", u"Nail"}));
  const fs::path other = WriteFile(tree.Path("other.dll"), NamedModule({u"Other"}));
  Start({module, other});
  Show(module);
  ClickThumbnail(view(), 0);
  ClickThumbnail(view(), 3, Qt::ControlModifier);
  ASSERT_EQ(Selected(), (std::vector<int>{0, 3}));

  QTest::keyClicks(view().eFilter(), "saw");
  EXPECT_EQ(view().SelectedCount(), 0); // none of the selected is shown
  view().eFilter()->setFocus();
  QTest::keyClick(view().eFilter(), Qt::Key_Escape);
  EXPECT_EQ(view().Filter(), "");
  EXPECT_EQ(Selected(), (std::vector<int>{0, 3}));
  EXPECT_EQ(view().IconListHeader()->text(), "tools.dll - 2 of 5 icons selected");

  // The drag's data dropped back on the window: the file list and the view stay.
  QString error;
  std::unique_ptr<QMimeData> dragged = window->DragOut().IconsData(view().Icons(true), &error);
  ASSERT_NE(dragged, nullptr) << error.toStdString();
  const QPoint inside = window->rect().center();
  QDragEnterEvent enter(inside, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(QPointF(inside), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  Pump();
  EXPECT_EQ(window->Files().FileListModel().rowCount(), 2);
  EXPECT_EQ(view().Icon(0).ModuleName, Q(module));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 3}));

  // Files from elsewhere are still taken.
  const fs::path dropped =
      WriteFile(tree.AddFolder("more") / "dropped.dll", NamedModule({u"Extra"}));
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(Q(dropped))});
  QDragEnterEvent enterFromOutside(inside, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enterFromOutside);
  EXPECT_TRUE(enterFromOutside.isAccepted());
  QDropEvent fromOutside(QPointF(inside), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &fromOutside);
  WaitForListing(*window);
  EXPECT_NE(Row(dropped), -1);

  window->FormDropFiles({Q(module)});

  WaitForListing(*window);
  ASSERT_EQ(view().ThumbnailCount(), 5);
  ClickThumbnail(view(), 0);
  ClickThumbnail(view(), 1, Qt::ControlModifier);
  ClickThumbnail(view(), 4, Qt::ControlModifier);
  view().SetFilter("a"); // Hammer, Saw, Nail
  const fs::path out = tree.AddFolder("out");
  window->Export().ChooseFolder = [&](const QString &) { return Q(out); };
  window->Export().pmSaveIconSelected()->trigger();
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
  EXPECT_TRUE(fs::exists(out / "Hammer.ico"));
  EXPECT_TRUE(fs::exists(out / "Saw.ico"));
  EXPECT_TRUE(fs::exists(out / "Nail.ico"));
  EXPECT_TRUE(Status().startsWith("3 icon files written")) << Status().toStdString();
}

// Every theme in turn over a filtered view with a selection: the selection and the filter stay,
// and the thumbnails take each theme's colours at once.
TEST_F(JourneysTest, ThemesWhileThumbnailsAreShown) {
  const fs::path module =
      WriteFile(tree.Path("many.dll"), NamedModule({u"Apple", u"Apricot", u"Banana", u"Avocado"}));
  Start({module});
  view().SetFilter("ap");
  ClickThumbnail(view(), 1);
  ASSERT_TRUE(WaitForPictures(view()));
  for (QAction *theme : window->Frame().ThemeMenu()->actions()) {
    theme->trigger();
    Pump();
    EXPECT_EQ(view().Filter(), "ap");
    EXPECT_EQ(Selected(), std::vector<int>{1}) << theme->text().toStdString();
    const QImage shown = view().Grid()->viewport()->grab().toImage();
    const QPalette colors = view().Grid()->palette();
    const QPoint selectedFace = view().Grid()->RowRect(1).topLeft() + QPoint(4, 4);
    const QPoint otherFace = view().Grid()->RowRect(0).topLeft() + QPoint(4, 4);
    EXPECT_EQ(QColor(shown.pixel(selectedFace)), colors.color(QPalette::Highlight))
        << theme->text().toStdString();
    EXPECT_EQ(QColor(shown.pixel(otherFace)), colors.color(QPalette::Button))
        << theme->text().toStdString();
  }
}

// A library edited while the view is filtered: the icons removed are the ones selected, the view
// and the file list follow the library, and its backup holds what it held before.
TEST_F(JourneysTest, LibraryEditsWhileFiltered) {
  const fs::path source =
      WriteFile(tree.Path("src.dll"), NamedModule({u"red", u"blue", u"black", u"green", u"brown"}));
  const fs::path library = tree.Path("colours.icl");
  std::vector<TLibrarySource> sources = IconsOfFile(source);
  const char16_t *names[] = {u"red", u"blue", u"black", u"green", u"brown"};
  for (std::size_t i = 0; i < sources.size(); ++i)
    sources[i].Caption = names[i];
  CreateICL(library, sources, lmOverwrite);
  Start({library});
  QStringList questions;
  window->Libraries().LibraryDialogs.Confirm = [&](const QString &Text) {
    questions << Text;
    return true;
  };
  view().SetFilter("b"); // blue, black, brown
  ASSERT_EQ(view().ShownPositions().size(), 3u);
  ClickThumbnail(view(), view().ShownPositions()[0]);                      // blue
  ClickThumbnail(view(), view().ShownPositions()[2], Qt::ControlModifier); // brown
  window->Libraries().pmRemoveFromICL()->trigger();
  EXPECT_EQ(questions, QStringList{"Do you want to remove 2 icons from library colours.icl?"});

  std::vector<std::u16string> captions;
  for (const TLibraryIcon &icon : ListICL(library))
    captions.push_back(icon.Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"red", u"black", u"green"}));
  QStringList shown;
  for (int i = 0; i < view().ThumbnailCount(); ++i)
    shown << view().Icon(i).Caption;
  EXPECT_EQ(shown, (QStringList{"red", "black", "green"}));
  EXPECT_EQ(window->Files().FileListModel().Node(Row(library)).IconCount, 3);
  const fs::path backup = tree.Path("colours.~icl");
  EXPECT_EQ(ListICL(backup).size(), 5u);

  // Then the icons of another module are added to it: each keeps its caption at its place.
  const fs::path more = WriteFile(tree.Path("more.dll"), NamedModule({u"white", u"grey"}));
  window->Files().List({TListRequest::lkAddFiles, {}, {Q(more)}});
  ASSERT_TRUE(WaitForListing(*window));
  view().SetFilter("");
  Show(more);
  window->Libraries().LibraryDialogs.ChooseFile = [&] { return Q(library); };
  window->Libraries().LibraryDialogs.AskExisting = [](const QString &) {
    return TLibraryCommands::elAddToIt;
  };
  window->Libraries().LibraryDialogs.Inform = [](const QString &) {};
  window->Libraries().pmSaveICLFromViewAll()->trigger();
  captions.clear();
  for (const TLibraryIcon &icon : ListICL(library))
    captions.push_back(icon.Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"red", u"black", u"green", u"white", u"grey"}));
  EXPECT_EQ(window->Files().FileListModel().Node(Row(library)).IconCount, 5);
  Show(library);
  shown.clear();
  for (int i = 0; i < view().ThumbnailCount(); ++i)
    shown << view().Icon(i).Caption;
  EXPECT_EQ(shown, (QStringList{"red", "black", "green", "white", "grey"}));
}

// The save dialogs open in the folder being browsed, then where the last export went.
TEST_F(JourneysTest, SaveDialogsOpenWhereTheUserIs) {
  const fs::path module =
      WriteFile(tree.AddFolder("pictures") / "icons.dll", NamedModule({u"One"}));
  Start({});
  window->Folders().SelectFolder(Q(tree.Path("pictures")));
  WaitForListing(*window);
  Pump();
  EXPECT_EQ(window->Export().DialogFolder(), Q(tree.Path("pictures")));
  Show(module);
  const fs::path out = tree.AddFolder("elsewhere");
  window->Export().ChooseFolder = [&](const QString &) { return Q(out); };
  window->Export().pmSaveIconAll()->trigger();
  EXPECT_EQ(window->Export().DialogFolder(), Q(out));
}

} // namespace
} // namespace glyx
