// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/MainWindow.h"
#include "app/FileListPanel.h"
#include "app/FolderPanel.h"
#include "app/WindowFrame.h"

#include "app/FileListView.h"
#include "app/FilePaths.h"
#include "app/FolderRoots.h"
#include "app/FolderTreeModel.h"
#include "app/IconViewPanel.h"
#include "components/OmniBar.h"
#include "gui/GuiTestHelpers.h"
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

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    ASSERT_TRUE(WaitForListing(*window));
  }
  void Search(const QString &Folder, const QString &Masks) {
    window->Folders().eSearchFolder()->setText(Folder);
    window->Folders().cbMask()->setCurrentText(Masks);
    ASSERT_TRUE(window->Folders().bSearch()->isEnabled());
    window->bSearchClick();
    ASSERT_TRUE(WaitForListing(*window));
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
      {Q(tree.AddSymlink("broken.ico", "gone.ico")), "a broken link"},
      {Q(tree.AddSymlink("loop.ico", "loop.ico")), "Too many levels of symbolic links"},
  };
  QStringList files{Q(ico)}, reasons;
  for (const auto &r : refused) {
    files << r.Path;
    reasons << r.Path + ": " + r.Reason;
  }
  Start(files);
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  EXPECT_EQ(window->Frame().gbStat0()->Caption(),
            "Files: 1    Icons: 1    Not shown: missing.dll (not found) and 6 more - click for "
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
  ASSERT_TRUE(WaitForListing(*window));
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
  ASSERT_TRUE(WaitForListing(*window));
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(b)});
  window->FormDropFiles({Q(tree.AddFile("plain.txt", "x"))});
  ASSERT_TRUE(WaitForListing(*window));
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
  ASSERT_TRUE(WaitForListing(*window));
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  // "Refresh" lists the tree's folder again, even after a search showed other rows.
  Search(Q(tree.Root()), "*.nothing");
  EXPECT_EQ(window->Files().FileListModel().TotalCount(), 0);
  window->pmRefreshClick();
  ASSERT_TRUE(WaitForListing(*window));
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
}

// A disk that holds a listing up until the test lets it go: folders whose path contains Stuck
// wait at the gate. The gate is shared with the workers, which may outlive the test.
struct TSlowDisk {
  struct TGate {
    std::mutex Lock;
    std::condition_variable Opened;
    bool Open = false;
    int Waiting = 0;
  };
  std::shared_ptr<TGate> Gate = std::make_shared<TGate>();

  std::function<void(const std::string &)> Reader(std::string Stuck) const {
    return [Gate = Gate, Stuck = std::move(Stuck)](const std::string &Folder) {
      if (Folder.find(Stuck) == std::string::npos)
        return;
      std::unique_lock lock(Gate->Lock);
      ++Gate->Waiting;
      Gate->Opened.wait(lock, [&] { return Gate->Open; });
    };
  }
  int Waiting() const {
    const std::lock_guard lock(Gate->Lock);
    return Gate->Waiting;
  }
  bool SomeoneWaits() const { return Waiting() > 0; }
  void Open() const {
    {
      const std::lock_guard lock(Gate->Lock);
      Gate->Open = true;
    }
    Gate->Opened.notify_all();
  }
  ~TSlowDisk() { Open(); }
};

TEST_F(MainWindowTest, CancelStopsTheSearchAndTheFinishStepsStillRun) {
  for (int i = 0; i < 50; ++i)
    tree.AddFile("many/f" + std::to_string(i) + ".ico", IconBytes());
  Start();
  const TSlowDisk disk;
  window->Files().OnReadFolder = disk.Reader("/many/");
  window->Folders().eSearchFolder()->setText(Q(tree.Root()));
  window->bSearchClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.SomeoneWaits(); }, 60000));
  EXPECT_EQ(window->Folders().bSearch()->text(), "Cancel");
  window->bSearchClick(); // "Cancel" returns at once, with the disk still stuck
  EXPECT_FALSE(window->Files().Searching());
  EXPECT_EQ(window->Folders().bSearch()->text(), "START");
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().contains("Search cancelled    Search time:"))
      << window->Frame().gbStat0()->Caption().toStdString();
  // What the abandoned search finds later never reaches the list.
  disk.Open();
  Pump();
  EXPECT_EQ(window->Files().FileListModel().TotalCount(), 0);
}

TEST_F(MainWindowTest, RowsAndProgressShowWhileTheSearchRunsAndCancelDropsTheRest) {
  for (int i = 0; i < 400; ++i)
    tree.AddFile("f" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".ico", IconBytes());
  Start();
  window->Folders().eSearchFolder()->setText(Q(tree.Root()));
  // The disk hangs on the third folder, after two folders of rows.
  const TSlowDisk disk;
  window->Files().OnReadFolder = disk.Reader("/f2/");
  window->bSearchClick();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return window->Files().FileListModel().rowCount() == 200; }, 60000));
  const QString progress = window->Frame().gbStat0()->Caption();
  EXPECT_TRUE(progress.contains("Examined: 200")) << progress.toStdString();
  EXPECT_TRUE(progress.contains(Q(tree.Path("f1")))) << progress.toStdString(); // the folder
  window->bSearchClick();                                                       // "Cancel"
  disk.Open();
  Pump();
  EXPECT_EQ(window->Files().FileListModel().TotalCount(), 200);
  EXPECT_EQ(window->Folders().bSearch()->text(), "START");
}

