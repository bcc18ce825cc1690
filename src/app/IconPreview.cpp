// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/IconPreview.h"

#include "app/Checkerboard.h"
#include "app/IconImages.h"
#include "app/ThemeColors.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace glyx {

namespace {

// The zoom steps, as factors.
constexpr std::array<double, 14> ZoomSteps{0.125, 0.25, 0.5, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 64};

// The order matches the addItems call in the constructor, so a box row equals its enum value.
enum TBackgroundItem { biCheckerboard, biWhite, biBlack, biOther };

} // namespace

// The image at the zoom over the background, centred in the scroll area.
class TIconPreview::TCanvas : public QWidget {
public:
  explicit TCanvas(TIconPreview &Preview) : FPreview(Preview) {}
  QSize sizeHint() const override {
    // Picture size times zoom, at least 1 x 1: a 32 x 32 image at zoom 3 gives 96 x 96, and a null
    // picture still gives 1 x 1.
    return (QSizeF(FPreview.FPicture.size()) * FPreview.FZoom).toSize().expandedTo({1, 1});
  }
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    FPreview.PaintPicture(painter, rect());
  }

private:
  TIconPreview &FPreview;
};

// Qt::Window makes the preview a separate top-level window even though Owner is its parent.
TIconPreview::TIconPreview(QWidget *Owner) : QWidget(Owner, Qt::Window) {
  setObjectName("IconPreview");
  setWindowTitle(tr("Preview"));
  resize(480, 420);
  auto *layout = new QVBoxLayout(this);

  auto *tools = new QHBoxLayout;
  const auto button = [&](const QString &Text, const QString &Tip, auto Action) {
    auto *b = new QPushButton(Text, this);
    b->setToolTip(Tip);
    // The buttons take no focus, so a click leaves the keyboard focus on the scroll area, whose
    // keys the filter handles.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, Action);
    tools->addWidget(b);
    return b;
  };
  button(tr("-"), tr("Zoom out (-, Ctrl+wheel)"), [this] { ZoomOut(); });
  button(tr("+"), tr("Zoom in (+, Ctrl+wheel)"), [this] { ZoomIn(); });
  button(tr("1:1"), tr("Actual size"), [this] { ZoomActual(); })->setObjectName("bActualSize");
  button(tr("Fit"), tr("Fit the window"), [this] { ZoomToFit(); })->setObjectName("bFit");
  FBackgroundBox = new QComboBox(this);
  FBackgroundBox->setFocusPolicy(Qt::NoFocus);
  FBackgroundBox->addItems({tr("Checkerboard"), tr("White"), tr("Black"), tr("Other colour...")});
  // activated fires even when the same row is picked again, so "Other colour..." can open the
  // dialog repeatedly.
  connect(FBackgroundBox, &QComboBox::activated, this, &TIconPreview::BackgroundChosen);
  tools->addWidget(FBackgroundBox);
  tools->addStretch(1);
  layout->addLayout(tools);

  FCanvas = new TCanvas(*this);
  FScroll = new QScrollArea(this);
  FScroll->setAlignment(Qt::AlignCenter);
  FScroll->setAccessibleName(tr("Image"));
  FScroll->setWidget(FCanvas);
  // The viewport receives the wheel events, so it is the viewport that is filtered for Ctrl+wheel.
  FScroll->viewport()->installEventFilter(this);
  layout->addWidget(FScroll, 1);

  FInfo = new QLabel(this);
  FInfo->setObjectName("PreviewInfo");
  FInfo->setTextFormat(Qt::PlainText);
  layout->addWidget(FInfo);

  FScroll->installEventFilter(this); // its keys: the zoom and the steps, not scrolling
  FScroll->setFocus();
}

void TIconPreview::ShowIcon(const TKIcon &Icon, int Image, const QString &Caption) {
  FIcon.Assign(&Icon);
  FCaption = Caption;
  // The zoom is reset before ShowImage, so the canvas is sized for 100 %.
  FZoom = 1;
  ShowImage(Image);
}

void TIconPreview::ShowImage(int Image) {
  // Out-of-range indexes are ignored, so Left on the first image and Right on the last do nothing.
  if (Image < 0 || Image >= FIcon.IconCount())
    return;
  FImage = Image;
  FPicture = ImageWithAlpha(FIcon, Image);
  // The title counts images from 1.
  setWindowTitle(tr("%1 - image %2 of %3").arg(FCaption).arg(Image + 1).arg(ImageCount()));
  FCanvas->resize(FCanvas->sizeHint());
  FCanvas->update();
  ShowInfo();
}

void TIconPreview::SetZoom(double Value, std::optional<QPoint> Anchor) {
  const QPoint at = Anchor.value_or(FScroll->viewport()->rect().center());
  // The anchor in canvas coordinates, divided by the old zoom, is the picture point under it.
  const QPointF onPicture = QPointF(FCanvas->mapFrom(FScroll->viewport(), at)) / FZoom;
  // Any value is clamped to the step range, 0.125 to 64, but not rounded to a step.
  FZoom = std::clamp(Value, ZoomSteps.front(), ZoomSteps.back());
  FCanvas->resize(FCanvas->sizeHint());
  // Scrolled so that the same point of the picture lies at the anchor again.
  const QPointF moved = onPicture * FZoom;
  // A picture x of 10 at zoom 4 lies at canvas x 40; with the anchor at viewport x 15, scrolling
  // to 25 puts it back under the anchor. The scroll bars clamp values they cannot reach.
  FScroll->horizontalScrollBar()->setValue(int(std::lround(moved.x() - at.x())));
  FScroll->verticalScrollBar()->setValue(int(std::lround(moved.y() - at.y())));
  FCanvas->update();
  ShowInfo();
}

