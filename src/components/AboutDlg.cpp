// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/AboutDlg.h"

#include "platform/graphics/PngImage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>

// The licence's text, compiled in from data/ (outside the namespace, as resources are).
static void InitLicenceResource() {
  // Registers the compiled-in licence resource so that the path below can be opened; BuildForm and
  // ShowLicenceText call it before each use.
  Q_INIT_RESOURCE(licence);
}

namespace glyx {

namespace {

// The licence's text, compiled into the program.
constexpr const char *LicenceTextResource = ":/licence/LICENSE";

// One row of the dialog's texts per language; NewVersion, License and Libraries hold %1 or %2
// places filled by QString::arg.
struct TLanguageTexts {
  const char *Caption, *Version, *NoInfo, *Latest, *NewVersion, *License, *Libraries;
};

// The dialog's texts in each language, in TLanguage order. They pass through the translation of
// the user's language, which the English row has and the Czech row, already translated, has not.
const TLanguageTexts Texts[] = {
    {QT_TRANSLATE_NOOP("glyx::TdlgAbout", "About"), QT_TRANSLATE_NOOP("glyx::TdlgAbout", "Version"),
     QT_TRANSLATE_NOOP("glyx::TdlgAbout", "Cannot get update information."),
     QT_TRANSLATE_NOOP("glyx::TdlgAbout", "You use latest version."),
     QT_TRANSLATE_NOOP("glyx::TdlgAbout", "New version %1 available. Click here to download it."),
     QT_TRANSLATE_NOOP("glyx::TdlgAbout", "License: %1"),
     QT_TRANSLATE_NOOP("glyx::TdlgAbout", "Runs on Qt %1 and libspng %2.")},
    {"O programu", "Verze", "Nelze získat informace o verzi", "Máte poslední verzi.",
     "Nová verze %1 je k dispozici. Pokud ji chcete stáhnout, klikněte zde.", "Licence: %1",
     "Běží na Qt %1 a libspng %2."},
};

// The form is 600 pixels wide, and its panels are 598, inset one pixel, so the black window
// background shows as a one-pixel frame.
constexpr int FormWidth = 600;
constexpr int TopHeight = 117, BottomHeight = 44;
constexpr int Margin = 8; // around the lines of the middle panel
// The dialog's own colours: its design on a light desktop, darkened when the program's palette is
// dark (the "Dark" theme), so that the dialog never shines out of a dark window.
struct AboutColours {
  QColor Top, Description, Middle, Text, Link, Bar;
};
AboutColours ColoursFor(const QPalette &Program) {
  // A window colour with lightness 128 or more keeps the fixed light design; a darker one takes
  // the top, middle and text colours from the program's palette.
  if (Program.color(QPalette::Window).lightness() >= 128)
    return {Qt::white, QColor(0, 0, 128),     QColor(0xDD, 0xDD, 0xDD),
            Qt::black, QColor(128, 128, 128), QColor(128, 128, 128)};
  return {Program.color(QPalette::Base),   QColor(0x9D, 0xB8, 0xF0),
          Program.color(QPalette::Window), Program.color(QPalette::WindowText),
          QColor(0xA8, 0xA8, 0xA8),        QColor(0x50, 0x50, 0x50)};
}
// The theme colour of the program, behind the form's picture.
const QColor PictureColour(43, 87, 154);

QString Text(const std::u16string &Value) {
  return QString::fromStdU16String(Value);
}

// Auto-fill makes the widget paint its palette's Window colour, which is how each panel gets its
// flat colour.
QWidget *Panel(QWidget *Parent, const QColor &Colour, const QRect &Geometry) {
  auto *panel = new QWidget(Parent);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Colour);
  panel->setPalette(palette);
  panel->setGeometry(Geometry);
  return panel;
}

QLabel *Label(QWidget *Parent, const QPoint &At, const QColor &Colour) {
  auto *label = new QLabel(Parent);
  label->move(At);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Colour);
  label->setPalette(palette);
  return label;
}

// All three status images share the spot at 14,14 in the bottom bar and start hidden; ShowOutcome
// shows the one that fits.
QLabel *StatusImage(QWidget *Parent, const QPixmap &Picture) {
  auto *image = new QLabel(Parent);
  image->setGeometry(14, 14, 16, 16);
  image->setPixmap(Picture);
  image->hide();
  return image;
}

