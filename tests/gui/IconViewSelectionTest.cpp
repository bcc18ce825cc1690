// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Selecting several thumbnails of the icon view with the mouse and the keyboard, the commands
// on the selection, and the filter box.
#include "app/ExportCommands.h"
#include "app/FileListPanel.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/LibraryCommands.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/OmniBar.h"
#include "components/ThumbnailGrid.h"
#include "gui/GuiTestHelpers.h"
#include "gui/MessageBoxCatcher.h"
#include "resources/IconLibrary.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// A module of Count icons of one 16 x 16 image each.
Bytes ModuleBytes(int Count, unsigned Seed = 1) {
  // Each group gets the number i + 1 and one 16 x 16, 32-bit image seeded with Seed + i. For
  // example, Count 3 and Seed 1 give groups 1, 2 and 3 with seeds 1, 2 and 3.
  std::vector<IconGroup> groups;
  for (int i = 0; i < Count; ++i)
    groups.push_back({Number(static_cast<unsigned>(i + 1)),
                      {BitmapImage(16, 16, 32, Seed + static_cast<unsigned>(i))}});
  // Only the groups are passed, so the module holds icons and nothing else.
  return IconModule(groups);
}

// Each test writes its files into a temporary tree, starts the main window on them, and reads the
// outcome back through the icon view's own queries. boxes records the texts of message boxes shown
// meanwhile, and the last test checks them.
class IconViewSelectionTest : public ::testing::Test {
protected:
  // The fixed size keeps the grid's layout the same from run to run, but tests still read
  // Columns() rather than assuming a count. Activating the window and focusing the grid puts
  // keyboard focus where a user's click would.
  void Start(const std::vector<fs::path> &Files) {
    window = StartWindow(Files, {859, 627});
    view().Widget()->window()->activateWindow();
    view().Grid()->setFocus();
  }
  TIconViewPanel &view() { return window->IconView(); }
  // A thumbnail's cell in the grid's viewport.
  QRect Cell(int Position) {
    // RowRect is in the grid's content coordinates, and mouse events land in the viewport, so the
    // scroll offset is taken off. For example, a cell at y 400 with the view scrolled by 300 is at
    // y 100 on screen.
    return view().Grid()->RowRect(Position).translated(-view().Grid()->ScrollOffset());
  }
  QList<int> Selected() {
    // Every position is checked in order, so the list is ascending, which the QList comparisons
    // below rely on.
    QList<int> positions;
    for (int i = 0; i < view().ThumbnailCount(); ++i)
      if (view().IsSelected(i))
        positions << i;
    return positions;
  }
  void Click(int Position, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    ClickThumbnail(view(), Position, Modifiers);
  }
  void Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    // Keys go straight to the grid widget, whatever holds focus.
    QTest::keyClick(view().Grid(), static_cast<Qt::Key>(Key), Modifiers);
  }
  QString Title() { return view().IconListHeader()->text(); }
  // The first status caption of the window frame, which shows the selection count without the file
  // name.
  QString Status() { return window->Frame().gbStat0()->Caption(); }
  int Columns() { return view().Grid()->ColumnCount(); }

  TempTree tree;
  std::unique_ptr<Twnd_glyx_Main> window;
  MessageBoxCatcher boxes;
};

TEST_F(IconViewSelectionTest, ClicksSelectOneToggleAndSelectARange) {
  const fs::path ten = WriteFile(tree.Path("ten.dll"), (ModuleBytes(10)));
  Start({ten});
  Click(2);
  EXPECT_EQ(Selected(), QList<int>{2});
  EXPECT_EQ(Title(), "ten.dll - 1 of 10 icons selected");
  Click(5, Qt::ControlModifier);
  // Ctrl adds to the selection and makes the clicked thumbnail the current one.
  EXPECT_EQ(Selected(), (QList<int>{2, 5}));
  EXPECT_EQ(view().ThumbIndex(), 5);
  // The image list follows the current thumbnail. Captions count from 0 while the groups are
  // numbered from 1, so position 5 is "ten_5".
  EXPECT_EQ(window->ImageList().IconBoxHeader()->text(), "ten_5 - 1 image");
  Click(8, Qt::ShiftModifier); // from the last clicked one
  // The range 5..8 replaces the earlier selection, so 2 drops out.
  EXPECT_EQ(Selected(), (QList<int>{5, 6, 7, 8}));
  Click(6, Qt::ControlModifier); // toggled off, yet the current one
  EXPECT_EQ(Selected(), (QList<int>{5, 7, 8}));
  EXPECT_EQ(view().ThumbIndex(), 6);
  EXPECT_EQ(view().Grid()->CurrentRow(), 6); // the keyboard's frame goes with it
  EXPECT_EQ(Title(), "ten.dll - 3 of 10 icons selected");
  EXPECT_EQ(Status(), "3 of 10 icons selected");

  // A right click inside the selection keeps it for the popup; outside, it selects one.
  ClickThumbnail(view(), 7, Qt::NoModifier, Qt::RightButton);
  // The popup is closed straight away, so the next right click starts with no menu open.
  window->IconView().IconListPopup()->hide();
  EXPECT_EQ(Selected(), (QList<int>{5, 7, 8}));
  // Inside the selection, a right click keeps the selection and only moves the current thumbnail
  // to 7.
  EXPECT_EQ(view().ThumbIndex(), 7);
  ClickThumbnail(view(), 1, Qt::NoModifier, Qt::RightButton);
  window->IconView().IconListPopup()->hide();
  EXPECT_EQ(Selected(), QList<int>{1});

  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected().size(), 10);
  // Escape empties the selection. With nothing selected, the title goes back to the plain count
  // and the status caption becomes empty.
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Selected().isEmpty());
  EXPECT_EQ(Title(), "ten.dll - 10 icons");
  EXPECT_EQ(Status(), "");
}

