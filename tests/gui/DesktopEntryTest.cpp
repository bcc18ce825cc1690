// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// "Add to applications menu…" and "Remove from applications menu" of the file list, and the Wine
// prefixes of the folder tree.
#include "app/DesktopEntryCommands.h"
#include "app/DesktopEntryDlg.h"
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/FolderRoots.h"
#include "app/FolderTreeModel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/OmniBar.h"
#include "components/ThumbnailCache.h"
#include "gui/GuiTestHelpers.h"
#include "gui/MessageBoxCatcher.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"
#include "support/VersionResource.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Sets environment variables for its lifetime (unset for an empty value).
class EnvironmentScope {
public:
  // Each call stores the variable's earlier value and whether it existed, so the destructor can
  // bring back either state. An empty Value unsets the variable rather than setting it to an empty
  // string.
  void Set(const char *Name, const QByteArray &Value) {
    FSaved.push_back({Name, qgetenv(Name), qEnvironmentVariableIsSet(Name)});
    if (Value.isEmpty())
      qunsetenv(Name);
    else
      qputenv(Name, Value);
  }
  // Restores in the reverse order of the Set calls. If one name was set twice, its earliest saved
  // state is applied last and wins. A variable that did not exist before the scope is unset again
  // instead of being given an empty value.
  ~EnvironmentScope() {
    for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it)
      it->WasSet ? qputenv(it->Name, it->Value) : qunsetenv(it->Name);
  }

private:
  // One record per Set call. Name keeps only the caller's pointer, and the callers here pass
  // string literals.
  struct Saved {
    const char *Name;
    QByteArray Value;
    bool WasSet;
  };
  std::vector<Saved> FSaved;
};

// Builds a folder that the prefix search in these tests finds: a drive_c subfolder beside a
// system.reg file that begins with a registry header. Returns the prefix folder itself, while the
// roots that the tree shows point at its drive_c.
fs::path AddPrefix(TempTree &Tree, const std::string &Folder) {
  Tree.AddFolder(Folder + "/drive_c");
  Tree.AddFile(Folder + "/system.reg", "WINE REGISTRY Version 2\n");
  return Tree.Path(Folder);
}

// Fixture: a program inside the prefix's drive_c, opened in the main window with its file
// selected. It has two icon groups (16 and 48 pixels, then 32) and a version description that
// holds quotes and a percent sign.
class DesktopEntryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The program sits under this prefix, and the first test expects the dialog's prefix field to
    // show exactly this folder.
    prefix = AddPrefix(tree, "pfx");
    tree.AddFolder("pfx/drive_c/Program Files/Tool");
    program = WriteFile(
        prefix / "drive_c/Program Files/Tool/Tool.exe",
        IconModule({{u"1", {BitmapImage(16, 16, 32, 1), BitmapImage(48, 48, 32, 2)}},
                    {u"2", {BitmapImage(32, 32, 32, 3)}}},
                   {},
                   {{u"16", u"1", 1033,
                     VersionResource("1.0.0.0", {R"(FileDescription=Tool "Q" 100%)",
                                                 "ProductName=Tools", "CompanyName=Maker"})}}));
    window = std::make_unique<Twnd_glyx_Main>(QStringList{Q(program)});
    window->show();
    Pump();
    // The listing must be finished before a row can be selected.
    WaitForListing(*window);
    // Entries and icons are redirected into the temporary tree. This must happen before any test
    // triggers Add or Remove.
    commands().ApplicationsDir = Q(apps);
    commands().ThemeDir = Q(theme);
    // Row 0 is the only file listed here, the program. The popup's commands act on the current
    // row.
    window->Files().FileList()->setCurrentIndex(window->Files().FileListModel().index(0, 0));
  }

  TDesktopEntryCommands &commands() { return window->DesktopEntries(); }
  // Waits until the dialog lists Count icons, each with its sizes and its picture.
  static bool IconsFilled(const TDesktopEntryDlg &Dialog, int Count) {
    return QTest::qWaitFor(
        [&] {
          // A different count means the list is still filling. Pictures can come after the texts,
          // so each item needs both its "pixels" suffix and a non-null icon before the wait ends.
          if (Dialog.cbIcon->count() != Count)
            return false;
          for (int i = 0; i < Count; ++i)
            if (!Dialog.cbIcon->itemText(i).endsWith("pixels") ||
                Dialog.cbIcon->itemIcon(i).isNull())
              return false;
          return true;
        },
        30000);
  }
  // Reads the first status panel, where the commands report what they did.
  QString Status() { return window->Frame().gbStat0()->Caption(); }
  // Whether the popup would offer "Remove from applications menu".
  bool OffersRemove() {
    // Emitting aboutToShow runs the handlers that set the actions' visibility and enabled state
    // without opening a menu. QAction::isVisible reports that property, not whether a menu is on
    // screen.
    emit window->Files().FileListPopup()->aboutToShow();
    return commands().pmRemoveFromMenu()->isVisible();
  }

  TempTree tree;
  fs::path prefix, program;
  // Members are initialised in declaration order, so tree exists before apps and theme ask it for
  // paths.
  fs::path apps = tree.Path("share/applications");
  fs::path theme = tree.Path("share/icons/hicolor");
  std::unique_ptr<Twnd_glyx_Main> window;
};