// One frame of the waiting animation: a ring with a bright arc at Frame eighths of a turn.
QPixmap WaitFrame(int Frame) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(200, 200, 200), 2));
  painter.drawEllipse(QRectF(2, 2, 12, 12));
  painter.setPen(QPen(Qt::white, 2));
  // Qt measures arcs in sixteenths of a degree, counter-clockwise; the negative start turns the
  // 90-degree arc clockwise by 45 degrees per frame, so frame 2 starts 90 degrees below the three
  // o'clock point.
  painter.drawArc(QRectF(2, 2, 12, 12), -Frame * 45 * 16, 90 * 16);
  return picture;
}

// The form's picture: the application icon on the theme colour.
QPixmap FormPicture(const QIcon &AppIcon) {
  // The size matches Image1 (120 by 59); the 48-pixel icon sits centred across it, since (120 -
  // 48) / 2 = 36.
  QPixmap picture(120, 59);
  picture.fill(PictureColour);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRect(36, 5, 48, 48), AppIcon.pixmap(48, 48));
  return picture;
}

// Only the first matching prefix is cut, compared without regard to case: "MAILTO:" loses its 7
// characters.
QString WithoutScheme(QString Address) {
  for (const char *scheme : {"http://", "https://", "mailto:"})
    if (Address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
      return Address.mid(static_cast<int>(std::char_traits<char>::length(scheme)));
  return Address;
}

} // namespace

// The order matters: BuildForm makes the widgets, FillFromVersionInfo sets and sizes their texts,
// and FitPanels lays out from those sizes. An empty tag prefix leaves the dialog without an update
// check.
TdlgAbout::TdlgAbout(QWidget *Parent, const QString &UpdateTagPrefix, TLanguage Language,
                     const TVersionInfo &Info)
    : QDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint), FLang(Language), FInfo(Info) {
  setObjectName("Orvanta.UI.AboutDialog");
  setModal(true);
  BuildForm();
  FillFromVersionInfo();
  FitPanels();
  if (!UpdateTagPrefix.isEmpty())
    ConfigureUpdateCheck(UpdateTagPrefix);
  setWindowTitle(QString("%1 %2").arg(tr(Texts[FLang].Caption), Text(FInfo.ProductName)));
}

// Where the check's thread leaves its outcome: the dialog, while it lives.
struct TdlgAbout::TOutcomeInbox {
  std::mutex Lock;
  TdlgAbout *Dialog = nullptr;

  // On the check's thread.
  void Post(bool Warning, std::function<QString(TLanguage)> Text, std::string Page) {
    const std::lock_guard lock(Lock);
    if (Dialog)
      QMetaObject::invokeMethod(
          Dialog,
          [Dialog = Dialog, Warning, Text = std::move(Text), Page = std::move(Page)] {
            Dialog->CheckOutcome(Warning, Text(Dialog->FLang), Page);
          },
          Qt::QueuedConnection);
  }
};

TdlgAbout::~TdlgAbout() {
  // FInbox exists only when an update check was configured.
  if (FInbox) {
    const std::lock_guard lock(FInbox->Lock);
    FInbox->Dialog = nullptr;
  }
}

