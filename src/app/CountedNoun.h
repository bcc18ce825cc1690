#pragma once
// A count with its noun in the right number: "1 icon", "2 icons".
#include <QString>

namespace glyx {

inline QString Counted(long long Count, const QString &Noun) {
  return QString("%1 %2%3").arg(Count).arg(Noun).arg(Count == 1 ? "" : "s");
}

} // namespace glyx
