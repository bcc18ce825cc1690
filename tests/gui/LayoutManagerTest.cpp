// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LMForm.h"
#include "components/layout/LayoutManagerRegistryStorage.h"
#include "components/layout/LayoutManagerScreen.h"
#include "components/layout/LayoutManagerVST.h"
#include "platform/registry/RegistryApi.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace glyx {

// A layout-managed window with one control of each kind the program registers.
class TTestForm : public TLMForm {
  Q_OBJECT
public:
  // Builds a splitter with a left column (check box, line edit, editable combo box) and a
  // four-column sortable tree; the object names are what the layout manager uses as section names.
  TTestForm() {
    auto *splitter = new QSplitter(this);
    Left = new QWidget(splitter);
    auto *column = new QVBoxLayout(Left);
    cbxSub = new QCheckBox("Include subfolders", Left);
    cbxSub->setObjectName("cbxSub");
    de = new QLineEdit(Left);
    de->setObjectName("de");
    cbMask = new QComboBox(Left);
    cbMask->setObjectName("cbMask");
    cbMask->setEditable(true);
    for (QWidget *control : {static_cast<QWidget *>(cbxSub), static_cast<QWidget *>(de),
                             static_cast<QWidget *>(cbMask)})
      column->addWidget(control);
    Left->setObjectName("Left");
    Tree = new QTreeView(splitter);
    Tree->setObjectName("Tree");
    auto *model = new QStandardItemModel(0, 4, Tree);
    Tree->setModel(model);
    // The last column does not stretch, so a stored width for it is kept as given.
    Tree->header()->setStretchLastSection(false);
    Tree->setSortingEnabled(true);
    // Only the tree grows with the window; the left pane keeps its own width, which the tests
    // store and restore.
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    resize(700, 500);
  }
  QWidget *Left;
  QCheckBox *cbxSub;
  QLineEdit *de;
  QComboBox *cbMask;
  QTreeView *Tree;
};

namespace {

using test::TempTree;

// Fixture that points the registry emulation at a temporary folder for each test and puts it back
// afterwards; all tests share one storage under Software\Test.
class LayoutManagerTest : public ::testing::Test {
protected:
  TempTree tree;
  TLayoutManagerRegistryStorage storage{"Software\\Test"};
  void SetUp() override { SetRegistryRoot(tree.Root()); }
  // Member initialisers run before SetUp, so this captures the folder in use before the test moves
  // the registry root.
  std::filesystem::path previousRoot = RegistryUserFile().parent_path();
  void TearDown() override { SetRegistryRoot(previousRoot); }

  // Reads a value's registry type and raw bytes directly, bypassing the storage, so tests can
  // check the form each value is written in.
  static std::pair<DWORD, std::vector<std::uint8_t>> Raw(std::u16string_view Key,
                                                         std::u16string_view Name) {
    HKEY key{};
    std::pair<DWORD, std::vector<std::uint8_t>> value;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Key, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, Name, &value.first, &value.second), ERROR_SUCCESS);
    RegCloseKey(key);
    return value;
  }
  // Writes a value of any type directly, used to plant values that the storage itself would never
  // write.
  static void SetRaw(std::u16string_view Key, std::u16string_view Name, DWORD Type,
                     std::vector<std::uint8_t> Data) {
    HKEY key{};
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Key, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, Name, Type, Data), ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // A form with every control registered, as the program registers its window's.
  std::unique_ptr<TTestForm> MakeForm(bool ReadOnly = false) {
    auto form = std::make_unique<TTestForm>();
    form->SetLayoutReadOnly(ReadOnly);
    form->SetLayoutControl(true);
    TLayoutManager &lm = form->LayoutManager();
    lm.SetStorage(&storage);
    lm.Add(form->cbxSub, {"Checked"}, 0);
    // Lists a duplicate differing only in case and a property the line edit does not have;
    // RegistrationsAndSections checks what is kept.
    lm.Add(form->de, {"Text", "text", "NoSuchProperty"}, 0);
    lm.Add(form->cbMask, {"Text"}, 0);
    // The tree is registered with a column layout factory instead of properties, so its header
    // state is saved in sections of its own.
    lm.Add(form->Tree, {}, 0, &TLayoutManagerVSTLayout::Create);
    lm.Add(form->Left, {"Width"}, 0);
    // Declared named values; their starting types decide how stored values are read back.
    lm.StoredValues().AddItem("ThemeColor", 10114859);
    lm.StoredValues().AddItem("Path", QString("/"));
    return form;
  }
};