// Panel3 starts at the top and Panel1 with no height; FitPanels moves and sizes both. Panel2 is
// made last, so it stacks above the others.
void TdlgAbout::BuildForm() {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  const AboutColours colours = ColoursFor(QApplication::palette());
  const int inner = FormWidth - 2;
  Panel3 = Panel(this, colours.Bar, QRect(1, 0, inner, BottomHeight));
  Button2 = new QPushButton(tr("OK"), Panel3);
  // A 75 by 25 button, 10 pixels from the right edge and centred in the 44-pixel bar: (44 - 25) /
  // 2 = 9.
  Button2->setGeometry(inner - 75 - 10, (BottomHeight - 25) / 2, 75, 25);
  Button2->setDefault(true);
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);

  Panel1 = Panel(this, colours.Middle, QRect(1, 1 + TopHeight + 1, inner, 0));
  lLicense = Label(Panel1, {Margin, Margin}, colours.Text);
  // The licence's name opens its text, which the program carries.
  InitLicenceResource();
  // The licence line becomes a link only when the resource is present; otherwise it stays plain
  // text.
  if (QFile::exists(LicenceTextResource)) {
    lLicense->setCursor(Qt::PointingHandCursor);
    lLicense->setToolTip(tr("Click to read the licence"));
    lLicense->installEventFilter(this);
  }
  lLibraries = Label(Panel1, {Margin, 0}, colours.Text);
  QFont linkFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Consolas comes first; where it is missing, the system's fixed-width family is used.
  linkFont.setFamilies({"Consolas", linkFont.family()});
  linkFont.setPointSize(8);
  linkFont.setUnderline(true);
  for (QLabel **link : {&lEmail, &lWWW}) {
    *link = Label(Panel1, {}, colours.Link);
    (*link)->setFont(linkFont);
    (*link)->setCursor(Qt::PointingHandCursor);
    (*link)->installEventFilter(this);
  }

  Panel2 = Panel(this, colours.Top, QRect(1, 1, inner, TopHeight));
  lDesc = Label(Panel2, {55, 77}, colours.Description);
  lDesc->setGeometry(55, 77, inner - 55 - 11, 34);
  lDesc->setWordWrap(true);
  lDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Icon = Label(Panel2, {10, 8}, colours.Text);
  Icon->resize(32, 32);
  lProduct = Label(Panel2, {55, 8}, colours.Text);
  QFont productFont = font();
  productFont.setPointSize(14);
  productFont.setBold(true);
  lProduct->setFont(productFont);
  lVer = Label(Panel2, {55, 34}, colours.Text);
  QFont bold = font();
  bold.setBold(true);
  lVer->setFont(bold);
  // Pinned to the right edge of the top panel: 598 - 120 = 478.
  Image1 = Label(Panel2, {inner - 120, 0}, colours.Text);
  Image1->resize(120, 59);
  lCR = Label(Panel2, {55, 53}, colours.Text);

  // The update text starts at 34, just right of the 16-pixel status image at 14.
  lUpdate = Label(Panel3, {34, 16}, Qt::white);
  lUpdate->setText(tr("Checking for update..."));
  lUpdate->setCursor(Qt::PointingHandCursor);
  lUpdate->installEventFilter(this);
  lUpdate->hide();
  icoWait = StatusImage(Panel3, WaitFrame(0));
  icoOK = StatusImage(Panel3, style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
  icoWarn = StatusImage(Panel3, style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  FWaitAnimation = new QTimer(this);
  FWaitAnimation->setInterval(100);
  // At 100 ms a tick and eight frames, the arc makes a full turn every 800 ms.
  connect(FWaitAnimation, &QTimer::timeout, this,
          [this] { icoWait->setPixmap(WaitFrame(++FWaitFrame % 8)); });

  // The borderless dialog is dragged by its picture, its texts and its top panel.
  for (QWidget *handle : {Panel2, static_cast<QWidget *>(lDesc), static_cast<QWidget *>(Icon),
                          static_cast<QWidget *>(lProduct), static_cast<QWidget *>(lVer),
                          static_cast<QWidget *>(Image1), static_cast<QWidget *>(lCR),
                          static_cast<QWidget *>(icoWait), static_cast<QWidget *>(icoOK),
                          static_cast<QWidget *>(icoWarn)})
    handle->installEventFilter(this);
}

// Opens the licence in a separate, non-modal window owned by this dialog and deleted when closed;
// returns null when the resource cannot be opened.
QDialog *TdlgAbout::ShowLicenceText() {
  InitLicenceResource();
  QFile file(LicenceTextResource);
  if (!file.open(QIODevice::ReadOnly))
    return nullptr;
  auto *reader = new QDialog(this);
  reader->setObjectName("LicenceText");
  reader->setAttribute(Qt::WA_DeleteOnClose);
  reader->setWindowTitle(lLicense->text());
  auto *layout = new QVBoxLayout(reader);
  auto *text = new QPlainTextEdit(QString::fromUtf8(file.readAll()), reader);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setAccessibleName(tr("Licence text"));
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text);
  auto *close = new QPushButton(tr("Close"), reader);
  connect(close, &QPushButton::clicked, reader, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
  reader->resize(640, 480);
  reader->show();
  return reader;
}

void TdlgAbout::FillFromVersionInfo() {
  const TVersionInfo &info = FInfo;
  // Without an application window icon, the style's desktop icon stands in, both for the 32-pixel
  // icon and the form picture.
  const QIcon appIcon = QApplication::windowIcon().isNull()
                            ? style()->standardIcon(QStyle::SP_DesktopIcon)
                            : QApplication::windowIcon();
  Icon->setPixmap(appIcon.pixmap(32, 32));
  Image1->setPixmap(FormPicture(appIcon));

  lProduct->setText(Text(info.ProductName));
  QString version = QString("%1 %2").arg(tr(Texts[FLang].Version), Text(info.FileVersion));
  if (info.DebugBuild)
    version += " DEBUG";
  lVer->setText(version);
  lVer->setToolTip(Text(info.BuildTimestamp));
  lEmail->setText(WithoutScheme(Text(info.EMail)));
  lWWW->setText(WithoutScheme(Text(info.Homepage)));
  lCR->setText(Text(info.Copyright));
  // Comments are preferred; Description is used only when Comments is empty.
  lDesc->setText(Text(info.Comments.empty() ? info.Description : info.Comments));
  // Without a licence the label keeps an empty text, which FitPanels hides.
  if (!info.License.empty())
    lLicense->setText(tr(Texts[FLang].License).arg(Text(info.License)));
  lLibraries->setText(tr(Texts[FLang].Libraries).arg(qVersion(), PngCodecVersion()));
  // Sizing the labels to their texts gives FitPanels the widths and heights it lays out with.
  for (QLabel *label : {lProduct, lVer, lCR, lEmail, lWWW, lLicense, lLibraries})
    label->adjustSize();
}

// Stacks the visible lines from the top of the middle panel and places the bottom bar under it.
// With a licence and a library line each 16 pixels high, they sit at 8 and 26, and y reaches 44.
void TdlgAbout::FitPanels() {
  // Lines without text take no room: no licence, no links when none is configured.
  int y = Margin;
  for (QLabel *line : {lLicense, lLibraries}) {
    line->setVisible(!line->text().isEmpty());
    // isVisibleTo(this) is used because the dialog is not yet shown, when isVisible would be false
    // for every label.
    if (line->isVisibleTo(this)) {
      line->move(Margin, y);
      y += line->height() + 2;
    }
  }
  lEmail->setVisible(!lEmail->text().isEmpty());
  lWWW->setVisible(!lWWW->text().isEmpty());
  if (lEmail->isVisibleTo(this) || lWWW->isVisibleTo(this)) {
    y += Margin;
    lEmail->move(Margin, y);
    // The web link is right-aligned on the same line as the email link.
    lWWW->move(Panel1->width() - Margin - lWWW->width(), y);
    y += std::max(lEmail->height(), lWWW->height());
  }
  Panel1->resize(Panel1->width(), y + Margin - 2);
  // QRect::bottom() is the last pixel row, so +2 leaves a one-pixel black line between the panels;
  // the same +2 below the bar gives the form's bottom frame.
  Panel3->move(1, Panel1->geometry().bottom() + 2);
  setFixedSize(FormWidth, Panel3->geometry().bottom() + 2);
}

QString TdlgAbout::Homepage() const {
  return Text(FInfo.Homepage);
}

// The update page is "webupdate.html" resolved against the homepage, which replaces the homepage's
// last path segment. The version compared is the module's FileVersion.
void TdlgAbout::ConfigureUpdateCheck(const QString &UpdateTagPrefix) {
  FUpdateCheck = std::make_shared<TUpdateCheck>();
  TUpdateCheck &check = *FUpdateCheck;
  // Never starts an update, never ends the program.
  check.Options = uoOverwrite;
  check.HTTPPort = 80;
  check.ProductInfo.SetURL(
      QUrl(Homepage()).resolved(QUrl("webupdate.html")).toString().toStdString());
  check.ProductInfo.Version = QString::fromStdU16String(FInfo.FileVersion).toStdString();
  check.ProductInfo.VersionFormat = TVersionFormat::vfStandard;
  check.TagInfo.AddPrefix(UpdateTagPrefix.toStdString());
  FInbox = std::make_shared<TOutcomeInbox>();
  FInbox->Dialog = this;
  // The handlers run on the check's thread; the texts are made on the dialog's.
  const auto page = [](const TUpdateCheck &Check) {
    // The link shown with the outcome is the page the check names, else the update's download
    // address.
    return Check.Page().empty() ? Check.UpdateURL() : Check.Page();
  };
  check.OnUpdateAvailable = [Inbox = FInbox, page](TUpdateCheck &Sender, const std::string &,
                                                   const std::string &NewVersion, bool &CanUpdate) {
    // The dialog only reports a newer version; CanUpdate is cleared, so nothing is downloaded.
    CanUpdate = false;
    Inbox->Post(
        true,
        [NewVersion](TLanguage Lang) {
          return tr(Texts[Lang].NewVersion).arg(QString::fromStdString(NewVersion));
        },
        page(Sender));
  };
  check.OnNoUpdateFound = [Inbox = FInbox, page](TUpdateCheck &Sender) {
    Inbox->Post(
        false, [](TLanguage Lang) { return tr(Texts[Lang].Latest); }, page(Sender));
  };
  check.OnDownloadError = [Inbox = FInbox, page](TUpdateCheck &Sender) {
    Inbox->Post(
        true, [](TLanguage Lang) { return tr(Texts[Lang].NoInfo); }, page(Sender));
  };
}

void TdlgAbout::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // The check starts once the dialog is on the screen.
  if (FUpdateCheck && !FCheckStarted) {
    // FCheckStarted makes the check start once, even if the dialog is shown again.
    FCheckStarted = true;
    // A zero-time single shot runs after the show event has been handled, so the dialog is on
    // screen before the check begins.
    QTimer::singleShot(0, this, &TdlgAbout::StartUpdateCheck);
  }
}

