// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ColorDlg.h"

#include "app/Checkerboard.h"
#include "app/IconImages.h"
#include "components/Colors.h"
#include "icons/IconExport.h"
#include "icons/KIcon.h"
#include "platform/qt/DibImage.h"
#include "platform/rtl/Exceptions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace glyx {

namespace {

// The predefined colours of the picker, in its list order.
constexpr std::array<std::pair<const char *, TColor>, 20> NamedColors{{
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Maroon"), 0x000080},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Green"), 0x008000},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Olive"), 0x008080},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Navy"), 0x800000},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Purple"), 0x800080},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Teal"), 0x808000},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Gray"), 0x808080},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Silver"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Red"), 0x0000FF},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Lime"), 0x00FF00},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Yellow"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Blue"), 0xFF0000},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Fuchsia"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Aqua"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "White"), 0xFFFFFF},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Money Green"), 0xC0DCC0},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Sky Blue"), 0xF0CAA6},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Cream"), 0xF0FBFF},
    {QT_TRANSLATE_NOOP("glyx::Tdlg_glyx_Color", "Medium Gray"), 0xA4A0A0},
}};

// A typed colour name, compared without regard to case or blanks and with or without the "cl"
// of the platform's notation ("sky blue", "SkyBlue", "clSkyBlue"); no name starts with "cl".
QString NameKey(QString Name) {
  // Blanks go first so that a prefix typed apart still strips: "cl Sky Blue" becomes "clSkyBlue",
  // then "SkyBlue", then the key "skyblue", which is also the key of "Sky Blue".
  Name.remove(' ');
  if (Name.startsWith("cl", Qt::CaseInsensitive))
    Name.remove(0, 2);
  return Name.toLower();
}

// A 16 x 16 list icon filled with the colour, outlined in grey so that a white or pale swatch
// still shows its edge.
QIcon Swatch(TColor Color) {
  QPixmap swatch(16, 16);
  swatch.fill(ToQColor(Color));
  QPainter frame(&swatch);
  frame.setPen(Qt::gray);
  frame.drawRect(0, 0, 15, 15);
  return QIcon(swatch);
}

// The image over Color, drawn by the icon code as the export draws it; null when it cannot be.
QImage PreviewPicture(const TKIcon &Icon, int Index, TColor Color) {
  const TKIconDimension size = ImageSize(Icon, Index);
  if (size.Width <= 0 || size.Height <= 0)
    return {};
  // A failure of the canvas or of the drawing becomes a null image, so the preview goes blank and
  // the dialog does not fail.
  try {
    TDibCanvas picture(size.Width, size.Height);
    DrawImageOverColor(Icon, Index, Color, picture.Canvas());
    // copy() gives the result pixels of its own, independent of the canvas that ends with this
    // block.
    return picture.Image().copy();
  } catch (const std::exception &) {
    return {};
  }
}

// Both the Window and the Base role get the brush, so the widget shows it whichever role it fills
// with; auto-fill makes it paint the background at all.
void SetBackground(QWidget *Widget, const QBrush &Background) {
  QPalette colors = Widget->palette();
  colors.setBrush(QPalette::Window, Background);
  colors.setBrush(QPalette::Base, Background);
  Widget->setPalette(colors);
  Widget->setAutoFillBackground(true);
}

} // namespace

// The first named colour of equal value gives its translated name. Any other value gives "$" and
// eight zero-padded digits, so 0x123456 gives "$00123456".
QString ColorToString(TColor Color) {
  for (const auto &[name, value] : NamedColors)
    if (value == Color)
      return Tdlg_glyx_Color::tr(name);
  return QString("$%1").arg(Color, 8, 16, QChar('0')).toUpper();
}

// A name matches in English or in the user's language, each through its key, so "clwhite" and
// "White" both give 0xFFFFFF.
std::optional<TColor> StringToColor(const QString &Text) {
  const QString text = Text.trimmed();
  for (const auto &[name, value] : NamedColors)
    if (NameKey(text) == NameKey(name) || NameKey(text) == NameKey(Tdlg_glyx_Color::tr(name)))
      return value;
  // A "$" alone, or more than eight digits, gives none before any parsing.
  if (!text.startsWith('$') || text.size() < 2 || text.size() > 9)
    return std::nullopt;
  bool ok = false;
  const uint value = text.mid(1).toUInt(&ok, 16);
  // Eight digits can carry a high byte, as "$01000000" does, and such values are refused; "$FF"
  // gives 0x0000FF, the value of Red.
  if (!ok || value > 0xFFFFFF)
    return std::nullopt;
  return value;
}

