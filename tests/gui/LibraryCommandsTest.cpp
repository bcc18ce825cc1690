// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// "Save to library" from the file list's and the view's popups and "Remove from library" of the
// view, driven through the window's menu items with the dialogs answered by the test.
#include "app/LibraryCommands.h"
#include "app/CountedNoun.h"
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/MainWindow.h"
#include "gui/GuiTestHelpers.h"
#include "platform/rtl/Streams.h"
#include "resources/IconLibrary.h"
#include "support/IconResources.h"
#include "support/NeBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// A module of Count icons, each two bitmap images of its own.
Bytes ModuleBytes(int Count, unsigned Seed) {
  // Icon groups are numbered from 1 up to Count, and each gets a 16x16 4-bit image and a 32x32
  // 32-bit image.
  std::vector<IconGroup> groups;
  for (int i = 0; i < Count; ++i) {
    // Each icon uses two seeds, Seed + 2i and Seed + 2i + 1; with Seed 11 and i = 2 that gives 15
    // and 16. So a.dll (seeds 1 to 4) and b.dll (seeds 11 to 16) share no images.
    const unsigned seed = Seed + 2 * static_cast<unsigned>(i);
    groups.push_back({Number(static_cast<unsigned>(i + 1)),
                      {BitmapImage(16, 16, 4, seed), BitmapImage(32, 32, 32, seed + 1)}});
  }
  return IconModule(groups);
}

// Reads the library with ListICL and turns each UTF-16 caption into a UTF-8 string, keeping the
// library's order, so a whole list can be compared at once.
std::vector<std::string> Captions(const fs::path &Library) {
  std::vector<std::string> captions;
  for (const TLibraryIcon &icon : ListICL(Library))
    captions.push_back(QString::fromStdU16String(icon.Caption).toStdString());
  return captions;
}

