#include "display/chart_surface.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "display/curve_reduction.h"
#include "display/painter_canvas.h"
#include "util/number_format.h"

namespace scopra {

namespace {

constexpr int kTickLength = 4;
constexpr int kGap = 4;
constexpr int kAnimationMs = 160;

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString TickLabel(double value, int decimals) {
    return QString::fromStdString(FormatValue(decimals, "", value));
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

ChartSurface::ChartSurface(QObject* parent) : QObject(parent) {
    font_.setPixelSize(12);
}

ChartSurface::~ChartSurface() = default;

void ChartSurface::SetSize(QSize size) {
    size = size.expandedTo(QSize(1, 1));
    if (size == size_) {
        return;
    }
    size_ = size;
    InvalidateLayout();
}

void ChartSurface::SetFont(const QFont& font) {
    font_ = font;
    InvalidateLayout();
}

void ChartSurface::SetBackgroundColor(QColor color) {
    background_ = color;
    InvalidateContent();
}

void ChartSurface::SetHighlightColor(QColor color) {
    highlight_ = FromQColor(color);
}

bool ChartSurface::Animating() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void ChartSurface::InvalidateContent() {
    cacheValid_ = false;
    Repaint();
}

void ChartSurface::InvalidateLayout() {
    layoutValid_ = false;
    InvalidateContent();
}

// ---- Curves ----

int ChartSurface::AddCurve(CurveKind kind, bool allPoints) {
    Curve curve;
    curve.kind = kind;
    curve.allPoints = allPoints;
    curves_.push_back(std::move(curve));
    InvalidateContent();
    return static_cast<int>(curves_.size()) - 1;
}

void ChartSurface::RemoveAllCurves() {
    curves_.clear();
    InvalidateContent();
}

void ChartSurface::ClearCurve(int index) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].points.clear();
        curves_[static_cast<size_t>(index)].extent = {};
        InvalidateContent();
    }
}

void ChartSurface::SetCurveColor(int index, ChartColor color) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].color = color;
        InvalidateContent();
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
    // A point that is not a finite number has no place on an axis.
    if (index < 0 || index >= CurveCount() || !std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    Curve& curve = curves_[static_cast<size_t>(index)];
    if (curve.points.empty()) {
        curve.extent = {x, x, y, y};
    } else {
        curve.extent.xMin = std::min(curve.extent.xMin, x);
        curve.extent.xMax = std::max(curve.extent.xMax, x);
        curve.extent.yMin = std::min(curve.extent.yMin, y);
        curve.extent.yMax = std::max(curve.extent.yMax, y);
    }
    curve.points.emplace_back(x, y);
    if (cacheValid_) {
        InvalidateContent();
    }
}

int ChartSurface::CurvePointCount(int index) const {
    return index >= 0 && index < CurveCount()
               ? static_cast<int>(curves_[static_cast<size_t>(index)].points.size())
               : 0;
}

CurveExtent ChartSurface::CurveLimits(int index) const {
    return index >= 0 && index < CurveCount() ? curves_[static_cast<size_t>(index)].extent
                                              : CurveExtent{};
}

// ---- Axes ----

void ChartSurface::StopAnimation() {
    if (Animating()) {
        animation_->stop();
    }
}

void ChartSurface::SetShown(AxisRange bottom, AxisRange left) {
    if (bottom == shownBottom_ && left == shownLeft_) {
        return;
    }
    shownBottom_ = bottom;
    shownLeft_ = left;
    InvalidateLayout();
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
    bottomTitle_ = ToQString(utf8);
    InvalidateLayout();
}

void ChartSurface::SetLeftAxisTitle(std::string_view utf8) {
    leftTitle_ = ToQString(utf8);
    InvalidateLayout();
}

