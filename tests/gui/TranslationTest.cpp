// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text the window shows goes through translation (its windows, menus, the dialogs and
// message boxes of its commands, its status texts), and German, the longest of its languages,
// fits the first window.
#include "app/CountedNoun.h"
#include "app/ExportCommands.h"
#include "app/FilePaths.h"
#include "app/FolderPanel.h"
#include "app/LibraryCommands.h"
#include "app/WindowFrame.h"
#include "components/OmniBar.h"
#include "gui/GuiTestHelpers.h"
#include "gui/WindowTour.h"
#include "icons/IconOfFile.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"
#include "update/VersionInfo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace glyx {
namespace {

// Translates every text into itself lengthened by a third and marked: "⟦Refresh~~~⟧".
class TPseudoTranslator : public QTranslator {
public:
  bool isEmpty() const override { return false; }
  QString translate(const char *, const char *Source, const char *, int) const override {
    const QString text = QString::fromUtf8(Source);
    return "\u27E6" + text + QString(int((text.size() + 2) / 3), '~') + "\u27E7";
  }
};

// Installs a translator for the life of the object.
class TTranslatorInstalled {
public:
  explicit TTranslatorInstalled(QTranslator &Translator) : FTranslator(Translator) {
    QCoreApplication::installTranslator(&FTranslator);
  }
  ~TTranslatorInstalled() { QCoreApplication::removeTranslator(&FTranslator); }

private:
  QTranslator &FTranslator;
};

// The texts a widget shows or tells: its own text, tool tip, accessible name and description,
// title, placeholder, items, headers.
QStringList ShownTexts(QWidget *Widget) {
  QStringList texts{Widget->toolTip(), Widget->accessibleName(), Widget->accessibleDescription()};
  if (Widget->isWindow())
    texts << Widget->windowTitle();
  if (auto *label = qobject_cast<QLabel *>(Widget))
    texts << label->text();
  else if (auto *button = qobject_cast<QAbstractButton *>(Widget))
    texts << button->text();
  else if (auto *edit = qobject_cast<QLineEdit *>(Widget))
    texts << edit->placeholderText();
  else if (auto *bar = qobject_cast<TOmniBar *>(Widget))
    texts << bar->Caption();
  else if (auto *header = qobject_cast<QHeaderView *>(Widget); header && header->model())
    for (int section = 0; section < header->count(); ++section)
      texts << header->model()->headerData(section, header->orientation()).toString();
  if (auto *menu = qobject_cast<QMenu *>(Widget)) {
    emit menu->aboutToShow(); // the items a menu fills or shows as it opens
    texts << menu->title();
    for (const QAction *action : menu->actions())
      texts << action->text() << action->toolTip().remove("&"); // a tool tip defaults to the text
  }
  if (auto *box = qobject_cast<QComboBox *>(Widget); box && !box->isEditable())
    for (int i = 0; i < box->count(); ++i)
      texts << box->itemText(i);
  return texts;
}

// Text without its marked (translated) parts and the parts that come from files or from the
// program's version data; what is left must hold no word.
bool Untranslated(QString Text, const QStringList &DataTexts) {
  static const QRegularExpression marked("\u27E6[^\u27E6\u27E7]*\u27E7"); // innermost first
  while (Text.contains(marked))
    Text.remove(marked);
  for (const QString &data : DataTexts)
    if (!data.isEmpty())
      Text.remove(data);
  static const QRegularExpression word("[A-Za-z]{2,}");
  return Text.contains(word);
}

QStringList VersionTexts() {
  const TVersionInfo &info = ProgramVersionInfo();
  QStringList texts;
  for (const std::u16string *field :
       {&info.ProductName, &info.Copyright, &info.Description, &info.Comments, &info.Homepage,
        &info.EMail, &info.FileVersion, &info.BuildTimestamp, &info.License, &info.CompanyName})
    texts << QString::fromStdU16String(*field);
  texts << "DEBUG"
        << "http://"
        << "https://"
        << "Qt"
        << "libspng"; // names, not words
  return texts;
}

// The untranslated texts of Window and its children, "object (class): text".
QStringList UntranslatedTexts(QWidget *Window, const QStringList &DataTexts) {
  QStringList failures;
  QList<QWidget *> widgets = Window->findChildren<QWidget *>();
  widgets.prepend(Window);
  for (QWidget *widget : widgets)
    for (const QString &text : ShownTexts(widget))
      if (Untranslated(text, DataTexts))
        failures << QString("%1 (%2): %3")
                        .arg(widget->objectName(), widget->metaObject()->className(), text);
  return failures;
}

// Reads every modal window that comes up while a command runs and answers it as a user would:
// a message box with its default button, any other dialog with Close or Cancel; a progress
// dialog is only read (it closes when its work is done).
class TModalReader {
public:
  explicit TModalReader(std::function<void(QWidget *)> Read) : FRead(std::move(Read)) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { ReadAndAnswer(); });
    FTimer.start();
  }

  void ReadAndAnswer() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
      return;
    FRead(modal);
    if (qobject_cast<QProgressDialog *>(modal))
      return;
    if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->defaultButton())
      box->defaultButton()->click();
    else if (auto *dialog = qobject_cast<QDialog *>(modal))
      dialog->reject();
  }