TEST_F(LayoutManagerTest, StorageKeepsEveryTypeInItsRegistryForm) {
  const QString section = "Settings";
  storage.WriteInteger(section, "MinusOne", -1);
  // 4294967296 does not fit in 32 bits, so it is written as a QWORD rather than a DWORD.
  storage.WriteInteger(section, "Big", 4294967296LL);
  storage.WriteInteger(section, "Color", 10114859);
  storage.WriteString(section, "Path", "c:\\ä");
  storage.WriteFloat(section, "Ratio", 0.125);
  storage.WriteDatetime(section, "When", 46000.5);
  storage.WriteBoolean(section, "On", true);
  const std::u16string key = u"Software\\Test\\Settings";
  // -1 is stored as the DWORD 0xFFFFFFFF, the same bits read as unsigned.
  EXPECT_EQ(Raw(key, u"MinusOne"), std::pair(REG_DWORD, RegDwordData(0xFFFFFFFF)));
  EXPECT_EQ(Raw(key, u"Big"), std::pair(REG_QWORD, RegQwordData(4294967296ULL)));
  EXPECT_EQ(Raw(key, u"Color").first, REG_DWORD);
  EXPECT_EQ(Raw(key, u"Path"), std::pair(REG_SZ, RegStringData(u"c:\\ä")));
  // A double as its IEEE 754 bytes, least significant first (0.125 is 0x3FC0000000000000).
  EXPECT_EQ(Raw(key, u"Ratio"),
            std::pair(REG_BINARY, std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xC0, 0x3F}));
  EXPECT_EQ(Raw(key, u"On"), std::pair(REG_DWORD, RegDwordData(1)));

  // A DWORD reads back unsigned, so -1 returns as 4294967295; narrowing it to 32 bits gives -1
  // again.
  EXPECT_EQ(storage.ReadInteger(section, "MinusOne", 0), 4294967295LL);
  EXPECT_EQ(static_cast<std::int32_t>(storage.ReadInteger(section, "MinusOne", 0)), -1);
  EXPECT_EQ(storage.ReadInteger(section, "Big", 0), 4294967296LL);
  EXPECT_EQ(storage.ReadString(section, "Path", {}), "c:\\ä");
  EXPECT_EQ(storage.ReadFloat(section, "Ratio", 0), 0.125);
  EXPECT_EQ(storage.ReadDatetime(section, "When", 0), 46000.5);
  EXPECT_TRUE(storage.ReadBoolean(section, "On", false));
  // A missing value or section returns the default instead of raising an error.
  EXPECT_EQ(storage.ReadInteger(section, "Missing", 42), 42);
  EXPECT_EQ(storage.ReadString("NoSection", "Path", "dflt"), "dflt");

  // The list starts with a stale entry to show that ReadSection replaces the contents instead of
  // appending.
  QStringList names{"stale"};
  storage.ReadSection(section, names);
  // Value names come back in the order they were written.
  EXPECT_EQ(names, (QStringList{"MinusOne", "Big", "Color", "Path", "Ratio", "When", "On"}));
  EXPECT_TRUE(storage.SectionExists(section));
  // Value names are matched without regard to case.
  EXPECT_TRUE(storage.ValueExists(section, "on"));
  storage.DeleteValue(section, "On");
  EXPECT_FALSE(storage.ValueExists(section, "On"));
  storage.DeleteSection(section);
  EXPECT_FALSE(storage.SectionExists(section));
  // Reading a deleted section leaves the list empty.
  storage.ReadSection(section, names);
  EXPECT_TRUE(names.isEmpty());
}