void TdlgAbout::StartUpdateCheck() {
  lUpdate->show();
  icoWait->show();
  FWaitAnimation->start();
  // On a thread of its own, detached: a server that does not answer never holds the dialog or
  // the program up; the outcome comes back through the inbox.
  std::thread([Check = FUpdateCheck] { Check->CheckForAnUpdate(); }).detach();
}

void TdlgAbout::CheckOutcome(bool Warning, const QString &Text, const std::string &Page) {
  FStatusPage = Page;
  // Posts from the handlers go through here, on the dialog's thread.
  ShowOutcome(Warning ? icoWarn : icoOK, Text);
}

void TdlgAbout::ShowOutcome(QLabel *Image, const QString &Text) {
  // Stops the waiting animation and swaps its image for the outcome's.
  FWaitAnimation->stop();
  icoWait->hide();
  Image->show();
  lUpdate->setText(Text);
  lUpdate->adjustSize();
}

void TdlgAbout::OpenStatusLink() {
  // A relative page is resolved against the homepage.
  const QUrl target = QUrl(Homepage()).resolved(QUrl(QString::fromStdString(FStatusPage)));
  // The page may name any address; only web addresses are opened.
  if (target.scheme() == "http" || target.scheme() == "https")
    QDesktopServices::openUrl(target);
}

