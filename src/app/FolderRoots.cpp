// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FolderRoots.h"

#include "app/FilePaths.h"
#include "desktop/WinePrefixes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <memory>

namespace glyx {

namespace {

// A mount table writes blanks, tabs, newlines and backslashes of a path as \ and three octal
// digits.
QString UnescapeMountPoint(const QByteArray &Field) {
  QByteArray path;
  for (qsizetype i = 0; i < Field.size(); ++i) {
    bool ok = false;
    const int code = i + 3 < Field.size() ? Field.mid(i + 1, 3).toInt(&ok, 8) : 0;
    if (Field[i] == '\\' && ok) {
      path += static_cast<char>(code);
      i += 3;
    } else {
      path += Field[i];
    }
  }
  return QString::fromUtf8(path);
}

} // namespace

QStringList MountedVolumes(const QByteArray &MountTable) {
  QStringList volumes;
  for (const QByteArray &line : MountTable.split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2)
      continue;
    const QString point = UnescapeMountPoint(fields[1]);
    for (const QLatin1String parent :
         {QLatin1String("/media/"), QLatin1String("/run/media/"), QLatin1String("/mnt/")})
      if (point.startsWith(parent) && point.size() > parent.size() && !volumes.contains(point))
        volumes << point;
  }
  return volumes;
}

std::vector<TFolderRoot> StandardFolderRoots() {
  std::vector<TFolderRoot> roots{
      {QCoreApplication::translate("glyx::FolderRoots", "Home"), QDir::homePath()}, {"/", "/"}};
  QFile mounts("/proc/self/mounts");
  // The kernel's table is read without blocking; a volume itself is not touched here.
  if (mounts.open(QIODevice::ReadOnly))
    for (const QString &volume : MountedVolumes(mounts.readAll()))
      roots.push_back({QFileInfo(volume).fileName(), volume});
  return roots;
}

void FindWinePrefixRoots(QObject *Receiver, std::function<void(std::vector<TFolderRoot>)> Found) {
  QThread *thread =
      QThread::create([receiver = QPointer<QObject>(Receiver), Found = std::move(Found),
                       places = PrefixPlacesFromEnvironment()] {
        // The thread's object lives on Receiver's thread until the search has finished, so each
        // prefix is handed over through it as soon as it is found.
        QThread *self = QThread::currentThread();
        const auto handOver = [&](const TWinePrefix &Prefix) {
          TFolderRoot root{QString::fromStdString(Prefix.Caption), TextOf(Prefix.Path / "drive_c")};
          QMetaObject::invokeMethod(
              self,
              [receiver, Found, root = std::move(root)] {
                if (receiver)
                  Found({root});
              },
              Qt::QueuedConnection);
        };
        try {
          FindWinePrefixes(places, handOver);
        } catch (const std::exception &) {
          // the tree goes without the prefixes not found yet
        }
      });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start(QThread::LowPriority);
}

} // namespace glyx