TEST_F(LayoutManagerTest, ValuesOfTheWrongFormRaiseTheRegistryErrors) {
  const std::u16string key = u"Software\\Test\\S";
  // Nine bytes is more than an integer read can take, so this fails as missing data, not as a
  // wrong type; the three-byte binary value fails the same way for a date read.
  SetRaw(key, u"Long", REG_BINARY, std::vector<std::uint8_t>(9, 1));
  SetRaw(key, u"Text", REG_SZ, RegStringData(u"12"));
  SetRaw(key, u"Number", REG_DWORD, RegDwordData(3));
  SetRaw(key, u"ShortFloat", REG_BINARY, {1, 2, 3});
  const struct {
    std::function<void()> Read;
    const char *Message;
  } cases[] = {
      {[&] { storage.ReadInteger("S", "Long", 0); }, "Failed to get data for 'Long'"},
      {[&] { storage.ReadInteger("S", "Text", 0); }, "Invalid data type for 'Text'"},
      {[&] { storage.ReadBoolean("S", "Text", false); }, "Invalid data type for 'Text'"},
      {[&] { storage.ReadString("S", "Number", {}); }, "Invalid data type for 'Number'"},
      {[&] { storage.ReadFloat("S", "Number", 0); }, "Invalid data type for 'Number'"},
      {[&] { storage.ReadDatetime("S", "ShortFloat", 0); }, "Failed to get data for 'ShortFloat'"},
  };
  for (const auto &c : cases) {
    try {
      c.Read();
      // Reached only if the read returned without throwing.
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const ERegistryException &Error) {
      EXPECT_STREQ(Error.what(), c.Message);
    }
  }
}

// Changes every kind of registered state, saves once, then restores into a fresh form and checks
// that each change survives.
TEST_F(LayoutManagerTest, AWholeLayoutComesBackAndEverySaveIsOneWrite) {
  auto form = MakeForm();
  form->show();
  form->resize(640, 480);
  form->move(30, 40);
  form->cbxSub->setChecked(false);
  form->de->setText("/tmp/folder");
  form->cbMask->setCurrentText("*.icl");
  form->Tree->header()->resizeSection(1, 123);
  form->Tree->header()->moveSection(3, 0);
  form->Tree->header()->setSectionHidden(2, true);
  form->Tree->sortByColumn(1, Qt::DescendingOrder);
  form->LayoutManager().SetValueByName("ThemeColor", 1234567);
  form->LayoutManager().SetValueByName("Path", "/usr");
  QApplication::processEvents();
  // A width the form does not have at save time, so the restore can only produce it from the
  // stored value written below.
  const int leftWidth = form->Left->width() + 37;
  // Saves the left pane's entry alone before the whole layout is saved.
  form->LayoutManager().GetControl(form->LayoutManager().FindComponent(form->Left)).Save();

  const auto before = RegistryUserWrites();
  form->SaveLayout();
  // A whole-layout save costs exactly one write of the registry file, however many values it
  // holds.
  EXPECT_EQ(RegistryUserWrites(), before + 1);
  // Width of the left pane changed on disk between the two starts.
  storage.WriteInteger("TTestForm\\Left", "Width", leftWidth);
  form.reset();

  SetRegistryRoot(tree.Root()); // as a new process
  const auto beforeRestore = RegistryUserWrites();
  auto again = MakeForm();
  again->show();
  QApplication::processEvents();
  // A restore must leave the write count unchanged.
  EXPECT_EQ(RegistryUserWrites(), beforeRestore); // restoring writes nothing
  EXPECT_EQ(again->size(), QSize(640, 480));
  EXPECT_EQ(again->pos(), QPoint(30, 40));
  EXPECT_FALSE(again->cbxSub->isChecked());
  EXPECT_EQ(again->de->text(), "/tmp/folder");
  EXPECT_EQ(again->cbMask->currentText(), "*.icl");
  EXPECT_EQ(again->Left->width(), leftWidth);
  const QHeaderView &header = *again->Tree->header();
  EXPECT_EQ(header.sectionSize(1), 123);
  EXPECT_EQ(header.visualIndex(3), 0);
  EXPECT_TRUE(header.isSectionHidden(2));
  EXPECT_EQ(header.sortIndicatorSection(), 1);
  EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
  // The declared integer comes back as a 64-bit integer and is still stored as a DWORD.
  const QVariant color = again->LayoutManager().GetValueByName("ThemeColor");
  // An integer declared as int comes back as a 64-bit integer, yet the value is still stored as a
  // DWORD.
  EXPECT_EQ(color.typeId(), QMetaType::LongLong);
  EXPECT_EQ(color.toInt(), 1234567);
  EXPECT_EQ(again->LayoutManager().GetValueByName("Path"), "/usr");
  EXPECT_EQ(Raw(u"Software\\Test\\Settings", u"ThemeColor").first, REG_DWORD);
  EXPECT_EQ(Raw(u"Software\\Test\\TTestForm\\cbxSub", u"Checked"),
            std::pair(REG_DWORD, RegDwordData(0)));
  // The tree's design layout was kept once, at its first registration.
  EXPECT_TRUE(storage.SectionExists("TTestForm\\Tree\\Layout\\Default"));
  TLayoutManager &lm = again->LayoutManager();
  // Restoring the tree's design layout brings back column 2, which the saved layout had hidden.
  lm.GetControl(lm.FindComponent(again->Tree)).Layout()->RestoreDefault();
  EXPECT_FALSE(header.isSectionHidden(2));
}

