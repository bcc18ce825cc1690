// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's frame and look: themes, the caption bar, the window buttons, the shortcuts
// and the path box.
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/FlipPanel.h"
#include "gui/GuiTestHelpers.h"
#include "platform/gdi/ColorLuma.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>

namespace glyx {
namespace {

QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

// A colour as the bars paint it (their colours pass through the luminance model).
QColor Painted(COLORREF Color) {
  // Expected pixels are built the same way the bars build theirs, so a test compares with what is
  // painted rather than the raw theme colour.
  return ToQColor(AdjustLuma(Color, 0));
}

// Sends only the press; the theme button and the caption icon act on the press alone.
void Press(QWidget *Widget, QPoint At) {
  QMouseEvent event(QEvent::MouseButtonPress, At, Widget->mapToGlobal(At), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Widget, &event);
}

// A full click at the widget's centre.
void Click(QWidget *Widget) {
  const QPoint at(Widget->width() / 2, Widget->height() / 2);
  Press(Widget, at);
  QMouseEvent release(QEvent::MouseButtonRelease, at, Widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Widget, &release);
}

// Closes the next menu that opens, after noting that it did.
void CloseNextMenu(QMenu *Menu, bool &Shown) {
  // The timer fires when events are next processed, which the test relies on happening while the
  // menu is open. With Menu as context, the call is dropped if the menu is destroyed first.
  QTimer::singleShot(0, Menu, [Menu, &Shown] {
    Shown = Menu->isVisible();
    Menu->close();
  });
}

class FrameTest : public ::testing::Test {
protected:
  test::TempTree tree;
  std::unique_ptr<Twnd_glyx_Main> window;

