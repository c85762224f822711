// Our chart component: curves, a bottom and a left axis, a plot rectangle and the drawing of
// all of it with QPainter. It needs no window, so the same drawing serves the viewer's chart
// widget, the command line's PNG output and the reports.
//
// The background, axes and curves are kept in a picture (ChartPicture); the overlays of the
// model (windows, switch points, zoom rectangle, crosshair) are painted over it after each
// repaint, so an overlay change never draws the curves again. The axes and their layout are
// ChartAxes, the drawing of the curves CurveRaster. The host (a widget, or nobody) learns by
// signals when the chart wants to be repainted, which cursor it wants and when it beeps.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "display/chart_axes.h"
#include "display/chart_interface.h"
#include "display/chart_picture.h"
#include "display/curve_raster.h"
#include "display/painter_canvas.h"

class QPainter;
class QVariantAnimation;

namespace scopra {

class ChartSurface : public QObject, public Chart {
    Q_OBJECT

  public:
    explicit ChartSurface(QObject* parent = nullptr);
    ~ChartSurface() override;

    // Geometry and look.
    void SetSize(QSize size);
    QSize Size() const { return axes_.Size(); }
    void SetFont(const QFont& font);
    void SetBackgroundColor(QColor color);
    void SetHighlightColor(QColor color);
    void SetZoomAnimation(bool on) { animate_ = on; }
    bool ZoomAnimation() const { return animate_; }
    bool Animating() const;

    ChartEvents* EventHandler() const { return handler_; }

    // Draws the whole chart at (0, 0) in logical pixels: the picture (drawn anew when
    // something under it changed) and the overlays. `devicePixelRatio` is the scale of the
    // target, so the picture stays sharp on high-DPI screens.
    void Paint(QPainter& painter, qreal devicePixelRatio = 1.0);
    // Background, axes and curves without the picture (for printing).
    void PaintContent(QPainter& painter) const;
    void PaintOverlay(QPainter& painter);
    bool ContentCacheValid() const { return picture_.Current(); }
    // How often the content was rendered (for tests and measurements).
    int ContentRenderCount() const { return picture_.RenderCount(); }

    // The labelled ticks of the axes as shown.
    const AxisTicks& BottomTicks() const { return axes_.BottomTicks(); }
    const AxisTicks& LeftTicks() const { return axes_.LeftTicks(); }

    // Chart.
    int AddCurve(CurveKind kind, bool allPoints) override;
    int CurveCount() const override { return static_cast<int>(curves_.size()); }
    void RemoveAllCurves() override;
    void ClearCurve(int index) override;
    void SetCurveColor(int index, ChartColor color) override;
    ChartColor CurveColor(int index) const override;
    void AddCurvePoint(int index, double x, double y) override;
    void AddCurvePoints(int index, std::span<const ValuePoint> points) override;
    int CurvePointCount(int index) const override;
    CurveExtent CurveLimits(int index) const override;
    CurveKind CurveKindOf(int index) const;
    AxisRange BottomAxis() const override { return bottom_; }
    AxisRange LeftAxis() const override { return left_; }
    void SetBottomAxis(double min, double max) override;
    void SetLeftAxis(double min, double max) override;
    void SetBottomAxisTitle(std::string_view utf8) override;
    void SetDecimalChar(char decimalChar);
    void SetLeftAxisTitle(std::string_view utf8) override;
    double XToPixel(double x) const override { return axes_.XToPixel(x); }
    double YToPixel(double y) const override { return axes_.YToPixel(y); }
    double PixelToX(double px) const override { return axes_.PixelToX(px); }
    double PixelToY(double py) const override { return axes_.PixelToY(py); }
    PixelRect PlotRect() const override;
    void Repaint() override;
    void ZoomPercent(double percent) override;
    void SetCursorShape(ChartCursor cursor) override;
    ChartColor HighlightColor() const override { return highlight_; }
    void Beep() override;
    void SetEventHandler(ChartEvents* handler) override { handler_ = handler; }

    // The ranges as shown at this moment (they differ from the axis limits only while a
    // zoom is animated).
    AxisRange ShownBottomAxis() const { return axes_.Bottom(); }
    AxisRange ShownLeftAxis() const { return axes_.Left(); }

  signals:
    void repaintRequested();
    void cursorRequested(scopra::ChartCursor cursor);
    void beepRequested();

  private:
    struct Curve {
        CurveKind kind = CurveKind::Line;
        bool allPoints = true;
        ChartColor color = 0x808080;
        std::vector<QPointF> points;                // axis values
        mutable std::optional<CurveExtent> extent;  // of the points, once measured
    };

    void CurvesChanged();
    void AxesChanged();
    void StopAnimation();
    void SetShown(AxisRange bottom, AxisRange left);
    QRect PaintCurves(QPainter& painter) const;

    ChartAxes axes_;  // the shown ranges, the layout and the drawing of the axes
    QColor background_{0xE3, 0xE3, 0xE3};
    ChartColor highlight_ = 0xD77800;
    std::vector<Curve> curves_;
    AxisRange bottom_{0.0, 4096.0};
    AxisRange left_{0.0, 4096.0};
    ChartEvents* handler_ = nullptr;

    ChartPicture picture_;
    mutable CurveRaster raster_;  // its buffers only
    CanvasTexts overlayTexts_;

    bool animate_ = false;
    std::unique_ptr<QVariantAnimation> animation_;
    AxisRange fromBottom_, fromLeft_;
};

}  // namespace scopra