TEST_F(IconViewSelectionTest, ARubberBandOnTheEmptyAreaSelectsWhatItMeets) {
  const fs::path ten = WriteFile(tree.Path("ten.dll"), (ModuleBytes(10)));
  Start({ten});
  QWidget *panel = view().Grid()->viewport();
  const int columns = Columns();
  // The band reaches only the centre of column 1, so at least three columns are needed for column
  // 2 to lie outside it.
  ASSERT_GE(columns, 3);
  // Thumbnail 9 is selected beforehand, and the result below shows that a band without Ctrl
  // replaces the selection.
  Click(9);
  // From the gap left of the first thumbnail down across the first two of two rows.
  const QPoint from(Cell(0).x() - 1, Cell(0).y() - 1);
  const QPoint to(Cell(columns + 1).center());
  QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(panel, (from + to) / 2);
  QTest::mouseMove(panel, to);
  QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, to);
  // The band meets the first two thumbnails of rows one and two. For example, with 5 columns the
  // result is {0, 1, 5, 6}.
  EXPECT_EQ(Selected(), (QList<int>{0, 1, columns, columns + 1}));

  // With Ctrl the band adds to the selection; a plain click on the empty area clears it.
  const QPoint last = Cell(9).center();
  // Thumbnail 9 is the last one, so nothing lies a cell's height below its centre; the band starts
  // on empty area.
  const QPoint below(last.x(), last.y() + Cell(9).height());
  QTest::mousePress(panel, Qt::LeftButton, Qt::ControlModifier, below);
  QTest::mouseMove(panel, last);
  QTest::mouseRelease(panel, Qt::LeftButton, Qt::ControlModifier, last);
  // With Ctrl the band adds 9 and keeps the four it found before.
  EXPECT_EQ(Selected(), (QList<int>{0, 1, columns, columns + 1, 9}));
  QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, below);
  EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(IconViewSelectionTest, KeysMoveTheCurrentThumbnailAndTheImageListFollows) {
  const fs::path many = WriteFile(tree.Path("many.dll"), (ModuleBytes(30)));
  Start({many});
  const int columns = Columns();
  ASSERT_LT(columns, 30);
  Key(Qt::Key_Right); // no current one yet: the first
  EXPECT_EQ(Selected(), QList<int>{0});
  Key(Qt::Key_Right);
  EXPECT_EQ(Selected(), QList<int>{1});
  EXPECT_EQ(window->ImageList().IconBoxHeader()->text(), "many_1 - 1 image");
  Key(Qt::Key_Down);
  // Down moves by one whole row, from 1 to 1 + columns.
  EXPECT_EQ(Selected(), QList<int>{1 + columns});
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  // The anchor stays at 1 + columns while the current thumbnail walks two steps left. For example,
  // with 6 columns it goes from 7 to 5, and 5..7 are selected.
  EXPECT_EQ(Selected(), (QList<int>{columns - 1, columns, columns + 1}));
  Key(Qt::Key_Up, Qt::ShiftModifier); // no row above: nothing moves
  // columns - 1 is the last thumbnail of the first row, so Up has nowhere to go.
  EXPECT_EQ(view().ThumbIndex(), columns - 1);
  Key(Qt::Key_End);
  EXPECT_EQ(Selected(), QList<int>{29});
  Key(Qt::Key_Home, Qt::ShiftModifier);
  // From 29, Shift+Home extends back to 0, which covers all 30.
  EXPECT_EQ(Selected().size(), 30);
  Key(Qt::Key_PageDown);
  // A plain PageDown collapses the selection to one thumbnail and moves forward from 0.
  EXPECT_EQ(Selected().size(), 1);
  EXPECT_GT(view().ThumbIndex(), 0);

  // The menu key opens the popup; Delete removes the selection from the view.
  Key(Qt::Key_Menu);
  EXPECT_TRUE(view().IconListPopup()->isVisible());
  view().IconListPopup()->hide();
  Key(Qt::Key_Home);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  // Home followed by Shift+Right selects positions 0 and 1, so Delete leaves 28, starting with
  // "many_2".
  Key(Qt::Key_Delete);
  EXPECT_EQ(view().ThumbnailCount(), 28);
  EXPECT_EQ(view().Icon(0).Caption, "many_2");

  // The image list takes the arrows as well.
  const fs::path three = WriteFile(
      tree.Path("three.ico"),
      (Bytes(
          IcoBuilder().AddBitmap(16, 16, 32).AddBitmap(24, 24, 32).AddBitmap(32, 32, 32).Build())));
  window->FormDropFiles({Q(three)});
  WaitForListing(*window);
  Click(0);
  QListWidget *images = window->ImageList().IconBox();
  images->setFocus();
  // A known starting row makes Down land on image 1 of the three.
  images->setCurrentRow(0);
  QTest::keyClick(images, Qt::Key_Down);
  EXPECT_EQ(window->ImageList().SelectedImage(), 1);
}

