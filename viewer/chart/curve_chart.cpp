/*
 * Implements CurveChart. It keeps curves as points in axis values with a lazily measured extent,
 * and keeps the axis limits apart from the ranges the ChartAxes layout shows. It paints the axes,
 * the envelope, the curves and the event handler's overlays onto a QPainter. Changes are reported
 * through the virtual hooks CurvesChanged, AxesChanged and PointsAdded. Layout setters call
 * AxesChanged only when ChartAxes reports a change, except SetFont and SetPrintFont, which always
 * call it. PaintCurves maps the layout's plot to output pixels, passes each curve to the
 * CurveRaster to be thinned and drawn, and records the plot and the point count for later queries.
 */
#include "chart/curve_chart.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace scopra {

namespace {

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A non-finite limit (NaN or an infinity) becomes 0, so SetBottomAxis(NaN, 10) gives the range 0
// to 10. The order of min and max is kept as given.
AxisRange Sanitized(double min, double max) {
    if (!std::isfinite(min)) {
        min = 0.0;
    }
    if (!std::isfinite(max)) {
        max = 0.0;
    }
    return {min, max};
}

int Whole(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

CurveChart::CurveChart() = default;
CurveChart::~CurveChart() = default;

void CurveChart::SetSize(QSize size) {
    if (axes_.SetSize(size)) {
        AxesChanged();
    }
}

void CurveChart::SetFont(const QFont& font) {
    axes_.SetFont(font);
    AxesChanged();
}

void CurveChart::SetPrintFont(const QFont& font) {
    axes_.SetPrintFont(font);
    AxesChanged();
}

void CurveChart::SetDecimalChar(char decimalChar) {
    if (axes_.SetDecimalChar(decimalChar)) {
        AxesChanged();
    }
}

// ---- Curves ----

int CurveChart::AddCurve(CurveKind kind, bool allPoints) {
    // A new curve starts without points and in the default grey. The returned index is its
    // position in curves_, which only RemoveAllCurves changes.
    Curve curve;
    curve.kind = kind;
    curve.allPoints = allPoints;
    curves_.push_back(std::move(curve));
    CurvesChanged();
    return static_cast<int>(curves_.size()) - 1;
}

void CurveChart::RemoveAllCurves() {
    curves_.clear();
    CurvesChanged();
}

void CurveChart::ClearCurve(int index) {
    // An index out of range is ignored. Dropping the extent makes CurveLimits measure again, which
    // yields all zeros for the now empty curve.
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].points.clear();
        curves_[static_cast<size_t>(index)].extent.reset();
        CurvesChanged();
    }
}

void CurveChart::SetCurveColor(int index, ChartColor color) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].color = color;
        CurvesChanged();
    }
}

ChartColor CurveChart::CurveColor(int index) const {
    // For an index out of range, CurveColor gives 0 (black) and CurveKindOf gives Line, instead of
    // failing.
    return index >= 0 && index < CurveCount() ? curves_[static_cast<size_t>(index)].color : 0;
}

CurveKind CurveChart::CurveKindOf(int index) const {
    return index >= 0 && index < CurveCount() ? curves_[static_cast<size_t>(index)].kind
                                              : CurveKind::Line;
}

void CurveChart::AddCurvePoint(int index, double x, double y) {
    const ValuePoint point{x, y};
    // A single point goes through the same path as a span, so finite-value filtering and
    // PointsAdded apply to it as well.
    AddCurvePoints(index, std::span<const ValuePoint>(&point, 1));
}

