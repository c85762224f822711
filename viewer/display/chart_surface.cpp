#include "display/chart_surface.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace scopra {

namespace {

constexpr int kAnimationMs = 160;

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

AxisRange Sanitized(double min, double max) {
    if (!std::isfinite(min)) {
        min = 0.0;
    }
    if (!std::isfinite(max)) {
        max = 0.0;
    }
    return {min, max};
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

ChartSurface::ChartSurface(QObject* parent) : QObject(parent) {}

ChartSurface::~ChartSurface() = default;

void ChartSurface::CurvesChanged() {
    picture_.CurvesChanged();
    Repaint();
}

void ChartSurface::AxesChanged() {
    picture_.AxesChanged();
    Repaint();
}

void ChartSurface::SetSize(QSize size) {
    if (axes_.SetSize(size)) {
        AxesChanged();
    }
}

void ChartSurface::SetFont(const QFont& font) {
    axes_.SetFont(font);
    AxesChanged();
}

void ChartSurface::SetBackgroundColor(QColor color) {
    background_ = color;
    AxesChanged();
}

void ChartSurface::SetHighlightColor(QColor color) {
    highlight_ = FromQColor(color);
}

bool ChartSurface::Animating() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

// ---- Curves ----

int ChartSurface::AddCurve(CurveKind kind, bool allPoints) {
    Curve curve;
    curve.kind = kind;
    curve.allPoints = allPoints;
    curves_.push_back(std::move(curve));
    CurvesChanged();
    return static_cast<int>(curves_.size()) - 1;
}

void ChartSurface::RemoveAllCurves() {
    curves_.clear();
    CurvesChanged();
}

void ChartSurface::ClearCurve(int index) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].points.clear();
        curves_[static_cast<size_t>(index)].extent.reset();
        CurvesChanged();
    }
}

void ChartSurface::SetCurveColor(int index, ChartColor color) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].color = color;
        CurvesChanged();
    }
}

ChartColor ChartSurface::CurveColor(int index) const {
    return index >= 0 && index < CurveCount() ? curves_[static_cast<size_t>(index)].color : 0;
}

CurveKind ChartSurface::CurveKindOf(int index) const {
    return index >= 0 && index < CurveCount() ? curves_[static_cast<size_t>(index)].kind
                                              : CurveKind::Line;
}

void ChartSurface::AddCurvePoint(int index, double x, double y) {
    const ValuePoint point{x, y};
    AddCurvePoints(index, std::span<const ValuePoint>(&point, 1));
}

void ChartSurface::AddCurvePoints(int index, std::span<const ValuePoint> points) {
    if (index < 0 || index >= CurveCount()) {
        return;
    }
    Curve& curve = curves_[static_cast<size_t>(index)];
    const size_t before = curve.points.size();
    if (curve.points.capacity() < before + points.size()) {
        // Curves also grow a point at a time: room for twice as many keeps that linear.
        curve.points.reserve(std::max(before + points.size(), 2 * curve.points.capacity()));
    }
    curve.points.resize(before + points.size());
    QPointF* out = curve.points.data();
    size_t kept = before;
    for (const ValuePoint& p : points) {
        // A point that is not a finite number has no place on an axis.
        out[kept] = QPointF(p.x, p.y);
        kept += static_cast<size_t>(std::isfinite(p.x) && std::isfinite(p.y));
    }
    curve.points.resize(kept);
    if (kept > before) {
        curve.extent.reset();  // measured when asked for
    }
    // Points arrive one at a time too: one repaint request for all of them.
    if (picture_.Current()) {
        CurvesChanged();
    }
}

int ChartSurface::CurvePointCount(int index) const {
    return index >= 0 && index < CurveCount()
               ? static_cast<int>(curves_[static_cast<size_t>(index)].points.size())
               : 0;
}

