// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/MainWindow.h"
#include "app/FileListPanel.h"
#include "app/FolderPanel.h"
#include "app/WindowFrame.h"

#include "app/FileListView.h"
#include "app/FolderRoots.h"
#include "app/FolderTreeModel.h"
#include "components/OmniBar.h"
#include "gui/GuiTestHelpers.h"
#include "platform/findfile/FindFile.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace glyx {
namespace {

using test::IcoBuilder;
using test::TempTree;

std::string IconBytes(int Images = 1) {
  IcoBuilder builder;
  for (int i = 0; i < Images; ++i)
    builder.AddBitmap(16 << (i % 3), 16 << (i % 3), 32, static_cast<unsigned>(i + 1));
  const auto bytes = builder.Build();
  return std::string(bytes.begin(), bytes.end());
}

QStringList ListedPaths(Twnd_glyx_Main &Window) {
  QStringList paths;
  for (const TFileNode &node : Window.Files().FileListModel().Nodes())
    paths << node.FilePath;
  paths.sort();
  return paths;
}

QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

class MainWindowTest : public ::testing::Test {
protected:
  TempTree tree;
  std::unique_ptr<Twnd_glyx_Main> window;

  void Start(QStringList Files = {}) {
    window = std::make_unique<Twnd_glyx_Main>(Files);
    window->show();
    Pump();
  }
  void Search(const QString &Folder, const QString &Masks) {
    window->Folders().eSearchFolder()->setText(Folder);
    window->Folders().cbMask()->setCurrentText(Masks);
    ASSERT_TRUE(window->Folders().bSearch()->isEnabled());
    window->bSearchClick();
  }
};

TEST_F(MainWindowTest, StartsWithTheFilesOfTheCommandLine) {
  const auto ico = tree.AddFile("seven.ico", IconBytes(7));
  Start({Q(ico)});
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  EXPECT_EQ(window->Files().FileListModel().Node(0).IconCount, 1); // an icon file counts one icon
  EXPECT_EQ(window->Frame().gbStat0()->Caption(), "Files: 1    Icons: 1");
  EXPECT_TRUE(window->Frame().StatusList().IsEmpty());
  EXPECT_EQ(window->Files().FileList()->currentIndex().row(), 0);
}

// Each file of the command line (or dropped) that is not listed is named with its reason; a click
// on the status bar lists them all.
TEST_F(MainWindowTest, FilesNotShownAreNamedWithTheirReasons) {
  const auto ico = tree.AddFile("seven.ico", IconBytes(7));
  const struct {
    QString Path, Reason;
  } refused[] = {
      {Q(tree.Path("missing.dll")), "not found"},
      {Q(tree.AddFile("notes.txt", "no icon")), "no icons in it"},
      {Q(tree.AddFile("bad.ico", IconBytes(2).substr(0, 6 + 20))),
       "Damaged icon file: the icon directory is truncated"},
      {Q(tree.AddFolder("folder")), "a folder"},
      {"/dev/null", "not a regular file"},
  };
  QStringList files{Q(ico)}, reasons;
  for (const auto &r : refused) {
    files << r.Path;
    reasons << r.Path + ": " + r.Reason;
  }
  Start(files);
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  EXPECT_EQ(window->Frame().gbStat0()->Caption(),
            "Files: 1    Icons: 1    Not shown: missing.dll (not found) and 4 more - click for "
            "the list");
  EXPECT_EQ(window->Frame().StatusList().Lines, reasons);

  QStringList shown;
  QTimer::singleShot(0, [&] {
    QWidget *dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    shown = dialog->findChild<QPlainTextEdit *>()->toPlainText().split('\n');
    dialog->close();
  });
  window->Frame().gbStat0Click();
  EXPECT_EQ(shown, reasons);

  // One dropped file: the status names it and its reason.
  window->FormDropFiles({Q(ico), Q(tree.Path("notes.txt"))});
  EXPECT_EQ(window->Frame().gbStat0()->Caption(),
            "Files: 1    Icons: 1    Not shown: notes.txt (no icons in it)");
  EXPECT_EQ(window->Frame().StatusList().Lines, QStringList{reasons[1]});
}

TEST_F(MainWindowTest, DroppedFilesReplaceTheListEvenWithoutClearingResults) {
  const auto a = tree.AddFile("a.ico", IconBytes());
  const auto b = tree.AddFile("b.ico", IconBytes());
  Start({Q(a)});
  window->Folders().cbxClear()->setChecked(false);
  window->FormDropFiles({Q(b), Q(tree.Path("nothing.txt"))});
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(b)});
  window->FormDropFiles({Q(tree.AddFile("plain.txt", "x"))});
  EXPECT_EQ(window->Files().FileListModel().TotalCount(), 0);
}

