// The main window's frame: the caption bar with the program's icon and name, which drags the
// window, maximises it on a double click and opens the system menu from its icon, and the window
// buttons About, Theme, Minimise, Maximise/Restore and Close at its right.
#include "app/MainWindow.h"

#include "components/AboutDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

// The program's icon, compiled in from data/icons (outside the namespace, as resources are).
static QIcon ApplicationIcon() {
  // Registers the compiled-in resource collection; the ":/icons" paths below resolve only after
  // this has run.
  Q_INIT_RESOURCE(glyphary);
  QIcon icon;
  // Each size is one file of the same icon, so Qt can hand out the file closest to whatever size a
  // use asks for.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QString(":/icons/glyphary-%1.png").arg(size), QSize(size, size));
  return icon;
}

namespace glyx {

namespace {

// The glyphs of the window buttons, white, at their image indexes of ilRibbon16.
enum TRibbonImage {
  // The values are positions in the list that RibbonImages builds; positions 4, 5 and 7 have no
  // glyph and hold empty icons.
  riClose = 0,
  riMinimize = 1,
  riMaximize = 2,
  riRestore = 3,
  riAbout = 6,
  riTheme = 8,
};

// Draws one 16 x 16 glyph at the given scale.
QPixmap RibbonGlyph(TRibbonImage Image, int Scale) {
  // The pixmap has Scale times the pixels but a device pixel ratio of Scale, so it still measures
  // 16 x 16 logical units; scale 2 draws the same shapes with twice the detail.
  QPixmap glyph(16 * Scale, 16 * Scale);
  glyph.setDevicePixelRatio(Scale);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0xFB, 0xFB, 0xFB), 1.2);
  pen.setCapStyle(Qt::SquareCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  switch (Image) {
  case riClose:
    // Coordinates ending in .5 put the thin strokes on pixel centres, which keeps them crisp at
    // scale 1.
    painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    break;
  case riMinimize:
    painter.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
    break;
  case riMaximize:
    painter.drawRect(QRectF(4.5, 4.5, 7, 7));
    break;
  case riRestore:
    painter.drawRect(QRectF(3.5, 6.5, 6, 6));
    // The second square is an open polyline that stops where the front square starts, so it reads
    // as a window behind the front one.
    painter.drawPolyline(QPolygonF({{6.5, 6.5}, {6.5, 3.5}, {12.5, 3.5}, {12.5, 9.5}, {9.5, 9.5}}));
    break;
  case riAbout: {
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(2.5, 2.5, 11, 11), Qt::AlignCenter, "?");
    break;
  }
  case riTheme: {
    // A drop of paint.
    QPainterPath drop;
    // Start and first control point coincide, which gives the drop a pointed tip at the top.
    drop.moveTo(8, 2.5);
    drop.cubicTo(8, 2.5, 3.5, 7.5, 3.5, 10);
    drop.cubicTo(3.5, 12.5, 5.5, 13.8, 8, 13.8);
    drop.cubicTo(10.5, 13.8, 12.5, 12.5, 12.5, 10);
    drop.cubicTo(12.5, 7.5, 8, 2.5, 8, 2.5);
    painter.drawPath(drop);
    break;
  }
  }
  return glyph;
}

TImageList RibbonImages() {
  TImageList images;
  images.Size = {16, 16};
  // Runs up to riTheme, the highest value, so the list has riTheme + 1 = 9 entries and every enum
  // value is a valid index.
  for (int index = 0; index <= riTheme; ++index) {
    QIcon icon; // indexes without a window button stay empty
    // Each listed glyph gets a 1x and a 2x pixmap in the same icon, so Qt can choose the sharper
    // one on a high-density screen.
    if (index <= riRestore || index == riAbout || index == riTheme)
      for (int scale : {1, 2})
        icon.addPixmap(RibbonGlyph(static_cast<TRibbonImage>(index), scale));
    // Empty icons are appended too, so every later glyph keeps its enum value as its position.
    images.Icons << icon;
  }
  return images;
}

} // namespace