private:
  std::function<void(QWidget *)> FRead;
  QTimer FTimer;
};

// The commands a user runs on the tour's module, each with the dialogs, boxes and status texts
// it shows.
class TCommandWalk {
public:
  explicit TCommandWalk(TWindowTour &Tour)
      : FTour(Tour), FModule(PathOf(Tour.Main().Files().Rows(false).at(0).FilePath)) {
    FData << Q(FTree.Root()) << "walk.icl"
          << "missing.dll"
          << "folder.icl"
          << "many.dll"
          << "gone.dll"
          << "Arrow.cur"
          << "cursors";
    Tour.Main().Libraries().LibraryDialogs.ChooseFile = [this] { return Q(FLibrary); };
    Tour.Main().Export().ChooseFolder = [this](const QString &) { return Q(FTree.Root()); };
  }

  Twnd_glyx_Main &Main() { return FTour.Main(); }
  test::TempTree &Tree() { return FTree; }
  const std::filesystem::path &Module() const { return FModule; }
  void SetLibrary(const std::filesystem::path &Library) { FLibrary = Library; }
  // Texts the walk's files bring in: names, paths, the reasons their readers give.
  QStringList &Data() { return FData; }

  void List(const std::vector<std::filesystem::path> &Files) {
    QStringList files;
    for (const auto &file : Files)
      files << Q(file);
    Main().FormDropFiles(files);
    WaitForListing(Main());
  }

private:
  TWindowTour &FTour;
  test::TempTree FTree;
  std::filesystem::path FModule;
  std::filesystem::path FLibrary;
  QStringList FData;
};

// The status texts every part of the window tells the status bar.
std::vector<std::unique_ptr<QSignalSpy>> StatusSpies(QWidget &Window) {
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QObject *part : Window.findChildren<QObject *>())
    if (part->metaObject()->indexOfSignal("StatusChanged(QString)") >= 0)
      spies.push_back(std::make_unique<QSignalSpy>(part, SIGNAL(StatusChanged(QString))));
  return spies;
}

struct TCommand {
  const char *Name;
  const char *Shows; // the class of a modal window it shows, or nullptr
  std::function<void(TCommandWalk &)> Run;
};