TEST_F(DesktopEntryTest, TheDialogWritesWhatGlyxWritesAndRemoveTakesItAway) {
  EXPECT_FALSE(OffersRemove());
  EXPECT_TRUE(commands().pmAddToMenu()->isEnabled());
  bool shown = false;
  // Runs while the dialog is up; accepting inside it drives the add without user input. The title
  // keeps the description's quotes and percent sign exactly as written.
  commands().OnDialogShown = [&](TDesktopEntryDlg &Dialog) {
    shown = true;
    EXPECT_EQ(Dialog.eTitle->text(), R"(Tool "Q" 100%)");
    EXPECT_EQ(Dialog.eRunner->text(), "wine");
    EXPECT_EQ(Dialog.ePrefix->text(), Q(prefix));
    ASSERT_TRUE(IconsFilled(Dialog, 2));
    // Each item shows the group's index and then its image sizes joined by commas. Choosing item 1
    // selects the 32-pixel group, which is why a 32x32 PNG is expected in the theme.
    EXPECT_EQ(Dialog.cbIcon->itemText(0), "#0   16, 48 pixels");
    EXPECT_EQ(Dialog.cbIcon->itemText(1), "#1   32 pixels");
    Dialog.cbIcon->setCurrentIndex(1);
    Dialog.accept();
  };
  commands().pmAddToMenu()->trigger();
  ASSERT_TRUE(shown);

  // The dialog's file must match, byte for byte, the text that the command-line desktop-entry
  // command prints in dry-run mode for the same program and index.
  const RunResult glyx =
      RunGlyx({"desktop-entry", program.string(), "--index", "1", "--dry-run", "--applications-dir",
               apps.string(), "--theme-dir", theme.string()},
              tree.Root());
  ASSERT_EQ(glyx.Status, 0) << glyx.Err;
  EXPECT_EQ(ReadText(apps / "tool.desktop"), glyx.Out);
  EXPECT_TRUE(fs::exists(theme / "32x32/apps/tool.png"));
  EXPECT_EQ(
      Status(),
      QString(R"("Tool "Q" 100%" is in the applications menu: %1)").arg(Q(apps / "tool.desktop")));

  ASSERT_TRUE(OffersRemove());
  commands().pmRemoveFromMenu()->trigger();
  EXPECT_FALSE(fs::exists(apps / "tool.desktop"));
  // The whole size folder is gone, not only the PNG inside it.
  EXPECT_FALSE(fs::exists(theme / "32x32"));
  EXPECT_EQ(Status(), "Removed from the applications menu: " + Q(apps / "tool.desktop"));
  EXPECT_FALSE(OffersRemove());
}

TEST_F(DesktopEntryTest, AFailureIsShownAndTheDialogStaysOpen) {
  const std::string foreign = "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
  tree.AddFile("share/applications/tool.desktop", foreign);
  MessageBoxCatcher boxes;
  bool stillOpen = false;
  commands().OnDialogShown = [&](TDesktopEntryDlg &Dialog) {
    // A failing add keeps the dialog shown, so visibility is read right after accept. reject then
    // closes the dialog so that trigger can return.
    Dialog.accept();
    stillOpen = Dialog.isVisible();
    Dialog.reject();
  };
  commands().pmAddToMenu()->trigger();
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains("An entry that Glyphary did not write is there"))
      << boxes.Texts()[0].toStdString();
  // The foreign entry is left exactly as it was written.
  EXPECT_EQ(ReadText(apps / "tool.desktop"), foreign);
  // A theme folder that was never created and one left empty both pass.
  EXPECT_TRUE(!fs::exists(theme) || fs::is_empty(theme)) << "no icon, record or lock is left";
  EXPECT_FALSE(OffersRemove()) << "not an entry of ours";
}

