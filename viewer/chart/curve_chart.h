// The curve chart of screen and paper: curves, a bottom and a left axis, one layout in chart
// pixels (ChartAxes), one thinning of the curves to the output's pixels (CurveRaster) and the
// drawing of all of it, the model's overlays included, on any QPainter in a look.
//
// The viewer's interactive surface (display/) adds a kept picture, an animated zoom and
// signals to its host; the reports' chart (printing/) a size in millimetres and a place on
// the page. Both answer the chart model (TChartData) in chart pixels, so its overlays keep
// their proportions everywhere.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <optional>
#include <span>
#include <vector>

#include "chart/chart_axes.h"
#include "chart/chart_interface.h"
#include "chart/chart_look.h"
#include "chart/curve_raster.h"
#include "chart/painter_canvas.h"

class QPainter;

namespace scopra {

class CurveChart : public Chart {
  public:
    CurveChart();
    ~CurveChart() override;
    CurveChart(const CurveChart&) = delete;
    CurveChart& operator=(const CurveChart&) = delete;

    // Geometry and text, in chart pixels.
    void SetSize(QSize size);
    QSize Size() const { return axes_.Size(); }
    void SetFont(const QFont& font);
    void SetPrintFont(const QFont& font);
    void SetDecimalChar(char decimalChar);
    void SetHighlightColor(ChartColor color) { highlight_ = color; }

    ChartEvents* EventHandler() const { return handler_; }

    // The labelled ticks of the axes as shown.
    const AxisTicks& BottomTicks() const { return axes_.BottomTicks(); }
    const AxisTicks& LeftTicks() const { return axes_.LeftTicks(); }
    // The ranges as shown (they differ from the axis limits only while a zoom is animated).
    AxisRange ShownBottomAxis() const { return axes_.Bottom(); }
    AxisRange ShownLeftAxis() const { return axes_.Left(); }
    CurveKind CurveKindOf(int index) const;

    // Drawing. `place` puts the chart's pixels on the painter; `outputPerUnit` is how many
    // output pixels (those the curves are thinned to) one painter unit holds: 1 on the screen,
    // the paper's resolution over the device's on a page.
    void PaintAxes(QPainter& painter, const ChartLook& look, const ChartPlacement& place) const;
    // The envelope's band and median line come first, under the curves. Returns the rectangle
    // (painter units) the curves may have touched.
    QRect PaintCurves(QPainter& painter, const ChartLook& look, const ChartPlacement& place,
                      double outputPerUnit) const;
    // The model's overlays in `font`'s face.
    void PaintOverlay(QPainter& painter, const ChartLook& look, const ChartPlacement& place,
                      const QFont& font);
    // The plot as the curves were last drawn, in whole output pixels, and the output pixels of
    // the last curve's points drawn there, after thinning; the number of points of all curves
    // drawn (for tests and measurements).
    QRect LastOutputPlot() const { return lastPlot_; }
    std::vector<QPointF> LastCurvePixels() const { return raster_.LastDrawn(); }
    size_t PointsDrawn() const { return pointsDrawn_; }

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
    std::vector<ValuePoint> CurvePoints(int index) const override;
    CurveExtent CurveLimits(int index) const override;
    void SetEnvelope(const ChartEnvelope& envelope) override;
    AxisRange BottomAxis() const override { return bottom_; }
    AxisRange LeftAxis() const override { return left_; }
    void SetBottomAxis(double min, double max) override;
    void SetLeftAxis(double min, double max) override;
    void SetBottomAxisTitle(std::string_view utf8) override;
    void SetLeftAxisTitle(std::string_view utf8) override;
    double XToPixel(double x) const override { return axes_.XToPixel(x); }
    double YToPixel(double y) const override { return axes_.YToPixel(y); }
    double PixelToX(double px) const override { return axes_.PixelToX(px); }
    double PixelToY(double py) const override { return axes_.PixelToY(py); }
    PixelRect PlotRect() const override;
    void Repaint() override {}
    void ZoomPercent(double percent) override;
    void SetCursorShape(ChartCursor) override {}
    ChartColor HighlightColor() const override { return highlight_; }
    void Beep() override {}
    void SetEventHandler(ChartEvents* handler) override { handler_ = handler; }

  protected:
    // What the users of the chart learn of changes under the overlays.
    virtual void CurvesChanged() {}
    virtual void AxesChanged() {}
    // Points were added: by default a change of the curves.
    virtual void PointsAdded() { CurvesChanged(); }
    // Shows other ranges than the axis limits (an animated zoom on its way).
    void SetShown(AxisRange bottom, AxisRange left);
    // The limits a zoom by percentage leads to.
    static AxisRange Zoomed(AxisRange range, double percent);
    // Sets the limits without showing them.
    void SetLimits(AxisRange bottom, AxisRange left) {
        bottom_ = bottom;
        left_ = left;
    }

  private:
    struct Curve {
        CurveKind kind = CurveKind::Line;
        bool allPoints = true;
        ChartColor color = 0x808080;
        std::vector<QPointF> points;                // axis values
        mutable std::optional<CurveExtent> extent;  // of the points, once measured
    };

    void PaintEnvelope(QPainter& painter, const ChartLook& look, const PlotTransform& transform,
                       const CurveTarget& target) const;

    ChartAxes axes_;  // the shown ranges, the layout and the drawing of the axes
    ChartColor highlight_ = 0xD77800;
    std::vector<Curve> curves_;
    ChartEnvelope envelope_;
    AxisRange bottom_{0.0, 4096.0};
    AxisRange left_{0.0, 4096.0};
    ChartEvents* handler_ = nullptr;

    mutable CurveRaster raster_;  // its buffers only
    mutable QRect lastPlot_;
    mutable size_t pointsDrawn_ = 0;
    CanvasTexts overlayTexts_;
};

}  // namespace scopra
