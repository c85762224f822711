#include "printing/report_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "printing/curve_thinning.h"
#include "printing/paper_rule.h"
#include "printing/report_canvas.h"
#include "util/number_format.h"

namespace scopra {
namespace {

constexpr double kLabelPoints = 7.0;
constexpr double kTickLength = 4.0;  // chart pixels
constexpr double kGap = 3.0;
// Curves are reduced for this resolution.
constexpr double kThinningDpi = 600.0;
constexpr double kCurveWidthMm = 0.2;

// Text widths of the axis font in chart pixels, measured once on a large font (text widths
// grow with the size; a large size avoids rounding).
class AxisFontMeasure {
  public:
    AxisFontMeasure() : font_(ReportCanvas::ReportFont(kLabelPoints, false)) {
        font_.setPixelSize(kReference);
        metrics_.emplace(font_);
    }
    double Width(const QString& text) const { return metrics_->horizontalAdvance(text) * Factor(); }
    double Height() const { return metrics_->height() * Factor(); }
    double Ascent() const { return metrics_->ascent() * Factor(); }

  private:
    static constexpr int kReference = 1000;
    static double Factor() { return kLabelPoints * kScreenDpi / 72.0 / kReference; }
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
};

const AxisFontMeasure& Measure() {
    static const AxisFontMeasure measure;
    return measure;
}

QString TickText(double value, int decimals, char decimalChar) {
    NumberFormat format;
    format.decimalChar = decimalChar;
    return QString::fromStdString(FormatValue(format, decimals, "", value));
}

QColor ToColor(ChartColor c) {
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// The overlay canvas of the chart model on the report page: the model's chart pixels become
// device units of the page.
class ReportOverlayCanvas : public ChartCanvas {
  public:
    ReportOverlayCanvas(QPainter& painter, const QRectF& target, double unit, double dpi)
        : painter_(painter), origin_(target.topLeft()), unit_(unit), dpi_(dpi) {
        painter_.save();
        painter_.setBrush(Qt::NoBrush);
    }
    ~ReportOverlayCanvas() override { painter_.restore(); }

    void SetClipRect(const PixelRect& r) override {
        painter_.setClipRect(QRectF(Map(r.left, r.top), Map(r.right + 1, r.bottom + 1)));
    }
    void SetPen(ChartColor color, int width) override {
        penColor_ = color;
        QPen pen(ToColor(color));
        pen.setWidthF(std::max(1, width) * unit_ * 0.75);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
    }
    void SetFont(std::string_view, int pointSize, bool bold, ChartColor color) override {
        painter_.setFont(ReportCanvas::ReportFont(pointSize, bold));
        fontColor_ = color;
    }
    void MoveTo(int x, int y) override { position_ = Map(x, y); }
    void LineTo(int x, int y) override {
        const QPointF to = Map(x, y);
        painter_.drawLine(position_, to);
        position_ = to;
    }
    void Ellipse(int left, int top, int right, int bottom) override {
        painter_.drawEllipse(QRectF(Map(left, top), Map(right - 1, bottom - 1)));
    }
    void TextOut(int x, int y, std::string_view utf8) override {
        const QPen pen = painter_.pen();
        painter_.setPen(ToColor(fontColor_));
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        painter_.drawText(Map(x, y) + QPointF(0, metrics.ascent()),
                          QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        painter_.setPen(pen);
    }
    void Arrow(PixelPoint from, PixelPoint to, int headWidth, int headLength) override {
        const QPointF a = Map(from.x, from.y);
        const QPointF b = Map(to.x, to.y);
        painter_.drawLine(a, b);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (length <= 0.0) {
            return;
        }
        const QPointF u = (b - a) / length;
        const QPointF base = b - u * (headLength * unit_);
        const QPointF side = QPointF(-u.y(), u.x()) * (headWidth * unit_ / 2.0);
        painter_.save();
        painter_.setBrush(ToColor(penColor_));
        painter_.drawPolygon(QPolygonF({b, base + side, base - side}));
        painter_.restore();
    }

  private:
    QPointF Map(double x, double y) const { return origin_ + QPointF(x * unit_, y * unit_); }

    QPainter& painter_;
    QPointF origin_;
    double unit_;
    [[maybe_unused]] double dpi_;
    QPointF position_;
    ChartColor penColor_ = kChartBlack;
    ChartColor fontColor_ = kChartBlack;
};

}  // namespace

ReportChart::ReportChart() = default;
ReportChart::~ReportChart() = default;

void ReportChart::SetSizeMm(double widthMm, double heightMm) {
    widthPx_ = MmToPixels(widthMm);
    heightPx_ = MmToPixels(heightMm);
    layoutValid_ = false;
}

void ReportChart::SetDecimalChar(char decimalChar) {
    decimalChar_ = decimalChar;
    layoutValid_ = false;
}

int ReportChart::AddCurve(CurveKind kind, bool allPoints) {
    Curve curve;
    curve.kind = kind;
    curve.allPoints = allPoints;
    curves_.push_back(std::move(curve));
    return static_cast<int>(curves_.size()) - 1;
}

void ReportChart::RemoveAllCurves() {
    curves_.clear();
}

void ReportChart::ClearCurve(int index) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].points.clear();
    }
}