void CurveChart::AddCurvePoints(int index, std::span<const ValuePoint> points) {
    if (index < 0 || index >= CurveCount()) {
        return;
    }
    Curve& curve = curves_[static_cast<size_t>(index)];
    const size_t before = curve.points.size();
    // Example: a curve of capacity 8 holding 8 points reserves 16 when one point is added, not 9.
    if (curve.points.capacity() < before + points.size()) {
        // Curves also grow a point at a time: room for twice as many keeps that linear.
        curve.points.reserve(std::max(before + points.size(), 2 * curve.points.capacity()));
    }
    // The vector first grows to hold every new point. Each point is then written at position kept,
    // and kept advances only if both coordinates are finite, so the next point overwrites a
    // rejected one; the final resize drops the unused tail. Example: adding (1,2), (NaN,3) and
    // (4,5) to an empty curve leaves (1,2) and (4,5).
    curve.points.resize(before + points.size());
    QPointF* out = curve.points.data();
    size_t kept = before;
    for (const ValuePoint& p : points) {
        // A point that is not a finite number has no place on an axis.
        out[kept] = QPointF(p.x, p.y);
        kept += static_cast<size_t>(std::isfinite(p.x) && std::isfinite(p.y));
    }
    curve.points.resize(kept);
    // The extent is dropped only if a point was actually kept. PointsAdded is called even when
    // every point was rejected.
    if (kept > before) {
        curve.extent.reset();  // measured when asked for
    }
    PointsAdded();
}

int CurveChart::CurvePointCount(int index) const {
    return index >= 0 && index < CurveCount()
               ? static_cast<int>(curves_[static_cast<size_t>(index)].points.size())
               : 0;
}

std::vector<ValuePoint> CurveChart::CurvePoints(int index) const {
    // This returns a converted copy of the stored points. An index out of range gives an empty
    // vector.
    std::vector<ValuePoint> points;
    if (index >= 0 && index < CurveCount()) {
        const std::vector<QPointF>& own = curves_[static_cast<size_t>(index)].points;
        points.reserve(own.size());
        for (const QPointF& p : own) {
            points.push_back({p.x(), p.y()});
        }
    }
    return points;
}

void CurveChart::SetEnvelope(const ChartEnvelope& envelope) {
    envelope_ = envelope;
    CurvesChanged();
}

CurveExtent CurveChart::CurveLimits(int index) const {
    if (index < 0 || index >= CurveCount()) {
        return {};
    }
    const Curve& curve = curves_[static_cast<size_t>(index)];
    // The extent is measured on the first request and cached in the mutable field until points
    // change. Starting from the first point, not from 0, keeps a curve whose values are all
    // negative from reporting 0 as its maximum.
    if (!curve.extent) {
        CurveExtent e;
        if (!curve.points.empty()) {
            e = {curve.points[0].x(), curve.points[0].x(), curve.points[0].y(),
                 curve.points[0].y()};
        }
        for (const QPointF& p : curve.points) {
            e.xMin = std::min(e.xMin, p.x());
            e.xMax = std::max(e.xMax, p.x());
            e.yMin = std::min(e.yMin, p.y());
            e.yMax = std::max(e.yMax, p.y());
        }
        curve.extent = e;
    }
    return *curve.extent;
}

// ---- Axes ----

void CurveChart::SetShown(AxisRange bottom, AxisRange left) {
    // AxesChanged follows only when ChartAxes reports that the shown ranges actually differ.
    if (axes_.SetRanges(bottom, left)) {
        AxesChanged();
    }
}

void CurveChart::SetBottomAxis(double min, double max) {
    // Both stored limits are shown again, so setting one axis also ends a differing shown range on
    // the other axis.
    bottom_ = Sanitized(min, max);
    SetShown(bottom_, left_);
}

void CurveChart::SetLeftAxis(double min, double max) {
    left_ = Sanitized(min, max);
    SetShown(bottom_, left_);
}

void CurveChart::SetBottomAxisTitle(std::string_view utf8) {
    if (axes_.SetBottomTitle(ToQString(utf8))) {
        AxesChanged();
    }
}

void CurveChart::SetLeftAxisTitle(std::string_view utf8) {
    if (axes_.SetLeftTitle(ToQString(utf8))) {
        AxesChanged();
    }
}