// Each test gets a fresh temporary tree holding a.dll (two icons) and b.dll (three icons), plus
// the path lib.icl that the save dialog returns. The answer fields steer the dialogs, and the
// string lists record every text the commands showed.
class LibraryCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fixed English (US) locale lets byte counts with thousands commas and counted nouns be
    // compared with literal text. TearDown puts back the system locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    a = Write("a.dll", ModuleBytes(2, 1));
    b = Write("b.dll", ModuleBytes(3, 11));
    // Only the path is set here; whether lib.icl exists is up to each test.
    library = tree.Path("lib.icl");
  }

  fs::path Write(const std::string &Name, const Bytes &Data) {
    return WriteFile(tree.Path(Name), Data);
  }

  // Opens the main window on the given files and waits until the list is filled. Only then does it
  // replace the library dialogs, so nothing at startup reaches the test's lambdas.
  void Start(const QStringList &Files) {
    window = std::make_unique<Twnd_glyx_Main>(Files);
    // A fixed window size gives every test the same layout.
    window->resize(859, 627);
    window->show();
    Pump();
    WaitForListing(*window);
    // The dialogs answer from the test.
    window->Libraries().LibraryDialogs = {
        [this] { return Q(library); },
        [this](const QString &Text) {
          // Both kinds of question append to one list, so a test can check exactly which questions
          // were asked, in order, and that a new file asks none.
          questions << Text;
          return answer;
        },
        [this](const QString &Text) { informed << Text; },
        [this](const QString &Text) { errors << Text; },
        [this](const QString &Text) {
          questions << Text;
          return existing;
        },
    };
  }

  // A linear search compares each row's path as a QString. It returns -1 when the file is not
  // listed, which tests use to check that a row is absent.
  int Row(const fs::path &File) {
    for (int row = 0; row < window->Files().FileListModel().rowCount(); ++row)
      if (window->Files().FileListModel().Node(row).FilePath == Q(File))
        return row;
    return -1;
  }
  // Selects the row alone, leaving the view as it is.
  void SelectRow(const fs::path &File) {
    // ClearAndSelect with Rows leaves this row as the only selection but does not move the current
    // index, so the icon view keeps showing the file it had.
    window->Files().FileList()->selectionModel()->select(
        window->Files().FileListModel().index(Row(File), 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Makes the row current: the view shows its icons.
  void ShowRow(const fs::path &File) {
    // Moving the current index is what makes the icon view load this file's icons; selecting a row
    // is not enough.
    window->Files().FileList()->setCurrentIndex(
        window->Files().FileListModel().index(Row(File), 0));
  }

  // The thumbnails' captions in view order, to compare with the expected list in one check.
  QStringList ViewCaptions() {
    QStringList captions;
    for (int i = 0; i < window->IconView().ThumbnailCount(); ++i)
      captions << window->IconView().Icon(i).Caption;
    return captions;
  }

  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  TempTree tree;
  fs::path a, b, library;
  std::unique_ptr<Twnd_glyx_Main> window;
  // By default "No" is the answer to the remove question; tests set it to true when they want the
  // removal.
  bool answer = false;
  // The answer given when the chosen library already exists; tests switch it between cancel, add
  // and replace.
  TLibraryCommands::TExistingLibrary existing = TLibraryCommands::elAddToIt;
  QStringList questions, informed, errors;
};

// Built by the same function the commands use, so the test checks that this question was asked
// without repeating its wording.
const QString ExistingQuestion = TLibraryCommands::ExistingLibraryQuestion("lib.icl");

// Start({b, a}) is listed by name, so the view shows a.dll. SelectRow(b) then selects b in the
// list without changing the view, and ThumbnailClick(1) selects a's second icon. The four items
// therefore save four different sets: b's three icons, all five icons, a_1 alone, and both of a's
// icons. Each caption is the file's stem plus the icon's zero-based position.
TEST_F(LibraryCommandsTest, BothPopupsSaveSelectedOrAllAndUpdateAfterTheQuestion) {
  Start({Q(b), Q(a)}); // listed by name: a.dll, then b.dll; the view shows a.dll
  SelectRow(b);
  window->IconView().ThumbnailClick(1);
  const struct {
    QAction *Item;
    std::vector<std::string> Captions;
  } cases[] = {
      {window->Libraries().pmSaveICLFromListSelected(), {"b_0", "b_1", "b_2"}},
      {window->Libraries().pmSaveICLFromListAll(), {"a_0", "a_1", "b_0", "b_1", "b_2"}},
      {window->Libraries().pmSaveICLFromViewSelected(), {"a_1"}},
      {window->Libraries().pmSaveICLFromViewAll(), {"a_0", "a_1"}},
  };
  for (const auto &c : cases) {
    // The trace names the menu item and its first expected caption, so a failing case can be
    // identified.
    SCOPED_TRACE(c.Item->text().toStdString() + " " + c.Captions.front());
    // Removing the library and its "lib.~icl" backup makes every case start with a new file, for
    // which no question is asked.
    fs::remove(library);
    fs::remove(tree.Path("lib.~icl"));
    questions.clear();
    informed.clear();
    c.Item->trigger();
    EXPECT_TRUE(questions.isEmpty()); // a new file asks nothing
    EXPECT_EQ(Captions(library), c.Captions);
    QString size = QString::number(fs::file_size(library));
    // Inserts commas from the right every three digits. "12345" gets one at position 2, giving
    // "12,345"; "1234567" gets one at 4 and then at 1, giving "1,234,567". The loop stops once the
    // position is no longer above 0.
    for (auto at = size.size() - 3; at > 0; at -= 3)
      size.insert(at, ',');
    EXPECT_EQ(informed, QStringList{QString("Library lib.icl saved: %1 bytes\n%2 saved.")
                                        .arg(size)
                                        .arg(Counted(c.Captions.size(), CountedIcons))});

    // Cancel: nothing is written.
    const Bytes before = ReadFileBytes(library);
    // Cancel on the existing-library question leaves the file byte for byte, creates no backup and
    // shows no message.
    existing = TLibraryCommands::elCancel;
    informed.clear();
    c.Item->trigger();
    EXPECT_EQ(questions, QStringList{ExistingQuestion});
    EXPECT_EQ(ReadFileBytes(library), before);
    EXPECT_FALSE(fs::exists(tree.Path("lib.~icl")));
    EXPECT_TRUE(informed.isEmpty());

    // "Add to it": the library is extended in place.
    existing = TLibraryCommands::elAddToIt;
    // "Add to it" appends the same icons again, doubling the count. The backup then holds the
    // bytes from before this edit.
    c.Item->trigger();
    EXPECT_EQ(ListICL(library).size(), 2 * c.Captions.size());
    EXPECT_EQ(ReadFileBytes(tree.Path("lib.~icl")), before);

    // "Replace": a new library of the chosen icons.
    existing = TLibraryCommands::elReplace;
    // "Replace" leaves only the chosen icons, with the same captions as a fresh save.
    c.Item->trigger();
    EXPECT_EQ(Captions(library), c.Captions);
  }
  EXPECT_TRUE(errors.isEmpty());
}

// Saves the same two files from the window and with the command-line "library create" run in the
// temp root, then compares the two libraries byte for byte.
TEST_F(LibraryCommandsTest, ALibraryFromTheWindowEqualsOneFromGlyx) {
  Start({Q(a), Q(b)});
  window->Libraries().pmSaveICLFromListAll()->trigger();
  const RunResult made = RunGlyx({"library", "create", "cli.icl", "a.dll", "b.dll"}, tree.Root());
  ASSERT_EQ(made.Status, 0) << made.Err;
  EXPECT_EQ(ReadFileBytes(library), ReadFileBytes(tree.Path("cli.icl")));
}

// A 16-bit library saved from the file list keeps its icons' names, as glyx does.
TEST_F(LibraryCommandsTest, ASixteenBitLibraryFromTheListKeepsItsIconNames) {
  // The 16-bit module has one icon named "SUN" and one numbered "3". The named one keeps its name,
  // while the numbered one gets the stem and its position, old16_1.
  const fs::path old = Write("old16.icl", IconNeModule({{u"SUN", {BitmapImage(32, 32, 4, 1)}},
                                                        {u"3", {BitmapImage(16, 16, 1, 2)}}}));
  Start({Q(old)});
  window->Libraries().pmSaveICLFromListAll()->trigger();
  EXPECT_EQ(Captions(library), (std::vector<std::string>{"SUN", "old16_1"}));
}

// Libraries keep every image; the classic preference, kept in the layout, leaves the 256-pixel
// images out and the closing box names each of them.
TEST_F(LibraryCommandsTest, TheClassicPreferenceLeavesOutLargeImagesAndSaysWhich) {
  // One icon that holds a 16x16 bitmap and a 256x256 PNG.
  const fs::path big = Write(
      "big.dll", IconModule({{Number(1), {BitmapImage(16, 16, 4, 1), PngImage(256, 256, 2)}}}));
  Start({Q(big)});
  window->Libraries().pmSaveICLFromListAll()->trigger();
  // Without the preference both images are kept.
  ASSERT_EQ(ListICL(library).at(0).Images.size(), 2u);

  // With the classic preference checked, "Replace" rebuilds the existing file without the
  // 256-pixel image. The single message names that image by caption, source file, icon index,
  // size, depth and format.
  window->Folders().cbxClassicLibraries()->setChecked(true);
  existing = TLibraryCommands::elReplace;
  informed.clear();
  window->Libraries().pmSaveICLFromListAll()->trigger();
  EXPECT_EQ(ListICL(library).at(0).Images.size(), 1u);
  ASSERT_EQ(informed.size(), 1);
  EXPECT_TRUE(informed[0].endsWith("1 icon saved.\n1 image left out (classic library):\n"
                                   "big_0 (big.dll, icon 0): image 256x256, 32 bits, PNG"))
      << informed[0].toStdString();
}

TEST_F(LibraryCommandsTest, UnreadableIconsAreLeftOutAndOnlyUnreadableOnesAreRefused) {
  Start({Q(a), Q(b)});
  window->Libraries().pmSaveICLFromListAll()->trigger();
  const Bytes before = ReadFileBytes(library);
  // b.dll is overwritten with four bytes that no longer hold icons, while the list still counts
  // three icons for it.
  WriteFile(b, Bytes{'M', 'Z', 0, 0}); // listed with three icons, unreadable now

  // With a's icons still readable the library is written without b's, which the message names.
  existing = TLibraryCommands::elReplace;
  informed.clear();
  // Some icons are still readable, so this is a partial save: no error is shown, and the one
  // message counts 2 icons saved and 3 left out, naming b_0 first.
  window->Libraries().pmSaveICLFromListAll()->trigger();
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  ASSERT_EQ(informed.size(), 1);
  EXPECT_TRUE(informed[0].contains("2 icons saved.\n3 icons left out:\nb_0 (b.dll, icon 0): "
                                   "cannot be read: "))
      << informed[0].toStdString();
  EXPECT_EQ(Captions(library), (std::vector<std::string>{"a_0", "a_1"}));

  // Only b's: refused, and the library stays as it was.
  WriteFile(library, before);
  SelectRow(b);
  // Whether the answer is replace or add, a selection made only of unreadable icons gives exactly
  // one error, no message, and an unchanged library.
  for (bool yes : {true, false}) {
    errors.clear();
    informed.clear();
    existing = yes ? TLibraryCommands::elReplace : TLibraryCommands::elAddToIt;
    window->Libraries().pmSaveICLFromListSelected()->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].startsWith("Library lib.icl not saved: " + Q(b) + " cannot be read as an icon ("))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith("). Nothing was written."));
    EXPECT_TRUE(informed.isEmpty());
    EXPECT_EQ(ReadFileBytes(library), before);
  }
}

