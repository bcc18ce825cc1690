#include "components/ThumbnailCtrl.h"

#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/qt/DibImage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace glyx {

namespace {

constexpr int GlyphSize = 32;        // the picture's size when an icon is larger (or unreadable)
constexpr int ThumbnailSize = 60;    // width and height of an icon thumbnail for the font below
constexpr int DesignFontHeight = 13; // the line height of the classic 8-point UI font
constexpr int GlyphTextSpacing = 4;  // between the glyph and the text line below it
constexpr int CaptionInset = 5;      // the caption's distance from the edges and the glyph

std::uint64_t GlyphCount = 0;

// The canvas's pixels as an image of its own, opaque (the raster leaves the fourth byte as it
// likes, and RGB32 promises 0xFF there).
QImage OpaqueCopy(const QImage &Pixels) {
  QImage copy = Pixels.copy();
  for (int y = 0; y < copy.height(); ++y) {
    auto *row = reinterpret_cast<QRgb *>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x)
      row[x] |= 0xFF000000u;
  }
  return copy;
}

// Draws the current image at its own size at (0, 0): a bitmap image through an icon handle, a
// PNG image (which has no bitmaps to make a handle from) through its PNG picture.
void DrawCurrentImage(TKIcon &Icon, TDibCanvas &Canvas) {
  const TKIconData image = Icon.GetIconData(Icon.CurrentIndex());
  if (image.IsPNG && image.PNG) {
    Canvas.Canvas().StretchDraw({0, 0, image.Width, image.Height}, *image.PNG);
    return;
  }
  const OwnedIcon handle(Icon.CreateHandle(Icon.CurrentIndex()));
  DrawIconEx(Canvas.Canvas().Handle(), 0, 0, handle.Get(), 0, 0, DI_NORMAL);
}

} // namespace

// ---- TThumbnail

TThumbnail::TThumbnail(QWidget *Parent) : QWidget(Parent) {
  setCursor(Qt::PointingHandCursor);
}

void TThumbnail::SetCaption(const QString &Value) {
  if (Value == FCaption)
    return;
  FCaption = Value;
  update();
}

void TThumbnail::SetSelected(bool Value) {
  FSelected = Value;
  update();
}

void TThumbnail::SetCurrent(bool Value) {
  if (Value == FCurrent)
    return;
  FCurrent = Value;
  update();
}

void TThumbnail::SetDown(bool Value) {
  if (Value == FDown)
    return;
  if (Value && parentWidget())
    for (QObject *sibling : parentWidget()->children())
      if (auto *other = qobject_cast<TThumbnail *>(sibling); other && other != this)
        other->SetDown(false);
  FDown = Value;
  update();
}

void TThumbnail::SetGlyph(QImage Value) {
  FGlyph = std::move(Value);
  update();
}

void TThumbnail::PerformClick(Qt::KeyboardModifiers Modifiers, Qt::MouseButton Button) {
  emit Click(this, Modifiers, Button);
}

void TThumbnail::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QPalette &colors = palette();
  const QRect area = rect();
  painter.fillRect(area, colors.color(QPalette::Button));

  // The frame tells the state; the face stays the glyph's background colour.
  const bool pressed = FPressed && FMouseInControl;
  if (FSelected) {
    painter.setPen(QPen(colors.color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
  } else {
    const QColor frame = pressed || FDown  ? colors.color(QPalette::Dark)
                         : FMouseInControl ? colors.color(QPalette::Highlight)
                                           : colors.color(QPalette::Button).darker(115);
    painter.setPen(frame);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }

  if (FCurrent) {
    painter.setPen(QPen(colors.color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(area.adjusted(3, 3, -4, -4));
  }

  // Glyph and text line are centred together, the glyph on top.
  const QSizeF glyph = FGlyph.deviceIndependentSize();
  const int glyphHeight = static_cast<int>(std::ceil(glyph.height()));
  const int lineHeight = FCaption.isEmpty() ? 0 : GlyphTextSpacing + fontMetrics().height();
  const int offset = pressed ? 1 : 0;
  const QPointF at((width() - glyph.width()) / 2 + offset,
                   std::max(2, (height() - glyphHeight - lineHeight) / 2) + offset);
  if (!FGlyph.isNull())
    painter.drawImage(at, FGlyph);

  if (FCaption.isEmpty())
    return;
  const QRect line(QPoint(CaptionInset, glyphHeight + CaptionInset),
                   QPoint(width() - CaptionInset - 1, height() - CaptionInset - 1));
  painter.setPen(
      colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(line, Qt::AlignBottom | Qt::AlignHCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(FCaption, Qt::ElideRight, line.width()));
}

void TThumbnail::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton) {
    FPressed = true;
    FPressedAt = Event->position().toPoint();
    update();
  } else if (Event->button() == Qt::RightButton && !FDown) {
    SetDown(true);
  }
  Event->accept();
}

void TThumbnail::mouseReleaseEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton && FPressed) {
    FPressed = false;
    update();
    if (!rect().contains(Event->position().toPoint()))
      return;
    SetDown(!FDown); // the group allows all thumbnails up
    PerformClick(Event->modifiers());
  } else if (Event->button() == Qt::RightButton) {
    // The click selects the thumbnail first; then the parent's context menu applies to it.
    QPointer<TThumbnail> alive(this);
    PerformClick(Event->modifiers(), Qt::RightButton);
    if (alive && parentWidget()) {
      QContextMenuEvent menu(QContextMenuEvent::Mouse, mapToParent(Event->position().toPoint()),
                             Event->globalPosition().toPoint(), Event->modifiers());
      QApplication::sendEvent(parentWidget(), &menu);
    }
  }
  Event->accept();
}