TEST_F(MainWindowTest, SearchAppliesEveryMaskToEveryFolderAndSkipsHiddenEntries) {
  const auto top = tree.AddFile("top.ico", IconBytes());
  const auto deep = tree.AddFile("sub/deep.ICO", IconBytes());
  tree.AddFile(".hidden.ico", IconBytes());
  tree.AddFile(".hiddenfolder/inside.ico", IconBytes());
  tree.AddFile("sub/not-an-icon.ico", "junk");
  Start();
  Search(Q(tree.Root()), "*.dll;*.ico;*.icl;*.exe;*.ocx");
  EXPECT_EQ(ListedPaths(*window), (QStringList{Q(deep), Q(top)}));
  EXPECT_EQ(window->Folders().bSearch()->text(), "START");
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().startsWith(
      "Files: 2    Icons: 2    Search time: 00:00:"));

  window->Folders().cbxSub()->setChecked(false);
  Search(Q(tree.Root()), "*.ico");
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(top)});
}

TEST_F(MainWindowTest, DuplicateNamesAndOverlappingMasks) {
  const auto first = tree.AddFile("a/same.ico", IconBytes());
  tree.AddFile("b/same.ico", IconBytes());
  Start();
  // Two masks that both match: listed twice without the duplicate filter, once with it.
  window->Folders().cbxIgnore()->setChecked(false);
  window->Folders().cbxSub()->setChecked(false);
  Search(Q(tree.Path("a")), "*.*;*.ico");
  EXPECT_EQ(window->Files().FileListModel().TotalCount(), 2);
  window->Folders().cbxIgnore()->setChecked(true);
  window->Folders().cbxSub()->setChecked(true);
  Search(Q(tree.Root()), "*.ico");
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(first)});

  // Without clearing, a second search appends and is filtered against the first one's names.
  window->Folders().cbxClear()->setChecked(false);
  const auto other = tree.AddFile("c/other.ico", IconBytes());
  Search(Q(tree.Root()), "*.ico");
  EXPECT_EQ(ListedPaths(*window), (QStringList{Q(first), Q(other)}));
}

TEST_F(MainWindowTest, ATrailingSeparatorExaminesEveryFile) {
  const auto renamed = tree.AddFile("icon.bin", IconBytes());
  Start();
  window->Folders().cbxSub()->setChecked(false);
  Search(Q(tree.Root()), "*.ico;");
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(renamed)});
}

TEST_F(MainWindowTest, FolderWithASemicolonIsListedFromTheTree) {
  const auto ico = tree.AddFile("odd;name/x.ico", IconBytes());
  Start();
  window->Folders().SelectFolder(Q(tree.Path("odd;name")));
  Pump();
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  // "Refresh" lists the tree's folder again, even after a search showed other rows.
  Search(Q(tree.Root()), "*.nothing");
  EXPECT_EQ(window->Files().FileListModel().TotalCount(), 0);
  window->pmRefreshClick();
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
}

TEST_F(MainWindowTest, CancelStopsTheSearchAndTheFinishStepsStillRun) {
  for (int i = 0; i < 50; ++i)
    tree.AddFile("many/f" + std::to_string(i) + ".ico", IconBytes());
  Start();
  window->Folders().eSearchFolder()->setText(Q(tree.Root()));
  // Click "Cancel" as soon as the first file is reported.
  int matches = 0;
  auto previous = window->Files().FindFile().OnFileMatch;
  window->Files().FindFile().OnFileMatch = [&](TFindFile &Sender, const TFileDetails &Info) {
    previous(Sender, Info);
    if (++matches == 1)
      window->bSearchClick();
  };
  window->bSearchClick();
  EXPECT_EQ(matches, 1);
  EXPECT_EQ(window->Folders().bSearch()->text(), "START");
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().contains("Search cancelled    Search time:"))
      << window->Frame().gbStat0()->Caption().toStdString();
}

TEST_F(MainWindowTest, RowsAndProgressShowWhileTheSearchRunsAndCancelDropsTheRest) {
  for (int i = 0; i < 400; ++i)
    tree.AddFile("f" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".ico", IconBytes());
  Start();
  window->Folders().eSearchFolder()->setText(Q(tree.Root()));
  // A slow disk: each reported file takes a millisecond, so that the search lasts several of
  // the window's row batches.
  int matches = 0, shownDuringSearch = 0;
  QString progress;
  auto previous = window->Files().FindFile().OnFileMatch;
  window->Files().FindFile().OnFileMatch = [&](TFindFile &Sender, const TFileDetails &Info) {
    previous(Sender, Info);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (++matches == 300) {
      shownDuringSearch = window->Files().FileListModel().rowCount();
      progress = window->Frame().gbStat0()->Caption();
      window->bSearchClick(); // "Cancel"
    }
  };
  window->bSearchClick();
  EXPECT_EQ(matches, 300);
  EXPECT_GT(shownDuringSearch, 0);
  EXPECT_LT(shownDuringSearch, 300);
  EXPECT_TRUE(progress.contains("Examined: ")) << progress.toStdString();
  EXPECT_TRUE(progress.contains(Q(tree.Root()))) << progress.toStdString(); // the folder
  // Files still queued for counting when the user cancelled are not listed.
  EXPECT_LE(window->Files().FileListModel().TotalCount(), 300);
  EXPECT_EQ(window->Files().FileListModel().rowCount(),
            window->Files().FileListModel().TotalCount());
  EXPECT_EQ(window->Folders().bSearch()->text(), "START");
}