Tdlg_glyx_Color::Tdlg_glyx_Color(const TKIcon &Icon, int Index, bool OfferTransparent,
                                 QWidget *Owner)
    : QDialog(Owner), FIcon(Icon), FIndex(Index) {
  TKIcon copy; // reading the pixels takes an icon of its own
  copy.Assign(&Icon);
  FWithAlpha = ImageWithAlpha(copy, Index);
  setObjectName("dlg_glyx_Color");
  setWindowTitle(tr("Select background color"));
  resize(341, 343);

  ScrollBox = new QScrollArea;
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setWidgetResizable(true);
  ScrollBox->setAccessibleName(tr("Image over the background color"));
  Image = new QLabel;
  Image->setObjectName("Image");
  Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image->setCursor(Qt::CrossCursor);
  // Mouse tracking delivers moves without a button held, and the filter hands them and double
  // clicks to eventFilter.
  Image->setMouseTracking(true);
  Image->installEventFilter(this);
  // With a resizable scroll area the label at least fills the viewport, so it too gets the
  // background in cmSetBkg; the picture sits in its top-left corner.
  ScrollBox->setWidget(Image);

  ColorPanel = new QFrame;
  ColorPanel->setObjectName("ColorPanel");
  ColorPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ColorPanel->setFixedSize(21, 20);
  lCursor = new QLabel(QString(9, ' '));
  lCursor->setObjectName("lCursor");
  auto *cursorRow = new QHBoxLayout;
  cursorRow->addWidget(ColorPanel);
  cursorRow->addSpacing(10 - cursorRow->spacing());
  cursorRow->addWidget(lCursor, 1);

  auto *bevel = new QFrame;
  bevel->setObjectName("Bevel1");
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  ColorPicker = new QComboBox;
  ColorPicker->setObjectName("ColorPicker");
  ColorPicker->setEditable(true);
  ColorPicker->setInsertPolicy(QComboBox::NoInsert);
  ColorPicker->setMinimumWidth(115);
  ColorPicker->setAccessibleName(tr("Background color"));
  ColorPicker->lineEdit()->setAccessibleName(ColorPicker->accessibleName());
  // Each item's data is its colour value: activated reads it, and findData in SetSelectedColor
  // looks it up.
  for (const auto &[name, value] : NamedColors)
    ColorPicker->addItem(Swatch(value), tr(name), QVariant::fromValue(value));
  // activated comes only from the user, so SetSelectedColor's own setCurrentIndex does not call
  // back here.
  connect(ColorPicker, &QComboBox::activated, this,
          [this](int Item) { SetSelectedColor(ColorPicker->itemData(Item).toUInt()); });
  connect(ColorPicker->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { ColorPickerEdited(); });
  bMoreColors = new QToolButton;
  bMoreColors->setObjectName("bMoreColors");
  bMoreColors->setText("...");
  bMoreColors->setToolTip(tr("More colors"));
  connect(bMoreColors, &QToolButton::clicked, this, [this] { PickMoreColors(); });
  cbxTransparent = new QCheckBox(tr("Transparent"));
  cbxTransparent->setObjectName("cbxTransparent");
  cbxTransparent->setToolTip(tr("Keep the image's own transparency in the PNG file"));
  cbxTransparent->setVisible(OfferTransparent);
  // While the box is checked the colour controls are off, but FSelectedColor is kept, so clearing
  // the box brings the same colour back; either way the preview is redrawn.
  connect(cbxTransparent, &QCheckBox::toggled, this, [this](bool On) {
    ColorPicker->setEnabled(!On);
    bMoreColors->setEnabled(!On);
    cmSetBkg();
  });

  bOK = new QPushButton(tr("OK"));
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bCancel = new QPushButton(tr("Cancel"));
  bCancel->setObjectName("bCancel");
  for (QPushButton *button : {bOK, bCancel}) {
    button->setFixedSize(75, 25);
    button->setCursor(Qt::PointingHandCursor);
  }
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto *bottom = new QWidget;
  bottom->setObjectName("_BottomPanel");
  bottom->setFixedHeight(41);
  auto *bottomRow = new QHBoxLayout(bottom);
  bottomRow->setContentsMargins(10, 0, 10, 0);
  bottomRow->addWidget(new QLabel(tr("Bg color:")));
  bottomRow->addWidget(ColorPicker);
  bottomRow->addWidget(bMoreColors);
  bottomRow->addWidget(cbxTransparent);
  bottomRow->addStretch(1);
  bottomRow->addWidget(bOK);
  bottomRow->addWidget(bCancel);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 11, 12, 0);
  layout->addWidget(ScrollBox, 1);
  layout->addLayout(cursorRow);
  layout->addWidget(bevel);
  layout->addWidget(bottom);

  // Fills the picker's text and draws the first preview; ShowColorDialog then sets the caller's
  // colour over it.
  SetSelectedColor(clWhite);

  // Large enough to show the image whole (a 256-pixel one too), as far as the screen allows;
  // a larger image scrolls.
  const QSize room = screen() ? screen()->availableGeometry().size() / 2 : QSize(512, 384);
  // The image size plus the frame on both sides, capped by the room: a 256 x 256 image in a
  // one-pixel frame asks for 258 x 258.
  ScrollBox->setMinimumSize(
      (FWithAlpha.size() + QSize(2, 2) * ScrollBox->frameWidth()).boundedTo(room));
}

