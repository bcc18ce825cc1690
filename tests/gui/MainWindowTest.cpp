#include "app/MainWindow.h"
#include "app/FileListPanel.h"
#include "app/FolderPanel.h"
#include "app/WindowFrame.h"

#include "app/FileListView.h"
#include "components/OmniBar.h"
#include "gui/GuiTestHelpers.h"
#include "platform/findfile/FindFile.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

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
  const auto text = tree.AddFile("notes.txt", "no icon");
  Start({Q(ico), Q(tree.Path("missing.dll")), Q(text)});
  EXPECT_EQ(ListedPaths(*window), QStringList{Q(ico)});
  EXPECT_EQ(window->Files().FileListModel().Node(0).IconCount, 1); // an icon file counts one icon
  EXPECT_EQ(window->Frame().gbStat0()->Caption(), "Files: 1    Icons: 1");
  EXPECT_EQ(window->Files().FileList()->currentIndex().row(), 0);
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
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().endsWith(
      "    Unreadable: 1 (" + Q(tree.Path("bad.ico")) +
      ": Damaged icon file: the icon directory is truncated)"))
      << window->Frame().gbStat0()->Caption().toStdString();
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
