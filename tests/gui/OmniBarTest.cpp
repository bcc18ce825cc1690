// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/OmniBar.h"
#include "platform/gdi/Blit.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

namespace glyx {
namespace {

// Sends a synthetic mouse event straight to the widget with sendEvent, so it is handled at once
// and the caller can check the result on the next line. Callers pass Qt::NoButton as Buttons for a
// release, because nothing is held once the button is up.
void Mouse(QWidget *Widget, QEvent::Type Type, QPoint At,
           Qt::MouseButtons Buttons = Qt::LeftButton) {
  // A move changes no button, so only presses and releases name LeftButton as the button that
  // changed. Buttons still says what is held, which lets a move during a press count as a drag.
  const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(Type, At, Widget->mapToGlobal(At), button, Buttons, Qt::NoModifier);
  QApplication::sendEvent(Widget, &event);
}

// Each case fixes the number of bands. With a height of 10 and 255 colours there is one band per
// row, so 10. With a height of 400 the colour count caps it at 255. Equal end colours still give 2
// bands, a count of 1 gives one solid band, and a height of 0 gives none.
TEST(OmniBarGradient, BandsFollowTheExtentAndTheColourCount) {
  struct Case {
    QRect Rect;
    COLORREF From, To;
    int Count;
    std::size_t Bands;
  };
  for (const Case &c : {
           Case{{0, 0, 50, 10}, 0x000000, 0xFFFFFF, 255, 10},   // fewer pixels than colours
           Case{{0, 0, 50, 400}, 0x000000, 0xFFFFFF, 255, 255}, // fewer colours than pixels
           Case{{0, 0, 50, 100}, 0x123456, 0x123456, 255, 2},   // equal colours: still 2 bands
           Case{{0, 0, 50, 100}, 0x000000, 0xFFFFFF, 1, 1},     // a solid fill
           Case{{0, 0, 50, 0}, 0x000000, 0xFFFFFF, 255, 0},     // nothing to fill
       }) {
    const auto bands = GradientBands(c.Rect, c.From, c.Count, gdTopToBottom, c.To);
    // The message prints the height and colour count so that a failing row of the table can be
    // identified.
    ASSERT_EQ(bands.size(), c.Bands) << c.Rect.height() << " " << c.Count;
    // The empty case stops here because front() and back() must not be called on an empty result.
    if (bands.empty())
      continue;
    EXPECT_EQ(bands.front().Rect.top(), c.Rect.top());
    // QRect::bottom() is top + height - 1, so this holds only when the last band covers the final
    // row.
    EXPECT_EQ(bands.back().Rect.bottom(), c.Rect.bottom()); // the last band reaches the end
    EXPECT_EQ(bands.front().Color, c.From);
  }
  // Bottom to top starts with the To colour at the top; horizontal bands run along the width.
  const auto up = GradientBands({0, 0, 10, 10}, 0x000000, 255, gdBottomToTop, 0x0000FF);
  EXPECT_EQ(up.front().Color, 0x0000FFu);
  // The low byte of the last band is below 0xFF, so the bands have moved away from the To colour
  // toward From by the last one.
  EXPECT_LT(up.back().Color & 0xFF, 0xFFu);
  const auto across = GradientBands({0, 0, 20, 5}, 0x000000, 255, gdLeftToRight, 0xFFFFFF);
  // Left to right on a 20-pixel width gives one band per column. Band 1 starts at x = 1 and spans
  // the full height of 5.
  EXPECT_EQ(across.size(), 20u);
  EXPECT_EQ(across[1].Rect.left(), 1);
  EXPECT_EQ(across[1].Rect.height(), 5);
}

// The pixel in the key colour passes through unchanged. Every other pixel becomes its luma grey
// with alpha 0: 200×0.299 + 100×0.587 + 50×0.114 = 59.8 + 58.7 + 5.7 = 124.2, rounded to 124. With
// the factors switched off, the grey is a fixed 128.
TEST(OmniBarDisabledImage, GreysEverythingButTheKeyColour) {
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgb(10, 20, 30));   // the key
  picture.setPixel(1, 0, qRgb(200, 100, 50)); // greyed
  const QImage grey = MakeDisabled(picture, RGB(10, 20, 30), TDisabledBitmapFactors{});
  EXPECT_EQ(grey.pixel(0, 0), qRgb(10, 20, 30));
  const int g = static_cast<int>(std::nearbyint(200 * 0.299 + 100 * 0.587 + 50 * 0.114));
  EXPECT_EQ(grey.pixel(1, 0), qRgba(g, g, g, 0));
  TDisabledBitmapFactors off;
  off.Enabled = false;
  EXPECT_EQ(MakeDisabled(picture, RGB(10, 20, 30), off).pixel(1, 0), qRgba(128, 128, 128, 0));
}

// The selected and hot colours are derived from the From colour through AdjustLuma by -200 and
// +200. An index past the indexed colours reads 0.
TEST(OmniBar, StartsWithTheDesignColours) {
  TOmniBar bar;
  EXPECT_EQ(bar.ColorFrom(), 0x63524Bu);
  EXPECT_EQ(bar.ColorTo(), 0x443631u);
  EXPECT_EQ(bar.Color(bcSelectedColorFrom), AdjustLuma(0x63524B, -200));
  EXPECT_EQ(bar.Color(bcHotColorFrom), AdjustLuma(0x63524B, 200));
  EXPECT_EQ(bar.Color(42), 0u); // outside the indexed colours
  EXPECT_EQ(bar.size(), QSize(200, 30));
}

// After ClearThemeBuffer, only the two entries set here may change anything. ColorTo keeping the
// design value shows that cleared entries are skipped, not applied.
TEST(OmniBar, ThemeBufferLeavesNoneEntriesAndMapsTabMode) {
  TOmniBar bar;
  TThemeBuffer buffer;
  ClearThemeBuffer(buffer);
  buffer[bcColorFrom] = 0x112233;
  buffer[bcSelectedFontColor] = 0x445566;
  bar.SetThemeBuffer(buffer, false);
  EXPECT_EQ(bar.ColorFrom(), 0x112233u);
  EXPECT_EQ(bar.ColorTo(), 0x443631u); // "none" kept the design colour
  EXPECT_EQ(bar.GetThemeBuffer()[bcSelectedFontColor], 0x445566u);
  // In tab mode the buffer read back holds ColorFrom (0x112233) as the selected font colour, while
  // the selected background takes 0x445566.
  bar.SetThemeBuffer(buffer, true); // tab mode: selected text colour fills the selected background
  EXPECT_EQ(bar.SelectedColorFrom(), 0x445566u);
  EXPECT_EQ(bar.GetThemeBuffer()[bcSelectedFontColor], 0x112233u);
  // clNone as the From colour keeps the current From and changes only To.
  bar.SetColors(clNone, 0x010203);
  EXPECT_EQ(bar.ColorFrom(), 0x112233u);
  EXPECT_EQ(bar.ColorTo(), 0x010203u);
}

TEST(OmniBar, PaintsTheStateColours) {
  TOmniBar bar;
  bar.resize(40, 20);
  // A colour count of 1 makes a solid fill, so the centre pixel (20,10) carries exactly the
  // state's colour.
  bar.SetColorCount(1);
  bar.SetColors(RGB(200, 0, 0), RGB(200, 0, 0));
  bar.SetSelectedColors(RGB(0, 200, 0), RGB(0, 200, 0));
  EXPECT_EQ(QColor(bar.grab().toImage().pixel(20, 10)), ToQColor(AdjustLuma(RGB(200, 0, 0), 0)));
  bar.SetSelected(true);
  EXPECT_EQ(QColor(bar.grab().toImage().pixel(20, 10)), QColor(0, 200, 0));
  bar.setEnabled(false); // disabling clears the selection
  EXPECT_FALSE(bar.Selected());
}

// A bar with a group index but no sibling in that group toggles on each SetSelected(true). Two
// bars sharing group 2 deselect each other instead. changes counts first's selection and its
// deselection when second is selected, which makes 2.
TEST(OmniBar, ALoneGroupedBarTogglesAndSiblingsDeselectEachOther) {
  QWidget parent;
  auto *lone = new TOmniBar(&parent);
  lone->SetGroupIndex(1);
  lone->SetSelected(true);
  EXPECT_TRUE(lone->Selected());
  lone->SetSelected(true);
  EXPECT_FALSE(lone->Selected());

  auto *first = new TOmniBar(&parent);
  auto *second = new TOmniBar(&parent);
  first->SetGroupIndex(2);
  second->SetGroupIndex(2);
  int changes = 0;
  QObject::connect(first, &TOmniBar::SelectedChanged, [&] { ++changes; });
  first->SetSelected(true);
  second->SetSelected(true);
  EXPECT_FALSE(first->Selected());
  EXPECT_TRUE(second->Selected());
  EXPECT_EQ(changes, 2);
  second->SetSelected(true); // with siblings, no toggle
  EXPECT_TRUE(second->Selected());
}

// A press and release at the same point is one click and no drag. After a press, a move of a
// single pixel already starts the drag.
TEST(OmniBar, AClickDoesNotDragButAMoveOfOnePixelDoes) {
  QWidget parent;
  parent.resize(300, 200);
  auto *bar = new TOmniBar(&parent);
  bar->SetMoveMode(mmSelf);
  parent.show();
  int drags = 0, clicks = 0;
  QObject::connect(bar, &TOmniBar::DragStarted, [&] { ++drags; });
  QObject::connect(bar, &TOmniBar::Click, [&] { ++clicks; });
  Mouse(bar, QEvent::MouseButtonPress, {10, 10});
  Mouse(bar, QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(clicks, 1);
  Mouse(bar, QEvent::MouseButtonPress, {10, 10});
  Mouse(bar, QEvent::MouseMove, {11, 10});
  EXPECT_EQ(drags, 1);
  Mouse(bar, QEvent::MouseMove, {31, 20});
  EXPECT_EQ(bar->pos(), QPoint(20, 10)); // mmSelf: the bar follows the mouse
  Mouse(bar, QEvent::MouseButtonRelease, {31, 20}, Qt::NoButton);
}

// The menu blocks inside the press until it closes. The zero-delay timer queued from aboutToShow
// therefore runs in the menu's own event loop: it records the menu's position and the bar's state,
// then closes the menu so that the press can return. The expected point is the bar's bottom-left
// corner in global coordinates.
TEST(OmniBar, ADropDownButtonShowsItsMenuBelowItselfAndIsDeselectedAfterwards) {
  QWidget parent;
  parent.resize(300, 200);
  auto *bar = new TOmniBar(&parent);
  bar->setGeometry(50, 40, 28, 27);
  bar->SetButtonMode(true);
  QMenu menu;
  menu.addAction("Item");
  bar->SetDropDownMenu(&menu);
  parent.show();
  QPoint shownAt;
  bool selectedWhileShown = false;
  QObject::connect(&menu, &QMenu::aboutToShow, [&] {
    QTimer::singleShot(0, [&] {
      shownAt = menu.pos();
      selectedWhileShown = bar->Selected();
      menu.close();
    });
  });
  Mouse(bar, QEvent::MouseButtonPress, {5, 5});
  EXPECT_EQ(shownAt, bar->mapToGlobal(QPoint(0, bar->height())));
  EXPECT_TRUE(selectedWhileShown);
  EXPECT_FALSE(bar->Selected());
}

// With auto width, the width is the caption's text advance plus 15 pixels, given as three margins
// of 5. A longer caption widens the bar.
TEST(OmniBar, AutoWidthFollowsTheCaption) {
  TOmniBar bar;
  bar.SetAutoWidth(true);
  bar.SetCaption("12 MB");
  const int narrow = bar.width();
  EXPECT_EQ(narrow, bar.fontMetrics().horizontalAdvance("12 MB") + 5 + 5 + 5);
  bar.SetCaption("1234567 MB");
  EXPECT_GT(bar.width(), narrow);
}

// Each handler appends the current count, so events.size() counts the signals that fired. Two
// closes and one open, each with a Before and an After signal, give 6.
TEST(OmniBar, ClosesToNothingOrItsCompactSizeAndOpensAgain) {
  TOmniBar bar;
  QStringList events;
  for (auto signal :
       {&TOmniBar::BeforeClose, &TOmniBar::AfterClose, &TOmniBar::BeforeOpen, &TOmniBar::AfterOpen})
    QObject::connect(&bar, signal, [&, signal] { events << QString::number(events.size()); });
  bar.Close();
  EXPECT_EQ(bar.height(), 0);
  EXPECT_FALSE(bar.Opened());
  bar.SetCloseStyle(csCompact);
  // 300 is above the opened size, so it is held to 200.
  bar.SetCompactSize(300); // limited to the opened size
  EXPECT_EQ(bar.CompactSize(), 200);
  bar.SetCompactSize(40);
  bar.Close();
  EXPECT_EQ(bar.height(), 40);
  bar.Open();
  EXPECT_EQ(bar.height(), 200);
  EXPECT_TRUE(bar.Opened());
  EXPECT_EQ(events.size(), 6);
}

} // namespace
} // namespace glyx