  void SetUp() override {
    // A path that does not exist, so the window starts with no icons listed.
    window = std::make_unique<Twnd_glyx_Main>(QStringList{"/no/such/file"});
    window->show();
    Pump();
    WaitForListing(*window);
  }
  // A drag with the left button from At (in Widget) by By, in four steps.
  static void Drag(QWidget *Widget, QPoint At, QPoint By) {
    // The mouse moves on the screen, whatever the window does meanwhile.
    const QPoint origin = Widget->mapToGlobal(QPoint());
    // Local coordinates are recomputed from the fixed screen point for each event. When a caption
    // drag moves the window, later events then land where the mouse really is.
    const auto send = [&](QEvent::Type Type, QPoint Point, Qt::MouseButtons Buttons) {
      QMouseEvent event(Type, Widget->mapFromGlobal(origin + Point), origin + Point, Qt::LeftButton,
                        Buttons, Qt::NoModifier);
      QApplication::sendEvent(Widget, &event);
    };
    send(QEvent::MouseButtonPress, At, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
      send(QEvent::MouseMove, At + By * step / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, At + By, Qt::NoButton);
  }
  QStringList CheckedThemes() {
    // Opening the menu through its popup handler brings the check marks up to date before they are
    // read.
    window->Frame().ThemeMenuPopup();
    QStringList checked;
    for (QAction *item : window->Frame().ThemeMenu()->actions())
      if (item->isChecked())
        checked << item->text();
    return checked;
  }
};

TEST_F(FrameTest, StartsInTheBlueTheme) {
  // This is the colour of the "Blue" entry in the theme list below.
  EXPECT_EQ(window->Frame().ThemeColor(), 10114859);
  EXPECT_EQ(CheckedThemes(), QStringList{"Blue"});
  EXPECT_EQ(window->windowIcon().isNull(), false);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FrameTest, EachThemePaintsBarsHeadersAndSelections) {
  struct Theme {
    const char *Caption;
    int Color;
  };
  const QList<QAction *> items = window->Frame().ThemeMenu()->actions();
  // Seven themes in menu order; tag walks the items in that same order.
  ASSERT_EQ(items.size(), 7);
  int tag = 0;
  for (const Theme &theme : {Theme{"Brown", 670336}, Theme{"Blue", 10114859},
                             Theme{"Green", 4616993}, Theme{"Red", 3296195}, Theme{"Dark", 4866358},
                             Theme{"Gray", 7955804}, Theme{"Purple", 8003944}}) {
    QAction *item = items[tag++];
    EXPECT_EQ(item->text(), theme.Caption);
    item->trigger();
    const auto color = static_cast<COLORREF>(theme.Color);
    SCOPED_TRACE(theme.Caption);
    EXPECT_EQ(window->Frame().ThemeColor(), theme.Color);
    EXPECT_EQ(CheckedThemes(), QStringList{theme.Caption});
    // All nine bars, the caption, the five window buttons and the three status panes, take the
    // theme colour as their base.
    for (TOmniBar *bar :
         {window->Frame().gbCaption(), window->Frame().gbWinClose(), window->Frame().gbWinMax(),
          window->Frame().gbWinMin(), window->Frame().gbWinTheme(), window->Frame().gbWinHelp(),
          window->Frame().gbStat(), window->Frame().gbStat0(), window->Frame().gbStat1()})
      EXPECT_EQ(bar->ColorFrom(), color) << bar->objectName().toStdString();
    // A hot or pressed window button keeps its white glyph visible: the light shade where it
    // can, a deeper one where the light shade is too pale for the glyph.
    const QColor hot = ToQColor(window->Frame().gbWinTheme()->HotColorFrom());
    EXPECT_GE(ContrastRatio(hot, QColor(0xFB, 0xFB, 0xFB)), 3.0);
    EXPECT_EQ(window->Frame().gbWinTheme()->SelectedColorFrom(),
              window->Frame().gbWinTheme()->HotColorFrom());
    // The selection colour of the image list and the file list comes from the same ThemeColorsOf
    // table.
    EXPECT_EQ(window->ImageList().SelectedColorFrom(), ThemeColorsOf(theme.Color).Selection);
    // The headers in the light shade, deeper where it would vanish (see EveryThemeIsReadable).
    const QColor header = ThemeColorsOf(theme.Color).Light;
    EXPECT_EQ(window->IconView().IconListHeader()->palette().color(QPalette::Window), header);
    EXPECT_EQ(window->ImageList().IconBoxHeader()->palette().color(QPalette::Window), header);
    EXPECT_EQ(window->Files().FileList()->palette().color(QPalette::Highlight),
              ThemeColorsOf(theme.Color).Selection);
    // What the screen shows: the caption bar's middle and the status bar's bottom line.
    const QImage caption = window->Frame().gbCaption()->grab().toImage();
    // Row 1 at the middle of the caption and a point 2 px inside the status bar's bottom-right
    // corner show the painted colour.
    EXPECT_EQ(QColor(caption.pixel(caption.width() / 2, 1)), Painted(color));
    const QImage status = window->Frame().gbStat0()->grab().toImage();
    EXPECT_EQ(QColor(status.pixel(status.width() - 2, status.height() - 2)), Painted(color));
  }
}

// Every text of every theme stands out from its background by at least 4.5:1, and a selected
// row from the others.
TEST_F(FrameTest, EveryThemeIsReadable) {
  // 4.5:1 for text on its background. 1.3:1 for a selected row against unselected ones. Later,
  // 1.15:1 for the panel headers against the window.
  constexpr double Readable = 4.5, Distinct = 1.3;
  const auto bar = [](const TOmniBar *Bar) {
    return std::pair{ToQColor(Bar->FontColor()), ToQColor(Bar->ColorFrom())};
  };
  const auto roles = [](const QWidget *Widget, QPalette::ColorGroup Group, QPalette::ColorRole Text,
                        QPalette::ColorRole Back) {
    return std::pair{Widget->palette().color(Group, Text), Widget->palette().color(Group, Back)};
  };
  for (QAction *item : window->Frame().ThemeMenu()->actions()) {
    item->trigger();
    SCOPED_TRACE(item->text().toStdString());
    // The keys name each pair in the failure message.
    const std::map<std::string, std::pair<QColor, QColor>> pairs = {
        {"caption", bar(window->Frame().gbCaption())},
        {"status bar", bar(window->Frame().gbStat0())},
        {"working set", bar(window->Frame().gbStat1())},
        {"icon view header", roles(window->IconView().IconListHeader(), QPalette::Active,
                                   QPalette::WindowText, QPalette::Window)},
        {"image list header", roles(window->ImageList().IconBoxHeader(), QPalette::Active,
                                    QPalette::WindowText, QPalette::Window)},
        {"check box", roles(window->Folders().cbxPersistent(), QPalette::Active,
                            QPalette::WindowText, QPalette::Window)},
        {"file list",
         roles(window->Files().FileList(), QPalette::Active, QPalette::Text, QPalette::Base)},
        {"selected file", roles(window->Files().FileList(), QPalette::Active,
                                QPalette::HighlightedText, QPalette::Highlight)},
        {"selected file, list unfocused", roles(window->Files().FileList(), QPalette::Inactive,
                                                QPalette::HighlightedText, QPalette::Highlight)},
        {"selected folder", roles(window->Folders().ShellTree(), QPalette::Active,
                                  QPalette::HighlightedText, QPalette::Highlight)},
        {"selected folder, tree unfocused", roles(window->Folders().ShellTree(), QPalette::Inactive,
                                                  QPalette::HighlightedText, QPalette::Highlight)},
        {"menu", roles(window->Frame().ThemeMenu(), QPalette::Active, QPalette::WindowText,
                       QPalette::Window)},
    };
    for (const auto &[name, colors] : pairs)
      EXPECT_GE(ContrastRatio(colors.first, colors.second), Readable)
          << name << ": " << colors.first.name().toStdString() << " on "
          << colors.second.name().toStdString();
    // A selected row's background must stand apart from the list's own background, not only its
    // text from its row.
    for (const QWidget *list : std::initializer_list<const QWidget *>{
             window->Files().FileList(), window->Folders().ShellTree()})
      EXPECT_GE(ContrastRatio(list->palette().color(QPalette::Highlight),
                              list->palette().color(QPalette::Base)),
                Distinct)
          << list->objectName().toStdString();
    // The panel headers stand out from the window around them.
    const QWidget *header = window->IconView().IconListHeader();
    EXPECT_GE(ContrastRatio(header->palette().color(QPalette::Window),
                            window->palette().color(QPalette::Window)),
              1.15)
        << header->palette().color(QPalette::Window).name().toStdString();
  }
}

// 4866358 is the "Dark" entry. The dark theme changes the application-wide palette, so windows
// created afterwards, a message box, a menu and tooltips, are dark too. Native dialogs are turned
// off so they follow that palette.
TEST_F(FrameTest, TheDarkThemeDarkensTheWholeWindow) {
  const auto lightness = [](QWidget *Widget, QPalette::ColorRole Role) {
    return Widget->palette().color(Role).lightnessF();
  };
  // The desktop palette is captured before any theme change, to compare against once a light theme
  // is back.
  const QPalette desktop = QApplication::palette();
  window->Frame().SetTheme(4866358);
  EXPECT_LT(lightness(window.get(), QPalette::Window), 0.3);
  EXPECT_LT(lightness(window->Folders().Widget(), QPalette::Window), 0.3);
  EXPECT_LT(lightness(window->Folders().ShellTree(), QPalette::Base), 0.3);
  EXPECT_LT(lightness(window->ImageList().IconBox(), QPalette::Base), 0.3);
  EXPECT_LT(lightness(window->IconView().Grid()->viewport(), QPalette::Base), 0.3);
  EXPECT_GT(lightness(window->Folders().ShellTree(), QPalette::Text), 0.7);
  // So are the program's other windows: menus, message boxes, dialogs, tooltips.
  QMessageBox box;
  QMenu menu;
  for (QWidget *other : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&menu)})
    EXPECT_LT(lightness(other, QPalette::Window), 0.3) << other->metaObject()->className();
  EXPECT_LT(QToolTip::palette().color(QPalette::ToolTipBase).lightnessF(), 0.3);
  EXPECT_TRUE(QApplication::testAttribute(Qt::AA_DontUseNativeDialogs));

