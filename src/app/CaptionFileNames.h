// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File names made from icon captions for the files the window writes: what a folder cannot hold
// in a name, and control characters (a caption from a string table may hold line breaks), become
// "_"; a name of dots alone becomes "icon"; a name already given in the same run gets " (2)",
// " (3)", ...; a caption too long for a file name (255 bytes in UTF-8) is shortened to fit,
// leaving room for what the writer still adds to each name (a PNG set's "_16x16_32.png").
#include "platform/rtl/FittedName.h"

#include <QSet>
#include <QString>

namespace glyx {

class TCaptionFileNames {
public:
  explicit TCaptionFileNames(QString Extension, qsizetype ReservedBytes = 0)
      : FExtension(std::move(Extension)),
        FMaxBytes(MaxFileNameBytes - static_cast<std::size_t>(ReservedBytes)) {}

  QString Next(const QString &Caption) {
    QString base = Caption;
    for (QChar &c : base)
      if (c == '/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
        c = '_';
    if (base.count('.') == base.size())
      base = "icon";
    QString name = Fitted(base, FExtension);
    for (int k = 2; FTaken.contains(name.toLower()); ++k)
      name = Fitted(base, QString(" (%1)%2").arg(k).arg(FExtension));
    FTaken.insert(name.toLower());
    return name;
  }

private:
  // Base and Tail, Base shortened by whole characters until the name fits.
  QString Fitted(const QString &Base, const QString &Tail) const {
    const QByteArray tail = Tail.toUtf8();
    const std::string base =
        FittedBase(Base.toStdString(), std::string_view(tail.constData(), tail.size()), FMaxBytes);
    return QString::fromStdString(base) + Tail;
  }

  QString FExtension;
  std::size_t FMaxBytes;
  QSet<QString> FTaken; // compared without case, as some file systems do
};

} // namespace glyx
