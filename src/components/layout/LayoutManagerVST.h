// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The layout of a tree-list control's columns: per column its width ("ColWidth000"), whether
// it is shown ("ColVis000") and its position ("ColPos000"), then "SortColumn" and
// "SortDirection" (0 ascending, 1 descending).
#include "components/layout/LayoutManager.h"

class QTreeView;

namespace glyx {

class TLayoutManagerVSTLayout : public TLayoutManagerControlLayout {
public:
  static std::unique_ptr<TLayoutManagerControlLayout> Create();

  // Raises ELayoutManager "TLayoutManagerVSTLayout: Control is not TVirtualStringTree" for a
  // control that is not a tree view.
  void SetControl(TLayoutManagerControl *Value) override;
  void SaveDefault(bool Force) override;
  void Save() override;
  void RestoreDefault() override;
  void Restore() override;

private:
  QTreeView &Tree() const;
  void WriteSection(const QString &Section);
  void ReadSection(const QString &Section);
};

} // namespace glyx
