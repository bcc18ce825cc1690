// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CompareVariants.h"

namespace glyx {

namespace {

// Only < is used, so two NaNs, or a NaN and any number, compare as equal.
template <class T> int Sign(T A, T B) {
  return A < B ? -1 : (B < A ? 1 : 0);
}

} // namespace

int CompareVariants(const QVariant &A, const QVariant &B) {
  // B is converted to A's kind: an Int 5 against the text "10" compares 5 with 10 and gives -1.
  switch (A.typeId()) {
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
    return Sign(A.toLongLong(), B.toLongLong());
  case QMetaType::Float:
  case QMetaType::Double:
    return Sign(A.toDouble(), B.toDouble());
  default:
    // localeAwareCompare gives any negative, zero or positive int; Sign against 0 brings it to -1,
    // 0 or 1.
    return Sign(QString::localeAwareCompare(A.toString(), B.toString()), 0);
  }
}

} // namespace glyx