// The popup asks the theme's install records which entries are ours: the other entries of the
// folder, however many, are not read, and ours is found among them.
TEST_F(DesktopEntryTest, ThePopupFindsOurEntryAmongThousandsOfOthers) {
  // Six thousand unrelated entries. The name zz-tool sorts after every other... name, so our entry
  // comes last in name order.
  for (int i = 0; i < 6000; ++i)
    tree.AddFile("share/applications/other" + std::to_string(i) + ".desktop",
                 "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n");
  EXPECT_FALSE(OffersRemove());
  // Installed by the command line rather than the dialog. The popup must still find it, so
  // ownership cannot live only in the window's own state.
  const RunResult glyx =
      RunGlyx({"desktop-entry", program.string(), "--name", "zz-tool", "--applications-dir",
               apps.string(), "--theme-dir", theme.string()},
              tree.Root());
  ASSERT_EQ(glyx.Status, 0) << glyx.Err;
  EXPECT_TRUE(OffersRemove());
  commands().pmRemoveFromMenu()->trigger();
  EXPECT_FALSE(fs::exists(apps / "zz-tool.desktop"));
  // Remove takes only our entry; the unrelated ones stay.
  EXPECT_TRUE(fs::exists(apps / "other0.desktop"));
  EXPECT_FALSE(OffersRemove());
}

// The dialog shows before the icons' pictures are made: they are made beside it, each from the
// one large image that all the icons share.
TEST_F(DesktopEntryTest, TheDialogShowsBeforeThePicturesAreMade) {
  // Forty groups, of which only group 1 carries the 1024-pixel PNG's bytes.
  constexpr int Icons = 40;
  GroupImage shared = PngImage(1024, 1024);
  shared.ImageId = 1;
  std::vector<IconGroup> groups{{Number(1), {shared}}};
  // The copy keeps ImageId 1, and BytesInRes still gives the shared data's size. Its Data is
  // emptied and it is marked Missing, so each later group refers to that one image.
  GroupImage pointer = shared; // the other groups' entries point at the first one's image
  pointer.BytesInRes = static_cast<std::uint32_t>(shared.Data.size());
  pointer.Data.clear();
  pointer.Missing = true;
  for (int i = 1; i < Icons; ++i)
    groups.push_back({Number(i + 1), {pointer}});
  const fs::path large = WriteFile(tree.Path("Large.exe"), IconModule(groups));
  // Two rows are now listed, and their order is not fixed here. Row 0 is taken if it is Large.exe,
  // otherwise row 1.
  window->Files().List({TListRequest::lkAddFiles, {}, {Q(large)}});
  ASSERT_TRUE(WaitForListing(*window));
  const auto &model = window->Files().FileListModel();
  window->Files().FileList()->setCurrentIndex(
      model.index(model.Node(0).FilePath == Q(large) ? 0 : 1, 0));
  // The counter is not reset, so only the difference from this value is compared.
  const std::uint64_t before = TThumbnailCache::PicturesMade();
  std::uint64_t madeWhenShown = 0;
  bool filled = false;
  commands().OnDialogShown = [&](TDesktopEntryDlg &Dialog) {
    // Read the moment the dialog appears. Fewer than 40 pictures made shows the dialog did not
    // wait for all of them; IconsFilled then waits for all 40 while it stays open.
    madeWhenShown = TThumbnailCache::PicturesMade() - before;
    filled = IconsFilled(Dialog, Icons);
    Dialog.reject();
  };
  commands().pmAddToMenu()->trigger();
  EXPECT_LT(madeWhenShown, std::uint64_t{Icons});
  EXPECT_TRUE(filled);
}

// A file name is shown as it is, never read as markup.
TEST_F(DesktopEntryTest, TheDialogShowsTheFileNameAsPlainText) {
  // The markup is part of a real file name, which the file system accepts.
  const fs::path marked = WriteFile(tree.Path("<font color=red size=7>RED.exe"),
                                    IconModule({{u"1", {BitmapImage(16, 16, 32, 1)}}}));
  window->Files().List({TListRequest::lkAddFiles, {}, {Q(marked)}});
  ASSERT_TRUE(WaitForListing(*window));
  const auto &model = window->Files().FileListModel();
  window->Files().FileList()->setCurrentIndex(
      model.index(model.Node(0).FilePath == Q(marked) ? 0 : 1, 0));
  bool shown = false;
  commands().OnDialogShown = [&](TDesktopEntryDlg &Dialog) {
    // Every label showing the name must use plain text, and its tooltip must not be rich text
    // carrying the font tag.
    for (const QLabel *label : Dialog.findChildren<QLabel *>())
      if (label->text().contains("RED.exe")) {
        shown = true;
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_FALSE(Qt::mightBeRichText(label->toolTip()) && label->toolTip().contains("<font"))
            << label->toolTip().toStdString();
      }
    Dialog.reject();
  };
  commands().pmAddToMenu()->trigger();
  EXPECT_TRUE(shown);
}

