// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File names made from icon captions for the files the window writes: what a folder cannot hold
// in a name, and control characters (a caption from a string table may hold line breaks), become
// "_"; a name of dots alone becomes "icon"; a name already given in the same run gets " (2)",
// " (3)", ...; a caption too long for a file name (255 bytes in UTF-8) is shortened to fit,
// leaving room for what the writer still adds to each name (a PNG set's "_16x16_32.png").
#include <QSet>
#include <QString>

namespace glyx {

class TCaptionFileNames {
public:
  explicit TCaptionFileNames(QString Extension, qsizetype ReservedBytes = 0)
      : FExtension(std::move(Extension)), FMaxBytes(MaxNameBytes - ReservedBytes) {}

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
  static constexpr qsizetype MaxNameBytes = 255; // what file systems hold in one name

  // Base and Tail, Base shortened by whole characters until the name fits.
  QString Fitted(QString Base, const QString &Tail) const {
    while (!Base.isEmpty() && (Base + Tail).toUtf8().size() > FMaxBytes)
      Base.chop(Base.size() >= 2 && Base.back().isLowSurrogate() ? 2 : 1);
    return Base + Tail;
  }

  QString FExtension;
  qsizetype FMaxBytes;
  QSet<QString> FTaken; // compared without case, as some file systems do
};

} // namespace glyx