  // A light theme gives back the desktop's palette and colours only what it colours.
  window->Frame().SetTheme(10114859);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window));
  EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), desktop.color(QPalette::Highlight));
  EXPECT_EQ(window->palette().color(QPalette::Button), desktop.color(QPalette::Button));
  EXPECT_FALSE(QApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}

TEST_F(FrameTest, AColourOfNoThemePaintsTheBarsAndMarksNoItem) {
  // 255 is none of the seven theme colours: the bars still take it, but no menu item is checked.
  window->Frame().SetTheme(255);
  EXPECT_EQ(window->Frame().gbCaption()->ColorFrom(), 255u);
  EXPECT_TRUE(CheckedThemes().isEmpty());
  const QImage caption = window->Frame().gbCaption()->grab().toImage();
  EXPECT_EQ(QColor(caption.pixel(caption.width() / 2, 1)), Painted(255));
}

TEST_F(FrameTest, DoubleClickOnTheCaptionMaximisesAndRestores) {
  // The double click lands on the caption text at (200, 10); Pump lets the state change settle.
  const auto doubleClick = [this] {
    const QPoint at(200, 10);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, window->Frame().gbCaption()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->Frame().gbCaption(), &event);
    Pump();
  };
  ASSERT_EQ(window->WindowState(), Qt::WindowNoState);
  EXPECT_EQ(window->Frame().gbWinMax()->ImageIndex(), 2);
  // A normal window keeps a 2 px frame and the maximise button shows glyph 2. Maximised, the frame
  // goes to 0 and the glyph becomes 3.
  EXPECT_EQ(window->contentsMargins().left(), 2); // the frame around the normal window
  doubleClick();
  EXPECT_EQ(window->WindowState(), Qt::WindowMaximized);
  EXPECT_EQ(window->Frame().gbWinMax()->ImageIndex(), 3);
  EXPECT_EQ(window->contentsMargins().left(), 0);
  doubleClick();
  EXPECT_EQ(window->WindowState(), Qt::WindowNoState);
  EXPECT_EQ(window->Frame().gbWinMax()->ImageIndex(), 2);
}