// A library with icons is not a program, so after the popup's update Add stays disabled.
TEST_F(DesktopEntryTest, OnlyProgramsAreOffered) {
  const fs::path library =
      WriteFile(tree.Path("lib.dll"), IconModule({{u"1", {BitmapImage(16, 16, 4)}}}));
  window->Files().List({TListRequest::lkAddFiles, {}, {Q(library)}});
  ASSERT_TRUE(WaitForListing(*window));
  window->Files().FileList()->setCurrentIndex(window->Files().FileListModel().index(
      window->Files().FileListModel().Node(0).FilePath == Q(library) ? 0 : 1, 0));
  // Confirms the library is the current row, so the disabled action is due to that file.
  ASSERT_EQ(window->Files().CurrentRow()->FilePath, Q(library));
  emit window->Files().FileListPopup()->aboutToShow();
  EXPECT_FALSE(commands().pmAddToMenu()->isEnabled());
}

TEST(WinePrefixRoots, JoinTheTreeOnceFound) {
  TempTree home;
  const fs::path wine = AddPrefix(home, ".wine");
  const fs::path proton = AddPrefix(home, ".steam/steam/steamapps/compatdata/42/pfx");
  // Declared after home, so the variables are restored before the temporary home is deleted.
  EnvironmentScope environment;
  environment.Set("HOME", QByteArray::fromStdString(home.Root().string()));
  environment.Set("WINEPREFIX", {});
  environment.Set("XDG_DATA_HOME", {});
  QWidget parent;
  TFolderPanel panel(&parent);
  TFolderTreeModel &model = *panel.FolderModel();
  const auto captions = [&] {
    QStringList found;
    for (int row = 0; row < model.rowCount(); ++row)
      found << model.index(row, 0).data().toString();
    return found;
  };
  // The search runs beside the window: its result arrives through the event loop.
  EXPECT_FALSE(captions().contains("Wine"));
  // The second prefix's caption carries its compatdata folder number.
  EXPECT_TRUE(QTest::qWaitFor([&] { return captions().contains("Proton: 42"); }, 10000));
  const QStringList found = captions();
  // The prefix roots follow the tree's other roots, the .wine one before the compatdata one.
  ASSERT_TRUE(found.endsWith("Proton: 42")) << found.join(", ").toStdString();
  EXPECT_EQ(found[found.size() - 2], "Wine");
  // The roots point at each prefix's drive_c, not at the prefix folder.
  EXPECT_EQ(model.FilePath(model.index(static_cast<int>(found.size()) - 2, 0)),
            Q(wine / "drive_c"));
  EXPECT_EQ(model.FilePath(model.index(static_cast<int>(found.size()) - 1, 0)),
            Q(proton / "drive_c"));
  // A folder in a prefix shows below the prefix.
  EXPECT_EQ(model.IndexOf(Q(wine / "drive_c")).parent(), QModelIndex());
}

// Each prefix is handed over as soon as it is found, not after the whole search.
TEST(WinePrefixRoots, EachIsHandedOverAsFound) {
  TempTree home;
  const fs::path wine = AddPrefix(home, ".wine");
  AddPrefix(home, ".steam/steam/steamapps/compatdata/42/pfx");
  AddPrefix(home, ".steam/steam/steamapps/compatdata/43/pfx");
  EnvironmentScope environment;
  environment.Set("HOME", QByteArray::fromStdString(home.Root().string()));
  environment.Set("WINEPREFIX", {});
  environment.Set("XDG_DATA_HOME", {});
  QObject receiver;
  // One element per callback. Three callbacks with one root each show that the roots are not
  // collected into a single call.
  std::vector<std::vector<TFolderRoot>> handedOver;
  FindWinePrefixRoots(
      &receiver, [&](std::vector<TFolderRoot> Roots) { handedOver.push_back(std::move(Roots)); });
  // Callbacks reach receiver through the event loop that qWaitFor spins.
  ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.size() == 3; }, 10000));
  QStringList captions;
  for (const std::vector<TFolderRoot> &roots : handedOver) {
    ASSERT_EQ(roots.size(), 1u);
    captions << roots[0].Caption;
  }
  EXPECT_EQ(captions, QStringList({"Wine", "Proton: 42", "Proton: 43"}));
  EXPECT_EQ(handedOver[0][0].Path, Q(wine / "drive_c"));
}

} // namespace
} // namespace glyx