TEST_F(LibraryCommandsTest, CancelInTheProgressDialogKeepsTheOldFileByteForByte) {
  // Sixty icons make the build report progress several times. The existing one-icon library makes
  // the save ask the existing-library question first.
  const fs::path many = Write("many.dll", ModuleBytes(60, 100));
  CreateICL(library, IconsOfFile(Write("one.dll", ModuleBytes(1, 7))), lmOverwrite);
  Start({Q(many)});
  const Bytes before = ReadFileBytes(library);
  bool clicked = false;
  // This slot runs during the build. Each report must give a total of 60, and the progress dialog
  // must still be visible. std::exchange returns the old flag and sets it, so the dialog's button
  // is clicked only on the first report of each trigger.
  QObject::connect(&window->Libraries(), &TLibraryCommands::LibraryProgress, [&](int, int Total) {
    EXPECT_EQ(Total, 60);
    auto *progress = window->findChild<QProgressDialog *>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible()) << "the dialog stays up until the build has stopped";
    if (!std::exchange(clicked, true))
      progress->findChild<QPushButton *>()->click();
  });
  // Cancelling must work the same whether the existing file was to be replaced or extended. The
  // flag is reset so that each trigger clicks once.
  for (bool yes : {true, false}) {
    existing = yes ? TLibraryCommands::elReplace : TLibraryCommands::elAddToIt;
    clicked = false;
    informed.clear();
    window->Libraries().pmSaveICLFromListAll()->trigger();
    // A cancelled build leaves the old library byte for byte, no backup file, and no message or
    // error.
    EXPECT_EQ(ReadFileBytes(library), before);
    EXPECT_FALSE(fs::exists(tree.Path("lib.~icl")));
    EXPECT_TRUE(informed.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
  }
}