void TIconPreview::ZoomIn(std::optional<QPoint> Anchor) {
  // The 1e-9 added steps past a step the zoom already equals despite rounding: zoom 4 goes to 6,
  // and a fitted 5 goes to 6; at 64 the zoom stays 64.
  const auto next = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), FZoom + 1e-9);
  SetZoom(next == ZoomSteps.end() ? ZoomSteps.back() : *next, Anchor);
}

void TIconPreview::ZoomOut(std::optional<QPoint> Anchor) {
  // lower_bound finds the first step not below the zoom, and the one before it is the next lower:
  // 4 goes to 3, 5 to 4, and 0.125 stays.
  const auto next = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), FZoom - 1e-9);
  SetZoom(next == ZoomSteps.begin() ? ZoomSteps.front() : *std::prev(next), Anchor);
}

void TIconPreview::ZoomToFit() {
  if (FPicture.isNull())
    return;
  const QSize room = FScroll->viewport()->size();
  // The smaller ratio makes the whole picture fit: 256 x 128 in a 400 x 300 viewport gives
  // min(1.5625, 2.34) = 1.5625.
  SetZoom(std::min(static_cast<double>(room.width()) / FPicture.width(),
                   static_cast<double>(room.height()) / FPicture.height()));
}

QString TIconPreview::InfoText() const {
  if (FImage < 0)
    return {};
  const TKIconImageInfo image = FIcon.ImageInfo(FImage);
  return tr("%1 x %2 - %3 bit - %4 - %5 %")
      .arg(image.Width)
      .arg(image.Height)
      .arg(image.Bpp)
      .arg(image.IsPNG ? "PNG" : "BMP")
      .arg(std::round(FZoom * 1000) / 10);
}

void TIconPreview::ShowInfo() {
  // The line still reports the size, depth and format from the icon's own data when the pixels
  // cannot be decoded.
  FInfo->setText(FPicture.isNull() && FImage >= 0 ? InfoText() + tr(" - cannot be decoded")
                                                  : InfoText());
}

void TIconPreview::SetBackground(const QColor &Color) {
  FBackground = Color;
  // The box follows the colour, so white picked in the colour dialog shows as "White".
  FBackgroundBox->setCurrentIndex(!Color.isValid()     ? biCheckerboard
                                  : Color == Qt::white ? biWhite
                                  : Color == Qt::black ? biBlack
                                                       : biOther);
  FCanvas->update();
}

void TIconPreview::BackgroundChosen(int Item) {
  switch (Item) {
  case biCheckerboard:
    SetBackground({});
    break;
  case biWhite:
    SetBackground(Qt::white);
    break;
  case biBlack:
    SetBackground(Qt::black);
    break;
  default:
    // A cancelled dialog returns an invalid colour, which keeps the background unchanged.
    if (const QColor chosen = QColorDialog::getColor(FBackground, this); chosen.isValid())
      SetBackground(chosen);
    else
      SetBackground(FBackground); // the box shows the background kept
  }
}

void TIconPreview::PaintPicture(QPainter &Painter, const QRect &Area) const {
  if (FBackground.isValid()) {
    Painter.fillRect(Area, FBackground);
  } else {
    // The brush origin at the area's corner starts the checker pattern at the canvas's corner.
    Painter.setBrushOrigin(Area.topLeft());
    Painter.fillRect(Area, QBrush(CheckerboardTile(FDark)));
  }
  if (FPicture.isNull())
    return;
  // Sharp pixels when enlarged, smooth ones when reduced.
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, FZoom < 1);
  // The image is stretched to Area, which is the canvas at the zoomed size.
  Painter.drawImage(Area, FPicture);
}

QImage TIconPreview::Picture() const {
  // The grab renders the canvas widget, background included.
  return FCanvas->grab().toImage();
}

bool TIconPreview::ViewKey(const QKeyEvent &Key) {
  switch (Key.key()) {
  case Qt::Key_Plus:
  // = counts as + too, so zooming in needs no Shift where the two share a key.
  case Qt::Key_Equal:
    ZoomIn();
    return true;
  case Qt::Key_Minus:
    ZoomOut();
    return true;
  case Qt::Key_Left:
    ShowImage(FImage - 1);
    return true;
  case Qt::Key_Right:
    ShowImage(FImage + 1);
    return true;
  case Qt::Key_Escape:
    close();
    return true;
  default:
    return false;
  }
}

void TIconPreview::keyPressEvent(QKeyEvent *Event) {
  if (!ViewKey(*Event))
    QWidget::keyPressEvent(Event);
}

bool TIconPreview::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == FScroll && Event->type() == QEvent::KeyPress)
    return ViewKey(*static_cast<QKeyEvent *>(Event));
  if (Watched == FScroll->viewport() && Event->type() == QEvent::Wheel) {
    const auto *wheel = static_cast<QWheelEvent *>(Event);
    // Without Ctrl the wheel falls through and scrolls as usual.
    if (wheel->modifiers() & Qt::ControlModifier) {
      const QPoint under = wheel->position().toPoint(); // the point under the mouse stays
      if (wheel->angleDelta().y() > 0)
        ZoomIn(under);
      else if (wheel->angleDelta().y() < 0)
        ZoomOut(under);
      // Consumed even with a vertical delta of 0, so a Ctrl+horizontal wheel neither zooms nor
      // scrolls.
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TIconPreview::ApplyTheme(const TThemeColors &Colors) {
  // FDark selects which checkerboard tile PaintPicture uses, hence the repaint.
  FDark = Colors.Dark;
  setPalette(Colors.Window);
  FCanvas->update();
}

} // namespace glyx