TEST_F(FrameTest, WindowButtonsRunTheirCommands) {
  // Hints are listed in the same order as the buttons. Each button is 28 x 27 and sits left of the
  // one before it. The close button reaches to within 2 px of the caption's right end.
  const QStringList hints{"Close", "Maximize/Restore", "Minimize", "Theme", "About"};
  const QList<TOmniBar *> buttons{window->Frame().gbWinClose(), window->Frame().gbWinMax(),
                                  window->Frame().gbWinMin(), window->Frame().gbWinTheme(),
                                  window->Frame().gbWinHelp()};
  for (int i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->toolTip(), hints[i]);
    EXPECT_EQ(buttons[i]->size(), QSize(28, 27));
    if (i > 0) { // right to left along the caption bar
      EXPECT_LT(buttons[i]->x(), buttons[i - 1]->x());
    }
  }
  EXPECT_GT(window->Frame().gbWinClose()->geometry().right(),
            window->Frame().gbCaption()->width() - 2);

  Click(window->Frame().gbWinMax());
  Pump();
  EXPECT_EQ(window->WindowState(), Qt::WindowMaximized);
  Click(window->Frame().gbWinMax());
  Pump();
  EXPECT_EQ(window->WindowState(), Qt::WindowNoState);

  bool menuShown = false;
  CloseNextMenu(window->Frame().ThemeMenu(), menuShown);
  // Pressing the theme button opens the theme menu. Once the menu closes the button must not stay
  // drawn as selected.
  Press(window->Frame().gbWinTheme(), {5, 5});
  EXPECT_TRUE(menuShown);
  EXPECT_FALSE(window->Frame().gbWinTheme()->Selected());

  QString modalShown;
  // No context object here: the timer just closes whatever modal window is open, the About box,
  // and records its objectName.
  QTimer::singleShot(0, [&] {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      modalShown = modal->objectName();
      modal->close();
    }
  });
  Click(window->Frame().gbWinHelp());
  EXPECT_EQ(modalShown, "Orvanta.UI.AboutDialog");

  Click(window->Frame().gbWinMin());
  Pump();
  EXPECT_EQ(window->WindowState(), Qt::WindowMinimized);
  // The window is restored so the close button can be clicked on a visible window.
  window->showNormal();
  Pump();

  Click(window->Frame().gbWinClose());
  Pump();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(FrameTest, TheCaptionIconOpensTheSystemMenuButTheCaptionTextDoesNot) {
  // Only a press on the icon at the left, (8, 8), opens the system menu.
  Press(window->Frame().gbCaption(), {100, 10}); // the text
  EXPECT_FALSE(window->SystemMenu()->isVisible());
  Press(window->Frame().gbCaption(), {8, 8}); // the icon
  EXPECT_TRUE(window->SystemMenu()->isVisible());
  window->SystemMenu()->close();
}

// Where the platform cannot move or size the window (no window manager; the offscreen platform
// here), dragging the caption bar moves it and dragging an edge sizes it all the same.
TEST_F(FrameTest, DraggingTheCaptionAndAnEdgeMovesAndSizesTheWindowItself) {
  window->move(200, 150);
  window->resize(800, 600);
  Pump();
  const QPoint before = window->pos();
  Drag(window->Frame().gbCaption(), {200, 12}, {-40, 30});
  // The first step of the mouse starts the drag; the window follows the rest of the way.
  const QPoint moved = QPoint(-40, 30) - QPoint(-40, 30) / 4;
  EXPECT_EQ(window->pos() - before, moved);
  EXPECT_EQ(window->size(), QSize(800, 600));

  // A point 2 px inside the bottom-right corner lies in both edge zones.
  const QPoint corner(window->width() - 2, window->height() - 2);
  ASSERT_EQ(window->SizingEdges(corner), Qt::RightEdge | Qt::BottomEdge);
  // Sizing takes the whole drag: 800 - 100 = 700 and 600 - 60 = 540.
  Drag(window.get(), corner, {-100, -60});
  EXPECT_EQ(window->size(), QSize(700, 540));
  // Dragging the left edge 50 px outward widens the window from 700 to 750 and moves its left side
  // by -50.
  Drag(window.get(), {1, 300}, {-50, 0});
  EXPECT_EQ(window->size(), QSize(750, 540));
  EXPECT_EQ(window->x(), before.x() + moved.x() - 50);
}