TEST_F(IconViewSelectionTest, TheFilterShowsMatchingCaptionsAndFileNames) {
  const fs::path alpha = WriteFile(tree.Path("alpha.dll"), (ModuleBytes(12)));
  const fs::path beta = WriteFile(tree.Path("beta.dll"), (ModuleBytes(3)));
  Start({alpha, beta});
  // Ctrl+L is sent to the window, not to the grid, and moves focus into the filter box.
  QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(view().eFilter()->hasFocus());
  // The typed "A_1" matches the lower-case captions, so it matches without regard to case.
  QTest::keyClicks(view().eFilter(), "A_1");
  // alpha_1, alpha_10, alpha_11
  EXPECT_EQ(Title(), "alpha.dll - 3 of 12 icons");
  // Icons(false) here holds only the three that pass the filter, and the title counts them against
  // the 12 loaded.
  EXPECT_EQ(view().Icons(false).size(), 3);
  EXPECT_EQ(view().Icons(false).last().Caption, "alpha_11");

  // Selecting all takes what is shown; the selection stays within it.
  view().Grid()->setFocus();
  Key(Qt::Key_A, Qt::ControlModifier);
  // Ctrl+A selects only the thumbnails that are shown.
  EXPECT_EQ(view().SelectedCount(), 3);
  EXPECT_EQ(Title(), "alpha.dll - 3 of 12 icons, 3 selected");
  Key(Qt::Key_End);
  // End stops at the last shown thumbnail, not at the last one loaded.
  EXPECT_EQ(view().CurrentIcon()->Caption, "alpha_11");

  // The file name matches too, also for the next file shown.
  view().SetFilter("BETA");
  // With clearing off, the second file's 3 icons are appended to alpha's 12, which gives 15.
  window->Folders().cbxClearView()->setChecked(false);
  window->FileListChange(&window->Files().FileListModel().Node(1));
  // The filter "BETA" matches the file name beta.dll rather than the captions, so all three of
  // beta's icons pass it.
  EXPECT_EQ(view().ThumbnailCount(), 15);
  EXPECT_EQ(view().Icons(false).size(), 3);
  EXPECT_EQ(Title(), "beta.dll - 3 of 15 icons");

  view().eFilter()->setFocus();
  QTest::keyClick(view().eFilter(), Qt::Key_Escape);
  // Escape in the box empties the filter, and all 15 are shown again.
  EXPECT_EQ(view().Filter(), "");
  EXPECT_EQ(view().Icons(false).size(), 15);
  EXPECT_EQ(Title(), "beta.dll - 15 icons");
}

