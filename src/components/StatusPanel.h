#pragma once
// A status-bar text that shortens a path that does not fit with an ellipsis in its middle.
#include <QWidget>

namespace glyx {

class TStatusPanel : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &Caption);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  QString FCaption;
};

} // namespace glyx
