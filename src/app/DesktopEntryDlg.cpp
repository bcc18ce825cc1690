// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DesktopEntryDlg.h"

#include "app/FilePaths.h"
#include "desktop/PathError.h"
#include "desktop/ProgramLauncher.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/qt/MessageDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// The icon list offers this many of a file's icons; a program has far fewer.
constexpr int MaxIconsOffered = 300;
// The icon list's pictures are this many logical pixels square; PictureKey scales the size by the
// screen's pixel ratio.
constexpr int IconPreviewSize = 32;
// The pictures of the icon list take a few kilobytes each; this holds far more than it offers.
constexpr qint64 PictureCacheBytes = qint64{8} << 20;

} // namespace

// FStamp is taken once from FileStamp(Program) and goes into each picture key beside the path.
TDesktopEntryDlg::TDesktopEntryDlg(const QString &Program, const QString &ApplicationsDir,
                                   const QString &ThemeDir, QWidget *Owner)
    : QDialog(Owner), FProgram(Program), FApplicationsDir(ApplicationsDir), FThemeDir(ThemeDir),
      FStamp(FileStamp(Program)), FPictures(PictureCacheBytes) {
  setObjectName("dlg_glyx_DesktopEntry");
  setWindowTitle(tr("Add to applications menu"));
  const TLauncherDefaults defaults = LauncherDefaults(PathOf(Program));
  FId = QString::fromStdString(defaults.Id);

  auto *form = new QFormLayout;
  eTitle = new QLineEdit(QString::fromStdString(defaults.Title), this);
  form->addRow(tr("&Name:"), eTitle);
  cbIcon = new QComboBox(this);
  cbIcon->setIconSize({IconPreviewSize, IconPreviewSize});
  form->addRow(tr("&Icon:"), cbIcon);
  eRunner = new QLineEdit(DefaultRunner, this);
  eRunner->setToolTip(tr("The command that runs the program: wine, a Wine of its own, or a "
                         "command such as \"flatpak run org.winehq.Wine\""));
  form->addRow(tr("&Run with:"), eRunner);
  ePrefix = new QLineEdit(TextOf(defaults.Prefix), this);
  ePrefix->setPlaceholderText(tr("Wine's default prefix"));
  bPrefix = new QToolButton(this);
  bPrefix->setText("…");
  bPrefix->setToolTip(tr("Choose the Wine prefix's folder"));
  connect(bPrefix, &QToolButton::clicked, this, &TDesktopEntryDlg::ChoosePrefix);
  auto *prefixRow = new QHBoxLayout;
  prefixRow->addWidget(ePrefix, 1);
  prefixRow->addWidget(bPrefix);
  auto *prefixLabel = new QLabel(tr("Wine &prefix:"), this);
  prefixLabel->setBuddy(ePrefix);
  form->addRow(prefixLabel, prefixRow);

  // The folder found here only fills the label's text: when the user's folder is unknown the text
  // falls back to the variable's name and no error is raised.
  QString folder = ApplicationsDir;
  if (folder.isEmpty()) {
    try {
      folder = TextOf(DefaultApplicationsDir());
    } catch (const std::exception &) {
      folder = "$XDG_DATA_HOME/applications";
    }
  }
  lEntry = new QLabel(tr("The entry goes to %1/%2.desktop").arg(folder, FId), this);
  lEntry->setTextFormat(Qt::PlainText); // a folder's name is never markup
  lEntry->setWordWrap(true);
  lEntry->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  bOK = buttons->button(QDialogButtonBox::Ok);
  bCancel = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &TDesktopEntryDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TDesktopEntryDlg::reject);

  auto *layout = new QVBoxLayout(this);
  auto *file = new QLabel(QFileInfo(Program).fileName(), this);
  file->setTextFormat(Qt::PlainText); // "<font …>RED.exe" is a file name, not markup
  file->setToolTip(Qt::convertFromPlainText(Program, Qt::WhiteSpaceNoWrap));
  layout->addWidget(file);
  layout->addLayout(form);
  layout->addWidget(lEntry);
  layout->addWidget(buttons);
  setMinimumWidth(480);
  connect(&FPictures, &TThumbnailCache::Ready, this, &TDesktopEntryDlg::PictureReady);
  // One thread reads the file's icons, so DescribeIcons runs alone and the dialog shows before any
  // of them is read.
  FReader.setMaxThreadCount(1);
  FReader.start([this] { DescribeIcons(); });
}

TDesktopEntryDlg::~TDesktopEntryDlg() {
  // The reading loop checks FClosing before each icon, so the wait below lasts at most for the
  // icon being loaded; the pool must finish before the members it uses are destroyed.
  FClosing = true;
  FReader.waitForDone();
}

