#include "display/chart_surface.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <QVariantAnimation>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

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

// Copies the pixels under a rectangle in logical pixels (with a pixel to spare on each side
// for rounding at other scales) from one image to another of the same size and format.
void CopyPixels(const QImage& from, QImage& to, const QRect& logical) {
    const qreal ratio = from.devicePixelRatio();
    const QRect area = QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                              logical.height() * ratio)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1)
                           .intersected(from.rect());
    if (area.isEmpty()) {
        return;
    }
    const int depth = from.depth() / 8;
    const size_t bytes = static_cast<size_t>(area.width()) * static_cast<size_t>(depth);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + area.left() * depth,
                    from.constScanLine(y) + area.left() * depth, bytes);
    }
}

// The image a painter draws on when its pixels are the image's own: an opaque image, no
// scaling, no clipping, no blending. Filling a rectangle there in one colour needs no paint
// engine: it fills a line of one pixel a row at a time, with a call per row.
QImage* PlainImage(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const bool plain = image->format() == QImage::Format_RGB32 &&
                       painter.deviceTransform().isIdentity() && !painter.hasClipping() &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       painter.opacity() == 1.0;
    return plain ? image : nullptr;
}

// The pixels QPainter::fillRect sets on such an image with an opaque colour.
void FillOpaque(QImage& image, const QRect& rect, const QColor& color) {
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty()) {
        return;
    }
    const QRgb pixel = color.rgb();  // opaque: the alpha byte is set
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + area.left(), line + area.right() + 1, pixel);
    }
}

// Rounds half away from zero, as lround does, without a library call (for values well inside
// the int range).
int RoundToInt(double v) {
    return static_cast<int>(v >= 0.0 ? v + 0.5 : v - 0.5);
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
    labelCache_.clear();
    InvalidateMeasures();
}

void ChartSurface::InvalidateMeasures() {
    measures_.reset();
    InvalidateLayout();
}

