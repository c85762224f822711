#include "display/curve_raster.h"

#include <QPainter>
#include <climits>

namespace scopra {

namespace {

// Pixel positions are whole numbers, as the chart is drawn without smoothing; beyond this
// distance from the plot a curve is drawn with fractional positions so that nothing overflows.
constexpr double kIntegerRange = 1 << 20;
// Room around the points of a curve that its drawing may take: a marker's arms and the pixel
// a line may put beside its end.
constexpr int kPointRoom = 3;

// Rounds half away from zero, as lround does, without a library call (for values well inside
// the int range).
int RoundToInt(double v) {
    return static_cast<int>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

// The one place where axis values become pixel positions: `take(px, py)` receives each point's
// position in order and returns false to stop.
template <typename Take>
bool ForEachPixel(std::span<const QPointF> points, const PlotTransform& t, Take&& take) {
    for (const QPointF& v : points) {
        if (!take(t.ox + (v.x() - t.xMin) * t.sx, t.oy - (v.y() - t.yMin) * t.sy)) {
            return false;
        }
    }
    return true;
}

QRect BoundsOf(std::span<const QPoint> pixels) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const QPoint& p : pixels) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

PlotTransform PlotTransform::Of(const QRect& plot, AxisRange bottom, AxisRange left) {
    const double bx = bottom.max - bottom.min;
    const double by = left.max - left.min;
    PlotTransform t;
    t.sx = bx == 0.0 ? 0.0 : (plot.right() - plot.left()) / bx;
    t.sy = by == 0.0 ? 0.0 : (plot.bottom() - plot.top()) / by;
    t.ox = bx == 0.0 ? plot.left() + plot.width() / 2.0 : plot.left();
    t.oy = by == 0.0 ? plot.top() + plot.height() / 2.0 : plot.bottom();
    t.xMin = bottom.min;
    t.yMin = left.min;
    return t;
}

QRect CurveRaster::Draw(QPainter& painter, std::span<const QPointF> points, CurveKind kind,
                        bool allPoints, const PlotTransform& transform, const QRect& plot) {
    if (points.empty()) {
        return {};
    }
    const size_t columns = static_cast<size_t>(std::max(1, plot.width()));

    // Whole pixels. A point on the same pixel as the one before it adds nothing to the
    // picture, so it is left out even when every point is to be drawn. Written in place
    // into a buffer that only grows.
    if (pixels_.size() < points.size()) {
        pixels_.resize(points.size());
    }
    QPoint* out = pixels_.data();
    size_t kept = 0;
    int lastX = INT_MIN;
    int lastY = INT_MIN;
    const bool integral = ForEachPixel(points, transform, [&](double px, double py) {
        if (std::fabs(px) > kIntegerRange || std::fabs(py) > kIntegerRange) {
            return false;
        }
        const int x = RoundToInt(px);
        const int y = RoundToInt(py);
        out[kept] = QPoint(x, y);
        kept += static_cast<size_t>(x != lastX || y != lastY);
        lastX = x;
        lastY = y;
        return true;
    });
    if (integral) {
        std::span<const QPoint> draw(pixels_.data(), kept);
        const QRect touched =
            BoundsOf(draw).adjusted(-kPointRoom, -kPointRoom, kPointRoom, kPointRoom);
        if (!allPoints && kept > columns && kind == CurveKind::Line) {
            ReduceLinePerColumn(pixels_.data(), kept, reducedPixels_);
            draw = reducedPixels_;
        }
        DrawPoints(painter, kind, draw);
        return touched;
    }

    // Far beyond the plot: fractional positions, every point.
    exact_.clear();
    exact_.reserve(points.size());
    ForEachPixel(points, transform, [this](double px, double py) {
        exact_.emplace_back(px, py);
        return true;
    });
    std::span<const QPointF> draw = exact_;
    if (!allPoints && exact_.size() > columns) {
        if (kind == CurveKind::Line) {
            ReduceLinePerColumn(exact_.data(), exact_.size(), reduced_);
        } else {
            ReduceMarkersPerPixel(exact_.data(), exact_.size(), reduced_);
        }
        draw = reduced_;
    }
    DrawPoints(painter, kind, draw);
    return plot.adjusted(0, 0, 1, 1);
}

template <typename P>
void CurveRaster::DrawPoints(QPainter& painter, CurveKind kind, std::span<const P> points) {
    if (kind == CurveKind::Line) {
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        return;
    }
    // Markers: a diagonal cross of half-size 2 on each point.
    crosses_.clear();
    crosses_.reserve(points.size() * 2);
    for (const P& p : points) {
        const QPointF c(std::round(p.x()), std::round(p.y()));
        crosses_.emplace_back(c + QPointF(-2, -2), c + QPointF(2, 2));
        crosses_.emplace_back(c + QPointF(-2, 2), c + QPointF(2, -2));
    }
    painter.drawLines(crosses_.data(), static_cast<int>(crosses_.size()));
}

}  // namespace scopra