// A read-only layout ignores resizing, explicit saves and closing: nothing is written and no
// section for the form is created.
TEST_F(LayoutManagerTest, ReadOnlyAndRestoringBlockEverySave) {
  const auto before = RegistryUserWrites();
  auto form = MakeForm(true);
  form->show();
  form->resize(500, 400);
  form->SaveLayout();
  form->LayoutManager().Save(form->cbxSub);
  form->close();
  EXPECT_EQ(RegistryUserWrites(), before);
  EXPECT_FALSE(storage.SectionExists("TTestForm"));

  // A handler that asks for a save while the restore runs is not heard.
  form = MakeForm();
  int saves = 0;
  // Counts saves; one started from inside the restore must not raise OnBeforeSave.
  QObject::connect(form.get(), &TLMForm::OnBeforeSave, [&] { ++saves; });
  // OnAfterRestore is emitted while the restore flag is still set, so the save asked for here is
  // dropped.
  QObject::connect(form.get(), &TLMForm::OnAfterRestore, [&] {
    EXPECT_TRUE(form->LayoutManager().Restoring());
    form->LayoutManager().Save();
  });
  form->RestoreLayout();
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(form->LayoutManager().Restoring());
}

TEST_F(LayoutManagerTest, AFailingValueEndsTheRestoreButTheWindowStillFinishesItsSetUp) {
  // Checked stored as a string cannot be read as a boolean, so cbxSub's entry fails the restore.
  SetRaw(u"Software\\Test\\TTestForm\\cbxSub", u"Checked", REG_SZ, RegStringData(u"yes"));
  SetRaw(u"Software\\Test\\TTestForm\\de", u"Text", REG_SZ, RegStringData(u"kept out"));
  auto form = MakeForm();
  QStringList errors;
  int afterRestore = 0;
  QObject::connect(form.get(), &TLMForm::LayoutError, [&](const QString &E) { errors << E; });
  QObject::connect(form.get(), &TLMForm::OnAfterRestore, [&] { ++afterRestore; });
  form->RestoreLayout();
  EXPECT_EQ(errors, QStringList{"Invalid data type for 'Checked'"});
  EXPECT_EQ(afterRestore, 1);
  // The line edit is registered after the check box, so its stored text is never applied.
  EXPECT_EQ(form->de->text(), ""); // the entries after the failing one are not restored
  // The restore flag is cleared even after a failure, so later saves are not blocked.
  EXPECT_FALSE(form->LayoutManager().Restoring());
}