void TDesktopEntryDlg::DescribeIcons() {
  std::unique_ptr<TFileIcons> icons;
  try {
    // A file whose icons cannot be listed leaves the icon list empty.
    icons = std::make_unique<TFileIcons>(PathOf(FProgram));
  } catch (const std::exception &) {
    return; // OK then says why
  }
  // At most MaxIconsOffered icons are listed, so a file with 500 gives items #0 to #299; the items
  // are added by the first queued call, ahead of the setItemText calls queued in the loop, so each
  // index exists when its text arrives.
  const int count = std::min(icons->Count(), MaxIconsOffered);
  // Queued calls to the dialog run in the order made, and are dropped with it.
  QMetaObject::invokeMethod(
      this, [this, count] { AddIconItems(count); }, Qt::QueuedConnection);
  TKIcon icon;
  for (int i = 0; i < count && !FClosing; ++i) {
    QString text;
    try {
      icons->Load(icon, i);
      // The set sorts the widths and drops repeats: images of 32, 16, 32 and 48 give "16, 32, 48
      // pixels".
      std::set<int> widths;
      for (int image = 0; image < icon.IconCount(); ++image)
        widths.insert(icon.ImageInfo(image).Width);
      QStringList sizes;
      for (const int width : widths)
        sizes << QString::number(width);
      text = tr("#%1   %2 pixels").arg(i).arg(sizes.join(", "));
    } catch (const std::exception &) {
      // An icon that cannot be read still keeps its item, with a text that says so.
      text = tr("#%1 (cannot be read)").arg(i);
    }
    QMetaObject::invokeMethod(
        this, [this, i, text] { cbIcon->setItemText(i, text); }, Qt::QueuedConnection);
  }
}

void TDesktopEntryDlg::AddIconItems(int Count) {
  QList<TThumbnailKey> pictures;
  for (int i = 0; i < Count; ++i) {
    cbIcon->addItem(tr("#%1").arg(i), i);
    pictures << PictureKey(i);
  }
  // All pictures are asked for at once, and PictureReady sets each one as it comes.
  FPictures.Want(pictures);
}

TThumbnailKey TDesktopEntryDlg::PictureKey(int Index) const {
  const qreal ratio = devicePixelRatioF();
  // The size is in device pixels: at a ratio of 1.5 the key asks for 48 pixels, at 1.25 for 40.
  return {FProgram, FStamp, Index, int(std::lround(IconPreviewSize * ratio)), ratio};
}

void TDesktopEntryDlg::PictureReady(const TThumbnailKey &Key) {
  // A picture for an index the list lacks, or whose key differs in ratio, size or stamp, is
  // ignored; a null image leaves the item without a picture.
  if (Key.Index >= cbIcon->count() || !(Key == PictureKey(Key.Index)))
    return;
  if (const TThumbnailPicture *picture = FPictures.Find(Key); picture && !picture->Image.isNull())
    cbIcon->setItemIcon(Key.Index, QPixmap::fromImage(picture->Image));
}

void TDesktopEntryDlg::ChoosePrefix() {
  // The chooser opens in the folder now typed; cancelling returns an empty string and keeps the
  // field as it was.
  const QString folder =
      QFileDialog::getExistingDirectory(this, tr("Wine prefix"), ePrefix->text());
  if (!folder.isEmpty())
    ePrefix->setText(folder);
}

bool TDesktopEntryDlg::AddToMenu(QString *Error) {
  TLauncherRequest request;
  request.Program = PathOf(FProgram);
  // Before the items are added the list is empty, its current data is invalid and toInt gives 0.
  request.Index = cbIcon->currentData().toInt();
  request.Title = eTitle->text().toStdString();
  // Trimming keeps spaces typed around the folder out of the path.
  request.Prefix = PathOf(ePrefix->text().trimmed());
  request.FindPrefix = false; // the field shows the prefix found; cleared, there is none
  request.Runner = eRunner->text().toStdString();
  request.ApplicationsDir = PathOf(FApplicationsDir);
  request.ThemeDir = PathOf(FThemeDir);
  try {
    // The hourglass object lives until the try block ends, across the building and the install.
    const THourglass hourglass;
    const TLauncher launcher(request);
    launcher.Install({});
    FEntryFile = TextOf(launcher.EntryFile());
    return true;
  } catch (const TPathError &e) {
    *Error = QString("%1: %2").arg(TextOf(e.Path()), QString::fromStdString(e.what()));
  } catch (const std::exception &e) {
    *Error = QString::fromStdString(e.what());
  }
  return false;
}

void TDesktopEntryDlg::accept() {
  QString error;
  // The warning puts a fixed line and a blank line before the reason AddToMenu gave.
  if (AddToMenu(&error))
    QDialog::accept();
  else
    ShowWarning(tr("The menu entry was not added.\n\n") + error);
}

} // namespace glyx