const TCommand Commands[] = {
    {"search", nullptr,
     [](TCommandWalk &Walk) {
       Walk.Main().Folders().eSearchFolder()->setText(Q(Walk.Module().parent_path()));
       Walk.Main().Folders().cbMask()->setCurrentText("*.exe");
       Walk.Main().bSearchClick();
       WaitForListing(Walk.Main());
     }},
    {"save to library, then again: the library question", "QMessageBox",
     [](TCommandWalk &Walk) {
       Walk.List({Walk.Module()});
       Walk.SetLibrary(Walk.Tree().Path("walk.icl"));
       Walk.Main().Libraries().pmSaveICLFromViewAll()->trigger();
       Walk.Main().Libraries().pmSaveICLFromViewAll()->trigger();
     }},
    {"remove from library", "QMessageBox",
     [](TCommandWalk &Walk) {
       Walk.List({Walk.Tree().Path("walk.icl")});
       ClickThumbnail(Walk.Main().IconView(), 0);
       Walk.Main().Libraries().cmRemoveFromICL();
     }},
    {"library refused", "QMessageBox",
     [](TCommandWalk &Walk) {
       Walk.SetLibrary(Walk.Tree().AddFolder("folder.icl"));
       Walk.Main().Libraries().pmSaveICLFromViewAll()->trigger();
     }},
    {"library progress", "QProgressDialog",
     [](TCommandWalk &Walk) {
       std::vector<test::IconGroup> icons;
       for (int i = 0; i < 60; ++i)
         icons.push_back({QString::number(i).toStdU16String(), {test::BitmapImage(16, 16, 4)}});
       Walk.List({test::WriteFile(Walk.Tree().Path("many.dll"), test::IconModule(icons))});
       Walk.SetLibrary(Walk.Tree().Path("walk.icl"));
       Walk.Main().Libraries().pmSaveICLFromListAll()->trigger();
     }},
    {"export closing box", "QMessageBox",
     [](TCommandWalk &Walk) {
       const auto gone =
           test::WriteFile(Walk.Tree().Path("gone.dll"),
                           test::IconModule({{u"1", {test::BitmapImage(16, 16, 4)}}}));
       Walk.List({Walk.Module(), gone});
       Walk.Main().cmView(nullptr);
       WaitForListing(Walk.Main());
       std::filesystem::remove(gone);
       try {
         TKIcon icon;
         LoadIconOfFile(icon, gone, 0);
       } catch (const std::exception &error) {
         Walk.Data() << QString::fromUtf8(error.what()); // the reader's reason
       }
       Walk.Main().Export().cmSaveIcon(Walk.Main().Export().pmSaveIconAll());
     }},
    {"reason list", "QDialog",
     [](TCommandWalk &Walk) {
       Walk.List({Walk.Module(), Walk.Tree().Path("missing.dll")});
       Walk.Main().Frame().gbStat0Click();
     }},
    {"cursor theme", "glyx::TCursorThemeDlg",
     [](TCommandWalk &Walk) {
       Walk.Tree().AddFolder("cursors");
       const auto cursor = test::IcoBuilder().Cursor().AddBitmap(32, 32, 32).HotSpot(1, 1).Build();
       Walk.List({test::WriteFile(Walk.Tree().Path("cursors/Arrow.cur"), cursor)});
       emit Walk.Main().Files().FileListPopup()->aboutToShow();
       Walk.Main().findChild<QAction *>("pmInstallCursorTheme")->trigger();
     }},
};

// Runs the commands on the tour's window and returns the texts of their dialogs, message boxes
// and status messages that are not marked as translated.
QStringList WalkCommands(TWindowTour &Tour) {
  EXPECT_TRUE(Tour.ActivateMain());
  TCommandWalk walk(Tour);
  const auto data = [&] {
    return Tour.FileTexts() + walk.Data() + QStringList{QApplication::applicationName()};
  };
  QStringList failures;
  for (const TCommand &command : Commands) {
    QStringList modals;
    const auto spies = StatusSpies(Tour.Main());
    {
      TModalReader reader([&](QWidget *Modal) {
        modals << Modal->metaObject()->className();
        failures << UntranslatedTexts(Modal, data());
      });
      // A short build may end before the reader's next turn: its progress is read as it shows.
      const QMetaObject::Connection progress =
          QObject::connect(&Tour.Main().Libraries(), &TLibraryCommands::LibraryProgress,
                           [&reader] { reader.ReadAndAnswer(); });
      command.Run(walk);
      QObject::disconnect(progress);
      Pump();
    }
    QStringList statuses{Tour.Main().Frame().gbStat0()->Caption()};
    for (const auto &spy : spies)
      for (const QList<QVariant> &signal : *spy)
        statuses << signal.at(0).toString();
    for (const QString &status : statuses)
      if (Untranslated(status, data()))
        failures << QString("%1, status: %2").arg(command.Name, status);
    EXPECT_TRUE(!command.Shows || modals.contains(command.Shows))
        << command.Name << ": " << modals.join(", ").toStdString();
  }
  failures.removeDuplicates();
  return failures;
}