// Without a window manager the window maximises itself into the screen's work area and goes
// back when restored; Minimise is not offered, since nothing could bring the window back.
TEST_F(FrameTest, WithoutAWindowManagerMaximiseFillsTheWorkAreaAndMinimiseIsNotOffered) {
  // The window is told no platform will manage it, so it maximises and restores itself.
  window->SetManagedByPlatform(false);
  window->move(200, 150);
  window->resize(800, 600);
  Pump();
  const QRect normal = window->geometry();
  window->Frame().gbCaptionDblClick();
  Pump();
  EXPECT_EQ(window->WindowState(), Qt::WindowMaximized);
  EXPECT_EQ(window->geometry(), window->screen()->availableGeometry());
  window->Frame().gbCaptionDblClick();
  Pump();
  EXPECT_EQ(window->WindowState(), Qt::WindowNoState);
  EXPECT_EQ(window->geometry(), normal);

  // Dragging the caption of the maximised window restores it under the pointer; Maximise and
  // Restore then still know its normal size.
  window->Frame().gbCaptionDblClick();
  Pump();
  // The pointer's screen position is captured before the drag; afterwards the restored window must
  // lie under that point plus the drag.
  const QPoint grip = window->Frame().gbCaption()->mapToGlobal(QPoint(300, 10));
  Drag(window->Frame().gbCaption(), {300, 10}, {60, 200});
  EXPECT_EQ(window->WindowState(), Qt::WindowNoState);
  EXPECT_EQ(window->size(), normal.size());
  EXPECT_TRUE(window->geometry().contains(grip + QPoint(60, 200)));
  EXPECT_TRUE(window->screen()->availableGeometry().intersects(window->geometry()));
  const QRect dragged = window->geometry();
  // Maximise and restore again must return to the dragged geometry, not the normal one from
  // before.
  window->Frame().gbCaptionDblClick();
  Pump();
  window->Frame().gbCaptionDblClick();
  Pump();
  EXPECT_EQ(window->WindowState(), Qt::WindowNoState);
  EXPECT_EQ(window->geometry(), dragged);

  // The minimise request is ignored: the state stays normal.
  window->SetWindowState(Qt::WindowMinimized);
  EXPECT_EQ(window->WindowState(), Qt::WindowNoState);
  EXPECT_FALSE(window->CanMinimize());
  // The menu is shown first so its items carry the states the user would see.
  window->SystemMenu()->popup({10, 10});
  for (const QAction *item : window->SystemMenu()->actions()) {
    if (item->text() == "Minimize") {
      EXPECT_FALSE(item->isEnabled());
    }
  }
  window->SystemMenu()->close();
}

// At its narrowest the window still shows every check box's text whole.
TEST_F(FrameTest, TheNarrowestWindowCutsNoCheckBox) {
  // A width of 100 is narrower than the window allows, so it settles at its minimum width.
  window->resize(100, 700);
  Pump();
  for (const QCheckBox *box : window->findChildren<QCheckBox *>())
    if (box->isVisibleTo(window.get())) {
      EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    }
}

TEST_F(FrameTest, EdgesOfTheNormalWindowSize) {
  // x = 0 is the left edge, the last pixel is the bottom-right corner, and an interior point is no
  // edge. Once maximised, no point is an edge.
  EXPECT_EQ(window->SizingEdges({0, 100}), Qt::LeftEdge);
  EXPECT_EQ(window->SizingEdges({window->width() - 1, window->height() - 1}),
            Qt::RightEdge | Qt::BottomEdge);
  EXPECT_EQ(window->SizingEdges({100, 100}), Qt::Edges());
  window->SetWindowState(Qt::WindowMaximized);
  Pump();
  EXPECT_EQ(window->SizingEdges({0, 100}), Qt::Edges()); // a maximised window is not sized
}