// Lists both the library and five.dll, and shows the library so that its five icons appear in the
// view.
TEST_F(LibraryCommandsTest, RemoveFromLibraryTakesTheIconAndKeepsEveryCaption) {
  const fs::path five = Write("five.dll", ModuleBytes(5, 50));
  CreateICL(library, IconsOfFile(five), lmOverwrite);
  Start({Q(library), Q(five)});
  ShowRow(library);
  ASSERT_EQ(ViewCaptions(), (QStringList{"five_0", "five_1", "five_2", "five_3", "five_4"}));

  // Offered for a library only.
  window->IconView().ThumbnailClick(2);
  window->IconView().IconListPopupPopup({5, 5});
  EXPECT_TRUE(window->Libraries().pmRemoveFromICL()->isVisible());
  window->IconView().IconListPopup()->hide();
  // IsIconLibrary is false for a path that does not exist and for other.dll.
  EXPECT_FALSE(TLibraryCommands::IsIconLibrary(Q(five) + ".missing"));
  const fs::path other = Write(
      "other.dll", IconModule({{u"1", {BitmapImage(16, 16, 4, 1)}}}, {}, {{u"10", u"X", 0, {1}}}));
  EXPECT_FALSE(TLibraryCommands::IsIconLibrary(Q(other)));

  // No: nothing changes.
  const Bytes before = ReadFileBytes(library);
  // Answering "No" keeps the file and the five thumbnails. The question names the selected caption
  // and the library's file name.
  answer = false;
  window->Libraries().pmRemoveFromICL()->trigger();
  EXPECT_EQ(questions, QStringList{"Do you want to remove icon \"five_2\" from library lib.icl?"});
  EXPECT_EQ(ReadFileBytes(library), before);
  EXPECT_EQ(window->IconView().ThumbnailCount(), 5);

  // Answering "Yes" removes five_2 only. The other captions are not renumbered, and the last
  // thumbnail's IconIndex is 3.
  answer = true;
  window->Libraries().pmRemoveFromICL()->trigger();
  const QStringList remaining{"five_0", "five_1", "five_3", "five_4"};
  EXPECT_EQ(ViewCaptions(), remaining);
  EXPECT_EQ(window->IconView().Icon(3).IconIndex, 3);
  // The current file row's count and the view header both drop to 4 icons.
  EXPECT_EQ(window->Files()
                .FileListModel()
                .Node(window->Files().FileList()->currentIndex().row())
                .IconCount,
            4);
  EXPECT_EQ(window->IconView().IconListHeader()->text(), "lib.icl - 4 icons");
  EXPECT_TRUE(errors.isEmpty());

  // The command-line list confirms the file on disk: each remaining caption appears in quotes, and
  // five_2 does not appear at all.
  const RunResult listed = RunGlyx({"library", "list", "lib.icl"}, tree.Root());
  ASSERT_EQ(listed.Status, 0) << listed.Err;
  for (const QString &caption : remaining)
    EXPECT_NE(listed.Out.find("\"" + caption.toStdString() + "\""), std::string::npos)
        << listed.Out;
  EXPECT_EQ(listed.Out.find("five_2"), std::string::npos) << listed.Out;
}

