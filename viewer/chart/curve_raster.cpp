#include "chart/curve_raster.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "chart/curve_thinning.h"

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
                        bool allPoints, const PlotTransform& transform, const CurveTarget& target) {
    drawnPixels_ = nullptr;
    drawnExact_ = nullptr;
    drawnCount_ = 0;
    if (points.empty()) {
        return {};
    }
    const QRect& plot = target.plot;
    const size_t columns = static_cast<size_t>(std::max(1, plot.width()));
    const int room = std::max(kPointRoom, static_cast<int>(std::ceil(target.markerArm)) + 1);

    // Whole pixels, a repeated pixel left out (curve_thinning.h). Written in place into a
    // buffer that only grows.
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
        const QRect touched = BoundsOf(draw).adjusted(-room, -room, room, room);
        if (ThinsPerColumn(kind, allPoints, kept, columns, target.penPixels)) {
            ThinLineToColumns(pixels_.data(), kept, reducedPixels_);
            draw = reducedPixels_;
        }
        drawnPixels_ = draw.data();
        drawnCount_ = draw.size();
        DrawPoints(painter, kind, draw, target);
        return touched;
    }

    // Far beyond the plot: fractional positions.
    exact_.clear();
    exact_.reserve(points.size());
    ForEachPixel(points, transform, [this](double px, double py) {
        exact_.emplace_back(px, py);
        return true;
    });
    std::span<const QPointF> draw = exact_;
    if (kind == CurveKind::Markers) {
        ThinMarkersToPixels(exact_.data(), exact_.size(), reduced_);
        draw = reduced_;
    } else if (ThinsPerColumn(kind, allPoints, exact_.size(), columns, target.penPixels)) {
        ThinLineToColumns(exact_.data(), exact_.size(), reduced_);
        draw = reduced_;
    }
    drawnExact_ = draw.data();
    drawnCount_ = draw.size();
    DrawPoints(painter, kind, draw, target);
    return plot.adjusted(0, 0, 1, 1);
}

std::vector<QPointF> CurveRaster::LastDrawn() const {
    std::vector<QPointF> drawn;
    for (size_t i = 0; i < drawnCount_; ++i) {
        drawn.push_back(drawnPixels_ != nullptr ? QPointF(drawnPixels_[i]) : drawnExact_[i]);
    }
    return drawn;
}

template <typename P>
void CurveRaster::DrawPoints(QPainter& painter, CurveKind kind, std::span<const P> points,
                             const CurveTarget& target) {
    if (target.scale != 1.0) {
        // Output pixels that are not the painter's own: placed in painter units.
        scaled_.clear();
        scaled_.reserve(points.size());
        for (const P& p : points) {
            scaled_.emplace_back(p.x() * target.scale, p.y() * target.scale);
        }
        DrawShapes(painter, kind, std::span<const QPointF>(scaled_),
                   target.markerArm * target.scale, false);
        return;
    }
    DrawShapes(painter, kind, points, target.markerArm, true);
}

template <typename P>
void CurveRaster::DrawShapes(QPainter& painter, CurveKind kind, std::span<const P> points,
                             double arm, bool wholePixels) {
    if (kind == CurveKind::Line) {
        if (points.size() == 1) {  // a line of one point is that point
            painter.drawPoint(points.front());
        } else {
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
        return;
    }
    // Markers: a diagonal cross on each point.
    crosses_.clear();
    crosses_.reserve(points.size() * 2);
    for (const P& p : points) {
        const QPointF c =
            wholePixels ? QPointF(std::round(p.x()), std::round(p.y())) : QPointF(p.x(), p.y());
        crosses_.emplace_back(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        crosses_.emplace_back(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
    painter.drawLines(crosses_.data(), static_cast<int>(crosses_.size()));
}

}  // namespace scopra