TEST_F(IconViewSelectionTest, CommandsActOnEverySelectedThumbnail) {
  const fs::path five = WriteFile(tree.Path("five.dll"), (ModuleBytes(5)));
  const fs::path out = tree.AddFolder("out");
  Start({five});
  Click(1);
  Click(3, Qt::ControlModifier);
  // The selection is 1, 3 and 4.
  Click(4, Qt::ControlModifier);

  // A folder is returned in place of asking the user.
  window->Export().ChooseFolder = [&](const QString &) { return Q(out); };
  window->Export().pmSaveIconSelected()->trigger();
  std::set<std::string> written;
  for (const auto &entry : fs::directory_iterator(out))
    written.insert(entry.path().filename().string());
  // Each selected icon goes to its own file, named after its caption.
  EXPECT_EQ(written, (std::set<std::string>{"five_1.ico", "five_3.ico", "five_4.ico"}));

  const fs::path library = tree.Path("sel.icl");
  QStringList questions, errors;
  // The five callbacks, in order: the library path; questions, always answered yes; one whose text
  // is dropped; errors, which are collected; and one whose question is answered with elReplace.
  window->Libraries().LibraryDialogs = {
      [&] { return Q(library); },
      [&](const QString &Text) {
        questions << Text;
        return true;
      },
      [](const QString &) {},
      [&](const QString &Text) { errors << Text; },
      [&](const QString &Text) {
        questions << Text;
        return TLibraryCommands::elReplace;
      },
  };
  window->Libraries().pmSaveICLFromViewSelected()->trigger();
  std::vector<std::u16string> captions;
  for (const TLibraryIcon &icon : ListICL(library))
    captions.push_back(icon.Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"five_1", u"five_3", u"five_4"}));

  // Removing three of a library's five icons is one edit: the backup is the file as it was.
  CreateICL(library, IconsOfFile(five), lmOverwrite);
  // The old backup is removed, so the backup checked below can only come from the removal.
  fs::remove(tree.Path("sel.~icl"));
  const std::string before = ReadText(library);
  window->FormDropFiles({Q(library)});
  WaitForListing(*window);
  Click(0);
  Click(2, Qt::ControlModifier);
  Click(3, Qt::ControlModifier);
  // The popup is opened for a library view, and the remove command must be visible in it.
  view().IconListPopupPopup({5, 5});
  EXPECT_TRUE(window->Libraries().pmRemoveFromICL()->isVisible());
  view().IconListPopup()->hide();
  // Emptied, so that only the removal's question is left to compare.
  questions.clear();
  window->Libraries().pmRemoveFromICL()->trigger();
  EXPECT_EQ(questions, QStringList{"Do you want to remove 3 icons from library sel.icl?"});
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  captions.clear();
  for (const TLibraryIcon &icon : ListICL(library))
    captions.push_back(icon.Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"five_1", u"five_4"}));
  // A single backup holds the library as it was before all three removals.
  EXPECT_EQ(ReadText(tree.Path("sel.~icl")), before);
  ASSERT_EQ(view().ThumbnailCount(), 2);
  EXPECT_EQ(view().Icon(1).Caption, "five_4");
  // The view is refreshed from the changed library, so five_4 now has index 1.
  EXPECT_EQ(view().Icon(1).IconIndex, 1);
}

TEST_F(IconViewSelectionTest, AnIconThatFailsToLoadLeavesNoStaleImages) {
  const fs::path two = WriteFile(tree.Path("pair.dll"), (ModuleBytes(2)));
  const fs::path ico =
      WriteFile(tree.Path("single.ico"), (Bytes(IcoBuilder().AddBitmap(16, 16, 32).Build())));
  Start({two, ico});
  Click(0);
  ASSERT_EQ(window->ImageList().IconBox()->count(), 1);
  // 64 bytes of one value replace the module after its thumbnails were made, so icon 1 can no
  // longer be read.
  WriteFile(two, Bytes(64, 0x5A)); // the file changed since it was shown
  Click(1);
  // The failed load leaves the image list and its header empty rather than showing icon 0's
  // images.
  EXPECT_EQ(window->ImageList().IconBox()->count(), 0);
  EXPECT_TRUE(window->ImageList().IconBoxHeader()->text().isEmpty());
  EXPECT_TRUE(Status().startsWith("pair_1 cannot be shown: ")) << Status().toStdString();

  // Save to Icon reports it and still writes the icons it can read.
  window->Folders().cbxClearView()->setChecked(false);
  // Clearing is turned off, so single.ico's icon joins the two unreadable ones in the view.
  window->FileListChange(&window->Files().FileListModel().Node(1));
  const fs::path out = tree.AddFolder("out");
  window->Export().ChooseFolder = [&](const QString &) { return Q(out); };
  window->Export().pmSaveIconAll()->trigger();
  EXPECT_TRUE(fs::exists(out / "single_0.ico"));
  // Exactly one message box is shown, and it names the file that failed.
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts().first().contains("pair.dll")) << boxes.Texts().first().toStdString();
}

} // namespace
} // namespace glyx