// A folder on a disk that never answers (a network mount that went away) holds nothing up: the
// window answers, a folder typed meanwhile is listed, and the window closes at once.
TEST_F(MainWindowTest, AHungFolderNeverHoldsTheWindowUp) {
  const auto ico = tree.AddFile("elsewhere/a.ico", IconBytes());
  tree.AddFile("dead/b.ico", IconBytes());
  Start();
  const TSlowDisk disk;
  window->Files().OnReadFolder = disk.Reader("/dead/");
  window->Folders().SelectFolder(Q(tree.Path("dead")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.Waiting() == 1; }, 60000));
  EXPECT_EQ(window->Folders().bSearch()->text(), "Cancel");
  bool answered = false;
  QTimer::singleShot(0, window.get(), [&] { answered = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 60000));

  window->Folders().ePath()->setText(Q(tree.Path("elsewhere")));
  emit window->Folders().ePath()->returnPressed();
  ASSERT_TRUE(WaitForListing(*window));
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  EXPECT_EQ(window->Folders().bSearch()->text(), "START");

  // Closing while the listing hangs again does not wait for it.
  window->Folders().SelectFolder(Q(tree.Path("dead")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.Waiting() == 2; }, 60000));
  window->close();
  window.reset();
  EXPECT_EQ(disk.Waiting(), 2); // both still stuck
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

// A process that has ended: its number names no running process (until it is used again).
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A folder's listing names what it cannot read with the reasons the same files get when given
// directly, and removes the temporaries that writers no longer running left there (on its
// worker), never those of a running one.
TEST_F(MainWindowTest, AListingNamesWhatItCannotReadAndRemovesDeadWritersTemporaries) {
  const auto ico = tree.AddFile("list/a.ico", IconBytes());
  ASSERT_EQ(mkfifo(tree.Path("list/pipe.ico").c_str(), 0600), 0);
  tree.AddSymlink("list/broken.ico", "gone.ico");
  tree.AddSymlink("list/loop.ico", "loop.ico");
  tree.AddSymlink("list/.hidden.ico", "gone.ico");
  const auto temporary = [&](pid_t Writer) {
    return tree.AddFile("list/.lib.icl.~glyx" + std::to_string(Writer) + "-a1B2c3", "part");
  };
  const auto dead = temporary(EndedProcess());
  const auto live = temporary(getpid());
  Start();
  const TSlowDisk disk; // the temporaries stay until the walk has read the folder
  window->Files().OnReadFolder = disk.Reader("/list/");
  ASSERT_TRUE(window->Folders().SelectFolder(Q(tree.Path("list"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.SomeoneWaits(); }, 60000));
  EXPECT_TRUE(std::filesystem::exists(dead));
  disk.Open();
  ASSERT_TRUE(WaitForListing(*window));
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  EXPECT_TRUE(
      window->Frame().gbStat0()->Caption().endsWith("    Unreadable: 3 - click for the list"))
      << window->Frame().gbStat0()->Caption().toStdString();
  EXPECT_EQ(window->Frame().StatusList().Lines,
            (QStringList{Q(tree.Path("list/broken.ico")) + ": a broken link",
                         Q(tree.Path("list/loop.ico")) + ": Too many levels of symbolic links",
                         Q(tree.Path("list/pipe.ico")) + ": not a regular file"}));
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(live));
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

// A typed path is checked in the background (a dead mount must not stall the window); only the
// path typed last is selected.
TEST_F(MainWindowTest, APathThatIsNoFolderIsNotFound) {
  const auto ico = tree.AddFile("a.ico", IconBytes());
  Start();
  const QString before = window->Folders().SelectedFolder();
  const auto type = [&](const QString &Path) {
    window->Folders().ePath()->setText(Path);
    emit window->Folders().ePath()->returnPressed();
  };
  type(Q(tree.Path("nope")));
  EXPECT_EQ(window->Frame().gbStat0()->Caption(), "Reading " + Q(tree.Path("nope")) + "...");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return window->Frame().gbStat0()->Caption() == "Folder not found: " + Q(tree.Path("nope"));
      },
      5000));
  EXPECT_EQ(window->Folders().SelectedFolder(), before);
  type(Q(tree.AddFolder("first")));
  type(Q(tree.Root()));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return window->Folders().SelectedFolder() == Q(tree.Root()); }, 5000));
  ASSERT_TRUE(WaitForListing(*window));
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  Pump();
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