AxisRange CurveChart::Zoomed(AxisRange r, double percent) {
    // Each end moves inward by (percent − 100) percent of the width. For the range 0 to 100, 120
    // percent gives 20 to 80, 80 percent gives −20 to 120, and 100 percent leaves the range
    // unchanged.
    const double d = (r.max - r.min) * (percent - 100.0) / 100.0;
    return AxisRange{r.min + d, r.max - d};
}

void CurveChart::ZoomPercent(double percent) {
    bottom_ = Zoomed(bottom_, percent);
    left_ = Zoomed(left_, percent);
    SetShown(bottom_, left_);
}

PixelRect CurveChart::PlotRect() const {
    const QRect r = axes_.Plot();
    // QRect's right and bottom are the last pixel inside, the same convention as PixelRect.
    return {r.left(), r.top(), r.right(), r.bottom()};
}

// ---- Painting ----

void CurveChart::PaintAxes(QPainter& painter, const ChartLook& look,
                           const ChartPlacement& place) const {
    axes_.Paint(painter, look, place);
}

QRect CurveChart::PaintCurves(QPainter& painter, const ChartLook& look, const ChartPlacement& place,
                              double outputPerUnit) const {
    // The plot in whole output pixels: on the screen the layout's own pixels, on paper the
    // pixels of the page nearest to its edges.
    const QRect layoutPlot = axes_.Plot();
    // Example: with outputPerUnit 4, a corner that place maps to painter point (10.3, 20) becomes
    // output pixel (41, 80). With outputPerUnit 1, the corners stay in painter pixels.
    const QPointF topLeft = place.Map(layoutPlot.left(), layoutPlot.top()) * outputPerUnit;
    const QPointF bottomRight = place.Map(layoutPlot.right(), layoutPlot.bottom()) * outputPerUnit;
    const QRect plot(QPoint(Whole(topLeft.x()), Whole(topLeft.y())),
                     QPoint(Whole(bottomRight.x()), Whole(bottomRight.y())));
    lastPlot_ = plot;
    CurveTarget target;
    target.plot = plot;
    // scale turns output pixels back into painter units. markerArm is two of place's units,
    // expressed in output pixels.
    target.scale = 1.0 / outputPerUnit;
    target.markerArm = 2.0 * place.unit * outputPerUnit;
    // The clip includes the plot's last column and row (width + 1). On the screen it is set as an
    // integer rectangle, so its edges fall on whole pixels.
    const QRectF clip(plot.left() * target.scale, plot.top() * target.scale,
                      (plot.width() + 1) * target.scale, (plot.height() + 1) * target.scale);

    painter.save();
    if (target.scale == 1.0) {
        painter.setClipRect(clip.toRect());
    } else {
        painter.setClipRect(clip);
    }
    // Antialiasing is off because the raster rounds positions to whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const PlotTransform transform = PlotTransform::Of(plot, axes_.Bottom(), axes_.Left());
    // pt is device pixels per typographic point. penPixels is the pen's width in output pixels,
    // which the raster uses to decide on thinning. Example: curvePt 1.5 at 96 dpi with
    // outputPerUnit 1 gives 2. Without curvePt, a one-pixel pen is assumed.
    const double pt = look.curvePt > 0.0 && painter.device() != nullptr
                          ? painter.device()->logicalDpiY() / 72.0
                          : 0.0;
    target.penPixels = look.curvePt > 0.0 ? look.curvePt * pt * outputPerUnit : 1.0;
    QRect drawn;
    if (!envelope_.Empty()) {
        PaintEnvelope(painter, look, transform, target);
        drawn = plot;  // the band is wide: it counts as touching all of the plot
    }
    // Counts the points drawn in this paint after thinning, summed over all curves.
    pointsDrawn_ = 0;
    for (const Curve& curve : curves_) {
        if (curve.points.empty()) {
            continue;
        }
        QPen pen(ToQColor(curve.color));
        if (look.curvePt > 0.0) {
            pen.setWidthF(look.curvePt * pt);
        } else {
            pen.setWidth(0);
        }
        painter.setPen(pen);
        // drawn collects the union of the rectangles that each curve touched. Empty curves add
        // nothing.
        drawn |=
            raster_.Draw(painter, curve.points, curve.kind, curve.allPoints, transform, target);
        pointsDrawn_ += raster_.LastDrawnCount();
    }
    painter.restore();
    // The union is limited to the plot, including its last column and row. On paper it is
    // converted back to painter units, and toAlignedRect widens it to whole units.
    drawn &= plot.adjusted(0, 0, 1, 1);
    if (target.scale == 1.0 || drawn.isEmpty()) {
        return drawn;
    }
    return QRectF(drawn.left() * target.scale, drawn.top() * target.scale,
                  drawn.width() * target.scale, drawn.height() * target.scale)
        .toAlignedRect();
}

