// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DragOut.h"

#include "app/CaptionFileNames.h"
#include "app/FilePaths.h"
#include "app/IconImages.h"
#include "app/IconViewModel.h"
#include "components/layout/LMForm.h"
#include "icons/KIcon.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <cerrno>
#include <csignal>

namespace glyx {

namespace {

// The data of a drag, marked so that the window does not take it back as a drop of files.
std::unique_ptr<QMimeData> NewDragData() {
  // The marker is an entry of OwnDragFormat with empty content; only its presence counts.
  auto data = std::make_unique<QMimeData>();
  data->setData(OwnDragFormat, {});
  return data;
}

constexpr qint64 LeftoverAgeSeconds = 60 * 60; // an unnamed drag folder older than this goes

// The process a drag folder "drag-<pid>-XXXXXX" belongs to; 0 for a folder of another name.
pid_t OwnerOf(const QString &Name) {
  // "drag-1234-Ab9xYz" splits into three parts and gives 1234; a name with more or fewer dashes, a
  // part that is not a number or a pid of 0 or less gives 0.
  const QStringList parts = Name.split('-');
  bool number = false;
  const qlonglong pid = parts.size() == 3 ? parts[1].toLongLong(&number) : 0;
  return number && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// Removes drag folders that a run which ended without cleaning up left behind: those of a
// process that is gone at once, others when they are old.
void RemoveLeftovers(const QString &Folder) {
  const QDateTime limit = QDateTime::currentDateTime().addSecs(-LeftoverAgeSeconds);
  for (const QFileInfo &entry : QDir(Folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!entry.fileName().startsWith("drag-"))
      continue;
    const pid_t owner = OwnerOf(entry.fileName());
    // Signal 0 only probes the process, and ESRCH means there is no such process, so a folder
    // whose pid is alive, or belongs to a process this user may not signal, stays; a folder
    // without a pid goes once it was last modified over an hour ago.
    const bool gone =
        owner > 0 ? ::kill(owner, 0) != 0 && errno == ESRCH : entry.lastModified() < limit;
    if (gone)
      QDir(entry.absoluteFilePath()).removeRecursively();
  }
}

} // namespace

TDragOut::TDragOut(QWidget &Window) : QObject(&Window) {
  RemoveLeftovers(DragFolder());
}

TDragOut::~TDragOut() = default;

QString TDragOut::DragFolder() {
  // Follows the XDG cache folder, with ~/.cache when XDG_CACHE_HOME is unset or empty.
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cache.isEmpty())
    cache = QDir::homePath() + "/.cache";
  return cache + "/glyphary/drag";
}

QString TDragOut::NewDragFolder() {
  // Resetting first deletes the previous temporary folder with its files, so this object keeps at
  // most one drag folder at a time.
  FFolder.reset(); // the previous drag's files are no longer needed
  if (!QDir().mkpath(DragFolder()))
    return {};
  // The shared drag folder is made readable, writable and enterable by its owner only.
  QFile::setPermissions(DragFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The pid in the name lets RemoveLeftovers in a later run tell whether this process is still
  // alive; QTemporaryDir fills in the XXXXXX.
  FFolder = std::make_unique<QTemporaryDir>(
      QString("%1/drag-%2-XXXXXX").arg(DragFolder()).arg(QCoreApplication::applicationPid()));
  return FFolder->isValid() ? FFolder->path() : QString();
}

std::unique_ptr<QMimeData> TDragOut::IconsData(const QList<TViewIcon> &Icons, QString *Error) {
  const QString folder = NewDragFolder();
  if (folder.isEmpty()) {
    *Error = TDragOut::tr("The folder %1 cannot be made").arg(DragFolder());
    return nullptr;
  }
  QList<QUrl> files;
  QStringList skipped;
  TCaptionFileNames names(".ico");
  TKIcon icon;
  icon.SetDisplayAll(false);
  for (const TViewIcon &shown : Icons) {
    QString reason;
    // An icon that cannot be loaded or saved is left out with its reason, and the others are still
    // written.
    if (!LoadIcon(icon, shown.ModuleName, shown.IconIndex, &reason)) {
      skipped << QString("%1 (%2)").arg(shown.Caption, reason);
      continue;
    }
    const QString file = folder + "/" + names.Next(shown.Caption);
    try {
      icon.SaveToFile(PathOf(file));
    } catch (const std::exception &error) {
      skipped << QString("%1 (%2)").arg(shown.Caption, QString::fromUtf8(error.what()));
      continue;
    }
    files << QUrl::fromLocalFile(file);
  }
  // Error is set even when some files were written, so Run reports the left-out icons and still
  // starts the drag.
  if (!skipped.isEmpty())
    *Error = TDragOut::tr("Left out of the drag: ") + skipped.join(", ");
  if (files.isEmpty())
    return nullptr;
  std::unique_ptr<QMimeData> data = NewDragData();
  data->setUrls(files);
  // With one file, the image data is drawn from icon as it stands after the loop, at the image
  // BestImage picks.
  if (files.size() == 1)
    data->setImageData(ImageWithAlpha(icon, BestImage(icon)));
  return data;
}

std::unique_ptr<QMimeData> TDragOut::ImageData(TKIcon &Icon, int Image, const QString &Caption,
                                               QString *Error) {
  const QImage image = ImageWithAlpha(Icon, Image);
  if (image.isNull()) {
    *Error = TDragOut::tr("Image %1 of %2 cannot be decoded").arg(Image).arg(Caption);
    return nullptr;
  }
  const QString folder = NewDragFolder();
  const QString file =
      folder + "/" + TCaptionFileNames(".png").Next(QString("%1_%2").arg(Caption).arg(Image));
  // When the folder cannot be made, file is a path directly under "/" and the error names that
  // path.
  if (folder.isEmpty() || !image.save(file, "PNG")) {
    *Error = TDragOut::tr("%1 cannot be written").arg(file);
    return nullptr;
  }
  std::unique_ptr<QMimeData> data = NewDragData();
  data->setUrls({QUrl::fromLocalFile(file)});
  data->setImageData(image);
  return data;
}

void TDragOut::Run(QWidget *Source, std::unique_ptr<QMimeData> Data, const QString &Error) {
  if (!Error.isEmpty())
    emit StatusChanged(Error);
  if (!Data)
    return;
  auto *drag = new QDrag(Source);
  // The drag's picture comes from the image data when there is one; a drag of several icon files
  // has none, so it gets no pixmap here.
  const QImage picture = qvariant_cast<QImage>(Data->imageData());
  // Pictures wider than 64 pixels are scaled to exactly 64×64.
  if (!picture.isNull())
    drag->setPixmap(QPixmap::fromImage(picture.width() > 64 ? picture.scaled(64, 64) : picture));
  // The drag takes ownership of the data, and exec blocks until the drop ends.
  drag->setMimeData(Data.release());
  drag->exec(Qt::CopyAction);
}

void TDragOut::DragIcons(QWidget *Source, const QList<TViewIcon> &Icons) {
  QString error;
  std::unique_ptr<QMimeData> data = IconsData(Icons, &error);
  Run(Source, std::move(data), error);
}

void TDragOut::DragImage(QWidget *Source, TKIcon &Icon, int Image, const QString &Caption) {
  QString error;
  std::unique_ptr<QMimeData> data = ImageData(Icon, Image, Caption, &error);
  Run(Source, std::move(data), error);
}

} // namespace glyx
