// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ExportCommands.h"
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "components/ThumbnailGrid.h"
#include "gui/GuiTestHelpers.h"
#include "gui/MessageBoxCatcher.h"
#include "icons/IconCaptions.h"
#include "icons/KIcon.h"
#include "platform/win/DataModule.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace glyx {
namespace {

using namespace test;

// Converts a path to a QString through its narrow string form.
QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

// A module of Count icon groups, each one 16 x 16 image at Bpp bits (unless Images says
// otherwise), with string resources Strings.
Bytes ModuleBytes(int Count, int Bpp = 32, const std::map<unsigned, std::u16string> &Strings = {}) {
  // Groups are numbered from 1 and seeded with i + 1. Strings become the module's string tables,
  // keyed by string number.
  std::vector<IconGroup> groups;
  for (int i = 0; i < Count; ++i)
    groups.push_back({Number(static_cast<unsigned>(i + 1)),
                      {BitmapImage(16, 16, Bpp, static_cast<unsigned>(i + 1))}});
  return IconModule(groups, {}, StringTables(Strings));
}

class IconViewTest : public ::testing::Test {
protected:
  TempTree tree;
  std::unique_ptr<Twnd_glyx_Main> window;
  MessageBoxCatcher boxes;

  // Writes Data into the temporary tree as the file's content and returns its path.
  std::filesystem::path AddModule(std::string_view Name, const Bytes &Data) {
    return tree.AddFile(Name, std::string(Data.begin(), Data.end()));
  }
  // Does what StartWindow does, but takes the file list as a QStringList.
  void Start(const QStringList &Files) {
    window = std::make_unique<Twnd_glyx_Main>(Files);
    window->resize(859, 627);
    window->show();
    Pump();
    WaitForListing(*window);
  }
  int Row(const std::filesystem::path &File) {
    // Compares each node's FilePath with the path, and returns -1 when no row has it.
    for (int row = 0; row < window->Files().FileListModel().rowCount(); ++row)
      if (window->Files().FileListModel().Node(row).FilePath == Q(File))
        return row;
    return -1;
  }
  void Select(const std::filesystem::path &File) {
    // Making a row current is how these tests show a file in the view.
    window->Files().FileList()->setCurrentIndex(
        window->Files().FileListModel().index(Row(File), 0));
  }
  QStringList Captions() {
    QStringList captions;
    // Captions in view order.
    for (int i = 0; i < window->IconView().ThumbnailCount(); ++i)
      captions << window->IconView().Icon(i).Caption;
    return captions;
  }
  QString Title() { return window->IconView().IconListHeader()->text(); }
};

TEST_F(IconViewTest, ClearingTheSelectionReplacesTheViewElseFilesAreAppended) {
  const auto forty = AddModule("forty.dll", ModuleBytes(40));
  const auto twelve = AddModule("twelve.dll", ModuleBytes(12));
  Start({Q(forty), Q(twelve)});
  ASSERT_EQ(window->IconView().ThumbnailCount(), 40);
  EXPECT_EQ(Title(), "forty.dll - 40 icons");

  Select(twelve);
  ASSERT_EQ(window->IconView().ThumbnailCount(), 12);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(window->IconView().Icon(i).ModuleName, Q(twelve));
  EXPECT_EQ(Title(), "twelve.dll - 12 icons");
  // Replacing the view leaves no current thumbnail.
  EXPECT_EQ(window->IconView().ThumbIndex(), -1);

  // Without clearing, each selected file's icons are appended.
  window->Folders().cbxClearView()->setChecked(false);
  Select(forty);
  // 12 + 40: forty's icons come after twelve's.
  EXPECT_EQ(window->IconView().ThumbnailCount(), 52);
  EXPECT_EQ(window->IconView().Icon(12).ModuleName, Q(forty));
  // The last appended icon keeps its index within forty.dll, which is 39.
  EXPECT_EQ(window->IconView().Icon(51).IconIndex, 39);
  // The title names the file just added but counts every thumbnail.
  EXPECT_EQ(Title(), "forty.dll - 52 icons");
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The view holds every icon it is given: a module's 65,535 and more from several files.
TEST_F(IconViewTest, EveryIconIsReachableWhateverTheCount) {
  // 65,535 groups, each holding one 1 x 1, 1-bit image.
  std::vector<IconGroup> groups(65535);
  for (unsigned i = 0; i < groups.size(); ++i)
    groups[i] = {Number(i + 1), {BitmapImage(1, 1, 1)}};
  const auto full = AddModule("full.dll", IconModule(groups));
  const auto more = AddModule("more.dll", ModuleBytes(3));
  Start({Q(full), Q(more)});
  TIconViewPanel &view = window->IconView();
  // Only the first file is shown at start, so the count is full.dll's alone.
  ASSERT_EQ(view.ThumbnailCount(), 65535);
  EXPECT_EQ(Title(), "full.dll - 65535 icons");
  view.Grid()->setFocus();
  QTest::keyClick(view.Grid(), Qt::Key_End);
  EXPECT_EQ(view.ThumbIndex(), 65534);
  EXPECT_EQ(view.Icon(65534).Caption, "full_65534");
  EXPECT_TRUE(view.IsSelected(65534));
  EXPECT_EQ(window->ImageList().IconBoxHeader()->text(), "full_65534 - 1 image");
  // On screen, and its picture made without those of the icons scrolled past.
  const std::uint64_t before = TThumbnailCache::PicturesMade();
  ASSERT_TRUE(WaitForPictures(view));
  EXPECT_NE(view.Grid()->PictureOf(65534), nullptr);
  // Fewer than 1000 pictures are made for the jump to the end, so the thumbnails that were passed
  // over are not drawn.
  EXPECT_LT(TThumbnailCache::PicturesMade() - before, 1000u);

  window->cmView(window->Files().pmViewAll());

  WaitForListing(*window);
  // Viewing all files adds more.dll's 3, which gives 65538.
  EXPECT_EQ(view.ThumbnailCount(), 65538);
  EXPECT_EQ(Title(), "2 files - 65538 icons");
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(IconViewTest, CaptionsComeFromStringResourcesOrTheFileName) {
  const auto lib = AddModule("lib.dll", ModuleBytes(3));
  const auto named = AddModule("named.v2.icl",
                               ModuleBytes(4, 32, {{0, u"First"}, {1, u"Second"}, {3, u"Fourth"}}));
  Start({Q(lib), Q(named)});
  EXPECT_EQ(Captions(), (QStringList{"lib_0", "lib_1", "lib_2"}));
  Select(named);
  // String p names icon p; an icon without a string gets its default caption.
  EXPECT_EQ(Captions(), (QStringList{"First", "Second", "named.v2_2", "Fourth"}));
  // The tooltip holds the index in brackets, the caption, and the file's path on a new line.
  EXPECT_EQ(window->IconView().Model().index(1).data(Qt::ToolTipRole).toString(),
            "[1] Second\n" + Q(named));
}

TEST_F(IconViewTest, ModuleStringsReadsTheFirst255WhenTheCountIsUnknown) {
  const auto module = AddModule("s.dll", ModuleBytes(1, 32, {{0, u"a"}, {254, u"b"}, {255, u"c"}}));
  const std::u16string longText(1500, u'x');
  const auto big = AddModule("l.dll", ModuleBytes(1, 32, {{0, longText}}));
  // Each file is opened as a module whose handle ModuleStrings reads.
  const DataModule strings(module), bigStrings(big);
  const std::vector<std::u16string> first255 = ModuleStrings(strings.Handle(), 0);
  // Count 0 reads strings 0..254. That takes "b" at 254 as the last string and leaves out "c" at
  // 255.
  ASSERT_EQ(first255.size(), 255u);
  EXPECT_EQ(first255.front(), u"a");
  EXPECT_EQ(first255.back(), u"b");
  // Count 1 reads only string 0.
  EXPECT_EQ(ModuleStrings(strings.Handle(), 1), std::vector<std::u16string>{u"a"});
  // The 1500-character string comes back cut to 1023 characters.
  EXPECT_EQ(ModuleStrings(bigStrings.Handle(), 1).at(0).size(), 1023u); // 1024 with the null
}

// A library keeps its string table's captions; another module names its icons by their group
// names, never by its strings; the rest are named after the file. `glyx icons` says the same,
// and "Save to Icon" names the files so.
TEST_F(IconViewTest, CaptionsOfNamedGroupsNumberedGroupsAndLibraries) {
  // Modules that hold more than a library would: data besides icons and strings.
  std::vector<PeResource> shellData = StringTables({{0, u"&Open"}, {1, u"Close"}});
  // The added DATA resource makes the module hold more than icons and strings.
  shellData.push_back({u"10", u"DATA", 0, {1}});
  const auto shell =
      AddModule("shell.dll", IconModule({{u"IDI_SHELL_OPTIONS", {BitmapImage(16, 16, 32)}},
                                         {u"&OPEN", {BitmapImage(16, 16, 32)}},
                                         {Number(7), {BitmapImage(16, 16, 32)}}},
                                        {}, shellData));
  // The "Ignored" string must not become a caption, because numbered.exe is not a library.
  std::vector<PeResource> numberedData = StringTables({{0, u"Ignored"}});
  numberedData.push_back({u"10", u"DATA", 0, {1}});
  const auto numbered = AddModule(
      "numbered.exe",
      IconModule({{Number(1), {BitmapImage(16, 16, 32)}}, {Number(2), {BitmapImage(16, 16, 32)}}},
                 {}, numberedData));
  const auto library =
      AddModule("lib.icl", ModuleBytes(3, 32, {{0, u"Fish && Chips"}, {1, u"&Folder"}}));
  const struct {
    std::filesystem::path File;
    QStringList Captions;
  } cases[] = {
      {shell, {"OPEN", "IDI_SHELL_OPTIONS", "shell_2"}}, // named groups come first, by name
      {numbered, {"numbered_0", "numbered_1"}},
      {library, {"Fish & Chips", "Folder", "lib_2"}},
  };
  // Each case is shown in the window and also listed by the command line with --json; both must
  // give the same captions in the same order.
  Start({Q(shell), Q(numbered), Q(library)});
  for (const auto &expected : cases) {
    Select(expected.File);
    EXPECT_EQ(Captions(), expected.Captions) << expected.File;
    // The command runs in the tree's root, and its status must be 0 before its output is parsed.
    const RunResult listed = RunGlyx({"icons", "--json", expected.File.string()}, tree.Root());
    ASSERT_EQ(listed.Status, 0) << listed.Err;
    QStringList printed;
    const nlohmann::json document = nlohmann::json::parse(listed.Out);
    for (const auto &icon : document["icons"])
      printed << QString::fromStdString(icon["caption"].get<std::string>());
    EXPECT_EQ(printed, expected.Captions) << listed.Out;
  }

  Select(shell);
  const auto out = tree.AddFolder("out");
  window->Export().ChooseFolder = [&](const QString &) { return Q(out); };
  window->Export().pmSaveIconAll()->trigger();
  std::set<std::string> written;
  for (const auto &entry : std::filesystem::directory_iterator(out))
    written.insert(entry.path().filename().string());
  // Save to Icon names each file after the icon's caption, so named groups keep their names and
  // the numbered one is named after the file.
  EXPECT_EQ(written, (std::set<std::string>{"IDI_SHELL_OPTIONS.ico", "OPEN.ico", "shell_2.ico"}));
}

TEST_F(IconViewTest, The32BitFilterLeavesOutIconsWithoutSuchImages) {
  const auto low = AddModule(
      "low.dll", IconModule({{u"1", {BitmapImage(16, 16, 4)}}, {u"2", {BitmapImage(32, 32, 8)}}}));
  const auto mixed = AddModule(
      "mixed.dll", IconModule({{u"1", {BitmapImage(16, 16, 8)}},
                               {u"2", {BitmapImage(16, 16, 4), BitmapImage(32, 32, 32)}}}));
  Start({});
  // The filter is switched on before the drop, so it applies to the files being added.
  window->Folders().cbx32()->setChecked(true);
  window->FormDropFiles({Q(low), Q(mixed)});
  WaitForListing(*window);
  EXPECT_EQ(window->IconView().ThumbnailCount(), 0);
  // None of low.dll's images is 32-bit, so the view is empty but the title still names the file.
  EXPECT_EQ(Title(), "low.dll - 0 icons");
  Select(mixed);
  EXPECT_EQ(Captions(), QStringList{"mixed_1"});
  // Only group 2 has a 32-bit image. Its thumbnail keeps its index 1 within the module.
  EXPECT_EQ(window->IconView().Icon(0).IconIndex, 1);
}

TEST_F(IconViewTest, AddToViewShowsTheSelectedRowsInListOrder) {
  const auto a = AddModule("a.dll", ModuleBytes(2));
  const auto b = AddModule("b.dll", ModuleBytes(3));
  const auto c = AddModule("c.ico", Bytes(IcoBuilder().AddBitmap(32, 32, 32).Build()));
  const auto d = AddModule("d.dll", ModuleBytes(4));
  // The files are started in reverse order, but the captions below show a.dll, b.dll, c.ico and
  // d.dll in the list's order.
  Start({Q(d), Q(c), Q(b), Q(a)});
  QItemSelectionModel *selection = window->Files().FileList()->selectionModel();
  selection->clearSelection();
  // The rows are selected in the order d, a, c.
  for (const auto &file : {d, a, c})
    selection->select(window->Files().FileListModel().index(Row(file), 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  window->cmView(window->Files().pmViewSelected());
  WaitForListing(*window);
  // 2 + 1 + 4 = 7, shown in the list's order and not in the order of selection.
  EXPECT_EQ(Captions(), (QStringList{"a_0", "a_1", "c_0", "d_0", "d_1", "d_2", "d_3"}));
  EXPECT_EQ(Title(), "3 files - 7 icons");

  window->cmView(window->Files().pmViewAll());

  WaitForListing(*window);
  // All four files: 2 + 3 + 1 + 4 = 10.
  EXPECT_EQ(Title(), "4 files - 10 icons");
  window->cmView(nullptr); // the search's "Add all found icons to view"
  WaitForListing(*window);
  // The count stays 10, so adding everything found replaces the view rather than appending to it.
  EXPECT_EQ(window->IconView().ThumbnailCount(), 10);
}

TEST_F(IconViewTest, ClickingAThumbnailListsItsImages) {
  const auto module = AddModule(
      "m.dll",
      IconModule(
          {{u"1", {BitmapImage(16, 16, 8)}},
           {u"2", {BitmapImage(16, 16, 4), BitmapImage(24, 24, 8), BitmapImage(32, 32, 32)}}},
          {}, StringTables({{1, u"Second"}})));
  Start({Q(module)});
  window->IconView().ThumbnailClick(0);
  window->IconView().ThumbnailClick(1);
  EXPECT_EQ(window->IconView().ThumbIndex(), 1);
  // A click selects only the clicked thumbnail.
  EXPECT_FALSE(window->IconView().IsSelected(0));
  EXPECT_TRUE(window->IconView().IsSelected(1));
  EXPECT_EQ(window->ImageList().Icon().IconCount(), 3);
  EXPECT_EQ(window->ImageList().IconBox()->count(), 3);
  // String 1 names icon 1.
  EXPECT_EQ(window->ImageList().IconBoxHeader()->text(), "Second - 3 images");

  window->Folders().cbx32()->setChecked(true);
  window->IconView().ThumbnailClick(1);
  ASSERT_EQ(window->ImageList().IconBox()->count(), 1);
  // With the 32-bit filter on, the next click lists only the 32 x 32 image. Its text, "2", is its
  // position among the icon's three images.
  EXPECT_EQ(window->ImageList().IconBox()->item(0)->text(), "2");
  EXPECT_EQ(window->ImageList().IconBoxHeader()->text(), "Second - 1 image");
}

TEST_F(IconViewTest, RemovingTheLastAndTheOnlyThumbnail) {
  const auto three = AddModule("three.dll", ModuleBytes(3));
  const auto one = AddModule("one.dll", ModuleBytes(1));
  Start({Q(one), Q(three)});
  Select(three);
  window->IconView().cmRemoveFromView(); // nothing selected: nothing happens
  EXPECT_EQ(window->IconView().ThumbnailCount(), 3);

  window->IconView().ThumbnailClick(2);
  window->IconView().cmRemoveFromView();
  EXPECT_EQ(window->IconView().ThumbnailCount(), 2);
  // After the last thumbnail is removed, the one before it becomes current and selected.
  EXPECT_EQ(window->IconView().ThumbIndex(), 1);
  EXPECT_TRUE(window->IconView().IsSelected(1));
  EXPECT_EQ(window->ImageList().IconBox()->count(), 0); // the new selection's images are not listed
  // This title has no file name, unlike the titles that follow a listing.
  EXPECT_EQ(Title(), "1 of 2 icons selected");

  window->IconView().ThumbnailClick(0);
  window->IconView().cmRemoveFromView();
  EXPECT_EQ(Captions(), QStringList{"three_1"});
  // Removing the first thumbnail keeps position 0 as the current one.
  EXPECT_EQ(window->IconView().ThumbIndex(), 0);

  Select(one);
  window->IconView().ThumbnailClick(0);
  window->IconView().cmRemoveFromView();
  EXPECT_EQ(window->IconView().ThumbnailCount(), 0);
  // An empty view has no current thumbnail.
  EXPECT_EQ(window->IconView().ThumbIndex(), -1);
  EXPECT_EQ(Title(), "0 icons");
}

TEST_F(IconViewTest, ThumbnailsWrapAndFollowTheWidth) {
  const auto many = AddModule("many.dll", ModuleBytes(30));
  Start({Q(many)});
  const TThumbnailGrid &grid = *window->IconView().Grid();
  const QRect first = grid.RowRect(0), second = grid.RowRect(1);
  EXPECT_EQ(second.y(), first.y());
  // The second thumbnail sits to the right of the first, with a gap between them.
  EXPECT_GT(second.x(), first.x() + first.width());
  const int perRow = grid.ColumnCount();
  ASSERT_LT(perRow, 30);
  EXPECT_GT(grid.RowRect(perRow).y(), first.y());
  // Position perRow is the first one that wraps to row two.
  EXPECT_EQ(grid.RowRect(perRow - 1).y(), first.y());

  window->resize(window->width() + 3 * first.width(), window->height());
  Pump();
  // Widening the window by three cell widths adds columns, so position perRow moves up.
  EXPECT_EQ(grid.RowRect(perRow).y(), first.y()); // moved up to the first row

  // A wheel notch scrolls the view by one row.
  window->resize(500, 400);
  Pump();
  QScrollBar *bar = window->IconView().Grid()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const QPoint inside = window->IconView().Grid()->mapToGlobal(QPoint(10, 10));
  // -120 is one notch downward.
  window->IconView().Grid()->HandleWheel(inside, -120, false);
  // One notch scrolls by one row's height, measured as the y distance from row one to row two at
  // the new width, and it is capped at the scroll bar's maximum.
  EXPECT_EQ(bar->value(),
            std::min(bar->maximum(), grid.RowRect(grid.ColumnCount()).y() - first.y()));
}

TEST_F(IconViewTest, ASearchCanAddEverythingItFoundToTheView) {
  AddModule("found/a.dll", ModuleBytes(2));
  AddModule("found/b.dll", ModuleBytes(3));
  Start({});
  // With "view all" checked, a search sends everything it finds to the view.
  window->Folders().cbxViewAll()->setChecked(true);
  window->Folders().eSearchFolder()->setText(Q(tree.Path("found")));
  window->bSearchClick();
  WaitForListing(*window);
  EXPECT_EQ(window->IconView().ThumbnailCount(), 5);
  EXPECT_EQ(Title(), "2 files - 5 icons");
  EXPECT_TRUE(boxes.Texts().isEmpty());

  // From 5,000 icons on, the user is asked first; "No" leaves the view empty, "Yes" shows all.
  std::vector<IconGroup> groups(5000);
  for (unsigned i = 0; i < groups.size(); ++i)
    groups[i] = {Number(i + 1), {BitmapImage(1, 1, 1)}};
  AddModule("found/c.icl", IconModule(groups));
  boxes.SetAnswer(QMessageBox::No);
  window->bSearchClick();
  WaitForListing(*window);
  // The search still finds all three files, even though the view stays empty.
  EXPECT_EQ(window->Files().FileListModel().TotalCount(), 3);
  EXPECT_EQ(window->IconView().ThumbnailCount(), 0);
  EXPECT_EQ(boxes.Texts(),
            QStringList{"Confirmation: A lot of icons are about to be added to the view. "
                        "It can take a long time. Are you sure?"});
  boxes.SetAnswer(QMessageBox::Yes);
  window->bSearchClick();
  WaitForListing(*window);
  // 2 + 3 + 5000: "Yes" adds all of them.
  EXPECT_EQ(window->IconView().ThumbnailCount(), 5005);
}

TEST_F(IconViewTest, TheViewsPopupNeedsThumbnails) {
  Start({});
  window->IconView().IconListPopupPopup(QPoint(5, 5));
  // With no thumbnails, the popup is not shown.
  EXPECT_FALSE(window->IconView().IconListPopup()->isVisible());
  const auto one = AddModule("one.dll", ModuleBytes(1));
  window->FormDropFiles({Q(one)});
  WaitForListing(*window);
  window->IconView().IconListPopupPopup(QPoint(5, 5));
  // Once there is a thumbnail, the same call opens the popup.
  EXPECT_TRUE(window->IconView().IconListPopup()->isVisible());
  window->IconView().IconListPopup()->hide();
}

} // namespace
} // namespace glyx