void ReportChart::SetCurveColor(int index, ChartColor color) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].color = color;
    }
}

ChartColor ReportChart::CurveColor(int index) const {
    return index >= 0 && index < CurveCount() ? curves_[static_cast<size_t>(index)].color
                                              : kChartBlack;
}

void ReportChart::AddCurvePoint(int index, double x, double y) {
    if (index >= 0 && index < CurveCount()) {
        curves_[static_cast<size_t>(index)].points.push_back({x, y});
    }
}

void ReportChart::AddCurvePoints(int index, std::span<const ValuePoint> points) {
    if (index >= 0 && index < CurveCount()) {
        std::vector<ValuePoint>& to = curves_[static_cast<size_t>(index)].points;
        to.insert(to.end(), points.begin(), points.end());
    }
}

int ReportChart::CurvePointCount(int index) const {
    return index >= 0 && index < CurveCount()
               ? static_cast<int>(curves_[static_cast<size_t>(index)].points.size())
               : 0;
}

CurveExtent ReportChart::CurveLimits(int index) const {
    CurveExtent e;
    if (index < 0 || index >= CurveCount()) {
        return e;
    }
    const std::vector<ValuePoint>& points = curves_[static_cast<size_t>(index)].points;
    if (points.empty()) {
        return e;
    }
    e = {points[0].x, points[0].x, points[0].y, points[0].y};
    for (const ValuePoint& p : points) {
        e.xMin = std::min(e.xMin, p.x);
        e.xMax = std::max(e.xMax, p.x);
        e.yMin = std::min(e.yMin, p.y);
        e.yMax = std::max(e.yMax, p.y);
    }
    return e;
}

void ReportChart::SetBottomAxis(double min, double max) {
    bottom_ = {std::isfinite(min) ? min : 0.0, std::isfinite(max) ? max : 0.0};
    layoutValid_ = false;
}

void ReportChart::SetLeftAxis(double min, double max) {
    left_ = {std::isfinite(min) ? min : 0.0, std::isfinite(max) ? max : 0.0};
    layoutValid_ = false;
}

void ReportChart::SetBottomAxisTitle(std::string_view utf8) {
    bottomTitle_ = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    layoutValid_ = false;
}

void ReportChart::SetLeftAxisTitle(std::string_view utf8) {
    leftTitle_ = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    layoutValid_ = false;
}

void ReportChart::ZoomPercent(double percent) {
    const double f = (percent - 100.0) / 100.0;
    const double dx = (bottom_.max - bottom_.min) * f;
    const double dy = (left_.max - left_.min) * f;
    SetBottomAxis(bottom_.min + dx, bottom_.max - dx);
    SetLeftAxis(left_.min + dy, left_.max - dy);
}

