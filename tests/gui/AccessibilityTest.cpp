// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What assistive technology finds in the window: a name on every control, the thumbnails with
// their captions, places and selection, every panel on the tab order and every popup on the
// keyboard.
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/WindowFrame.h"
#include "components/FlipPanel.h"
#include "components/ThumbnailGrid.h"
#include "gui/GuiTestHelpers.h"
#include "gui/WindowTour.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitterHandle>

#include <gtest/gtest.h>

namespace glyx {
namespace {

bool Interactive(QAccessibleInterface *Element) {
  switch (Element->role()) {
  case QAccessible::PushButton:
  case QAccessible::CheckBox:
  case QAccessible::RadioButton:
  case QAccessible::ComboBox:
  case QAccessible::EditableText:
  case QAccessible::MenuItem:
  case QAccessible::ButtonMenu:
  case QAccessible::ButtonDropDown:
  case QAccessible::Link:
  case QAccessible::List:
  case QAccessible::Tree:
  case QAccessible::Table:
  case QAccessible::ListItem:
  case QAccessible::PageTab:
    return true;
  default:
    return Element->state().focusable;
  }
}

// The path of an element for the failure message: its roles and names from the window down.
void CollectNameless(QAccessibleInterface *Element, const QString &Path, QStringList &Nameless,
                     int Depth = 0) {
  if (!Element || !Element->isValid() || Element->state().invisible || Depth > 40)
    return;
  const QString name = Element->text(QAccessible::Name);
  const QObject *object = Element->object();
  const QString here =
      Path + " > " +
      (object ? QString("%1 %2").arg(object->metaObject()->className(), object->objectName())
              : QString("role %1").arg(Element->role())) +
      (name.isEmpty() ? QString() : " \"" + name + "\"");
  if (Interactive(Element) && name.trimmed().isEmpty())
    Nameless << here;
  for (int i = 0; i < Element->childCount(); ++i)
    CollectNameless(Element->child(i), here, Nameless, Depth + 1);
}

TEST(AccessibilityTest, EveryInteractiveElementOfEveryWindowHasAName) {
  TWindowTour tour;
  QStringList nameless;
  for (QWidget *window : tour.Windows()) {
    CollectNameless(QAccessible::queryAccessibleInterface(window), "", nameless);
    for (QMenu *menu : window->findChildren<QMenu *>())
      CollectNameless(QAccessible::queryAccessibleInterface(menu), "menu", nameless);
  }
  EXPECT_TRUE(nameless.isEmpty()) << nameless.join('\n').toStdString();
}

TEST(AccessibilityTest, EachThumbnailTellsItsCaptionPlaceAndSelection) {
  TWindowTour tour;
  TThumbnailGrid *grid = tour.Main().IconView().Grid();
  QAccessibleInterface *list = QAccessible::queryAccessibleInterface(grid);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 2);
  struct TCase {
    QString Caption, Place;
    bool Selected;
  };
  const TCase cases[] = {{"tour_0", "Icon 1 of 2", true}, {"tour_1", "Icon 2 of 2", false}};
  for (int i = 0; i < 2; ++i) {
    QAccessibleInterface *thumbnail = list->child(i);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->role(), QAccessible::ListItem);
    EXPECT_EQ(thumbnail->text(QAccessible::Name), cases[i].Caption);
    EXPECT_EQ(thumbnail->text(QAccessible::Description), cases[i].Place);
    EXPECT_EQ(thumbnail->state().selected, cases[i].Selected) << i;
    EXPECT_EQ(list->indexOfChild(thumbnail), i);
    EXPECT_EQ(thumbnail->parent(), list);
    EXPECT_EQ(list->childAt(thumbnail->rect().center().x(), thumbnail->rect().center().y()),
              thumbnail);
  }
  ClickThumbnail(tour.Main().IconView(), 1, Qt::ControlModifier);
  EXPECT_TRUE(list->child(1)->state().selected);
}

// The handles between the panels and the signs that fold the left pane's panels say what they do.
TEST(AccessibilityTest, SplitterHandlesAndFoldSignsSayWhatTheyDo) {
  TWindowTour tour;
  QStringList handles;
  for (const QSplitterHandle *handle : tour.Main().findChildren<QSplitterHandle *>())
    handles << handle->accessibleName();
  handles.removeAll(""); // the first handle of a splitter is never shown
  handles.sort();
  EXPECT_EQ(handles, (QStringList{"Resize the file list", "Resize the folder pane",
                                  "Resize the image list"}));

  TFlipPanel *search = tour.Main().Folders().fpSearch();
  const auto sign = [&] { return search->findChild<QLabel *>("Sign")->accessibleName(); };
  search->SetExpanded(true);
  EXPECT_EQ(sign(), "Fold \"Search\"");
  search->SetExpanded(false);
  EXPECT_EQ(sign(), "Unfold \"Search\"");
}

// Tab from the folder tree reaches the file list, the icon view, the image list and the caption
// bar's About and theme buttons.
TEST(AccessibilityTest, TheTabOrderReachesEveryPanel) {
  TWindowTour tour;
  Twnd_glyx_Main &window = tour.Main();
  ASSERT_TRUE(tour.ActivateMain());
  window.Folders().FocusTree();
  std::set<QWidget *> reached;
  for (int i = 0; i < 60; ++i) {
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    reached.insert(QApplication::focusWidget());
  }
  for (QWidget *panel : std::initializer_list<QWidget *>{
           window.Files().FileList(), window.IconView().Grid(), window.ImageList().IconBox(),
           window.Frame().gbWinHelp(), window.Frame().gbWinTheme()})
    EXPECT_TRUE(reached.count(panel)) << panel->objectName().toStdString();
}

// The menu key as the X11 and Wayland platforms deliver it to the focused widget: a key press,
// then a context-menu event of the keyboard (which the offscreen platform leaves out).
void PressMenuKey(QWindow *Window) {
  QTest::keyClick(Window, Qt::Key_Menu);
  if (QApplication::activePopupWidget())
    return;
  QWidget *focus = QApplication::focusWidget();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, focus->rect().center(),
                          focus->mapToGlobal(focus->rect().center()));
  QApplication::sendEvent(focus, &event);
}

// Enter opens the theme menu; the menu key opens the popups of the file list, the icon view and
// the image list.
TEST(AccessibilityTest, TheKeyboardOpensEveryPopup) {
  TWindowTour tour;
  Twnd_glyx_Main &window = tour.Main();
  ASSERT_TRUE(tour.ActivateMain());
  window.ImageList().IconBox()->setCurrentRow(0); // the image list's popup acts on a chosen image
  window.Frame().gbWinTheme()->setFocus();
  QTest::keyClick(window.windowHandle(), Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), window.findChild<QMenu *>("ThemeMenu"));
  if (QApplication::activePopupWidget())
    QApplication::activePopupWidget()->close();
  for (QWidget *panel : std::initializer_list<QWidget *>{
           window.Files().FileList(), window.IconView().Grid(), window.ImageList().IconBox()}) {
    panel->setFocus();
    PressMenuKey(window.windowHandle());
    Pump();
    QWidget *popup = QApplication::activePopupWidget();
    EXPECT_NE(qobject_cast<QMenu *>(popup), nullptr) << panel->objectName().toStdString();
    if (popup)
      popup->close();
  }
}

} // namespace
} // namespace glyx