void ChartSurface::ZoomPercent(double percent) {
    const auto zoomed = [percent](AxisRange r) {
        const double d = (r.max - r.min) * (percent - 100.0) / 100.0;
        return AxisRange{r.min + d, r.max - d};
    };
    StopAnimation();
    fromBottom_ = shownBottom_;
    fromLeft_ = shownLeft_;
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

// ---- Layout and conversions ----

const ChartSurface::Layout& ChartSurface::CurrentLayout() const {
    if (layoutValid_) {
        return layout_;
    }
    const QFontMetrics metrics(font_);
    const int lineHeight = metrics.height();
    const int width = size_.width();
    const int height = size_.height();

    // The number of labels follows the room the axes have; the room on the left follows
    // the widest label.
    const int approxPlotHeight = std::max(1, height - 3 * lineHeight - 2 * kGap);
    layout_.yTicks = ComputeAxisTicks(shownLeft_.min, shownLeft_.max,
                                      std::clamp(approxPlotHeight / (lineHeight * 2), 2, 12));
    int labelWidth = 0;
    for (const double v : layout_.yTicks.values) {
        labelWidth =
            std::max(labelWidth, metrics.horizontalAdvance(TickLabel(v, layout_.yTicks.decimals)));
    }
    const int leftMargin =
        kGap + (leftTitle_.isEmpty() ? 0 : lineHeight + kGap) + labelWidth + kGap + kTickLength;
    const int bottomMargin =
        kTickLength + kGap + lineHeight + (bottomTitle_.isEmpty() ? 0 : kGap + lineHeight) + kGap;
    const int topMargin = lineHeight / 2 + kGap;
    const int plotWidthGuess = std::max(1, width - leftMargin - 3 * lineHeight);
    const int xLabelRoom = std::max(metrics.horizontalAdvance(QStringLiteral("-0000.000")), 1);
    layout_.xTicks = ComputeAxisTicks(shownBottom_.min, shownBottom_.max,
                                      std::clamp(plotWidthGuess / (xLabelRoom + 16), 2, 12));
    int lastLabel = 0;
    if (!layout_.xTicks.values.empty()) {
        lastLabel = metrics.horizontalAdvance(
            TickLabel(layout_.xTicks.values.back(), layout_.xTicks.decimals));
    }
    const int rightMargin = std::max(lastLabel / 2, lineHeight) + kGap;
    const int plotRight = std::max(leftMargin + 1, width - rightMargin - 1);
    const int plotBottom = std::max(topMargin + 1, height - bottomMargin - 1);
    layout_.plot = QRect(QPoint(leftMargin, topMargin), QPoint(plotRight, plotBottom));
    layoutValid_ = true;
    return layout_;
}

PixelRect ChartSurface::PlotRect() const {
    const QRect r = CurrentLayout().plot;
    return {r.left(), r.top(), r.right(), r.bottom()};
}

double ChartSurface::XToPixel(double x) const {
    const QRect r = CurrentLayout().plot;
    const double range = shownBottom_.max - shownBottom_.min;
    if (range == 0.0) {
        return r.left() + r.width() / 2.0;
    }
    return r.left() + (x - shownBottom_.min) * (r.right() - r.left()) / range;
}

double ChartSurface::YToPixel(double y) const {
    const QRect r = CurrentLayout().plot;
    const double range = shownLeft_.max - shownLeft_.min;
    if (range == 0.0) {
        return r.top() + r.height() / 2.0;
    }
    return r.bottom() - (y - shownLeft_.min) * (r.bottom() - r.top()) / range;
}

double ChartSurface::PixelToX(double px) const {
    const QRect r = CurrentLayout().plot;
    const double span = r.right() - r.left();
    if (span <= 0.0) {
        return shownBottom_.min;
    }
    return shownBottom_.min + (px - r.left()) * (shownBottom_.max - shownBottom_.min) / span;
}

double ChartSurface::PixelToY(double py) const {
    const QRect r = CurrentLayout().plot;
    const double span = r.bottom() - r.top();
    if (span <= 0.0) {
        return shownLeft_.min;
    }
    return shownLeft_.min + (r.bottom() - py) * (shownLeft_.max - shownLeft_.min) / span;
}

// ---- Host services ----

void ChartSurface::Repaint() {
    if (repaintRequested) {
        repaintRequested();
    }
}

void ChartSurface::SetCursorShape(ChartCursor cursor) {
    if (cursorRequested) {
        cursorRequested(cursor);
    }
}

void ChartSurface::Beep() {
    if (beepRequested) {
        beepRequested();
    }
}

// ---- Painting ----

void ChartSurface::PaintAxes(QPainter& painter, const Layout& layout) const {
    const QRect& plot = layout.plot;
    const QFontMetrics metrics(font_);
    painter.setFont(font_);

    QPen grid(QColor(0xA0, 0xA0, 0xA0));
    grid.setStyle(Qt::DotLine);
    grid.setWidth(0);
    QPen axis(Qt::black);
    axis.setWidth(0);

    for (const double v : layout.xTicks.values) {
        const int x = static_cast<int>(std::lround(XToPixel(v)));
        painter.setPen(grid);
        painter.drawLine(x, plot.top(), x, plot.bottom());
        painter.setPen(axis);
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + kTickLength);
        const QString label = TickLabel(v, layout.xTicks.decimals);
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(x - w / 2, plot.bottom() + kTickLength + kGap + metrics.ascent(), label);
    }
    for (const double v : layout.yTicks.values) {
        const int y = static_cast<int>(std::lround(YToPixel(v)));
        painter.setPen(grid);
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(axis);
        painter.drawLine(plot.left() - kTickLength, y, plot.left(), y);
        const QString label = TickLabel(v, layout.yTicks.decimals);
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(plot.left() - kTickLength - kGap - w,
                         y - metrics.height() / 2 + metrics.ascent(), label);
    }
    painter.setPen(axis);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    QPen frame(QColor(0x80, 0x80, 0x80));
    frame.setWidth(0);
    painter.setPen(frame);
    painter.drawLine(plot.topLeft(), plot.topRight());
    painter.drawLine(plot.topRight(), plot.bottomRight());

    painter.setPen(Qt::black);
    if (!bottomTitle_.isEmpty()) {
        const int w = metrics.horizontalAdvance(bottomTitle_);
        const int y = plot.bottom() + kTickLength + kGap + metrics.height() + kGap;
        painter.drawText(plot.center().x() - w / 2, y + metrics.ascent(), bottomTitle_);
    }
    if (!leftTitle_.isEmpty()) {
        const int w = metrics.horizontalAdvance(leftTitle_);
        painter.save();
        painter.translate(kGap + metrics.ascent(), plot.center().y() + w / 2);
        painter.rotate(-90);
        painter.drawText(0, 0, leftTitle_);
        painter.restore();
    }
}

