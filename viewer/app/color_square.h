// A small square showing a colour; a click (with any mouse button, or Space) asks for a new
// one through the caller.
#pragma once

#include <QColor>
#include <QToolButton>

namespace scopra {

class ColorSquare : public QToolButton {
    Q_OBJECT
  public:
    explicit ColorSquare(QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

  signals:
    void activated();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QColor color_;
};

}  // namespace scopra
