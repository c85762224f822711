// The chart component of the reports: curves, a bottom and a left axis, drawn as vector
// graphics into a rectangle of a report page. It answers the chart model (TChartData) in
// screen pixels of the chart's printed size (96 per inch), as the report designer measured,
// so the model's overlays (windows, switch points) keep their proportions on paper.
//
// Look on paper: white background, black axes and ticks, black dotted grid lines, axis
// labels and titles in Arial 7 pt. Curves are drawn in whole pixels of 600 dpi and reduced
// to at most two points per pixel column, which looks the same.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "display/axis_ticks.h"
#include "display/chart_interface.h"

class QPainter;

namespace scopra {

class ReportChart : public Chart {
  public:
    ReportChart();
    ~ReportChart() override;

    void SetSizeMm(double widthMm, double heightMm);
    // The decimal character of the tick labels.
    void SetDecimalChar(char decimalChar);
    // Draws the chart into `target` (device units) of a painter on a device of `deviceDpi`.
    void Paint(QPainter& painter, const QRectF& target, double deviceDpi);
    // Points drawn by the last Paint (after the reduction), for measurements and tests.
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
    CurveExtent CurveLimits(int index) const override;
    AxisRange BottomAxis() const override { return bottom_; }
    AxisRange LeftAxis() const override { return left_; }
    void SetBottomAxis(double min, double max) override;
    void SetLeftAxis(double min, double max) override;
    void SetBottomAxisTitle(std::string_view utf8) override;
    void SetLeftAxisTitle(std::string_view utf8) override;
    double XToPixel(double x) const override;
    double YToPixel(double y) const override;
    double PixelToX(double px) const override;
    double PixelToY(double py) const override;
    PixelRect PlotRect() const override;
    void Repaint() override {}
    void ZoomPercent(double percent) override;
    void SetCursorShape(ChartCursor) override {}
    ChartColor HighlightColor() const override { return kChartBlack; }
    void Beep() override {}
    void SetEventHandler(ChartEvents* handler) override { handler_ = handler; }

  private:
    struct Curve {
        CurveKind kind = CurveKind::Line;
        bool allPoints = true;
        ChartColor color = kChartBlack;
        std::vector<ValuePoint> points;
    };
    struct Layout {
        QRectF plot;  // in chart pixels
        AxisTicks xTicks;
        AxisTicks yTicks;
        std::vector<QString> xLabels;
        std::vector<QString> yLabels;
        double lineHeight = 0.0;
        double ascent = 0.0;
    };
    void ComputeLayout(const QPainter* painter, double deviceDpi) const;
    void PaintAxes(QPainter& painter, const QRectF& target, double unit) const;
    void PaintCurves(QPainter& painter, const QRectF& target, double unit, double deviceDpi);

    double widthPx_ = 340.0;
    double heightPx_ = 366.0;
    std::vector<Curve> curves_;
    AxisRange bottom_{0.0, 4096.0};
    AxisRange left_{0.0, 4096.0};
    QString bottomTitle_;
    QString leftTitle_;
    char decimalChar_ = ',';
    ChartEvents* handler_ = nullptr;
    mutable Layout layout_;
    mutable bool layoutValid_ = false;
    std::vector<QPointF> scratch_;
    std::vector<QPointF> thinned_;
    size_t pointsDrawn_ = 0;
};

}  // namespace scopra
