#pragma once
// File names made from icon captions for the files the window writes: what a folder cannot hold
// in a name becomes "_", and a name already given in the same run gets " (2)", " (3)", ...
#include <QSet>
#include <QString>

namespace glyx {

class TCaptionFileNames {
public:
  explicit TCaptionFileNames(QString Extension) : FExtension(std::move(Extension)) {}

  QString Next(const QString &Caption) {
    QString base = Caption.isEmpty() ? QString("icon") : Caption;
    base.replace('/', '_').replace(QChar(0), '_');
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
