// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ExportCommands.h"
#include "app/FileListModel.h"
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/FlipPanel.h"
#include "components/OmniBar.h"
#include "components/ThumbnailGrid.h"
#include "components/layout/LayoutManagerScreen.h"
#include "gui/GuiTestHelpers.h"
#include "platform/registry/RegistryApi.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>

#include <gtest/gtest.h>

namespace glyx {
namespace {

// Converts through the path's narrow string.
QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

// Every key of a settings file as "[key]" below the program's key, and every value of a key as
// "  name=type", in file order. A name's screen part ("Size" and the screen's key) reads
// "<screen>".
std::vector<std::string> StoredNames(const QString &Text, const QString &ScreenKey) {
  // The root key without its closing bracket. A line such as
  // "[HKEY_CURRENT_USER\Software\Orvanta\Glyphary\5.x\Settings]" becomes "[\Settings]", because
  // "[" is put back in front of the rest.
  static const QString root = "[HKEY_CURRENT_USER\\Software\\Orvanta\\Glyphary\\5.x";
  // Group 1 is the quoted value name, where a backslash may escape any character. Group 2 is the
  // type prefix after "=", or a bare quote for a string value.
  static const QRegularExpression value(
      R"re(^"((?:[^"\\]|\\.)*)"=(dword:|hex\(b\):|hex\(2\):|hex:|"))re");
  std::vector<std::string> names;
  // Trimming drops indentation and any trailing carriage return. Lines that are neither a key
  // under the root nor a value, such as the header and blank lines, add nothing.
  for (QString line : Text.split('\n')) {
    line = line.trimmed();
    if (line.startsWith(root))
      names.push_back(("[" + line.mid(root.size())).toStdString());
    else if (const QRegularExpressionMatch match = value.match(line); match.hasMatch())
      names.push_back(("  " + match.captured(1).replace(ScreenKey, "<screen>") + "=" +
                       (match.captured(2) == "\"" ? "sz" : match.captured(2).chopped(1)))
                          .toStdString());
  }
  return names;
}

// The values of the file list's column layout, as the list stores them.
std::vector<std::string> ColumnLayoutNames() {
  // Five columns with three values each, grouped by column: ColWidth000, ColVis000, ColPos000,
  // ColWidth001, and so on. Then come the sort column and the sort direction, 17 names in all.
  std::vector<std::string> names;
  for (const char *column : {"000", "001", "002", "003", "004"})
    for (const char *value : {"ColWidth", "ColVis", "ColPos"})
      names.push_back(std::string("  ") + value + column + "=dword");
  names.push_back("  SortColumn=dword");
  names.push_back("  SortDirection=dword");
  return names;
}

// Each test points the registry root at a "registry" folder in its own temporary tree, so settings
// written and read stay inside the test.
class MainWindowLayoutTest : public ::testing::Test {
protected:
  test::TempTree tree;
  std::filesystem::path previousRoot;
  std::unique_ptr<Twnd_glyx_Main> window;

  void SetUp() override {
    // The current root is remembered so TearDown can restore it for the next test.
    previousRoot = RegistryUserFile().parent_path();
    Restart();
  }
  void TearDown() override {
    // The window is destroyed before the old root comes back, so anything it writes while being
    // destroyed still goes to the temp folder.
    window.reset();
    SetRegistryRoot(previousRoot);
  }
  // Forgets what the registry stand-in has cached, as a new process would.
  void Restart() { SetRegistryRoot(tree.Path("registry")); }

  void Start() {
    window = std::make_unique<Twnd_glyx_Main>();
    window->show();
    // A few passes of the event loop let showing and deferred layout finish before the test waits
    // for the file listing.
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    WaitForListing(*window);
  }
  // Closing before reset lets the window store its layout. Restart then drops cached settings, so
  // the new window reads only what was stored on disk, as a new run would.
  void CloseAndStartAgain() {
    window->close();
    window.reset();
    Restart();
    Start();
  }
  QSplitter &MainSplitter() const {
    // The main splitter is found as the parent of the folder panel's widget.
    return *qobject_cast<QSplitter *>(window->Folders().Widget()->parentWidget());
  }
  // The primary screen's available area is the bound that first-start and fitted windows are
  // checked against.
  static QRect AvailableArea() { return QApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(MainWindowLayoutTest, APersistentLayoutComesBackAndClearingItBringsTheDefaults) {
  const auto folder = tree.AddFolder("pictures/icons");
  Start();
  const QSize firstSize = window->size();
  EXPECT_FALSE(window->Folders().cbxPersistent()->isChecked());
  window->Folders().cbxPersistent()->click();
  // Shrinking by 40x30 makes the kept size different from the first-start default.
  const QSize size = firstSize - QSize(40, 30);
  window->resize(size);
  window->Folders().SelectFolder(Q(folder));
  WaitForListing(*window);
  window->Files().FileList()->header()->resizeSection(1, 111);
  window->Folders().fpSearch()->SetExpanded(false);
  window->Folders().cbMask()->setCurrentText("*.icl");
  window->Folders().cbxSub()->setChecked(false);
  window->Export().Background = {0x123456, true};
  window->IconView().Grid()->SetGlyphSize(96);
  QApplication::processEvents();
  // Widens the folder pane by 25 pixels; the other pane takes the rest of the splitter.
  const int left = window->Folders().Widget()->width() + 25;
  MainSplitter().setSizes({left, MainSplitter().width() - left});
  auto &vertical = *qobject_cast<QSplitter *>(window->Files().FileList()->parentWidget());
  // Moves 40 pixels from the splitter's second pane to the one holding the file list.
  vertical.setSizes({vertical.sizes()[0] + 40, vertical.sizes()[1] - 40});
  // The splitter that holds the image list is the grandparent of its header.
  auto &horizontal = *qobject_cast<QSplitter *>(
      window->ImageList().IconBoxHeader()->parentWidget()->parentWidget());
  horizontal.setSizes({horizontal.sizes()[0] - 30, horizontal.sizes()[1] + 30});
  // The new splitter sizes apply only after events are processed, so the heights and widths are
  // read after this.
  QApplication::processEvents();
  const int listHeight = window->Files().FileList()->height();
  const int imageListWidth = window->ImageList().IconBoxHeader()->width();

  CloseAndStartAgain();
  EXPECT_TRUE(window->Folders().cbxPersistent()->isChecked());
  EXPECT_EQ(window->size(), size);
  EXPECT_EQ(window->Folders().SelectedFolder(), Q(folder));
  EXPECT_EQ(window->Files().FileList()->header()->sectionSize(1), 111);
  EXPECT_FALSE(window->Folders().fpSearch()->Expanded());
  EXPECT_EQ(window->Folders().cbMask()->currentText(), "*.icl");
  EXPECT_FALSE(window->Folders().cbxSub()->isChecked());
  EXPECT_EQ(window->Export().Background.Color, 0x123456u);
  EXPECT_TRUE(window->Export().Background.Transparent);
  EXPECT_EQ(window->IconView().Grid()->GlyphSize(), 96);
  EXPECT_EQ(window->Folders().Widget()->width(), left);
  EXPECT_EQ(window->Files().FileList()->height(), listHeight);
  EXPECT_EQ(window->ImageList().IconBoxHeader()->width(), imageListWidth);

  // Cleared, the box forgets the stored layout: the next start is a first start again.
  window->Folders().cbxPersistent()->click();
  window->resize(size - QSize(20, 20));
  CloseAndStartAgain();
  EXPECT_FALSE(window->Folders().cbxPersistent()->isChecked());
  EXPECT_EQ(window->size(), firstSize);
  EXPECT_TRUE(window->Folders().fpSearch()->Expanded());
  EXPECT_EQ(window->Folders().cbMask()->currentText(), "*.*");
  EXPECT_TRUE(window->Folders().cbxSub()->isChecked());
  EXPECT_EQ(window->IconView().Grid()->GlyphSize(), 32);
}

TEST_F(MainWindowLayoutTest, WithoutPersistentLayoutNothingIsWritten) {
  // With persistence off, neither the size change nor the mask change adds a registry write, and
  // no settings file appears even after closing.
  const auto before = RegistryUserWrites();
  Start();
  window->resize(window->size() - QSize(10, 10));
  window->Folders().cbMask()->setCurrentText("*.dll");
  window->close();
  EXPECT_EQ(RegistryUserWrites(), before);
  EXPECT_FALSE(std::filesystem::exists(RegistryUserFile()));
}

TEST_F(MainWindowLayoutTest, AFirstStartFitsTheScreenAndShowsTheFileListColumns) {
  Start();
  // A first window fits within 80% of the available area in each direction and lies wholly inside
  // it.
  const QSize limit = AvailableArea().size() * 0.8;
  EXPECT_LE(window->width(), limit.width());
  EXPECT_LE(window->height(), limit.height());
  EXPECT_TRUE(AvailableArea().contains(window->geometry()));
  // On a screen with room for it (ctest runs this on 1600 x 1000, too), every column shows.
  if (limit.width() >= 1000) {
    const QHeaderView &header = *window->Files().FileList()->header();
    // logicalIndex of the last visual position finds the rightmost column even if columns were
    // moved.
    const int last = header.logicalIndex(header.count() - 1);
    // The last column must start at least 65 pixels inside the viewport's right edge, so part of
    // it shows.
    EXPECT_LE(header.sectionPosition(last) + 65, window->Files().FileList()->viewport()->width());
  }
}

// However small the first window (800 x 500 at twice the scale), its panes share the width: the
// icon view is the wider of the two lower panes, the file list shows its file names and its
// icon counts, and a folded panel shows that it opens.
TEST_F(MainWindowLayoutTest, AFirstStartFitsPanesColumnsAndShowsFoldedPanels) {
  Start();
  const QWidget *icons = window->IconView().Widget();
  const QWidget *images = window->ImageList().IconBoxHeader()->parentWidget();
  // The icon view is wider than the image list, and the image list is at least 120 pixels wide.
  EXPECT_GT(icons->width(), images->width());
  EXPECT_GE(images->width(), 120);
  const QHeaderView &header = *window->Files().FileList()->header();
  const int viewport = window->Files().FileList()->viewport()->width();
  // The first column is at least as wide as its "Filename" title, and the second column ends
  // inside the viewport.
  EXPECT_GE(header.sectionSize(0), header.fontMetrics().horizontalAdvance("Filename"));
  EXPECT_LE(header.sectionPosition(1) + header.sectionSize(1), viewport); // "Icons" whole
  for (const TFlipPanel *panel : {window->Folders().fpSearch(), window->Folders().fpPrefs()}) {
    const QLabel *sign = panel->findChild<QLabel *>("Sign");
    ASSERT_NE(sign, nullptr);
    // Each flip panel's "Sign" label shows one character when expanded and another when folded.
    EXPECT_EQ(sign->text(), panel->Expanded() ? QString(QChar(0x25B4)) : QString(QChar(0x25BE)));
  }
}

// A long file name takes the room the folder column leaves free.
TEST_F(MainWindowLayoutTest, LongFileNamesTakeTheRoomTheFolderColumnLeaves) {
  // A 74-character file name (70 letters plus ".ico") in its own folder, holding a single 16x16
  // 32-bit icon.
  const std::string name = std::string(70, 'n') + ".ico";
  tree.AddFile("long/" + name,
               std::string(reinterpret_cast<const char *>(
                               test::IcoBuilder().AddBitmap(16, 16, 32).Build().data()),
                           test::IcoBuilder().AddBitmap(16, 16, 32).Build().size()));
  Start();
  window->resize(1200, 600);
  window->Folders().SelectFolder(Q(tree.Path("long")));
  WaitForListing(*window);
  Pump();
  TFileListView &list = *window->Files().FileList();
  ASSERT_EQ(window->Files().FileListModel().rowCount(), 1);
  const QHeaderView &header = *list.header();
  // Column 0 grows past 300 pixels to fit the long name.
  EXPECT_GT(list.columnWidth(0), 300); // wider than designed
  // Column 4 holds the folder text, which must still fit between that column's start and the
  // viewport's right edge.
  const QString folder = window->Files().FileListModel().index(0, 4).data().toString();
  EXPECT_LE(header.sectionPosition(4) + list.fontMetrics().horizontalAdvance(folder),
            list.viewport()->width()); // the folder still shows
}

TEST_F(MainWindowLayoutTest, AStoredSizeLargerThanTheScreenIsFitted) {
  // The size and position are stored under the screen's key before the window is shown. 3000x2000
  // at y = -400 is larger than the screen and partly above it, yet after showing, the window must
  // lie inside the available area.
  window = std::make_unique<Twnd_glyx_Main>();
  const QString key = ScreenKey(*window);
  LayoutStorage().WriteString("Twnd_glyx_Main", "Size" + key, "3000,2000");
  LayoutStorage().WriteString("Twnd_glyx_Main", "Pos" + key, "100,-400");
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(AvailableArea().contains(QRect(window->pos(), window->size())))
      << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
}

TEST_F(MainWindowLayoutTest, ADamagedSettingsFileIsKeptAsideAndTheUserIsTold) {
  // A settings file with an unclosed key line.
  tree.AddFile("registry/user.reg", "Windows Registry Editor Version 5.00\n\n[broken\n");
  Restart();
  Start();
  // The damaged file is treated as no settings: persistence is off, the status caption says the
  // file was damaged, and the file is set aside under another name.
  EXPECT_FALSE(window->Folders().cbxPersistent()->isChecked());
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().startsWith("The settings file was damaged"))
      << window->Frame().gbStat0()->Caption().toStdString();
  EXPECT_FALSE(RegistryUserFileSetAside().empty());
}

// The stored names are part of every user's settings file: a key or value that is renamed loses
// that part of everyone's saved layout.
TEST_F(MainWindowLayoutTest, APersistentLayoutIsStoredUnderTheNamesItAlwaysHad) {
  Start();
  // Turning persistence on and closing writes the settings file, whose key and value names are
  // then compared, in order, with the fixed list.
  const QString screen = ScreenKey(*window);
  window->Folders().cbxPersistent()->click();
  window->close();
  window.reset();

  // The program's own key holds no values: the paths of its sub-keys imply it, so it has no line.
  std::vector<std::string> expected = {
      "[\\Settings]",
      "  Path=sz",
      "  ThemeColor=dword",
      "  BackgroundColor=dword",
      "  BackgroundTransparent=dword",
      "  ThumbnailSize=dword",
      "[\\Twnd_glyx_Main]",
      "  Size<screen>=sz",
      "  Pos<screen>=sz",
      "  State=dword",
      "  LayoutReadOnly=dword",
      "[\\Twnd_glyx_Main\\cbMask]",
      "  Text=sz",
      "[\\Twnd_glyx_Main\\cbx32]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\cbxClassicLibraries]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\cbxClear]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\cbxClearView]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\cbxIgnore]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\cbxPersistent]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\cbxSub]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\cbxViewAll]",
      "  Checked=dword",
      "[\\Twnd_glyx_Main\\ClientPanel]",
      "  Width=dword",
      "[\\Twnd_glyx_Main\\de]",
      "  Text=sz",
      "[\\Twnd_glyx_Main\\FileList]",
      "  Height=dword",
      "[\\Twnd_glyx_Main\\FileList\\Layout]",
  };
  // The same 17 column values appear twice, under FileList\Layout and under its Default sub-key.
  const std::vector<std::string> columns = ColumnLayoutNames();
  expected.insert(expected.end(), columns.begin(), columns.end());
  expected.push_back("[\\Twnd_glyx_Main\\FileList\\Layout\\Default]");
  expected.insert(expected.end(), columns.begin(), columns.end());
  for (const char *tail :
       {"[\\Twnd_glyx_Main\\fpPrefs]", "  Expanded=dword", "[\\Twnd_glyx_Main\\fpSearch]",
        "  Expanded=dword", "[\\Twnd_glyx_Main\\IconBoxHeader]", "  Width=dword",
        "[\\Twnd_glyx_Main\\LeftPanel]", "  Width=dword"})
    expected.push_back(tail);

  QFile file(Q(RegistryUserFile()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(StoredNames(QString::fromUtf8(file.readAll()), screen), expected);
}

TEST_F(MainWindowLayoutTest, ASettingsFileOfTheKnownFormIsRestored) {
  const QString folder = Q(tree.AddFolder("pictures"));
  // The screen key comes from a temporary window, so the file can be written before the real
  // window reads it.
  const QString screen = ScreenKey(Twnd_glyx_Main());
  const QString key = "[HKEY_CURRENT_USER\\Software\\Orvanta\\Glyphary\\5.x";
  // Dword values are hexadecimal: 0x49673b is the theme colour, 0xb4 is the 180-pixel list height,
  // 0x6f is the 111-pixel column 1 width, and 0x12c is the 300-pixel folder pane.
  QString text = "Windows Registry Editor Version 5.00\n\n" + key + "\\Settings]\n\"Path\"=\"" +
                 folder + "\"\n\"ThemeColor\"=dword:0049673b\n\n" + key +
                 "\\Twnd_glyx_Main]\n\"Size" + screen + "\"=\"700,600\"\n\"Pos" + screen +
                 "\"=\"30,40\"\n\"State\"=dword:00000000\n\"LayoutReadOnly\"=dword:00000000\n";
  const auto section = [&](const QString &Control, const QString &Values) {
    text += "\n" + key + "\\Twnd_glyx_Main\\" + Control + "]\n" + Values + "\n";
  };
  section("cbMask", "\"Text\"=\"*.icl\"");
  section("cbx32", "\"Checked\"=dword:00000001");
  section("cbxClear", "\"Checked\"=dword:00000000");
  section("cbxClearView", "\"Checked\"=dword:00000000");
  section("cbxIgnore", "\"Checked\"=dword:00000000");
  section("cbxPersistent", "\"Checked\"=dword:00000001");
  section("cbxSub", "\"Checked\"=dword:00000000");
  section("cbxViewAll", "\"Checked\"=dword:00000001");
  section("de", "\"Text\"=\"" + folder + "\"");
  section("FileList", "\"Height\"=dword:000000b4");
  section("FileList\\Layout", "\"ColWidth001\"=dword:0000006f\n\"SortColumn\"=dword:00000001\n"
                              "\"SortDirection\"=dword:00000001");
  section("fpPrefs", "\"Expanded\"=dword:00000000");
  section("fpSearch", "\"Expanded\"=dword:00000000");
  section("LeftPanel", "\"Width\"=dword:0000012c");
  tree.AddFile("registry/user.reg", text.toStdString());
  // The file is written first and the cache dropped afterwards, so the window reads this file and
  // not what was cached.
  Restart();

  Start();
  EXPECT_EQ(window->size(), QSize(700, 600));
  EXPECT_EQ(window->Folders().SelectedFolder(), folder);
  EXPECT_EQ(window->Frame().ThemeColor(), 0x49673b);
  EXPECT_EQ(window->Folders().cbMask()->currentText(), "*.icl");
  EXPECT_EQ(window->Folders().eSearchFolder()->text(), folder);
  const std::vector<std::pair<QCheckBox *, bool>> boxes = {
      {window->Folders().cbxPersistent(), true}, {window->Folders().cbx32(), true},
      {window->Folders().cbxClear(), false},     {window->Folders().cbxClearView(), false},
      {window->Folders().cbxIgnore(), false},    {window->Folders().cbxSub(), false},
      {window->Folders().cbxViewAll(), true}};
  // Each box's object name is printed on failure to tell which check box differs.
  for (const auto &[box, checked] : boxes)
    EXPECT_EQ(box->isChecked(), checked) << box->objectName().toStdString();
  EXPECT_FALSE(window->Folders().fpPrefs()->Expanded());
  EXPECT_FALSE(window->Folders().fpSearch()->Expanded());
  EXPECT_EQ(window->Folders().Widget()->width(), 300);
  EXPECT_EQ(window->Files().FileList()->height(), 180);
  EXPECT_EQ(window->Files().FileList()->header()->sectionSize(1), 111);
  EXPECT_EQ(window->Files().FileList()->header()->sortIndicatorSection(), 1);
  EXPECT_EQ(window->Files().FileList()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

} // namespace
} // namespace glyx
