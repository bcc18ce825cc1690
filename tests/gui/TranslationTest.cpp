// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text the window shows goes through translation, and German, the longest of its
// languages, fits the first window.
#include "app/CountedNoun.h"
#include "app/FolderPanel.h"
#include "components/OmniBar.h"
#include "gui/GuiTestHelpers.h"
#include "gui/WindowTour.h"
#include "update/VersionInfo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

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

// The texts a widget shows or tells: its own text, tool tip, title, placeholder, items, headers.
QStringList ShownTexts(QWidget *Widget) {
  QStringList texts{Widget->toolTip()};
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

TEST(TranslationTest, EveryTextOfEveryWindowGoesThroughTranslation) {
  TPseudoTranslator pseudo;
  const TTranslatorInstalled installed(pseudo);
  TWindowTour tour;
  const QStringList data = tour.FileTexts() + VersionTexts() + QStringList{"Glyphary"};
  QStringList failures;
  for (QWidget *window : tour.Windows()) {
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets)
      for (const QString &text : ShownTexts(widget))
        if (Untranslated(text, data))
          failures << QString("%1 (%2): %3")
                          .arg(widget->objectName(), widget->metaObject()->className(), text);
  }
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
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
