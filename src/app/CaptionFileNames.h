#pragma once
// File names made from icon captions for the files the window writes: what a folder cannot hold
// in a name, and control characters (a caption from a string table may hold line breaks), become
// "_"; a name of dots alone becomes "icon"; a name already given in the same run gets " (2)",
// " (3)", ...
#include <QSet>
#include <QString>

namespace glyx {

class TCaptionFileNames {
public:
  explicit TCaptionFileNames(QString Extension) : FExtension(std::move(Extension)) {}

  QString Next(const QString &Caption) {
    QString base = Caption;
    for (QChar &c : base)
      if (c == '/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
        c = '_';
    if (base.count('.') == base.size())
      base = "icon";
    QString name = base + FExtension;
    for (int k = 2; FTaken.contains(name.toLower()); ++k)
      name = QString("%1 (%2)%3").arg(base).arg(k).arg(FExtension);
    FTaken.insert(name.toLower());
    return name;
  }

private:
  QString FExtension;
  QSet<QString> FTaken; // compared without case, as some file systems do
};

} // namespace glyx