TEST_F(FrameTest, PathBoxAndTreeFollowEachOther) {
  const auto folder = tree.AddFolder("one/two");
  // Selecting a folder fills the path box; pressing Return in the box selects the folder in the
  // background, hence the wait of up to 5 s.
  window->Folders().SelectFolder(Q(folder));
  WaitForListing(*window);
  EXPECT_EQ(window->Folders().ePath()->text(), Q(folder));
  window->Folders().ePath()->setText(Q(tree.Root()));
  emit window->Folders().ePath()->returnPressed();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return window->Folders().SelectedFolder() == Q(tree.Root()); }, 5000));
  // Re-reading the tree keeps the selected folder and finds a folder made meanwhile.
  tree.AddFolder("new");
  // RefreshTree re-reads the folders, keeps the selection and finds "new".
  window->Folders().RefreshTree();
  EXPECT_EQ(window->Folders().SelectedFolder(), Q(tree.Root()));
  window->Folders().SelectFolder(Q(tree.Path("new")));
  WaitForListing(*window);
  EXPECT_EQ(window->Folders().SelectedFolder(), Q(tree.Path("new")));
}

TEST_F(FrameTest, TheTreeShowsAFolderTypedIntoThePathBox) {
  const auto folder = tree.AddFolder("a/b/c/d/e");
  window->Folders().ePath()->setText(Q(folder));
  emit window->Folders().ePath()->returnPressed();
  // The folder must be both selected and scrolled into the tree's viewport, five levels deep.
  const auto shown = [&] {
    if (window->Folders().SelectedFolder() != Q(folder))
      return false; // the typed path is checked in the background
    const QRect item =
        window->Folders().ShellTree()->visualRect(window->Folders().ShellTree()->currentIndex());
    return !item.isEmpty() && window->Folders().ShellTree()->viewport()->rect().contains(item);
  };
  EXPECT_TRUE(QTest::qWaitFor(shown, 5000)); // the folders are read in the background
  EXPECT_EQ(window->Folders().SelectedFolder(), Q(folder));
}

TEST_F(FrameTest, ShortcutsFocusTheSearchFolderAndQuit) {
  // Finds the QShortcut bound to Keys and emits activated directly instead of sending key events.
  // Returns false when no shortcut has those keys.
  const auto press = [this](QKeySequence Keys) {
    for (QShortcut *shortcut : window->findChildren<QShortcut *>())
      if (shortcut->key() == Keys) {
        emit shortcut->activated();
        Pump();
        return true;
      }
    return false;
  };
  window->activateWindow();
  // The search panel is collapsed first, so Ctrl+F has to expand it as well as focus the search
  // box.
  window->Folders().fpSearch()->SetExpanded(false);
  ASSERT_TRUE(press(QKeySequence(Qt::CTRL | Qt::Key_F)));
  EXPECT_TRUE(window->Folders().fpSearch()->Expanded());
  EXPECT_EQ(QApplication::focusWidget(), window->Folders().eSearchFolder());
  // F5 and Escape are only checked to exist; Ctrl+R moves focus to the folder tree.
  EXPECT_TRUE(press(QKeySequence(Qt::Key_F5)));
  EXPECT_TRUE(press(QKeySequence(Qt::CTRL | Qt::Key_R)));
  EXPECT_EQ(QApplication::focusWidget(), window->Folders().ShellTree());
  EXPECT_TRUE(press(QKeySequence(Qt::Key_Escape)));
  // Ctrl+Q closes the window.
  ASSERT_TRUE(press(QKeySequence(Qt::CTRL | Qt::Key_Q)));
  EXPECT_FALSE(window->isVisible());
}

TEST_F(FrameTest, AnEmptySearchSaysSo) {
  // A text file with no icons, so searching the root finds nothing.
  tree.AddFile("notes.txt", "no icons");
  window->Folders().eSearchFolder()->setText(Q(tree.Root()));
  window->bSearchClick();
  WaitForListing(*window);
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().contains("No files with icons found"));
}

TEST_F(FrameTest, OneIconReadsSingular) {
  test::IcoBuilder builder;
  // One 16 x 16 32-bit image; the header says "1 icon", in the singular.
  builder.AddBitmap(16, 16, 32, 1);
  const auto bytes = builder.Build();
  const auto ico = tree.AddFile("one.ico", std::string(bytes.begin(), bytes.end()));
  window->FormDropFiles({Q(ico)});
  WaitForListing(*window);
  EXPECT_EQ(window->IconView().IconListHeader()->text(), "one.ico - 1 icon");
}

} // namespace
} // namespace glyx