// A settings file that cannot be written (its lock is a folder, or it is read-only) makes the
// saves at the end of a move and at close fail with a message, never end the program; the
// window still closes.
TEST_F(LayoutManagerTest, AFailedSaveIsReportedAndTheWindowStillCloses) {
  // Runs the same scenario once with the lock path replaced by a directory and once with a
  // read-only settings file.
  for (const bool lockIsFolder : {true, false}) {
    SCOPED_TRACE(lockIsFolder ? "lock is a folder" : "read-only file");
    SetRegistryRoot(tree.Root()); // as a new process
    auto form = MakeForm();
    form->show();
    QApplication::processEvents();
    // Removes the settings file so the next save has to create it anew.
    std::filesystem::remove(RegistryUserFile());
    if (lockIsFolder) {
      std::filesystem::remove(RegistryUserFile().string() + ".lock");
      std::filesystem::create_directory(RegistryUserFile().string() + ".lock");
    } else {
      // Recreates the settings file empty, then leaves only the owner's read permission.
      tree.AddFile(RegistryUserFile().filename().string(), "");
      std::filesystem::permissions(RegistryUserFile(), std::filesystem::perms::owner_read);
    }
    QStringList errors;
    QObject::connect(form.get(), &TLMForm::LayoutError, [&](const QString &E) { errors << E; });
    // Toggles the check box so that the save has a changed value to write.
    form->cbxSub->setChecked(!form->cbxSub->isChecked());
    form->SaveLayout();
    EXPECT_TRUE(form->close());
    // One error from the explicit save and one from the save at close.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Failed to write the registry file"))
        << errors[0].toStdString();
    EXPECT_FALSE(form->isVisible());
    // Removes the lock folder and the settings file so the next round and TearDown start from
    // nothing.
    std::filesystem::remove_all(RegistryUserFile().string() + ".lock");
    std::filesystem::remove(RegistryUserFile());
  }
}

// Hostile stored values are kept within what the screen and the controls allow: a list with
// every column hidden keeps one, a huge column width fits the screen, and a pane width of
// 0xffffffff leaves its neighbour its least width.
TEST_F(LayoutManagerTest, HostileValuesAreClampedOnRestore) {
  auto form = MakeForm();
  form->show();
  // The first save creates the tree's layout section, whose name is needed to plant values in it.
  form->SaveLayout();
  TLayoutManager &lm = form->LayoutManager();
  const QString columns = lm.GetControl(lm.FindComponent(form->Tree)).Layout()->LayoutSection();
  // Column keys use a three-digit index; every column is marked hidden and given a width near
  // 2^32.
  for (const char *column : {"000", "001", "002", "003"}) {
    storage.WriteBoolean(columns, QString("ColVis") + column, false);
    storage.WriteInteger(columns, QString("ColWidth") + column, 0xffffff00LL);
  }
  SetRaw(u"Software\\Test\\TTestForm\\Left", u"Width", REG_DWORD, RegDwordData(0xffffffff));
  form->RestoreLayout();
  QApplication::processEvents();
  const QHeaderView &header = *form->Tree->header();
  // Exactly one column stays visible, and it is column 0.
  EXPECT_EQ(header.hiddenSectionCount(), header.count() - 1);
  EXPECT_FALSE(header.isSectionHidden(0));
  EXPECT_LE(header.sectionSize(0), form->screen()->availableGeometry().width());
  // Both panes keep at least 24 pixels even though the stored left width would take the whole
  // splitter.
  EXPECT_GE(form->Tree->width(), 24);
  EXPECT_GE(form->Left->width(), 24);
}

