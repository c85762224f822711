// The chart control of the viewer window: a ChartSurface in a widget. It forwards the mouse
// to the surface's model, repaints on request and shows the cursor the model asks for.
#pragma once

#include <QWidget>

#include "display/chart_surface.h"

namespace scopra {

class ChartWidget : public QWidget {
    Q_OBJECT

  public:
    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    ChartSurface& Surface() { return surface_; }
    const ChartSurface& Surface() const { return surface_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ApplyPalette();

    ChartSurface surface_;
};

}  // namespace scopra