void ReportChart::ComputeLayout(const QPainter*, double) const {
    if (layoutValid_) {
        return;
    }
    const AxisFontMeasure& m = Measure();
    layout_.lineHeight = m.Height();
    layout_.ascent = m.Ascent();
    const double line = layout_.lineHeight;
    const double plotHeightGuess = std::max(1.0, heightPx_ - 3 * line);
    layout_.yTicks = ChooseAxisTicks(left_.min, left_.max, plotHeightGuess, line * 2.5);
    layout_.yLabels.clear();
    double labelWidth = 0.0;
    for (const double v : layout_.yTicks.values) {
        layout_.yLabels.push_back(TickText(v, layout_.yTicks.decimals, decimalChar_));
        labelWidth = std::max(labelWidth, m.Width(layout_.yLabels.back()));
    }
    const double leftMargin =
        kGap + (leftTitle_.isEmpty() ? 0.0 : line + kGap) + labelWidth + kGap + kTickLength;
    const double bottomMargin =
        kTickLength + kGap + line + (bottomTitle_.isEmpty() ? 0.0 : kGap + line) + kGap;
    const double topMargin = line / 2 + kGap;
    // X labels need room for the widest of the ends.
    const double endWidth = std::max(m.Width(TickText(bottom_.min, 3, decimalChar_)),
                                     m.Width(TickText(bottom_.max, 3, decimalChar_)));
    const double plotWidthGuess = std::max(1.0, widthPx_ - leftMargin - line);
    layout_.xTicks = ChooseAxisTicks(bottom_.min, bottom_.max, plotWidthGuess, endWidth + line);
    layout_.xLabels.clear();
    double lastWidth = 0.0;
    for (const double v : layout_.xTicks.values) {
        layout_.xLabels.push_back(TickText(v, layout_.xTicks.decimals, decimalChar_));
        lastWidth = m.Width(layout_.xLabels.back());
    }
    const double rightMargin = std::max(lastWidth / 2, line) + kGap;
    const double right = std::max(leftMargin + 1, widthPx_ - rightMargin);
    const double bottom = std::max(topMargin + 1, heightPx_ - bottomMargin);
    layout_.plot = QRectF(QPointF(leftMargin, topMargin), QPointF(right, bottom));
    layoutValid_ = true;
}

PixelRect ReportChart::PlotRect() const {
    ComputeLayout(nullptr, 0.0);
    const QRectF& r = layout_.plot;
    return {static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top())),
            static_cast<int>(std::lround(r.right())), static_cast<int>(std::lround(r.bottom()))};
}

double ReportChart::XToPixel(double x) const {
    ComputeLayout(nullptr, 0.0);
    const QRectF& r = layout_.plot;
    const double range = bottom_.max - bottom_.min;
    if (range == 0.0) {
        return r.center().x();
    }
    return r.left() + (x - bottom_.min) * r.width() / range;
}

double ReportChart::YToPixel(double y) const {
    ComputeLayout(nullptr, 0.0);
    const QRectF& r = layout_.plot;
    const double range = left_.max - left_.min;
    if (range == 0.0) {
        return r.center().y();
    }
    return r.bottom() - (y - left_.min) * r.height() / range;
}

double ReportChart::PixelToX(double px) const {
    ComputeLayout(nullptr, 0.0);
    const QRectF& r = layout_.plot;
    return r.width() <= 0.0
               ? bottom_.min
               : bottom_.min + (px - r.left()) * (bottom_.max - bottom_.min) / r.width();
}

double ReportChart::PixelToY(double py) const {
    ComputeLayout(nullptr, 0.0);
    const QRectF& r = layout_.plot;
    return r.height() <= 0.0 ? left_.min
                             : left_.min + (r.bottom() - py) * (left_.max - left_.min) / r.height();
}

void ReportChart::PaintAxes(QPainter& painter, const QRectF& target, double unit) const {
    const QPointF o = target.topLeft();
    const auto map = [&](double x, double y) { return o + QPointF(x * unit, y * unit); };
    const QRectF plot(map(layout_.plot.left(), layout_.plot.top()),
                      map(layout_.plot.right(), layout_.plot.bottom()));
    const double pt = painter.device()->logicalDpiY() / 72.0;

    QPen grid(Qt::black);
    grid.setWidthF(0.3 * pt);
    grid.setStyle(Qt::CustomDashLine);
    grid.setDashPattern({1.0, 4.0});
    grid.setCapStyle(Qt::FlatCap);
    QPen axis(Qt::black);
    axis.setWidthF(0.5 * pt);
    axis.setCapStyle(Qt::SquareCap);

    painter.setFont(ReportCanvas::ReportFont(kLabelPoints, false));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double tick = kTickLength * unit;
    const double gap = kGap * unit;
    for (size_t i = 0; i < layout_.xTicks.values.size(); ++i) {
        const double x = map(XToPixel(layout_.xTicks.values[i]), 0).x();
        painter.setPen(grid);
        if (x > plot.left() + 1 && x < plot.right() - 1) {
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        painter.setPen(axis);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        const QString& text = layout_.xLabels[i];
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2,
                                 plot.bottom() + tick + gap + metrics.ascent()),
                         text);
    }
    for (size_t i = 0; i < layout_.yTicks.values.size(); ++i) {
        const double y = map(0, YToPixel(layout_.yTicks.values[i])).y();
        painter.setPen(grid);
        if (y > plot.top() + 1 && y < plot.bottom() - 1) {
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        painter.setPen(axis);
        painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
        const QString& text = layout_.yLabels[i];
        painter.drawText(QPointF(plot.left() - tick - gap - metrics.horizontalAdvance(text),
                                 y - metrics.height() / 2 + metrics.ascent()),
                         text);
    }
    painter.setPen(axis);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    if (!bottomTitle_.isEmpty()) {
        const double y = plot.bottom() + tick + gap + metrics.height() + gap + metrics.ascent();
        painter.drawText(
            QPointF(plot.center().x() - metrics.horizontalAdvance(bottomTitle_) / 2, y),
            bottomTitle_);
    }
    if (!leftTitle_.isEmpty()) {
        painter.save();
        painter.translate(target.left() + gap + metrics.ascent(),
                          plot.center().y() + metrics.horizontalAdvance(leftTitle_) / 2);
        painter.rotate(-90);
        painter.drawText(QPointF(0, 0), leftTitle_);
        painter.restore();
    }
}

