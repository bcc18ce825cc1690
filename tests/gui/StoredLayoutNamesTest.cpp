// The names under which the main window stores its layout are part of every user's settings
// file: a key or value that is renamed loses that part of everyone's saved layout. These tests
// hold the window to the names and types a settings file has always had, and restore a settings
// file written in that form.
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/FlipPanel.h"
#include "components/LayoutManagerScreen.h"
#include "platform/win/Registry.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>

#include <gtest/gtest.h>

namespace glyx {
namespace {

// The narrow path string is read as UTF-8 by fromStdString.
QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

// Several rounds of event processing let events posted while earlier ones are being handled run as
// well.
void Pump() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

// Every key of a settings file as "[key]" below the program's key, and every value of a key as
// "  name=type", in file order. A name's screen part ("Size" and the screen's key) reads
// "<screen>".
std::vector<std::string> StoredNames(const QString &Text, const QString &ScreenKey) {
  // The program's root key without its closing bracket. The root itself, "[…\5.x]", reduces to
  // "[]", and "[…\5.x\Settings]" reduces to "[\Settings]".
  static const QString root = "[HKEY_CURRENT_USER\\Software\\Orvanta\\Glyphary\\5.x";
  // Group 1 is the value name, which may contain backslash-escaped characters. Group 2 is the type
  // prefix, or a lone quote for a string value.
  static const QRegularExpression value(
      R"re(^"((?:[^"\\]|\\.)*)"=(dword:|hex\(b\):|hex\(2\):|hex:|"))re");
  std::vector<std::string> names;
  for (QString line : Text.split('\n')) {
    line = line.trimmed();
    // Lines outside the root, the file's header line and blank lines match neither branch and are
    // dropped. Type prefixes lose their colon ("dword:" becomes "dword", "hex(b):" becomes
    // "hex(b)"), and a quote becomes "sz". A name such as "Size" followed by the screen key
    // becomes "Size<screen>", so the list does not depend on the display.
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
  std::vector<std::string> names;
  for (const char *column : {"000", "001", "002", "003", "004"})
    for (const char *value : {"ColWidth", "ColVis", "ColPos"})
      names.push_back(std::string("  ") + value + column + "=dword");
  names.push_back("  SortColumn=dword");
  names.push_back("  SortDirection=dword");
  return names;
}

// The registry file is redirected to a temporary folder for each test. In TearDown the window is
// destroyed before the previous root comes back, so anything it writes while being torn down still
// lands in the temporary folder.
class StoredLayoutNamesTest : public ::testing::Test {
protected:
  test::TempTree tree;
  std::filesystem::path previousRoot;
  std::unique_ptr<Twnd_glyx_Main> window;

  void SetUp() override {
    // The previous root is taken as the folder that holds the current user file.
    previousRoot = RegistryUserFile().parent_path();
    SetRegistryRoot(tree.Path("registry"));
  }
  void TearDown() override {
    window.reset();
    SetRegistryRoot(previousRoot);
  }
  void Start() {
    window = std::make_unique<Twnd_glyx_Main>();
    window->show();
    Pump();
  }
  // A throwaway window yields the screen key before the fixture's window exists, which the restore
  // test needs to write its file first.
  QString Screen() {
    const Twnd_glyx_Main probe;
    return ScreenKey(probe);
  }
};

// Clicking cbxPersistent, then closing and destroying the window, gets its layout written before
// the file is read. The expected keys are in case-insensitive alphabetical order (cbMask, cbx32,
// …, ClientPanel, de, FileList). Because the comparison is exact, a renamed key, a changed value
// type or a different order all fail.
TEST_F(StoredLayoutNamesTest, APersistentLayoutIsStoredUnderTheNamesItAlwaysHad) {
  Start();
  const QString screen = ScreenKey(*window);
  window->Folders().cbxPersistent()->click();
  window->close();
  window.reset();

  std::vector<std::string> expected = {
      "[]",
      "[\\Settings]",
      "  Path=sz",
      "  ThemeColor=dword",
      "[\\Twnd_glyx_Main]",
      "  Size<screen>=sz",
      "  Pos<screen>=sz",
      "  State=dword",
      "  LayoutReadOnly=dword",
      "[\\Twnd_glyx_Main\\cbMask]",
      "  Text=sz",
      "[\\Twnd_glyx_Main\\cbx32]",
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
  // The same 17 column values are expected twice: under Layout and under Layout\Default.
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

// The file is written by hand in the known form, and each value is checked back below. Hex b4 is
// 180 for the file list height, 6f is 111 for column 1's width, and 104 is 260 for the left panel
// width. SortDirection 1 is read as descending order.
TEST_F(StoredLayoutNamesTest, ASettingsFileOfTheKnownFormIsRestored) {
  const QString folder = Q(tree.AddFolder("pictures"));
  const QString screen = Screen();
  const QString key = "[HKEY_CURRENT_USER\\Software\\Orvanta\\Glyphary\\5.x";
  QString text = "Windows Registry Editor Version 5.00\n\n" + key + "\\Settings]\n\"Path\"=\"" +
                 folder + "\"\n\"ThemeColor\"=dword:0049673b\n\n" + key +
                 "\\Twnd_glyx_Main]\n\"Size" + screen + "\"=\"700,600\"\n\"Pos" + screen +
                 "\"=\"30,40\"\n\"State\"=dword:00000000\n\"LayoutReadOnly\"=dword:00000000\n";
  // Appends one key block under Twnd_glyx_Main, named by Control, with its value lines.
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
  section("LeftPanel", "\"Width\"=dword:00000104");
  tree.AddFile("registry/user.reg", text.toStdString());
  SetRegistryRoot(tree.Path("registry")); // read afresh

  Start();
  // The Size value "700,600" becomes the window size.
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
  for (const auto &[box, checked] : boxes)
    EXPECT_EQ(box->isChecked(), checked) << box->objectName().toStdString();
  EXPECT_FALSE(window->Folders().fpPrefs()->Expanded());
  EXPECT_FALSE(window->Folders().fpSearch()->Expanded());
  // LeftPanel's Width of 0x104 (260) sizes the folder panel's widget.
  EXPECT_EQ(window->Folders().Widget()->width(), 260);
  EXPECT_EQ(window->Files().FileList()->height(), 180);
  // Only ColWidth001 is stored, so only section 1 is checked for width 111. SortColumn 1 picks the
  // same section for the sort indicator.
  EXPECT_EQ(window->Files().FileList()->header()->sectionSize(1), 111);
  EXPECT_EQ(window->Files().FileList()->header()->sortIndicatorSection(), 1);
  EXPECT_EQ(window->Files().FileList()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

} // namespace
} // namespace glyx
