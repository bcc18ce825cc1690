#pragma once
// Thumbnails of the icon view: a small window-less push button with a glyph above a one-line
// caption, and the icon thumbnail that renders its glyph once from an icon of a file.
//
// The button behaves as a grouped speed button: all thumbnails on one parent form one group in
// which at most one is down; pressing the down one raises it again. A right click sets the
// button down and clicks it like a left click, then asks the parent for its context menu. A
// click tells its keyboard modifiers and button, so that the owner can select several.
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <filesystem>

namespace glyx {

class TThumbnail : public QWidget {
  Q_OBJECT
public:
  explicit TThumbnail(QWidget *Parent = nullptr);

  // The text drawn under the glyph, shortened with an ellipsis when it does not fit.
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &Value);
  // Marks the thumbnail whose images the owner lists.
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  // Marks the thumbnail the keyboard works on (a dotted frame inside the border).
  bool Current() const { return FCurrent; }
  void SetCurrent(bool Value);
  // A plain number for the owner.
  int Index() const { return FIndex; }
  void SetIndex(int Value) { FIndex = Value; }
  // The speed button's "down" state; setting it down raises the other thumbnails of the parent.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // The picture above the caption, at its own device pixel ratio.
  const QImage &Glyph() const { return FGlyph; }
  void SetGlyph(QImage Value);

  // Performs a click: emits Click.
  void PerformClick(Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                    Qt::MouseButton Button = Qt::LeftButton);

  QSize sizeHint() const override { return size(); }

signals:
  void Click(glyx::TThumbnail *Sender, Qt::KeyboardModifiers Modifiers, Qt::MouseButton Button);
  void DoubleClick(glyx::TThumbnail *Sender);
  // The left button went down and moved away far enough to start a drag.
  void DragStarted(glyx::TThumbnail *Sender);

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void contextMenuEvent(QContextMenuEvent *Event) override;
  void enterEvent(QEnterEvent *Event) override;
  void leaveEvent(QEvent *Event) override;

private:
  QString FCaption;
  QImage FGlyph;
  int FIndex = 0;
  bool FSelected = false;
  bool FCurrent = false;
  bool FDown = false;
  bool FPressed = false; // the left button went down on the control and is still held
  QPoint FPressedAt;
  bool FMouseInControl = false;
};

class TIconThumbnail : public TThumbnail {
  Q_OBJECT
public:
  explicit TIconThumbnail(QWidget *Parent = nullptr);

  // The file that holds the icon; setting it resets IconIndex to 0 without loading anything.
  QString ModuleName() const { return FModuleName; }
  void SetModuleName(const QString &Value);
  // The icon's position in the file. Setting it loads the icon and builds the glyph, every time.
  int IconIndex() const { return FIconIndex; }
  void SetIconIndex(int Value);

  // The thumbnail's size: 60 x 60 for the classic 8-point UI font, larger for larger fonts so
  // that the caption stays readable.
  static QSize SizeFor(const QFontMetrics &Metrics);
  // How many glyphs all icon thumbnails have built so far (each one decodes an icon).
  static std::uint64_t GlyphsBuilt();

private:
  QString FModuleName;
  int FIconIndex = 0;
};

// The glyph of icon IconIndex of a module or icon file, as a thumbnail shows it: the image best
// fitting 32 x 32 at its own size when it is at most 32 pixels wide, else scaled to 32 x 32, on
// a Face background; an unreadable icon gives a plain Face square of 32 x 32. At a device pixel
// ratio above 1 the glyph keeps its logical size and is drawn from the image that best fits the
// finer pixels.
QImage BuildIconGlyph(const std::filesystem::path &ModuleName, int IconIndex, QColor Face,
                      qreal DevicePixelRatio = 1);

} // namespace glyx
