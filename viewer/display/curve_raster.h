// The curve rasteriser of the chart: turns a curve's points (axis values) into pixels of the
// plot and draws them as a line or as markers.
//
// Drawing a curve with more points than pixel columns keeps per column only the points that
// shape the picture. For a line that is the first, the lowest, the highest and the last point
// of each run of consecutive points in one column (in their original order), so the drawn line
// covers the same pixels; for markers, a point on the same pixel as the previous one is
// dropped.
#pragma once

#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "display/chart_types.h"

class QPainter;

namespace scopra {

// From axis values to pixels of the plot: px = ox + (x - xMin) * sx, py = oy - (y - yMin) * sy.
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

class CurveRaster {
  public:
    // Draws `points` with the painter's pen (the painter clips). Returns the rectangle the
    // drawing may have touched: the points' pixels with room for a marker's arms, or all of
    // `plot` when a point lies so far outside that the curve is drawn with fractional
    // positions.
    QRect Draw(QPainter& painter, std::span<const QPointF> points, CurveKind kind, bool allPoints,
               const PlotTransform& transform, const QRect& plot);

  private:
    template <typename P>
    void DrawPoints(QPainter& painter, CurveKind kind, std::span<const P> points);

    // Buffers that only grow: the chart draws every point of every curve on each render.
    std::vector<QPoint> pixels_;
    std::vector<QPoint> reducedPixels_;
    std::vector<QPointF> exact_;
    std::vector<QPointF> reduced_;
    std::vector<QLineF> crosses_;
};

// P has accessors x() and y() giving pixel coordinates (QPoint or QPointF). `out` is cleared
// first.
template <typename P>
void ReduceLinePerColumn(const P* points, size_t count, std::vector<P>& out) {
    out.clear();
    size_t i = 0;
    while (i < count) {
        const double column = std::floor(points[i].x());
        size_t end = i + 1;
        size_t lo = i;
        size_t hi = i;
        while (end < count && std::floor(points[end].x()) == column) {
            if (points[end].y() < points[lo].y()) {
                lo = end;
            }
            if (points[end].y() > points[hi].y()) {
                hi = end;
            }
            ++end;
        }
        const size_t last = end - 1;
        size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), last};
        size_t previous = count;  // none
        for (const size_t k : keep) {
            if (k != previous) {
                out.push_back(points[k]);
                previous = k;
            }
        }
        i = end;
    }
}

template <typename P>
void ReduceMarkersPerPixel(const P* points, size_t count, std::vector<P>& out) {
    out.clear();
    double lastX = std::numeric_limits<double>::quiet_NaN();
    double lastY = lastX;
    for (size_t i = 0; i < count; ++i) {
        const double px = std::round(points[i].x());
        const double py = std::round(points[i].y());
        if (px == lastX && py == lastY) {
            continue;
        }
        lastX = px;
        lastY = py;
        out.push_back(points[i]);
    }
}

}  // namespace scopra
