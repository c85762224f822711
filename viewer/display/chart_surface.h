// The viewer's interactive chart: the curve chart of screen and paper (chart/curve_chart.h)
// with what a window needs on top. It needs no window itself, so the same drawing serves the
// viewer's chart widget and the command line's PNG output.
//
// The background, axes and curves are kept in a picture (ChartPicture); the overlays of the
// model (windows, switch points, zoom rectangle, crosshair) are painted over it after each
// repaint, so an overlay change never draws the curves again. Zooms by percentage may be
// animated. The host (a widget, or nobody) learns by signals when the chart wants to be
// repainted, which cursor it wants and when it beeps.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QSize>
#include <memory>

#include "chart/curve_chart.h"
#include "display/chart_picture.h"

class QPainter;
class QVariantAnimation;

namespace scopra {

class ChartSurface : public QObject, public CurveChart {
    Q_OBJECT

  public:
    explicit ChartSurface(QObject* parent = nullptr);
    ~ChartSurface() override;

    // Look.
    void SetBackgroundColor(QColor color);
    void SetHighlightColor(QColor color);
    void SetZoomAnimation(bool on) { animate_ = on; }
    bool ZoomAnimation() const { return animate_; }
    bool Animating() const;

    // Draws the whole chart at (0, 0) in logical pixels: the picture (drawn anew when
    // something under it changed) and the overlays. `devicePixelRatio` is the scale of the
    // target, so the picture stays sharp on high-DPI screens.
    void Paint(QPainter& painter, qreal devicePixelRatio = 1.0);
    // Background, axes and curves without the picture.
    void PaintContent(QPainter& painter) const;
    void PaintOverlay(QPainter& painter);
    bool ContentCacheValid() const { return picture_.Current(); }
    // How often the content was rendered (for tests and measurements).
    int ContentRenderCount() const { return picture_.RenderCount(); }

    // Chart.
    void SetBottomAxis(double min, double max) override;
    void SetLeftAxis(double min, double max) override;
    void Repaint() override;
    void ZoomPercent(double percent) override;
    void SetCursorShape(ChartCursor cursor) override;
    void Beep() override;

  signals:
    void repaintRequested();
    void cursorRequested(scopra::ChartCursor cursor);
    void beepRequested();

  protected:
    void CurvesChanged() override;
    void AxesChanged() override;
    void PointsAdded() override;

  private:
    void StopAnimation();

    ChartLook look_ = ChartLook::Screen(QColor(0xE3, 0xE3, 0xE3));
    ChartPicture picture_;
    bool animate_ = false;
    std::unique_ptr<QVariantAnimation> animation_;
    AxisRange fromBottom_, fromLeft_;
};

}  // namespace scopra