void TdlgAbout::done(int Result) {
  // Escape closes the dialog like its OK button.
  QDialog::done(Result == Rejected ? Accepted : Result);
}

bool TdlgAbout::eventFilter(QObject *Watched, QEvent *Event) {
  // A left release on a link runs its action and is consumed; on any other watched widget it ends
  // a fallback drag.
  if (Event->type() == QEvent::MouseButtonRelease) {
    if (static_cast<QMouseEvent *>(Event)->button() != Qt::LeftButton)
      return false;
    if (Watched == lUpdate)
      OpenStatusLink();
    else if (Watched == lEmail)
      QDesktopServices::openUrl(QUrl("mailto:" + WithoutScheme(Text(FInfo.EMail))));
    else if (Watched == lWWW)
      QDesktopServices::openUrl(QUrl(Homepage()));
    else if (Watched == lLicense)
      ShowLicenceText();
    FDragging = false;
    return Watched == lUpdate || Watched == lEmail || Watched == lWWW || Watched == lLicense;
  }
  // Presses and moves on the links pass on untouched, so only the other watched widgets drag the
  // dialog.
  if (Watched == lUpdate || Watched == lEmail || Watched == lWWW || Watched == lLicense)
    return false;
  // The cast gives null for events that are not mouse events; mouse is used only after the type
  // test shows a press or move.
  auto *mouse = dynamic_cast<QMouseEvent *>(Event);
  if (Event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    // The window manager moves the window when it can; otherwise the dialog follows the mouse.
    FDragging = !(windowHandle() && windowHandle()->startSystemMove());
    // The offset between the cursor and the window's corner lets the fallback drag keep the grab
    // point under the cursor.
    FDragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
    return true;
  }
  if (Event->type() == QEvent::MouseMove && FDragging && (mouse->buttons() & Qt::LeftButton)) {
    move(mouse->globalPosition().toPoint() - FDragOffset);
    return true;
  }
  return false;
}

void ShowAboutDialog(QWidget *Parent, const QString &UpdateTagPrefix, TLanguage Language) {
  // A local dialog shown with exec(): it is modal and destroyed when it closes.
  TdlgAbout dialog(Parent, UpdateTagPrefix, Language);
  if (Parent)
    dialog.move(Parent->window()->frameGeometry().center() - dialog.rect().center());
  dialog.exec();
}

} // namespace glyx