// The view shows a library of a's two icons. Adding b's three icons to it refreshes the view to 5,
// the library's row to 5, and the list's total by 3.
TEST_F(LibraryCommandsTest, SavingTheLibraryOnDisplayShowsItsNewIcons) {
  CreateICL(library, IconsOfFile(a), lmOverwrite);
  Start({Q(library), Q(b)});
  ShowRow(library);
  ASSERT_EQ(window->IconView().ThumbnailCount(), 2);
  const int total = window->Files().IconCountTotal();
  SelectRow(b);
  existing = TLibraryCommands::elAddToIt;
  window->Libraries().pmSaveICLFromListSelected()->trigger();
  EXPECT_EQ(window->IconView().ThumbnailCount(), 5);
  EXPECT_EQ(window->Files().FileListModel().Node(Row(library)).IconCount, 5);
  EXPECT_EQ(window->Files().IconCountTotal(), total + 3);
}

// A library saved into the listed folder shows there at once; one saved elsewhere does not.
TEST_F(LibraryCommandsTest, ALibrarySavedIntoTheListedFolderJoinsItsList) {
  // Starting on no files and selecting the temp root lists a.dll and b.dll. Saving into that
  // folder adds a lib.icl row with all 5 icons, so the total becomes 2 + 3 + 5 = 10.
  Start({});
  ASSERT_TRUE(window->Folders().SelectFolder(Q(tree.Root())));
  ASSERT_TRUE(WaitForListing(*window));
  ASSERT_EQ(window->Files().FileListModel().rowCount(), 2);
  window->Libraries().pmSaveICLFromListAll()->trigger();
  ASSERT_NE(Row(library), -1);
  EXPECT_EQ(window->Files().FileListModel().Node(Row(library)).IconCount, 5);
  EXPECT_EQ(window->Files().IconCountTotal(), 10);

  // A library saved into a new subfolder is written, but gets no row, so the list keeps its 3
  // rows.
  library = tree.Path("elsewhere/other.icl");
  fs::create_directory(library.parent_path());
  window->Libraries().pmSaveICLFromListAll()->trigger();
  ASSERT_TRUE(fs::exists(library));
  EXPECT_EQ(Row(library), -1);
  EXPECT_EQ(window->Files().FileListModel().rowCount(), 3);
}