void TThumbnail::mouseMoveEvent(QMouseEvent *Event) {
  if (!FPressed || !(Event->buttons() & Qt::LeftButton) ||
      (Event->position().toPoint() - FPressedAt).manhattanLength() <
          QApplication::startDragDistance())
    return;
  // A drag is no click.
  FPressed = false;
  update();
  emit DragStarted(this);
}

void TThumbnail::mouseDoubleClickEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton)
    emit DoubleClick(this);
  Event->accept();
}

void TThumbnail::contextMenuEvent(QContextMenuEvent *Event) {
  // A right click asks for the menu itself, after its click (see mouseReleaseEvent); the
  // keyboard's menu key goes on to the parent.
  Event->setAccepted(Event->reason() == QContextMenuEvent::Mouse);
}

void TThumbnail::enterEvent(QEnterEvent *) {
  FMouseInControl = true;
  update();
}

void TThumbnail::leaveEvent(QEvent *) {
  FMouseInControl = false;
  update();
}

// ---- TIconThumbnail

TIconThumbnail::TIconThumbnail(QWidget *Parent) : TThumbnail(Parent) {
  resize(SizeFor(fontMetrics()));
}

QSize TIconThumbnail::SizeFor(const QFontMetrics &Metrics) {
  const int side = std::max(ThumbnailSize, ThumbnailSize * Metrics.height() / DesignFontHeight);
  return {side, side};
}

void TIconThumbnail::SetModuleName(const QString &Value) {
  FModuleName = Value;
  FIconIndex = 0;
}

void TIconThumbnail::SetIconIndex(int Value) {
  FIconIndex = Value;
  SetGlyph(BuildIconGlyph(FModuleName.toStdString(), Value, palette().color(QPalette::Button),
                          devicePixelRatioF()));
}

std::uint64_t TIconThumbnail::GlyphsBuilt() {
  return GlyphCount;
}

QImage BuildIconGlyph(const std::filesystem::path &ModuleName, int IconIndex, QColor Face,
                      qreal DevicePixelRatio) {
  ++GlyphCount;
  TKIcon icon;
  icon.SetDisplayAll(false);
  icon.SetOptimalIcon(true);
  icon.SetRequestedSize({GlyphSize, GlyphSize});
  try {
    LoadIconOfFile(icon, ModuleName, IconIndex);
  } catch (const std::exception &) {
    icon.Clear(); // an unreadable icon shows a plain square
  }

  const int width = icon.Width();
  const bool scaled = width > GlyphSize || width < 1;
  const QSize logical = scaled ? QSize(GlyphSize, GlyphSize) : QSize(width, icon.Height());
  const QSize pixels = (QSizeF(logical) * DevicePixelRatio).toSize();
  TDibCanvas canvas(pixels.width(), pixels.height());
  canvas.Fill(RGB(static_cast<std::uint8_t>(Face.red()), static_cast<std::uint8_t>(Face.green()),
                  static_cast<std::uint8_t>(Face.blue())));
  if (!scaled && pixels == logical) {
    DrawCurrentImage(icon, canvas);
  } else {
    if (pixels != logical) // finer pixels: the image that best fits them
      icon.SetRequestedSize({pixels.width(), pixels.height()});
    canvas.Canvas().StretchDraw({0, 0, pixels.width(), pixels.height()}, icon);
  }
  QImage glyph = OpaqueCopy(canvas.Image());
  glyph.setDevicePixelRatio(DevicePixelRatio);
  return glyph;
}

} // namespace glyx