void ReportChart::PaintCurves(QPainter& painter, const QRectF& target, double unit,
                              double deviceDpi) {
    const QPointF o = target.topLeft();
    const QRectF& p = layout_.plot;
    const QRectF plot(o + p.topLeft() * unit, o + p.bottomRight() * unit);
    painter.save();
    painter.setClipRect(plot);
    // Points are mapped to whole pixels of the thinning resolution (on the page, not in the
    // chart), thinned there, and drawn in device units: on a 600 dpi device every
    // coordinate is a whole number, which keeps the PDF short.
    const double k = kThinningDpi / deviceDpi;
    const double xRange = bottom_.max - bottom_.min;
    const double yRange = left_.max - left_.min;
    const double sx = xRange == 0.0 ? 0.0 : p.width() * unit * k / xRange;
    const double sy = yRange == 0.0 ? 0.0 : p.height() * unit * k / yRange;
    const double ox = (o.x() + (xRange == 0.0 ? p.center().x() : p.left()) * unit) * k;
    const double oy = (o.y() + (yRange == 0.0 ? p.center().y() : p.bottom()) * unit) * k;
    pointsDrawn_ = 0;
    for (const Curve& curve : curves_) {
        if (curve.points.empty()) {
            continue;
        }
        QPen pen(ToColor(curve.color));
        pen.setWidthF(kCurveWidthMm / kMmPerInch * deviceDpi);
        painter.setPen(pen);
        scratch_.clear();
        scratch_.reserve(curve.points.size());
        // A point on the same pixel as the one before adds nothing to the picture.
        double lastX = std::numeric_limits<double>::quiet_NaN();
        double lastY = lastX;
        for (const ValuePoint& v : curve.points) {
            const double x = ox + (v.x - bottom_.min) * sx;
            const double y = oy - (v.y - left_.min) * sy;
            const double rx = std::round(x), ry = std::round(y);
            if (rx == lastX && ry == lastY) {
                continue;
            }
            lastX = rx;
            lastY = ry;
            scratch_.emplace_back(rx, ry);
        }
        // Lines keep at most two points per pixel column even when every point is to be
        // drawn: at 600 dpi the rest cannot be seen.
        std::vector<QPointF>* draw = &scratch_;
        if (curve.kind == CurveKind::Line) {
            ThinToColumns(scratch_.data(), scratch_.size(), thinned_);
            draw = &thinned_;
        }
        if (k != 1.0) {
            for (QPointF& q : *draw) {
                q /= k;
            }
        }
        pointsDrawn_ += draw->size();
        if (curve.kind == CurveKind::Line) {
            if (draw->size() == 1) {
                painter.drawPoint(draw->front());
            } else {
                painter.drawPolyline(draw->data(), static_cast<int>(draw->size()));
            }
        } else {
            const double arm = 2.0 * unit;
            for (const QPointF& c : *draw) {
                painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
                painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
            }
        }
    }
    painter.restore();
}

void ReportChart::Paint(QPainter& painter, const QRectF& target, double deviceDpi) {
    ComputeLayout(&painter, deviceDpi);
    const double unit = target.width() / widthPx_;  // device units per chart pixel
    painter.save();
    painter.fillRect(target, Qt::white);
    PaintAxes(painter, target, unit);
    PaintCurves(painter, target, unit, deviceDpi);
    if (handler_ != nullptr) {
        ReportOverlayCanvas canvas(painter, target, unit, deviceDpi);
        handler_->ChartAfterDraw(canvas);
    }
    painter.restore();
}

}  // namespace scopra