QWidget *Twnd_glyx_Main::BuildCaptionBar() {
  // The application icon is set only when none is set yet, so an icon set earlier is kept; the
  // window then takes whichever one the application has.
  if (QApplication::windowIcon().isNull())
    QApplication::setWindowIcon(ApplicationIcon());
  setWindowIcon(QApplication::windowIcon());
  // Built before the buttons below, which are given this member's address through SetImages.
  ilRibbon16 = RibbonImages();
  // Runs before gbWinTheme->SetDropDownMenu(ThemeMenu) further down, which reads ThemeMenu.
  BuildThemeMenu();
  gbCaption = new TOmniBar(this);
  gbCaption->setObjectName("gbCaption");
  gbCaption->setFixedHeight(28);
  gbCaption->SetCaption("Glyphary");
  gbCaption->SetUseApplicationIcon(true);
  gbCaption->SetUseApplicationIconSize(16);
  gbCaption->SetMoveMode(mmForm);
  gbCaption->SetColorCount(1);
  gbCaption->SetColor(bcBorderColor, 0xD4D4D4);
  gbCaption->SetFontColors(0xFBFBFB, 0x808080, 0xFBFBFB, 0xFBFBFB);
  connect(gbCaption, &TOmniBar::MouseDown, this,
          [this](TOmniBar *, Qt::MouseButton Button, const QPoint &At) {
            gbCaptionMouseDown(Button, At);
          });
  connect(gbCaption, &TOmniBar::DblClick, this, [this] { gbCaptionDblClick(); });

  // The layout belongs to gbCaption, so the buttons sit inside the caption bar; the leading
  // stretch pushes them to its right end.
  auto *buttons = new QHBoxLayout(gbCaption);
  buttons->setContentsMargins(0, 0, 0, 1);
  buttons->setSpacing(0);
  buttons->addStretch(1);
  // The member pointer is taken by reference, so each call stores its new bar into gbWinHelp,
  // gbWinTheme and the others, and the connections below use those members.
  const auto button = [&](TOmniBar *&Bar, const char *Name, const char *Hint, int Image) {
    Bar = new TOmniBar(gbCaption);
    Bar->setObjectName(Name);
    // 27 pixels high, top-aligned, plus the layout's bottom margin of 1, fills the caption's fixed
    // 28 pixels.
    Bar->setFixedSize(28, 27);
    Bar->setToolTip(Hint);
    Bar->setCursor(Qt::PointingHandCursor);
    Bar->SetButtonMode(true);
    Bar->SetHotTrack(true);
    Bar->SetColorCount(1);
    Bar->SetAlignment(Qt::AlignHCenter);
    Bar->SetImageAlign(iaTop);
    Bar->SetIndents(0, 0, 5);
    Bar->SetImages(&ilRibbon16);
    Bar->SetImageIndex(Image);
    buttons->addWidget(Bar, 0, Qt::AlignTop);
  };
  // From the left; so from the right: Close, Maximise/Restore, Minimise, Theme, About.
  button(gbWinHelp, "gbWinHelp", "About", riAbout);
  button(gbWinTheme, "gbWinTheme", "Theme", riTheme);
  button(gbWinMin, "gbWinMin", "Minimize", riMinimize);
  button(gbWinMax, "gbWinMax", "Maximize/Restore", riMaximize);
  button(gbWinClose, "gbWinClose", "Close", riClose);
  gbWinTheme->SetDropDownMenu(ThemeMenu);
  // The theme button shows as selected while the left button holds it down; gbMouseUp clears that
  // again.
  connect(gbWinTheme, &TOmniBar::MouseDown, this,
          [this](TOmniBar *Sender, Qt::MouseButton Button) { gbMouseDown(Sender, Button); });
  connect(gbWinTheme, &TOmniBar::MouseUp, this, [this](TOmniBar *Sender) { gbMouseUp(Sender); });
  connect(gbWinMin, &TOmniBar::Click, this, [this] { gbWinMinClick(); });
  // The maximise button shares the double click's toggle.
  connect(gbWinMax, &TOmniBar::Click, this, [this] { gbCaptionDblClick(); });
  connect(gbWinClose, &TOmniBar::Click, this, [this] { gbWinCloseClick(); });
  connect(gbWinHelp, &TOmniBar::Click, this, [this] { gbWinHelpClick(); });
  // The glyph follows these window signals, not the button, so it stays right however the window
  // is maximised or restored.
  connect(this, &TLMFlatForm::OnMaximize, this, [this] { FormMaximize(); });
  connect(this, &TLMFlatForm::OnRestore, this, [this] { FormRestore(); });
  return gbCaption;
}

void Twnd_glyx_Main::gbCaptionMouseDown(Qt::MouseButton Button, const QPoint &At) {
  const int iconWidth = gbCaption->IconWidth(), iconHeight = gbCaption->IconHeight();
  // Only a left press inside the icon's width, and its height plus 5 pixels, opens the system
  // menu, placed just below that area at the frame's left edge; with a 16 x 16 icon, a press at
  // (10, 18) opens it at the frame's corner plus (0, 21).
  if (Button == Qt::LeftButton && At.x() >= 0 && At.y() >= 0 && At.x() < iconWidth &&
      At.y() < iconHeight + 5)
    ShowSystemMenu(frameGeometry().topLeft() + QPoint(0, iconHeight + 5));
}

void Twnd_glyx_Main::gbCaptionDblClick() {
  // Any state other than normal, maximised or otherwise, goes back to normal; only the normal
  // state goes to maximised.
  SetWindowState(WindowState() != Qt::WindowNoState ? Qt::WindowNoState : Qt::WindowMaximized);
}

void Twnd_glyx_Main::FormMaximize() {
  gbWinMax->SetImageIndex(riRestore);
}

void Twnd_glyx_Main::FormRestore() {
  gbWinMax->SetImageIndex(riMaximize);
}

void Twnd_glyx_Main::gbWinMinClick() {
  SetWindowState(Qt::WindowMinimized);
}

void Twnd_glyx_Main::gbWinCloseClick() {
  close();
}

// The about dialog in English and without an update check (no update tag prefix).
void Twnd_glyx_Main::gbWinHelpClick() {
  ShowAboutDialog(this, QString(), lngEn);
}

void Twnd_glyx_Main::gbMouseDown(TOmniBar *Sender, Qt::MouseButton Button) {
  // Only the left button selects, while gbMouseUp deselects after any button.
  if (Button == Qt::LeftButton)
    Sender->SetSelected(true);
}

void Twnd_glyx_Main::gbMouseUp(TOmniBar *Sender) {
  Sender->SetSelected(false);
}

} // namespace glyx