CurveExtent ChartSurface::CurveLimits(int index) const {
    if (index < 0 || index >= CurveCount()) {
        return {};
    }
    const Curve& curve = curves_[static_cast<size_t>(index)];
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

void ChartSurface::StopAnimation() {
    if (Animating()) {
        animation_->stop();
    }
}

void ChartSurface::SetShown(AxisRange bottom, AxisRange left) {
    if (axes_.SetRanges(bottom, left)) {
        AxesChanged();
    }
}

void ChartSurface::SetBottomAxis(double min, double max) {
    StopAnimation();
    bottom_ = Sanitized(min, max);
    SetShown(bottom_, left_);
}

void ChartSurface::SetLeftAxis(double min, double max) {
    StopAnimation();
    left_ = Sanitized(min, max);
    SetShown(bottom_, left_);
}

void ChartSurface::SetBottomAxisTitle(std::string_view utf8) {
    if (axes_.SetBottomTitle(ToQString(utf8))) {
        AxesChanged();
    }
}

void ChartSurface::SetDecimalChar(char decimalChar) {
    if (axes_.SetDecimalChar(decimalChar)) {
        AxesChanged();
    }
}

void ChartSurface::SetLeftAxisTitle(std::string_view utf8) {
    if (axes_.SetLeftTitle(ToQString(utf8))) {
        AxesChanged();
    }
}

void ChartSurface::ZoomPercent(double percent) {
    const auto zoomed = [percent](AxisRange r) {
        const double d = (r.max - r.min) * (percent - 100.0) / 100.0;
        return AxisRange{r.min + d, r.max - d};
    };
    StopAnimation();
    fromBottom_ = axes_.Bottom();
    fromLeft_ = axes_.Left();
    bottom_ = zoomed(bottom_);
    left_ = zoomed(left_);
    if (!animate_) {
        SetShown(bottom_, left_);
        return;
    }
    if (!animation_) {
        animation_ = std::make_unique<QVariantAnimation>();
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        animation_->setDuration(kAnimationMs);
        animation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(
            animation_.get(), &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                const double t = value.toDouble();
                SetShown(
                    {Lerp(fromBottom_.min, bottom_.min, t), Lerp(fromBottom_.max, bottom_.max, t)},
                    {Lerp(fromLeft_.min, left_.min, t), Lerp(fromLeft_.max, left_.max, t)});
            });
    }
    animation_->start();
}

PixelRect ChartSurface::PlotRect() const {
    const QRect r = axes_.Plot();
    return {r.left(), r.top(), r.right(), r.bottom()};
}

// ---- Host services ----

void ChartSurface::Repaint() {
    emit repaintRequested();
}

void ChartSurface::SetCursorShape(ChartCursor cursor) {
    emit cursorRequested(cursor);
}

void ChartSurface::Beep() {
    emit beepRequested();
}

// ---- Painting ----

QRect ChartSurface::PaintCurves(QPainter& painter) const {
    const QRect plot = axes_.Plot();
    const QRect clip = plot.adjusted(0, 0, 1, 1);
    painter.save();
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const PlotTransform transform = PlotTransform::Of(plot, axes_.Bottom(), axes_.Left());
    QRect drawn;
    for (const Curve& curve : curves_) {
        if (curve.points.empty()) {
            continue;
        }
        QPen pen(ToQColor(curve.color));
        pen.setWidth(0);
        painter.setPen(pen);
        drawn |= raster_.Draw(painter, curve.points, curve.kind, curve.allPoints, transform, plot);
    }
    painter.restore();
    return drawn & clip;
}

void ChartSurface::PaintContent(QPainter& painter) const {
    axes_.Paint(painter, background_);
    PaintCurves(painter);
}

void ChartSurface::PaintOverlay(QPainter& painter) {
    if (handler_ == nullptr) {
        return;
    }
    PainterCanvas canvas(painter, overlayTexts_);
    handler_->ChartAfterDraw(canvas);
}

void ChartSurface::Paint(QPainter& painter, qreal devicePixelRatio) {
    picture_.Draw(
        painter, axes_.Size(), devicePixelRatio,
        [this](QPainter& p) { axes_.Paint(p, background_); },
        [this](QPainter& p) { return PaintCurves(p); });
    PaintOverlay(painter);
}

}  // namespace scopra
