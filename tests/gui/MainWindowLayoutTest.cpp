#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/FlipPanel.h"
#include "components/LayoutManagerScreen.h"
#include "components/OmniBar.h"
#include "platform/win/Registry.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>

#include <gtest/gtest.h>

namespace glyx {
namespace {

QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

class MainWindowLayoutTest : public ::testing::Test {
protected:
  test::TempTree tree;
  std::filesystem::path previousRoot;
  std::unique_ptr<Twnd_glyx_Main> window;

  void SetUp() override {
    previousRoot = RegistryUserFile().parent_path();
    Restart();
  }
  void TearDown() override {
    window.reset();
    SetRegistryRoot(previousRoot);
  }
  // Forgets what the registry stand-in has cached, as a new process would.
  void Restart() { SetRegistryRoot(tree.Path("registry")); }

  void Start() {
    window = std::make_unique<Twnd_glyx_Main>();
    window->show();
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  void CloseAndStartAgain() {
    window->close();
    window.reset();
    Restart();
    Start();
  }
  QSplitter &MainSplitter() const {
    return *qobject_cast<QSplitter *>(window->Folders().Widget()->parentWidget());
  }
  static QRect AvailableArea() { return QApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(MainWindowLayoutTest, APersistentLayoutComesBackAndClearingItBringsTheDefaults) {
  const auto folder = tree.AddFolder("pictures/icons");
  Start();
  const QSize firstSize = window->size();
  EXPECT_FALSE(window->Folders().cbxPersistent()->isChecked());
  window->Folders().cbxPersistent()->click();
  const QSize size = firstSize - QSize(40, 30);
  window->resize(size);
  window->Folders().SelectFolder(Q(folder));
  window->Files().FileList()->header()->resizeSection(1, 111);
  window->Folders().fpSearch()->SetExpanded(false);
  window->Folders().cbMask()->setCurrentText("*.icl");
  window->Folders().cbxSub()->setChecked(false);
  QApplication::processEvents();
  const int left = window->Folders().Widget()->width() + 25;
  MainSplitter().setSizes({left, MainSplitter().width() - left});
  auto &vertical = *qobject_cast<QSplitter *>(window->Files().FileList()->parentWidget());
  vertical.setSizes({vertical.sizes()[0] + 40, vertical.sizes()[1] - 40});
  auto &horizontal = *qobject_cast<QSplitter *>(
      window->ImageList().IconBoxHeader()->parentWidget()->parentWidget());
  horizontal.setSizes({horizontal.sizes()[0] - 30, horizontal.sizes()[1] + 30});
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
}

TEST_F(MainWindowLayoutTest, WithoutPersistentLayoutNothingIsWritten) {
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
  const QSize limit = AvailableArea().size() * 0.8;
  EXPECT_LE(window->width(), limit.width());
  EXPECT_LE(window->height(), limit.height());
  EXPECT_TRUE(AvailableArea().contains(window->geometry()));
  // On a screen with room for it (ctest runs this on 1600 x 1000, too), every column shows.
  if (limit.width() >= 1000) {
    const QHeaderView &header = *window->Files().FileList()->header();
    const int last = header.logicalIndex(header.count() - 1);
    EXPECT_LE(header.sectionPosition(last) + 65, window->Files().FileList()->viewport()->width());
  }
}

TEST_F(MainWindowLayoutTest, AStoredSizeLargerThanTheScreenIsFitted) {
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
  tree.AddFile("registry/user.reg", "Windows Registry Editor Version 5.00\n\n[broken\n");
  Restart();
  Start();
  EXPECT_FALSE(window->Folders().cbxPersistent()->isChecked());
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().startsWith("The settings file was damaged"))
      << window->Frame().gbStat0()->Caption().toStdString();
  EXPECT_FALSE(RegistryUserFileSetAside().empty());
}

} // namespace
} // namespace glyx
