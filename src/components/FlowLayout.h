#pragma once
// A layout that places its widgets left to right at their size hints and wraps them onto a new
// row when the width runs out; its height follows from the width.
#include <QLayout>
#include <QList>

namespace glyx {

class TFlowLayout : public QLayout {
public:
  explicit TFlowLayout(QWidget *Parent, int Margin = 0, int Spacing = 0);
  ~TFlowLayout() override;

  void addItem(QLayoutItem *Item) override;
  int count() const override { return static_cast<int>(FItems.size()); }
  QLayoutItem *itemAt(int Index) const override { return FItems.value(Index); }
  QLayoutItem *takeAt(int Index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override { return Arrange(QRect(0, 0, Width, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override { return minimumSize(); }
  void setGeometry(const QRect &Rect) override;

private:
  // Places (or only measures) the items in Rect; returns the height used.
  int Arrange(const QRect &Rect, bool Place) const;

  QList<QLayoutItem *> FItems;
  int FSpacing;
};

} // namespace glyx