TEST_F(MainWindowTest, SearchListsTheFilesItCannotCountInTheStatusBar) {
  tree.AddFile("good.ico", IconBytes());
  tree.AddFile("bad.ico", IconBytes(2).substr(0, 6 + 20)); // truncated icon directory
  Start();
  Search(Q(tree.Root()), "*.ico");
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(tree.Path("good.ico"))});
  EXPECT_TRUE(
      window->Frame().gbStat0()->Caption().endsWith("    Unreadable: 1 - click for the list"))
      << window->Frame().gbStat0()->Caption().toStdString();
  EXPECT_EQ(window->Frame().StatusList().Lines,
            QStringList{Q(tree.Path("bad.ico")) +
                        ": Damaged icon file: the icon directory is truncated"});
}

// The kernel's pseudo file systems are left out of a search that passes by them, here a stand-in
// folder, also through a link; a search started inside one searches it.
TEST_F(MainWindowTest, SearchesSkipThePseudoFileSystemsUnlessStartedInside) {
  const auto top = tree.AddFile("top.ico", IconBytes());
  const auto inside = tree.AddFile("proc/inside.ico", IconBytes());
  std::filesystem::create_directory_symlink(tree.Path("proc"), tree.Path("link"));
  Start();
  EXPECT_EQ(window->Files().SkippedFolders,
            (std::vector<std::string>{"/proc", "/sys", "/dev", "/run"}));
  window->Files().SkippedFolders = {tree.Path("proc").string()};
  window->Folders().cbxSub()->setChecked(true);
  Search(Q(tree.Root()), "*.ico");
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(top)});
  Search(Q(tree.Path("proc")), "*.ico");
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(inside)});
}

TEST_F(MainWindowTest, APathThatIsNoFolderIsNotFound) {
  Start();
  const QString before = window->Folders().SelectedFolder();
  window->Folders().ePath()->setText(Q(tree.Path("nope")));
  emit window->Folders().ePath()->returnPressed();
  EXPECT_EQ(window->Frame().gbStat0()->Caption(), "Folder not found: " + Q(tree.Path("nope")));
  EXPECT_EQ(window->Folders().SelectedFolder(), before);
  window->Folders().ePath()->setText(Q(tree.Root()));
  emit window->Folders().ePath()->returnPressed();
  EXPECT_EQ(window->Folders().SelectedFolder(), Q(tree.Root()));
}

// A first start shows the home folder, selected and listed, at the top of the tree with the file
// system's root; the tree shows expand arrows only where there are subfolders.
TEST_F(MainWindowTest, AFirstStartListsTheHomeFolder) {
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", Q(tree.Root()).toLocal8Bit());
  const auto ico = tree.AddFile("mine.ico", IconBytes());
  tree.AddFile("empty/file.txt", "x");
  tree.AddFolder("full/sub");
  Start();
  TFolderTreeModel &folders = *window->Folders().FolderModel();
  // The checks run in the background.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !folders.Checking(); }, 5000));
  EXPECT_EQ(window->Folders().SelectedFolder(), Q(tree.Root()));
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  ASSERT_GE(folders.rowCount(), 2);
  EXPECT_EQ(folders.data(folders.index(0, 0), Qt::DisplayRole), "Home");
  EXPECT_EQ(folders.FilePath(folders.index(1, 0)), "/");
  EXPECT_FALSE(folders.hasChildren(folders.IndexOf(Q(tree.Path("empty")))));
  EXPECT_TRUE(folders.hasChildren(folders.IndexOf(Q(tree.Path("full")))));
  QTreeView &view = *window->Folders().ShellTree();
  EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())));
  qputenv("HOME", home);
}

TEST(FolderRootsTest, TheMountedVolumesAreThoseUnderMediaAndMnt) {
  const QByteArray table = "/dev/sda1 / ext4 rw 0 0\n"
                           "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
                           "/dev/sdc1 /run/media/ann/Photos exfat rw 0 0\n"
                           "server:/x /mnt/share nfs rw 0 0\n"
                           "tmpfs /run tmpfs rw 0 0\n"
                           "/dev/sdd1 /media vfat rw 0 0\n"
                           "broken\n";
  EXPECT_EQ(MountedVolumes(table),
            (QStringList{"/media/ann/USB STICK", "/run/media/ann/Photos", "/mnt/share"}));
}

TEST_F(MainWindowTest, SearchButtonNeedsAnExistingFolder) {
  Start();
  window->Folders().eSearchFolder()->setText(Q(tree.Path("nope")));
  EXPECT_FALSE(window->Folders().bSearch()->isEnabled());
  window->Folders().eSearchFolder()->setText(Q(tree.Root()));
  EXPECT_TRUE(window->Folders().bSearch()->isEnabled());
}

} // namespace
} // namespace glyx
