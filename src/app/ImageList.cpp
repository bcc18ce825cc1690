// The main window's image list: every image of the selected icon, drawn centred at its own size
// above a line that tells its number, kind, size and depth.
#include "app/MainWindow.h"

#include "app/QtColors.h"
#include "app/ScopeExit.h"
#include "icons/KIcon.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/qt/DibImage.h"
#include "platform/rtl/Exceptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace glyx {

namespace {

constexpr int ItemPadding = 5; // above the picture, between picture and text, below the text
const QColor ListBackground(0xF0, 0xF0, 0xF0);

// Image Index of Icon at its own size on a Fill background: a bitmap image drawn through an icon
// handle, a PNG image (which has no handle) as its PNG picture. Null when it can be drawn
// neither way.
QImage ImagePicture(TKIcon &Icon, int Index, TColor Fill) {
  const TKIconData image = Icon.GetIconData(Index);
  const bool png = image.IsPNG && image.PNG;
  const int width = png ? image.PNG->Width() : image.Width;
  const int height = png ? image.PNG->Height() : image.Height;
  if (width <= 0 || height <= 0)
    return {};
  try {
    TDibCanvas picture(width, height);
    picture.Fill(Fill);
    try {
      const OwnedIcon handle(Icon.CreateHandle(Index));
      if (!handle.Get() ||
          !DrawIconEx(picture.Canvas().Handle(), 0, 0, handle.Get(), width, height, DI_NORMAL))
        return {};
    } catch (const EOutOfResources &) {
      if (!png)
        return {};
      picture.Canvas().StretchDraw({0, 0, width, height}, *image.PNG);
    }
    return picture.Image().copy();
  } catch (const EOutOfResources &) {
    return {}; // no bitmap for the picture
  }
}

// Measures and paints the items through the window's handlers, and turns a right-button press
// into the window's selection of the item under the pointer.
class TIconBoxItems : public QStyledItemDelegate {
public:
  TIconBoxItems(Twnd_glyx_Main *Window, QListWidget *List)
      : QStyledItemDelegate(List), FWindow(Window), FList(List), FViewport(List->viewport()) {}

  // As wide as the list, or as the picture when that is wider (the list then scrolls sideways).
  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &Index) const override {
    const TKIconImageInfo image =
        FWindow->Icon().ImageInfo(FList->item(Index.row())->text().toInt());
    return {std::max(FList->viewport()->width(), image.Width + 2 * ItemPadding),
            FWindow->IconBoxMeasureItem(Index.row())};
  }
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    FWindow->IconBoxDrawItem(*Painter, Index.row(), Option.rect,
                             Option.state.testFlag(QStyle::State_Selected));
  }
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched == FViewport && Event->type() == QEvent::MouseButtonPress) {
      const auto *mouse = static_cast<QMouseEvent *>(Event);
      if (mouse->button() == Qt::RightButton) {
        FWindow->IconBoxMouseDown(mouse->position().toPoint());
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(Watched, Event);
  }

private:
  Twnd_glyx_Main *FWindow;
  QListWidget *FList;
  QObject *FViewport; // compared only: the filter also sees events while the list goes
};

} // namespace

void Twnd_glyx_Main::BuildImageList(QWidget *Parent) {
  IconBox = new QListWidget(Parent);
  IconBox->setObjectName("IconBox");
  IconBox->setFrameShape(QFrame::NoFrame);
  IconBox->setToolTip("Right-click to menu");
  IconBox->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  IconBox->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  IconBox->setResizeMode(QListView::Adjust); // items follow the list's width
  QPalette colors = IconBox->palette();
  colors.setColor(QPalette::Base, ListBackground);
  IconBox->setPalette(colors);
  auto *items = new TIconBoxItems(this, IconBox);
  IconBox->setItemDelegate(items);
  IconBox->viewport()->installEventFilter(items);

  IconBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(IconBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &At) { IconBoxPopupPopup(At); });
  IconBoxPopup = new QMenu(this);
  pmSavetoIcon = IconBoxPopup->addAction("Save to Icon...", this, [this] { cmSavetoIcon(); });
  pmSaveToBMP = IconBoxPopup->addAction("Save to Bitmap...", this, [this] { cmSaveToBMP(); });
  pmSaveToPNG = IconBoxPopup->addAction("Save to PNG...", this, [this] { cmSaveToPNG(); });
}

void Twnd_glyx_Main::IconBoxClear() {
  IconBox->clear();
  IconBoxHeader->clear();
}

void Twnd_glyx_Main::IconBoxFill(const QString &Caption) {
  IconBox->clear();
  {
    IconBox->setUpdatesEnabled(false);
    const ScopeExit resume([this] { IconBox->setUpdatesEnabled(true); });
    for (int i = 0; i < FIcon->IconCount(); ++i)
      if (!cbx32->isChecked() || FIcon->ImageInfo(i).Bpp >= 32)
        IconBox->addItem(QString::number(i));
  }
  IconBoxHeader->setText(QString("%1 - %2 image(s)").arg(Caption).arg(IconBox->count()));
}

QString Twnd_glyx_Main::IconBoxItemText(int Index) const {
  const TKIconImageInfo image = FIcon->ImageInfo(Index);
  return QString("[%1] %2 %3 x %4 - %5bit")
      .arg(Index)
      .arg(image.IsPNG ? "PNG" : "ICO")
      .arg(image.Width)
      .arg(image.Height)
      .arg(image.Bpp);
}

int Twnd_glyx_Main::IconBoxMeasureItem(int Index) const {
  const int i = IconBox->item(Index)->text().toInt();
  return FIcon->ImageInfo(i).Height + IconBox->fontMetrics().height() + 3 * ItemPadding;
}

void Twnd_glyx_Main::IconBoxDrawItem(QPainter &Painter, int Index, const QRect &Rect,
                                     bool Selected) const {
  if (Rect.height() <= 0)
    return;
  const int i = IconBox->item(Index)->text().toInt();
  const QPalette &colors = IconBox->palette();
  const QColor fill = Selected ? SelectedColorFrom() : colors.color(QPalette::Base);
  Painter.fillRect(Rect, fill);

  const TKIconData image = FIcon->GetIconData(i);
  const QImage picture = ImagePicture(*FIcon, i, ColorValue(fill));
  // A handle is placed at half the item's width less half its own, a PNG picture centred.
  const int left =
      image.IsPNG ? (Rect.width() - picture.width()) / 2 : Rect.width() / 2 - picture.width() / 2;
  if (!picture.isNull())
    Painter.drawImage(Rect.left() + left, Rect.top() + ItemPadding, picture);

  const QString text = IconBoxItemText(i);
  const QFontMetrics metrics = IconBox->fontMetrics();
  Painter.setFont(IconBox->font());
  Painter.setPen(Selected ? TextColorOn(fill) : colors.color(QPalette::WindowText));
  const int textTop = Rect.top() + Rect.height() - metrics.height() - ItemPadding;
  Painter.drawText(QRect(Rect.left(), textTop, Rect.width(), metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

void Twnd_glyx_Main::IconBoxMouseDown(const QPoint &At) {
  QListWidgetItem *item = IconBox->itemAt(At);
  if (item) {
    IconBox->setCurrentItem(item);
  } else {
    IconBox->clearSelection();
    IconBox->setCurrentRow(-1);
  }
}

void Twnd_glyx_Main::IconBoxPopupPopup(const QPoint &At) {
  if (IconBox->selectedItems().isEmpty())
    return;
  IconBoxPopup->popup(IconBox->viewport()->mapToGlobal(At));
}

} // namespace glyx