void ChartSurface::SetBackgroundColor(QColor color) {
    background_ = color;
    InvalidateAxes();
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

void ChartSurface::InvalidateAxes() {
    axesValid_ = false;
    cacheAxesValid_ = false;
    InvalidateContent();
}

void ChartSurface::InvalidateLayout() {
    layoutValid_ = false;
    InvalidateAxes();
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
        curves_[static_cast<size_t>(index)].extent.reset();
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
    const QString title = ToQString(utf8);
    if (title != bottomTitle_) {
        bottomTitle_ = title;
        InvalidateMeasures();
    }
}

void ChartSurface::SetLeftAxisTitle(std::string_view utf8) {
    const QString title = ToQString(utf8);
    if (title != leftTitle_) {
        leftTitle_ = title;
        InvalidateMeasures();
    }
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

ChartSurface::LabelText ChartSurface::PreparedText(const QString& text,
                                                   const QTransform& turn) const {
    LabelText label;
    label.width = QFontMetrics(font_).horizontalAdvance(text);
    label.text.setText(text);
    label.text.setTextFormat(Qt::PlainText);
    label.text.prepare(turn, font_);
    return label;
}

const ChartSurface::LabelText& ChartSurface::Label(const QString& text) const {
    auto it = labelCache_.find(text);
    if (it == labelCache_.end()) {
        if (labelCache_.size() > 2000) {
            labelCache_.clear();
        }
        it = labelCache_.insert(text, PreparedText(text));
    }
    return *it;
}

const ChartSurface::TextMeasures& ChartSurface::Measures() const {
    if (!measures_) {
        const QFontMetrics metrics(font_);
        TextMeasures m;
        m.lineHeight = metrics.height();
        m.ascent = metrics.ascent();
        m.exactAscent = QFontMetricsF(font_).ascent();
        m.staticShift = m.ascent - m.exactAscent;
        m.labelRoom = std::max(metrics.horizontalAdvance(QStringLiteral("-0000.000")), 1);
        m.bottomTitle = PreparedText(bottomTitle_);
        m.leftTitle = PreparedText(leftTitle_, QTransform().rotate(-90));
        measures_ = std::move(m);
    }
    return *measures_;
}

const ChartSurface::Layout& ChartSurface::CurrentLayout() const {
    if (layoutValid_) {
        return layout_;
    }
    const TextMeasures& measures = Measures();
    const int lineHeight = measures.lineHeight;
    const int width = size_.width();
    const int height = size_.height();

    // The number of labels follows the room the axes have; the room on the left follows
    // the widest label.
    const int approxPlotHeight = std::max(1, height - 3 * lineHeight - 2 * kGap);
    layout_.yTicks = ComputeAxisTicks(shownLeft_.min, shownLeft_.max,
                                      std::clamp(approxPlotHeight / (lineHeight * 2), 2, 12));
    const auto makeLabels = [this](const AxisTicks& ticks, std::vector<AxisLabel>& out) {
        out.clear();
        for (const double v : ticks.values) {
            const LabelText& text = Label(TickLabel(v, ticks.decimals));
            out.push_back({v, 0, text.width, text.text});
        }
    };
    makeLabels(layout_.yTicks, layout_.yLabels);
    int labelWidth = 0;
    for (const AxisLabel& label : layout_.yLabels) {
        labelWidth = std::max(labelWidth, label.width);
    }
    const int leftMargin =
        kGap + (leftTitle_.isEmpty() ? 0 : lineHeight + kGap) + labelWidth + kGap + kTickLength;
    const int bottomMargin =
        kTickLength + kGap + lineHeight + (bottomTitle_.isEmpty() ? 0 : kGap + lineHeight) + kGap;
    const int topMargin = lineHeight / 2 + kGap;
    const int plotWidthGuess = std::max(1, width - leftMargin - 3 * lineHeight);
    const int xLabelRoom = measures.labelRoom;
    layout_.xTicks = ComputeAxisTicks(shownBottom_.min, shownBottom_.max,
                                      std::clamp(plotWidthGuess / (xLabelRoom + 16), 2, 12));
    makeLabels(layout_.xTicks, layout_.xLabels);
    const int lastLabel = layout_.xLabels.empty() ? 0 : layout_.xLabels.back().width;
    const int rightMargin = std::max(lastLabel / 2, lineHeight) + kGap;
    const int plotRight = std::max(leftMargin + 1, width - rightMargin - 1);
    const int plotBottom = std::max(topMargin + 1, height - bottomMargin - 1);
    layout_.plot = QRect(QPoint(leftMargin, topMargin), QPoint(plotRight, plotBottom));
    layoutValid_ = true;
    for (AxisLabel& label : layout_.xLabels) {
        label.pixel = static_cast<int>(std::lround(XToPixel(label.value)));
    }
    for (AxisLabel& label : layout_.yLabels) {
        label.pixel = static_cast<int>(std::lround(YToPixel(label.value)));
    }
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
    const TextMeasures& measures = Measures();
    painter.setFont(font_);
    // Lines along the axes are filled one-pixel rectangles: the same pixels as a one-pixel
    // pen, at a fraction of the cost.
    const QColor grid(0xC8, 0xC8, 0xC8);
    const QColor axis(Qt::black);
    const QColor frame(0x80, 0x80, 0x80);
    QImage* image = PlainImage(painter);
    const auto fill = [&painter, image](const QRect& rect, const QColor& color) {
        if (image != nullptr) {
            FillOpaque(*image, rect, color);
        } else {
            painter.fillRect(rect, color);
        }
    };
    const auto vertical = [&fill](int x, int top, int bottom, const QColor& color) {
        fill(QRect(x, top, 1, bottom - top + 1), color);
    };
    const auto horizontal = [&fill](int y, int left, int right, const QColor& color) {
        fill(QRect(left, y, right - left + 1, 1), color);
    };

    painter.setPen(axis);
    for (const AxisLabel& label : layout.xLabels) {
        vertical(label.pixel, plot.top() + 1, plot.bottom() - 1, grid);
        vertical(label.pixel, plot.bottom(), plot.bottom() + kTickLength, axis);
        painter.drawStaticText(label.pixel - label.width / 2, plot.bottom() + kTickLength + kGap,
                               label.text);
    }
    for (const AxisLabel& label : layout.yLabels) {
        horizontal(label.pixel, plot.left() + 1, plot.right() - 1, grid);
        horizontal(label.pixel, plot.left() - kTickLength, plot.left(), axis);
        painter.drawStaticText(plot.left() - kTickLength - kGap - label.width,
                               label.pixel - measures.lineHeight / 2, label.text);
    }
    horizontal(plot.bottom(), plot.left(), plot.right(), axis);
    vertical(plot.left(), plot.top(), plot.bottom(), axis);
    horizontal(plot.top(), plot.left() + 1, plot.right(), frame);
    vertical(plot.right(), plot.top(), plot.bottom() - 1, frame);

    if (!bottomTitle_.isEmpty()) {
        const LabelText& title = measures.bottomTitle;
        const int y = plot.bottom() + kTickLength + kGap + measures.lineHeight + kGap;
        const int x = plot.center().x() - title.width / 2;
        if (DrawsWholePixels(painter)) {
            painter.drawStaticText(QPointF(x, y + measures.staticShift), title.text);
        } else {
            painter.drawText(x, y + measures.ascent, bottomTitle_);
        }
    }
    if (!leftTitle_.isEmpty()) {
        const LabelText& title = measures.leftTitle;
        painter.save();
        painter.translate(kGap + measures.ascent, plot.center().y() + title.width / 2);
        painter.rotate(-90);
        if (DrawsWholePixels(painter)) {
            // Prepared turned, with its baseline where drawText puts it.
            painter.drawStaticText(QPointF(0, -measures.exactAscent), title.text);
        } else {
            painter.drawText(0, 0, leftTitle_);
        }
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
    // Pixel positions are whole numbers, as the chart is drawn without smoothing; beyond this
    // distance from the plot a curve is drawn with fractional positions so that nothing
    // overflows.
    constexpr double kIntegerRange = 1 << 20;
    // Room around the points of a curve that its drawing may take: a marker's arms and the
    // pixel a line may put beside its end.
    constexpr int kPointRoom = 3;
    drawn_ = QRect();

    for (const Curve& curve : curves_) {
        if (curve.points.empty()) {
            continue;
        }
        QPen pen(ToQColor(curve.color));
        pen.setWidth(0);
        painter.setPen(pen);

        // A point on the same pixel as the one before it adds nothing to the picture, so it
        // is left out even when every point is to be drawn.
        // Written in place into a buffer that only grows: the loop runs over every point of
        // every curve on each render.
        if (pixels_.size() < curve.points.size()) {
            pixels_.resize(curve.points.size());
        }
        QPoint* out = pixels_.data();
        size_t kept = 0;
        bool integral = true;
        int lastX = INT_MIN;
        int lastY = INT_MIN;
        const double xMin = shownBottom_.min;
        const double yMin = shownLeft_.min;
        for (const QPointF& v : curve.points) {
            const double px = ox + (v.x() - xMin) * sx;
            const double py = oy - (v.y() - yMin) * sy;
            if (std::fabs(px) > kIntegerRange || std::fabs(py) > kIntegerRange) {
                integral = false;
                break;
            }
            const int x = RoundToInt(px);
            const int y = RoundToInt(py);
            out[kept] = QPoint(x, y);
            kept += static_cast<size_t>(x != lastX || y != lastY);
            lastX = x;
            lastY = y;
        }
        if (integral) {
            std::span<const QPoint> draw(pixels_.data(), kept);
            if (kept > 0) {
                int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
                for (const QPoint& p : draw) {
                    left = std::min(left, p.x());
                    right = std::max(right, p.x());
                    top = std::min(top, p.y());
                    bottom = std::max(bottom, p.y());
                }
                drawn_ |= QRect(QPoint(left, top), QPoint(right, bottom))
                              .adjusted(-kPointRoom, -kPointRoom, kPointRoom, kPointRoom);
            }
            if (!curve.allPoints && kept > columns && curve.kind == CurveKind::Line) {
                ReduceLinePerColumn(pixels_.data(), kept, reducedPixels_);
                draw = reducedPixels_;
            }
            DrawCurvePoints(painter, curve.kind, draw);
            continue;
        }
        scratch_.resize(curve.points.size());
        for (size_t i = 0; i < curve.points.size(); ++i) {
            scratch_[i] = QPointF(ox + (curve.points[i].x() - shownBottom_.min) * sx,
                                  oy - (curve.points[i].y() - shownLeft_.min) * sy);
        }
        drawn_ = plot.adjusted(0, 0, 1, 1);  // far beyond the plot: all of it
        std::span<const QPointF> draw = scratch_;
        if (!curve.allPoints && scratch_.size() > columns) {
            if (curve.kind == CurveKind::Line) {
                ReduceLinePerColumn(scratch_.data(), scratch_.size(), reduced_);
            } else {
                ReduceMarkersPerPixel(scratch_.data(), scratch_.size(), reduced_);
            }
            draw = reduced_;
        }
        DrawCurvePoints(painter, curve.kind, draw);
    }
    drawn_ &= plot.adjusted(0, 0, 1, 1);
    painter.restore();
}

template <typename P>
void ChartSurface::DrawCurvePoints(QPainter& painter, CurveKind kind,
                                   std::span<const P> points) const {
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
    PainterCanvas canvas(painter, overlayTexts_);
    handler_->ChartAfterDraw(canvas);
}

void ChartSurface::Paint(QPainter& painter, qreal devicePixelRatio) {
    if (devicePixelRatio <= 0.0) {
        devicePixelRatio = 1.0;
    }
    const QSize pixels(static_cast<int>(std::ceil(size_.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size_.height() * devicePixelRatio)));
    const bool resized = cache_.size() != pixels || cacheRatio_ != devicePixelRatio;
    if (resized) {
        // Opaque images: the chart paints every pixel, and copying them needs no blending.
        cache_ = QImage(pixels, QImage::Format_RGB32);
        axes_ = QImage(pixels, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(devicePixelRatio);
        axes_.setDevicePixelRatio(devicePixelRatio);
        cacheRatio_ = devicePixelRatio;
        axesValid_ = false;
        cacheAxesValid_ = false;
        cacheValid_ = false;
    }
    if (!cacheValid_) {
        const Layout& layout = CurrentLayout();
        if (cacheAxesValid_) {
            // The axes stay (stepping through protocols of one zoom, bundling): they get an
            // image of their own, and only where the old curves were is restored.
            if (!axesValid_) {
                QPainter axes(&axes_);
                axes.fillRect(QRect(QPoint(0, 0), size_), background_);
                PaintAxes(axes, layout);
                axesValid_ = true;
            }
            CopyPixels(axes_, cache_, drawn_);
        }
        QPainter content(&cache_);
        if (!cacheAxesValid_) {
            // New axes are drawn straight under the curves: copying them from an image of
            // their own would cost as much as drawing them (zooming, stepping through
            // protocols of different zoom).
            content.fillRect(QRect(QPoint(0, 0), size_), background_);
            PaintAxes(content, layout);
            cacheAxesValid_ = true;
        }
        PaintCurves(content, layout);
        content.end();
        cacheValid_ = true;
        ++renderCount_;
    }
    painter.drawImage(QPoint(0, 0), cache_);
    PaintOverlay(painter);
}

}  // namespace scopra