TEST(TranslationTest, EveryTextOfEveryWindowGoesThroughTranslation) {
  TPseudoTranslator pseudo;
  const TTranslatorInstalled installed(pseudo);
  TWindowTour tour;
  const QStringList data = tour.FileTexts() + VersionTexts() + QStringList{"Glyphary"};
  QStringList failures;
  for (QWidget *window : tour.Windows())
    failures << UntranslatedTexts(window, data);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The dialogs, message boxes and status texts of the commands: the library question and its
// progress, the closing boxes, the list of files not shown, the cursor-theme dialog.
TEST(TranslationTest, EveryDialogAndStatusOfTheCommandsGoesThroughTranslation) {
  TPseudoTranslator pseudo;
  const TTranslatorInstalled installed(pseudo);
  TWindowTour tour;
  const QStringList failures = WalkCommands(tour);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Passes on the translations of a language and notes each text of the program it lacks.
class TMissingTranslations : public QTranslator {
public:
  explicit TMissingTranslations(const QTranslator &Language) : FLanguage(Language) {}
  bool isEmpty() const override { return false; }
  QString translate(const char *Context, const char *Source, const char *Disambiguation,
                    int Count) const override {
    QString text = FLanguage.translate(Context, Source, Disambiguation, Count);
    if (text.isEmpty() && QByteArray(Context).startsWith("glyx::"))
      FMissing << QString("%1: %2").arg(Context, Source);
    return text;
  }
  QStringList Missing() const {
    QStringList missing = FMissing;
    missing.removeDuplicates();
    return missing;
  }

private:
  const QTranslator &FLanguage;
  mutable QStringList FMissing;
};

// Czech and German hold every text the windows and the commands show.
TEST(TranslationTest, CzechAndGermanHoldEveryTextShown) {
  for (const char *language : {"glyphary_cs", "glyphary_de"}) {
    QTranslator translation;
    ASSERT_TRUE(translation.load(language, ":/i18n"));
    TMissingTranslations missing(translation);
    const TTranslatorInstalled installed(missing);
    TWindowTour tour;
    for (QWidget *window : tour.Windows())
      UntranslatedTexts(window, {}); // opens the menus
    WalkCommands(tour);
    EXPECT_TRUE(missing.Missing().isEmpty()) << language << ":\n"
                                             << missing.Missing().join('\n').toStdString();
  }
}

// The translation files keep no entry lupdate left for a translator (new, changed, gone), and
// English counts say "1 image", "3 images", never "image(s)".
TEST(TranslationTest, TheTranslationFilesHoldNothingLeftOpen) {
  for (const char *language : {"cs", "de", "en"}) {
    QFile file(QString(GLYX_SOURCE_DIR "/i18n/glyphary_%1.ts").arg(language));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    for (const char *open : {"type=\"unfinished\"", "type=\"vanished\"", "type=\"obsolete\""})
      EXPECT_FALSE(text.contains(open)) << language << ": " << open;
    EXPECT_FALSE(text.contains(QRegularExpression("<numerusform>[^<]*\\(s\\)")))
        << language << ": a plural form says (s)";
  }
}

// Counts take the plural forms of the language: English two, Czech three.
TEST(TranslationTest, CountsFollowThePluralRulesOfTheLanguage) {
  const std::pair<int, QString> english[] = {{1, "1 icon"}, {2, "2 icons"}, {0, "0 icons"}};
  for (const auto &[count, text] : english)
    EXPECT_EQ(Counted(count, CountedIcons), text);

  QTranslator czech;
  ASSERT_TRUE(czech.load("glyphary_cs", ":/i18n"));
  const TTranslatorInstalled installed(czech);
  const std::pair<int, QString> czechCounts[] = {
      {1, "1 ikona"}, {3, "3 ikony"}, {5, "5 ikon"}, {22, "22 ikon"}, {0, "0 ikon"}};
  for (const auto &[count, text] : czechCounts)
    EXPECT_EQ(Counted(count, CountedIcons), text);
}

// A label, check box or button whose text is wider than the control is cut off.
TEST(TranslationTest, GermanFitsTheFirstWindow) {
  QTranslator german;
  ASSERT_TRUE(german.load("glyphary_de", ":/i18n"));
  const TTranslatorInstalled installed(german);
  Twnd_glyx_Main window(QStringList{});
  window.show();
  Pump();
  ASSERT_EQ(window.Folders().cbxPersistent()->text(), "Layout beibehalten");

  QStringList clipped;
  for (QWidget *widget : window.findChildren<QWidget *>()) {
    if (!widget->isVisible())
      continue;
    int needed = 0;
    if (auto *box = qobject_cast<QCheckBox *>(widget))
      needed = box->sizeHint().width();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
      needed = button->fontMetrics().horizontalAdvance(button->text().remove('&')) + 8;
    else if (auto *label = qobject_cast<QLabel *>(widget); label && !label->wordWrap())
      needed = label->fontMetrics().horizontalAdvance(label->text()) + label->margin() * 2;
    else if (auto *header = qobject_cast<QHeaderView *>(widget))
      for (int section = 0; section < header->count(); ++section) {
        const QString title =
            header->model()->headerData(section, header->orientation()).toString();
        if (header->sectionSize(section) < header->fontMetrics().horizontalAdvance(title) + 8)
          clipped << "header section " + title;
      }
    if (needed > widget->width())
      clipped << QString("%1 %2: %3 > %4")
                     .arg(widget->metaObject()->className(), widget->objectName())
                     .arg(needed)
                     .arg(widget->width());
  }
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
}

} // namespace
} // namespace glyx