void CurveChart::PaintEnvelope(QPainter& painter, const ChartLook& look,
                               const PlotTransform& transform, const CurveTarget& target) const {
    // Painter units of an axis value; positions far outside the plot are limited so that they
    // stay representable (the painter clips them).
    const auto at = [&](double x, double y) {
        constexpr double kLimit = 1.0e7;
        // This uses the same formula as the raster's transform, so the band lines up with the
        // curves.
        const double px = transform.ox + (x - transform.xMin) * transform.sx;
        const double py = transform.oy - (y - transform.yMin) * transform.sy;
        return QPointF(std::clamp(px, -kLimit, kLimit) * target.scale,
                       std::clamp(py, -kLimit, kLimit) * target.scale);
    };
    // A band of equal minimum and maximum still shows as a thin line.
    QPen bandPen(look.band);
    bandPen.setWidth(0);
    QPen medianPen(look.median);
    // medianPt is converted from points to device pixels through the logical DPI. Without medianPt
    // or a device, a 2-pixel cosmetic pen keeps the same width under any transform.
    if (look.medianPt > 0.0 && painter.device() != nullptr) {
        medianPen.setWidthF(look.medianPt * painter.device()->logicalDpiY() / 72.0);
    } else {
        medianPen.setWidth(2);
        medianPen.setCosmetic(true);
    }
    if (look.dashedMedian) {
        medianPen.setStyle(Qt::DashLine);
    }
    medianPen.setCapStyle(Qt::FlatCap);
    medianPen.setJoinStyle(Qt::RoundJoin);

    // Each run of X values that curves cover is one band; where none does, the band breaks.
    const std::vector<EnvelopePoint>& points = envelope_.points;
    QPolygonF band;
    QPolygonF median;
    size_t begin = 0;
    // Example: counts n of 3, 3, 0 and 2 give one band over the first two points and another over
    // the last point.
    while (begin < points.size()) {
        if (points[begin].n == 0) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < points.size() && points[end].n > 0) {
            ++end;
        }
        band.clear();
        median.clear();
        for (size_t i = begin; i < end; ++i) {
            band.append(at(points[i].x, points[i].max));
            median.append(at(points[i].x, points[i].median));
        }
        // The minima are appended in reverse, so the outline runs back along the lower edge and
        // the polygon closes without crossing itself.
        for (size_t i = end; i > begin; --i) {
            band.append(at(points[i - 1].x, points[i - 1].min));
        }
        painter.setPen(bandPen);
        painter.setBrush(look.band);
        painter.drawPolygon(band);
        painter.setPen(medianPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(median);
        begin = end;
    }
}

void CurveChart::PaintOverlay(QPainter& painter, const ChartLook& look, const ChartPlacement& place,
                              const QFont& font) {
    // Without an event handler nothing is drawn. Otherwise the handler draws through a
    // PainterCanvas built on this painter, the placement, the font, the look's overlay line and
    // the member overlayTexts_.
    if (handler_ == nullptr) {
        return;
    }
    PainterCanvas canvas(painter, overlayTexts_, font, place, look.overlayLine);
    handler_->ChartAfterDraw(canvas);
}

}  // namespace scopra