// At the start the library holds a's 2 icons and its backup "lib.~icl" holds b's 3, and both are
// listed. Each edit copies the library's previous contents into the backup before changing it, and
// both rows follow.
TEST_F(LibraryCommandsTest, TheRowsOfTheLibraryAndOfItsBackupFollowEachEdit) {
  const fs::path backup = tree.Path("lib.~icl");
  CreateICL(library, IconsOfFile(a), lmOverwrite);
  CreateICL(backup, IconsOfFile(b), lmOverwrite);
  Start({Q(library), Q(backup), Q(b)});
  const auto icons = [&](const fs::path &File) {
    return window->Files().FileListModel().Node(Row(File)).IconCount;
  };
  ASSERT_EQ(icons(backup), 3);
  SelectRow(b);
  // Adding b's 3 icons gives 2 + 3 = 5 in the library, while the backup now holds the previous 2.
  window->Libraries().pmSaveICLFromListSelected()->trigger(); // 2 + 3 icons; the backup holds 2
  EXPECT_EQ(icons(library), 5);
  EXPECT_EQ(icons(backup), 2);

  // ShowFile puts the library in the view directly, so the remove command acts on its first icon
  // while the list selection stays on b.
  window->IconView().ShowFile(window->Files().FileListModel().Node(Row(library)), true);
  window->IconView().ThumbnailClick(0);
  answer = true;
  // Removing one icon leaves 4, and the backup takes the previous 5, so the total is library 4,
  // backup 5 and b.dll 3.
  window->Libraries().pmRemoveFromICL()->trigger(); // 4 icons; the backup holds 5
  EXPECT_EQ(icons(library), 4);
  EXPECT_EQ(icons(backup), 5);
  EXPECT_EQ(window->Files().IconCountTotal(), 4 + 5 + 3);
}

// The save dialog defaults to .icl, filters for .icl and .dll, and has the overwrite confirmation
// turned off, because the existing-library question asks that instead.
TEST_F(LibraryCommandsTest, TheSaveDialogAsksForAnIconLibrary) {
  Start({Q(a)});
  QFileDialog &dialog = window->Libraries().sdICL();
  EXPECT_EQ(dialog.defaultSuffix(), "icl");
  EXPECT_EQ(dialog.nameFilters(), (QStringList{"Icon libraries (*.icl *.dll)", "All files (*)"}));
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
}

} // namespace
} // namespace glyx