void Tdlg_glyx_Color::SetSelectedColor(TColor Color) {
  FSelectedColor = Color;
  // The swatch of a named colour, none for another; the text tells the colour either way.
  ColorPicker->setCurrentIndex(ColorPicker->findData(QVariant::fromValue(Color)));
  // Set after the index, which rewrites the edit text (index -1 of an unnamed colour clears it),
  // so the notation text is what stays.
  ColorPicker->setEditText(ColorToString(Color));
  cmSetBkg();
}

void Tdlg_glyx_Color::cmSetBkg() {
  // A transparent background shows as the checkerboard, with the image's own alpha over it.
  const bool transparent = cbxTransparent->isChecked();
  const QBrush background =
      transparent ? QBrush(CheckerboardTile(false)) : QBrush(ToQColor(FSelectedColor));
  // Viewport and label both get the background, so the space beside a picture smaller than the
  // view matches the picture's own backdrop.
  SetBackground(ScrollBox->viewport(), background);
  SetBackground(Image, background);
  // Transparent shows the stored alpha image over the light checkerboard; otherwise the icon code
  // draws the image over the colour anew on each call.
  Image->setPixmap(
      QPixmap::fromImage(transparent ? FWithAlpha : PreviewPicture(FIcon, FIndex, FSelectedColor)));
}

TColor Tdlg_glyx_Color::ColorAt(const QPoint &At) const {
  // What the screen shows there: the label's rendering of the 3 x 3 block around the point.
  const QImage block = Image->grab(QRect(At - QPoint(1, 1), QSize(3, 3))).toImage();
  // A failed grab gives a null image, and the selected colour is reported instead.
  if (block.isNull())
    return FSelectedColor;
  // The centre pixel is found by halving, so a grab at device pixel ratio 2 (6 x 6) still picks a
  // middle pixel, (3, 3).
  return FromQColor(block.pixelColor(block.width() / 2, block.height() / 2));
}

void Tdlg_glyx_Color::ImageMouseMove(const QPoint &At) {
  const TColor color = ColorAt(At);
  lCursor->setText(tr("Cursor color: %1").arg(ColorToString(color)));
  SetBackground(ColorPanel, ToQColor(color));
}

void Tdlg_glyx_Color::ColorPickerEdited() {
  const auto color = StringToColor(ColorPicker->currentText());
  // A valid text is selected and then rewritten in the notation: "sky blue" comes back as the
  // translated "Sky Blue".
  if (color)
    SetSelectedColor(*color);
  else
    ColorPicker->setEditText(ColorToString(FSelectedColor)); // keeps the colour it had
}

void Tdlg_glyx_Color::PickMoreColors() {
  const QColor picked =
      QColorDialog::getColor(ToQColor(FSelectedColor), this, tr("Select background color"));
  if (picked.isValid())
    SetSelectedColor(FromQColor(picked));
}

bool Tdlg_glyx_Color::eventFilter(QObject *Watched, QEvent *Event) {
  // Only the label's events are looked at: a double click redraws the preview, and a mouse move
  // updates the cursor colour.
  if (Watched == Image) {
    if (Event->type() == QEvent::MouseMove)
      ImageMouseMove(static_cast<QMouseEvent *>(Event)->position().toPoint());
    else if (Event->type() == QEvent::MouseButtonDblClick)
      cmSetBkg();
  }
  // Nothing is consumed here; every event goes on to QDialog's filter, whose answer is returned.
  return QDialog::eventFilter(Watched, Event);
}

bool ShowColorDialog(QWidget *Owner, const TKIcon &Icon, int Index, TColor &Color,
                     bool *Transparent) {
  Tdlg_glyx_Color dialog(Icon, Index, Transparent != nullptr, Owner);
  dialog.SetSelectedColor(Color);
  // Set after the colour: a checked box runs the toggled handler, which turns the colour controls
  // off and redraws over the checkerboard while keeping the caller's colour for unchecking.
  if (Transparent)
    dialog.cbxTransparent->setChecked(*Transparent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // The colour is returned even when the box is checked, as the last one chosen.
  Color = dialog.SelectedColor();
  if (Transparent)
    *Transparent = dialog.cbxTransparent->isChecked();
  return true;
}

} // namespace glyx