TEST_F(LayoutManagerTest, RegistrationsAndSections) {
  auto form = MakeForm();
  TLayoutManager &lm = form->LayoutManager();
  const int count = lm.Count();
  // Registering a control a second time, or a null object, returns -1 and changes nothing, not
  // even the options.
  EXPECT_EQ(lm.Add(form->cbxSub, {"Text"}, loAll), -1);
  EXPECT_EQ(lm.Add(static_cast<QObject *>(nullptr), {}), -1);
  EXPECT_EQ(lm.Count(), count);
  const auto &sub = lm.GetControl(lm.FindComponent(form->cbxSub));
  // The first registration's properties stay in force.
  EXPECT_EQ(sub.Properties(), QStringList{"Checked"});
  EXPECT_EQ(sub.Options(), 0u);
  EXPECT_EQ(sub.SectionName(), "TTestForm\\cbxSub");
  // Entry 0 is the form itself, whose section is its class name; the controls' sections are nested
  // under it.
  EXPECT_EQ(lm.GetControl(0).SectionName(), "TTestForm");
  const auto &edit = lm.GetControl(lm.FindComponent(form->de));
  // Property names are kept sorted and without case-insensitive duplicates; a name the control
  // lacks is still kept.
  EXPECT_EQ(edit.Properties(), (QStringList{"NoSuchProperty", "Text"}));
  QObject plain;
  plain.setObjectName("plain");
  // A plain object can be registered and is appended at the end, at index count.
  EXPECT_EQ(lm.Add(&plain, {"objectName"}), count);
  EXPECT_EQ(lm.GetControl(count).Options(), 0u);
  lm.Delete(&plain);
  EXPECT_EQ(lm.Count(), count);
  // The de registration is a duplicate; the second Add must throw, so reaching ADD_FAILURE means
  // the factory accepted a control that is not a tree.
  try {
    lm.Add(form->de, {}, 0, &TLayoutManagerVSTLayout::Create);
    QLineEdit other;
    other.setObjectName("other");
    lm.Add(&other, {}, 0, &TLayoutManagerVSTLayout::Create);
    ADD_FAILURE() << "a line edit took a tree's layout";
  } catch (const ELayoutManager &Error) {
    EXPECT_STREQ(Error.what(), "TLayoutManagerVSTLayout: Control is not TVirtualStringTree");
  }
}

TEST_F(LayoutManagerTest, NamedValuesKeepTheirTypesAndKeyedOnesAreObfuscated) {
  TLayoutManager lm;
  lm.SetStorage(&storage);
  TLayoutManagerValues &values = lm.StoredValues();
  const QDateTime when(QDate(2026, 12, 12), QTime(20, 45, 30));
  values.AddItem("Int", 7);
  values.AddItem("Float", 2.5);
  values.AddItem("When", when);
  values.AddItem("Flag", true);
  values.AddItem("Text", QString("plain"));
  values.AddItem("Secret", QString("hidden text"), "key");
  // A name differing only in case is treated as the same item: AddItem returns its index 0 and the
  // value 7 stays.
  EXPECT_EQ(values.AddItem("int", 99), 0); // an existing name keeps its value
  EXPECT_EQ(lm.GetValueByName("Int"), 7);
  EXPECT_FALSE(lm.GetValueByName("None").isValid());
  // Renaming Float to a name that clashes with Int without regard to case throws and leaves the
  // name unchanged.
  EXPECT_THROW(values.Items(1).SetName("INT"), ELayoutManager);
  EXPECT_EQ(values.Items(1).Name(), "Float");
  lm.Save();
  // A value added with a key is stored as a hexadecimal string, not as its plain text.
  EXPECT_EQ(storage.ReadString("Settings", "Secret", {}), "0DEB2C4E4FEDCABFCC9829");

  TLayoutManager again;
  again.SetStorage(&storage);
  // The new manager declares the same names with empty values; each declared type decides how its
  // stored value is read back.
  again.StoredValues().AddItem("Int", 0);
  again.StoredValues().AddItem("Float", 0.0);
  again.StoredValues().AddItem("When", QDateTime());
  again.StoredValues().AddItem("Flag", false);
  again.StoredValues().AddItem("Text", QString());
  again.StoredValues().AddItem("Secret", QString(), "key");
  again.StoredValues().AddItem("Undeclared", QVariant());
  again.Restore();
  // Int was declared as an int but comes back as qint64.
  EXPECT_EQ(again.GetValueByName("Int"), QVariant(qint64(7)));
  EXPECT_EQ(again.GetValueByName("Float"), 2.5);
  EXPECT_EQ(again.GetValueByName("When").toDateTime(), when);
  EXPECT_EQ(again.GetValueByName("Flag"), true);
  EXPECT_EQ(again.GetValueByName("Text"), "plain");
  EXPECT_EQ(again.GetValueByName("Secret"), "hidden text");
  // A name with no stored value and no declared type reads as an empty string.
  EXPECT_EQ(again.GetValueByName("Undeclared"), "");

  TLayoutManagerCipherer cipherer;
  // A non-hex digit, a leading space, a sign and non-ASCII digits each make the text
  // undecryptable, which returns an empty string.
  for (const QString bad : {"5G", " 1", "+1", "\u0663\u0663"})
    EXPECT_EQ(cipherer.DecryptText(bad, "key"), "") << bad.toStdString();
  EXPECT_EQ(cipherer.EncryptText("", "key"), "");
  // An empty key still round-trips the text.
  EXPECT_EQ(cipherer.DecryptText(cipherer.EncryptText("abc", ""), ""), "abc");
}

