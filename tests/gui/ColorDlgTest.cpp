// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The background colour dialog: its answers, the preview and the colour under the mouse.
#include "app/ColorDlg.h"
#include "app/Checkerboard.h"
#include "icons/KIcon.h"
#include "support/AlphaImage.h"
#include "support/IcoBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace glyx {
namespace {

using namespace test;

// A 32 x 32 icon of one opaque colour (R, G, B) inside a transparent 4-pixel border.
void SolidIcon(TKIcon &Icon, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  // Builds RGBA rows top to bottom; a pixel is transparent when its distance to the nearest edge
  // is under 4, so (3, 10) is border and (4, 4) is opaque.
  Bytes rgba;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool border = std::min({x, y, 31 - x, 31 - y}) < 4;
      rgba.insert(rgba.end(), {R, G, B, std::uint8_t(border ? 0 : 255)});
    }
  IcoEntry entry;
  entry.Data = Bitmap32ImageBytes(32, 32, rgba, AlphaMask(rgba));
  entry.Width = entry.Height = 32;
  entry.BitCount = 32;
  LoadIcon(Icon, IcoBuilder().Add(entry).Build());
}

// Runs ShowColorDialog and, once the dialog is up, answers it with Answer.
bool ShowAndAnswer(TKIcon &Icon, TColor &Color, bool *Transparent,
                   const std::function<void(Tdlg_glyx_Color &)> &Answer) {
  // A zero-delay timer fires once ShowColorDialog's modal loop runs, when the dialog is the active
  // modal widget; a failed ASSERT only leaves the lambda.
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<Tdlg_glyx_Color *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    Answer(*dialog);
  });
  // True only when the dialog is accepted; the tests below expect Color and Transparent to change
  // only then.
  return ShowColorDialog(nullptr, Icon, 0, Color, Transparent);
}

TEST(ColorDlgTest, OkReturnsThePickedColourAndEveryOtherCloseLeavesItAlone) {
  TKIcon icon;
  SolidIcon(icon, 0, 0, 255);
  TColor color = clWhite;
  // The picker starts on the name of the colour passed in, here "White"; OK without a change
  // returns it unchanged.
  EXPECT_TRUE(ShowAndAnswer(icon, color, nullptr, [](Tdlg_glyx_Color &D) {
    EXPECT_EQ(D.windowTitle(), "Select background color");
    EXPECT_EQ(D.ColorPicker->currentText(), "White");
    D.bOK->click();
  }));
  EXPECT_EQ(color, clWhite);

  // Cancel, Escape and closing the window each count as a refusal.
  const std::function<void(Tdlg_glyx_Color &)> closes[] = {
      [](Tdlg_glyx_Color &D) { D.bCancel->click(); },
      [](Tdlg_glyx_Color &D) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&D, &escape);
      },
      [](Tdlg_glyx_Color &D) { D.close(); },
  };
  for (const auto &close : closes) {
    // Even after a colour and transparency are chosen, a refusal must leave both arguments as they
    // were.
    bool transparent = false;
    EXPECT_FALSE(ShowAndAnswer(icon, color, &transparent, [&](Tdlg_glyx_Color &D) {
      D.SetSelectedColor(clBlack);
      D.cbxTransparent->setChecked(true);
      close(D);
    }));
    EXPECT_EQ(color, clWhite);
    EXPECT_FALSE(transparent);
  }

  bool transparent = false;
  EXPECT_TRUE(ShowAndAnswer(icon, color, &transparent, [](Tdlg_glyx_Color &D) {
    EXPECT_TRUE(D.cbxTransparent->isVisibleTo(&D));
    // Setting the edit text in code does not emit editingFinished, so the signal is called
    // directly to make the dialog read the typed value.
    D.ColorPicker->setEditText("$000080FF");
    D.ColorPicker->lineEdit()->editingFinished();
    D.cbxTransparent->setChecked(true);
    D.bOK->click();
  }));
  EXPECT_EQ(color, 0x0080FFu);
  EXPECT_TRUE(transparent);
}

TEST(ColorDlgTest, ThePreviewFollowsThePickerAndTheCursorColourIsShown) {
  TKIcon icon;
  // Red FF, green 80 and blue 00 read as $000080FF, so the value keeps red in the low byte and
  // blue in the high.
  SolidIcon(icon, 0xFF, 0x80, 0x00); // the colour value $000080FF
  // With false the transparency box is hidden; the tests that pass true get it shown.
  Tdlg_glyx_Color dialog(icon, 0, false);
  dialog.show();
  QApplication::processEvents();
  EXPECT_FALSE(dialog.cbxTransparent->isVisibleTo(&dialog));

  // Point (100, 100) lies beyond the 32-pixel icon, on the background.
  dialog.ImageMouseMove(QPoint(100, 100)); // the white background
  EXPECT_EQ(dialog.lCursor->text(), "Cursor color: White");
  EXPECT_EQ(dialog.ColorPanel->palette().color(QPalette::Window), QColor(Qt::white));
  dialog.ImageMouseMove(QPoint(10, 10)); // the icon
  EXPECT_EQ(dialog.lCursor->text(), "Cursor color: $000080FF");
  dialog.ImageMouseMove(QPoint(1, 1)); // the icon's transparent border shows the background
  EXPECT_EQ(dialog.lCursor->text(), "Cursor color: White");

  dialog.ColorPicker->setCurrentIndex(dialog.ColorPicker->findText("Black"));
  // setCurrentIndex does not emit activated, so the signal is called to make the dialog take the
  // new colour.
  dialog.ColorPicker->activated(dialog.ColorPicker->currentIndex());
  EXPECT_EQ(dialog.SelectedColor(), clBlack);
  EXPECT_EQ(dialog.ScrollBox->viewport()->palette().color(QPalette::Window), QColor(Qt::black));
  // After Black is picked, both the transparent border and the area outside the icon read as
  // black.
  dialog.ImageMouseMove(QPoint(1, 1));
  EXPECT_EQ(dialog.lCursor->text(), "Cursor color: Black");
  dialog.ImageMouseMove(QPoint(100, 100));
  EXPECT_EQ(dialog.lCursor->text(), "Cursor color: Black");
}