void ChartSurface::PaintCurves(QPainter& painter, const Layout& layout) const {
    const QRect& plot = layout.plot;
    painter.save();
    painter.setClipRect(plot.adjusted(0, 0, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double bx = shownBottom_.max - shownBottom_.min;
    const double by = shownLeft_.max - shownLeft_.min;
    const double sx = bx == 0.0 ? 0.0 : (plot.right() - plot.left()) / bx;
    const double sy = by == 0.0 ? 0.0 : (plot.bottom() - plot.top()) / by;
    const double ox = bx == 0.0 ? plot.left() + plot.width() / 2.0 : plot.left();
    const double oy = by == 0.0 ? plot.top() + plot.height() / 2.0 : plot.bottom();
    const size_t columns = static_cast<size_t>(std::max(1, plot.width()));

    for (const Curve& curve : curves_) {
        if (curve.points.empty()) {
            continue;
        }
        scratch_.resize(curve.points.size());
        for (size_t i = 0; i < curve.points.size(); ++i) {
            scratch_[i] = QPointF(ox + (curve.points[i].x() - shownBottom_.min) * sx,
                                  oy - (curve.points[i].y() - shownLeft_.min) * sy);
        }
        const std::vector<QPointF>* draw = &scratch_;
        if (!curve.allPoints && scratch_.size() > columns) {
            if (curve.kind == CurveKind::Line) {
                ReduceLinePerColumn(scratch_.data(), scratch_.size(), reduced_);
            } else {
                ReduceMarkersPerPixel(scratch_.data(), scratch_.size(), reduced_);
            }
            draw = &reduced_;
        }
        QPen pen(ToQColor(curve.color));
        pen.setWidth(0);
        painter.setPen(pen);
        if (curve.kind == CurveKind::Line) {
            painter.drawPolyline(draw->data(), static_cast<int>(draw->size()));
        } else {
            std::vector<QLineF> crosses;
            crosses.reserve(draw->size() * 2);
            for (const QPointF& p : *draw) {
                const QPointF c(std::round(p.x()), std::round(p.y()));
                crosses.emplace_back(c + QPointF(-2, -2), c + QPointF(2, 2));
                crosses.emplace_back(c + QPointF(-2, 2), c + QPointF(2, -2));
            }
            painter.drawLines(crosses.data(), static_cast<int>(crosses.size()));
        }
    }
    painter.restore();
}

void ChartSurface::PaintContent(QPainter& painter) const {
    const Layout& layout = CurrentLayout();
    painter.fillRect(QRect(QPoint(0, 0), size_), background_);
    PaintAxes(painter, layout);
    PaintCurves(painter, layout);
}

void ChartSurface::PaintOverlay(QPainter& painter) {
    if (handler_ == nullptr) {
        return;
    }
    PainterCanvas canvas(painter);
    handler_->ChartAfterDraw(canvas);
}

void ChartSurface::Paint(QPainter& painter, qreal devicePixelRatio) {
    if (devicePixelRatio <= 0.0) {
        devicePixelRatio = 1.0;
    }
    const QSize pixels(static_cast<int>(std::ceil(size_.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size_.height() * devicePixelRatio)));
    if (!cacheValid_ || cache_.size() != pixels || cacheRatio_ != devicePixelRatio) {
        if (cache_.size() != pixels) {
            cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        }
        cache_.setDevicePixelRatio(devicePixelRatio);
        cacheRatio_ = devicePixelRatio;
        QPainter content(&cache_);
        PaintContent(content);
        content.end();
        cacheValid_ = true;
        ++renderCount_;
    }
    painter.drawImage(QPoint(0, 0), cache_);
    PaintOverlay(painter);
}

}  // namespace scopra
