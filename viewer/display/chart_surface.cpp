/*
 * Binds the CurveChart model to Qt. Model changes count up a ChartPicture version and emit
 * repaintRequested, and cursor and beep requests become signals. Paint brings the picture up to
 * date and then draws the overlays over it. Percentage zooms may animate: the target limits are
 * set at once, and a QVariantAnimation moves the shown range from the old axes to the target over
 * kAnimationMs.
 */
#include "display/chart_surface.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace scopra {

namespace {

constexpr int kAnimationMs = 160;

// t = 0 gives a and t = 1 gives b; for example a = 0, b = 10, t = 0.25 gives 2.5.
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

void ChartSurface::PointsAdded() {
    // Points arrive one at a time too: one repaint request for all of them.
    if (picture_.Current()) {
        // While the picture is stale, further points add no version and no repaint request; the
        // next Draw picks them all up.
        CurvesChanged();
    }
}

void ChartSurface::SetBackgroundColor(QColor color) {
    look_.background = color;
    AxesChanged();
}

void ChartSurface::SetHighlightColor(QColor color) {
    CurveChart::SetHighlightColor(FromQColor(color));
}

bool ChartSurface::Animating() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

// ---- Axes ----

void ChartSurface::StopAnimation() {
    if (Animating()) {
        animation_->stop();
    }
}

void ChartSurface::SetBottomAxis(double min, double max) {
    // The animation is stopped first so that no later frame moves the shown range away from the
    // axes set here.
    StopAnimation();
    CurveChart::SetBottomAxis(min, max);
}

void ChartSurface::SetLeftAxis(double min, double max) {
    StopAnimation();
    CurveChart::SetLeftAxis(min, max);
}

void ChartSurface::ZoomPercent(double percent) {
    StopAnimation();
    if (!animate_) {
        CurveChart::ZoomPercent(percent);
        return;
    }
    // The range shown at this moment is the start, so a zoom begun during another continues from
    // where that one stopped.
    fromBottom_ = ShownBottomAxis();
    fromLeft_ = ShownLeftAxis();
    SetLimits(Zoomed(BottomAxis(), percent), Zoomed(LeftAxis(), percent));
    // The animation is created once and reused. Each frame reads BottomAxis and LeftAxis anew
    // rather than capturing the target.
    if (!animation_) {
        animation_ = std::make_unique<QVariantAnimation>();
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        animation_->setDuration(kAnimationMs);
        animation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation_.get(), &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) {
                    const double t = value.toDouble();
                    const AxisRange bottom = BottomAxis();
                    const AxisRange left = LeftAxis();
                    SetShown({Lerp(fromBottom_.min, bottom.min, t),
                              Lerp(fromBottom_.max, bottom.max, t)},
                             {Lerp(fromLeft_.min, left.min, t), Lerp(fromLeft_.max, left.max, t)});
                });
    }
    animation_->start();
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

void ChartSurface::PaintContent(QPainter& painter) const {
    PaintAxes(painter, look_, {});
    PaintCurves(painter, look_, {}, 1.0);
}

void ChartSurface::PaintOverlay(QPainter& painter) {
    CurveChart::PaintOverlay(painter, look_, {}, painter.font());
}

void ChartSurface::Paint(QPainter& painter, qreal devicePixelRatio) {
    picture_.Draw(
        painter, Size(), devicePixelRatio, [this](QPainter& p) { PaintAxes(p, look_, {}); },
        [this](QPainter& p) { return PaintCurves(p, look_, {}, 1.0); });
    // The overlays are drawn after the picture on every paint, so their changes never need a new
    // picture.
    PaintOverlay(painter);
}

}  // namespace scopra