// The picker names its colours in words; what the platform's notation called a colour reads too.
// A 256-pixel image is shown whole, PNG-stored or bitmap, with or without its transparency.
TEST(ColorDlgTest, ALargeImageIsShownWhole) {
  for (const bool png : {true, false}) {
    SCOPED_TRACE(png);
    TKIcon icon;
    LoadIcon(icon, png ? IcoBuilder().AddPng(256, 256).Build()
                       : IcoBuilder().AddBitmap(256, 256, 32).Build());
    Tdlg_glyx_Color dialog(icon, 0, true);
    dialog.show(); // lays the dialog out
    for (const bool transparent : {false, true}) {
      dialog.cbxTransparent->setChecked(transparent);
      // Redraws the background; the pixmap keeps its 256-pixel size and the viewport is at least
      // as large, so the whole image shows without scrolling.
      dialog.cmSetBkg();
      EXPECT_EQ(dialog.Image->pixmap().size(), QSize(256, 256));
      EXPECT_GE(dialog.ScrollBox->viewport()->width(), 256);
      EXPECT_GE(dialog.ScrollBox->viewport()->height(), 256);
    }
  }
}

TEST(ColorDlgTest, TheColourNotation) {
  const struct {
    TColor Color;
    const char *Name;
  } named[] = {{clWhite, "White"},
               {0x0000FF, "Red"},
               {0x808000, "Teal"},
               {0xF0CAA6, "Sky Blue"},
               {0xA4A0A0, "Medium Gray"}};
  for (const auto &c : named) {
    EXPECT_EQ(ColorToString(c.Color), c.Name);
    EXPECT_EQ(StringToColor(c.Name), c.Color);
  }
  // A colour without a name is written as $ and eight hex digits.
  EXPECT_EQ(ColorToString(0x0080FF), "$000080FF");
  for (const char *white : {"white", " WHITE ", "clWhite", "clwhite"})
    EXPECT_EQ(StringToColor(white), clWhite) << white;
  EXPECT_EQ(StringToColor("skyblue"), 0xF0CAA6u);
  EXPECT_EQ(StringToColor(" $000080ff "), 0x0080FFu);
  EXPECT_EQ(StringToColor("$FF"), 0xFFu);
  // Rejected: empty or partial text, a value above 24 bits, more than eight digits and the #
  // notation.
  for (const char *bad : {"", "$", "whit", "cl", "$01000000", "$0000000000", "#FF0000"})
    EXPECT_EQ(StringToColor(bad), std::nullopt) << bad;
  // Every name of the list reads back as its own colour.
  TKIcon icon;
  SolidIcon(icon, 0, 0, 0);
  Tdlg_glyx_Color dialog(icon, 0, false);
  // Every name in the picker reads back as the colour stored in its item data, and none carries
  // the cl prefix.
  for (int item = 0; item < dialog.ColorPicker->count(); ++item) {
    const QString name = dialog.ColorPicker->itemText(item);
    EXPECT_FALSE(name.startsWith("cl")) << name.toStdString();
    EXPECT_EQ(StringToColor(name), dialog.ColorPicker->itemData(item).toUInt())
        << name.toStdString();
  }
}

TEST(ColorDlgTest, TransparentShowsTheCheckerboardThroughTheImage) {
  TKIcon icon;
  SolidIcon(icon, 0xFF, 0x80, 0x00);
  Tdlg_glyx_Color dialog(icon, 0, true);
  dialog.show();
  dialog.cbxTransparent->setChecked(true);
  QApplication::processEvents();
  // Reads the pixels the viewport actually paints.
  const QImage shown = dialog.ScrollBox->viewport()->grab().toImage();
  // The transparent border and the area beyond the image show the board, both its squares.
  const QImage tile = CheckerboardTile(false).toImage();
  // Two points in the transparent border and two beyond the image must match the checkerboard tile
  // at the same place taken modulo the tile size; the next check makes sure each pair falls on
  // different squares.
  for (const QPoint &at : {QPoint(1, 1), QPoint(1, 9), QPoint(100, 100), QPoint(100, 108)})
    EXPECT_EQ(shown.pixel(at), tile.pixel(at.x() % tile.width(), at.y() % tile.height()))
        << at.x() << "," << at.y();
  EXPECT_NE(tile.pixel(1, 1), tile.pixel(1, 9));
  EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(0xFF, 0x80, 0x00)) << "the opaque image";
  // Without transparency the border shows the plain white background again.
  dialog.cbxTransparent->setChecked(false);
  QApplication::processEvents();
  EXPECT_EQ(QColor(dialog.ScrollBox->viewport()->grab().toImage().pixel(1, 1)), QColor(Qt::white));
}

} // namespace
} // namespace glyx
