// The curve rasteriser of every chart: turns a curve's points (axis values) into whole pixels
// of the output (the screen's pixels, or pixels of the page at the paper's resolution),
// thins them there (curve_thinning.h) and draws them as a line or as markers on any painter.
#pragma once

#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <span>
#include <vector>

#include "chart/chart_types.h"

class QPainter;

namespace scopra {

// From axis values to pixels of the output: px = ox + (x - xMin) * sx, py = oy - (y - yMin) * sy.
// An empty axis range maps every value to the middle of the plot.
struct PlotTransform {
    double ox = 0.0;
    double oy = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    double xMin = 0.0;
    double yMin = 0.0;

    static PlotTransform Of(const QRect& plot, AxisRange bottom, AxisRange left);
};

// Where a curve is drawn: the plot in whole output pixels, the painter units of one output
// pixel (1 on the screen, and on a device of the paper's resolution), the half-size of a
// marker's cross and the width of the pen in output pixels.
struct CurveTarget {
    QRect plot;
    double scale = 1.0;
    double markerArm = 2.0;
    double penPixels = 1.0;
};

class CurveRaster {
  public:
    // Draws `points` with the painter's pen (the painter clips). Returns the rectangle in
    // output pixels the drawing may have touched: the points' pixels with room for a marker's
    // arms, or all of the plot when a point lies so far outside that the curve is drawn with
    // fractional positions.
    QRect Draw(QPainter& painter, std::span<const QPointF> points, CurveKind kind, bool allPoints,
               const PlotTransform& transform, const CurveTarget& target);
    // The output pixels of the points the last Draw drew, after thinning (for tests and
    // measurements).
    std::vector<QPointF> LastDrawn() const;
    size_t LastDrawnCount() const { return drawnCount_; }

  private:
    template <typename P>
    void DrawPoints(QPainter& painter, CurveKind kind, std::span<const P> points,
                    const CurveTarget& target);
    template <typename P>
    void DrawShapes(QPainter& painter, CurveKind kind, std::span<const P> points, double arm,
                    bool wholePixels);

    // Buffers that only grow: the chart draws every point of every curve on each render.
    std::vector<QPoint> pixels_;
    std::vector<QPoint> reducedPixels_;
    std::vector<QPointF> exact_;
    std::vector<QPointF> reduced_;
    std::vector<QLineF> crosses_;
    std::vector<QPointF> scaled_;
    // What the last Draw drew: whole pixels or fractional positions.
    const QPoint* drawnPixels_ = nullptr;
    const QPointF* drawnExact_ = nullptr;
    size_t drawnCount_ = 0;
};

}  // namespace scopra