TEST_F(LayoutManagerTest, AMaximisedWindowKeepsItsNormalBounds) {
  auto form = MakeForm(); // not shown: the window state stays as set, whatever the platform
  form->resize(600, 450);
  form->SaveLayout();
  const QString section = "TTestForm";
  // The size and position keys carry a suffix from ScreenKey, so bounds are kept per screen.
  const QString size = "Size" + ScreenKey(*form);
  EXPECT_EQ(storage.ReadString(section, size, {}), "600,450");
  storage.DeleteValue(section, size);
  storage.DeleteValue(section, "Pos" + ScreenKey(*form));
  // Saving while maximised writes only the state (2) and leaves the normal size and position
  // unwritten.
  form->SetWindowState(Qt::WindowMaximized);
  form->SaveLayout();
  EXPECT_FALSE(storage.ValueExists(section, size));
  EXPECT_FALSE(storage.ValueExists(section, "Pos" + ScreenKey(*form)));
  EXPECT_EQ(storage.ReadInteger(section, "State", 0), 2);
  storage.WriteString(section, size, "600,450");
  // A position that is not a number keeps the current one.
  storage.WriteString(section, "Pos" + ScreenKey(*form), "abc,def");
  storage.WriteInteger(section, "State", 0);
  auto again = MakeForm();
  again->move(20, 30);
  again->RestoreLayout();
  EXPECT_EQ(again->pos(), QPoint(20, 30));
  EXPECT_EQ(again->size(), QSize(600, 450));
}

// Each stored rectangle is fitted into the given screen areas: a too-large rectangle shrinks to
// the area, one fully off an edge moves onto it, and one partly off is left alone.
TEST(ScreenFitTest, StoredBoundsFitTheScreenTheWindowOpensOn) {
  const QRect screen(0, 0, 1600, 1000);
  const QRect second(1600, 0, 1280, 1024);
  const struct {
    QRect Stored;
    QList<QRect> Areas;
    QRect Expected;
  } cases[] = {
      {{100, 50, 3000, 2000}, {screen}, {0, 0, 1600, 1000}},
      {{200, -300, 800, 600}, {screen}, {200, 0, 800, 600}},    // caption above the screen
      {{-900, 100, 800, 600}, {screen}, {0, 100, 800, 600}},    // off to the left
      {{-300, 100, 800, 600}, {screen}, {-300, 100, 800, 600}}, // partly off: the user's choice
      {{1700, 100, 2000, 900}, {screen, second}, {1600, 100, 1280, 900}},
      {{5000, 5000, 640, 480}, {screen, second}, {960, 520, 640, 480}},
  };
  // In the last case, off every area, the window lands in the first area's bottom-right corner: x
  // = 1600 - 640 = 960, y = 1000 - 480 = 520; in the fifth, the width shrinks to the second area's
  // 1280 and x moves to its left edge at 1600.
  for (const auto &c : cases)
    EXPECT_EQ(FitToScreens(c.Stored, c.Areas), c.Expected) << c.Stored.x() << "," << c.Stored.y();
}

} // namespace
} // namespace glyx

#include "LayoutManagerTest.moc"
