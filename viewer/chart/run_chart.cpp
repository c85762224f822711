/*
 * Keeps a run chart's data and draws it: the values against their index, horizontal level lines
 * for the limits, the mean and three sigma, and dotted lines between groups. SetData sets the axis
 * ranges from every finite value and level, so it has to come before painting. Paint and TextRects
 * both build marks and labels from LevelMarks, GroupMarks and GroupLabels, so the places TextRects
 * reports are where Paint draws. IndexAt maps a point in the plot back to a value's index.
 */
#include "chart/run_chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace scopra {

namespace {

// Eight percent of the value span is added above and below.
constexpr double kMargin = 0.08;  // of the value range, above and below
// Pixels between the plot's top and the group labels.
constexpr int kGap = 3;
// Values get a dot of this radius (chart pixels) where they lie at least this far apart.
constexpr double kDotRadius = 2.0;
constexpr double kDotSpacing = 6.0;

bool HasSigma(const RunChartData& d) {
    // The ±3s lines need a mean as well as a finite, positive sigma.
    return d.mean && d.sigma && std::isfinite(*d.sigma) && *d.sigma > 0.0;
}

}  // namespace

RunChart::RunChart() {
    // The constructor then runs SetData with empty data, so the axes have ranges before any data
    // arrives.
    axes_.SetWholeBottomTicks(true);
    SetData({});
}

void RunChart::SetData(RunChartData data) {
    data_ = std::move(data);
    // lo and hi start crossed at +∞ and −∞, and take widens them only with finite values; with
    // none they stay crossed, which !(lo <= hi) below catches.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    const auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (const double v : data_.values) {
        take(v);
    }
    if (data_.mean) {
        take(*data_.mean);
    }
    if (HasSigma(data_)) {
        take(*data_.mean - 3 * *data_.sigma);
        take(*data_.mean + 3 * *data_.sigma);
    }
    if (data_.lowerLimit) {
        take(data_.lowerLimit->value);
    }
    if (data_.upperLimit) {
        take(data_.upperLimit->value);
    }
    if (!(lo <= hi)) {
        lo = 0.0;
        hi = 1.0;
    } else if (hi == lo) {
        // A single level gets a unit span around it: 5 becomes 4.5 to 5.5 before the margin.
        lo -= 0.5;
        hi += 0.5;
    }
    const double margin = (hi - lo) * kMargin;
    const double count = static_cast<double>(std::max<size_t>(data_.values.size(), 1));
    // x runs from 0.5 to count + 0.5, half a step beyond the first and last index; with no values
    // the range is 0.5 to 1.5.
    axes_.SetRanges({0.5, count + 0.5}, {lo - margin, hi + margin});
    axes_.SetBottomTitle(FromUtf8(data_.indexTitle));
    axes_.SetLeftTitle(FromUtf8(data_.valueTitle));
}

std::vector<ChartMark> RunChart::LevelMarks(const ChartLook& look) const {
    std::vector<ChartMark> marks;
    if (data_.upperLimit) {
        marks.push_back(
            {data_.upperLimit->value, FromUtf8(data_.upperLimit->label), look.limit, Qt::DashLine});
    }
    if (HasSigma(data_)) {
        marks.push_back(
            {*data_.mean + 3 * *data_.sigma, QStringLiteral("+3s"), look.fit, Qt::DashDotLine});
    }
    if (data_.mean) {
        marks.push_back({*data_.mean, QString::fromUtf8("x\u0304"), look.fit, Qt::SolidLine});
    }
    if (HasSigma(data_)) {
        marks.push_back({*data_.mean - 3 * *data_.sigma, QString::fromUtf8("\u22123s"), look.fit,
                         Qt::DashDotLine});
    }
    if (data_.lowerLimit) {
        marks.push_back(
            {data_.lowerLimit->value, FromUtf8(data_.lowerLimit->label), look.limit, Qt::DashLine});
    }
    return marks;
}

std::vector<ChartMark> RunChart::GroupMarks(const ChartLook& look) const {
    std::vector<ChartMark> marks;
    for (const RunGroup& g : data_.groups) {
        // A group starting at 0 or at or past the last value would have its line on the plot's
        // edge or outside, so only groups starting between two values get one, 0.5 before their
        // first value's x.
        if (g.first > 0 && g.first < data_.values.size()) {  // between two values
            marks.push_back({XOf(g.first) - 0.5, QString(), look.axis, Qt::DotLine});
        }
    }
    return marks;
}

// Each group's label centred over its values at the plot's top, where it has room in the
// group's width.
std::vector<PlacedText> RunChart::GroupLabels(const ChartLook& look) const {
    std::vector<PlacedText> placed;
    const QRect plot = axes_.Plot();
    for (size_t k = 0; k < data_.groups.size(); ++k) {
        const RunGroup& g = data_.groups[k];
        const size_t end =
            k + 1 < data_.groups.size() ? data_.groups[k + 1].first : data_.values.size();
        if (g.label.empty() || g.first >= end) {
            continue;
        }
        const QString text = FromUtf8(g.label);
        const int left = static_cast<int>(std::lround(axes_.XToPixel(XOf(g.first) - 0.5)));
        const int right = static_cast<int>(std::lround(axes_.XToPixel(XOf(end - 1) + 0.5)));
        const int width = axes_.TextWidth(text);
        // The label is centred on the group's span: left 100, right 160 and width 40 give a
        // rectangle from 110 to 149.
        const QRect rect((left + right - width) / 2, plot.top() + kGap, width, axes_.LineHeight());
        // The label has to lie strictly inside the group's edges and inside the plot; otherwise it
        // is dropped rather than cut.
        const bool inGroup = rect.left() > left && rect.right() < right;
        if (inGroup && plot.contains(rect)) {
            placed.push_back({rect, text, look.axis});
        }
    }
    return placed;
}

std::vector<QRect> RunChart::TextRects() const {
    std::vector<QRect> rects = axes_.TextRects();
    // A default look gives the same places as Paint's, and the group labels go to MarkLabels just
    // as in Paint, so the rectangles match what is drawn.
    const ChartLook look;  // the places only
    const std::vector<PlacedText> groups = GroupLabels(look);
    for (const PlacedText& t : groups) {
        rects.push_back(t.rect);
    }
    for (const PlacedText& t :
         MarkLabels(axes_, LevelMarks(look), MarkDirection::Horizontal, groups)) {
        rects.push_back(t.rect);
    }
    return rects;
}

std::optional<size_t> RunChart::IndexAt(QPointF point) const {
    // The plot is widened by one so that a point on its last column or row still counts.
    if (data_.values.empty() || !QRectF(axes_.Plot()).adjusted(0, 0, 1, 1).contains(point)) {
        return std::nullopt;
    }
    // Nearest whole x, clamped to 1..count, less one for a zero-based index: x 3.4 rounds to 3 and
    // gives index 2, and x 0.7 clamps to 1 and gives index 0.
    const double x = std::round(axes_.PixelToX(point.x()));
    const double last = static_cast<double>(data_.values.size());
    return static_cast<size_t>(std::clamp(x, 1.0, last)) - 1;
}

void RunChart::Paint(QPainter& painter, const ChartLook& look, const ChartPlacement& place) const {
    painter.save();
    axes_.Paint(painter, look, place);
    const QRect plot = axes_.Plot();
    const std::vector<ChartMark> groups = GroupMarks(look);
    // Group and level marks are painted first, so the values are drawn over them.
    PaintMarks(painter, axes_, look, place, groups, MarkDirection::Vertical);
    const std::vector<ChartMark> levels = LevelMarks(look);
    PaintMarks(painter, axes_, look, place, levels, MarkDirection::Horizontal);

    // The values joined in their order, a gap where one is missing, with a dot on each where
    // they stand apart.
    painter.setClipRect(place.Map(QRectF(plot.topLeft(), plot.bottomRight() + QPointF(1, 1))));
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen = MarkPen(painter, look, look.values);
    painter.setPen(pen);
    // Pixels between neighbouring indexes. Dots need at least 6, so 100 values on a 300-pixel plot
    // (3 pixels apart) get none.
    const double spacing = axes_.XToPixel(2.0) - axes_.XToPixel(1.0);
    const bool dots = spacing >= kDotSpacing;
    std::vector<QPointF> run;
    // A run of a single value draws no line, so an isolated value is visible only when dots are
    // on.
    const auto flush = [&] {
        if (run.size() > 1) {
            painter.drawPolyline(run.data(), static_cast<int>(run.size()));
        }
        run.clear();
    };
    // The brush fills the dots in the values' colour; drawPolyline does not fill.
    painter.setBrush(look.values);
    for (size_t i = 0; i < data_.values.size(); ++i) {
        const double v = data_.values[i];
        // A non-finite value ends the current run, so the line breaks there instead of joining
        // across it.
        if (!std::isfinite(v)) {
            flush();
            continue;
        }
        const QPointF p = place.Map(axes_.XToPixel(XOf(i)), axes_.YToPixel(v));
        run.push_back(p);
        if (dots) {
            // The dot radius is in chart pixels, like the spacing test, and is scaled by the
            // placement's unit.
            painter.drawEllipse(p, kDotRadius * place.unit, kDotRadius * place.unit);
        }
    }
    flush();
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Clipping is switched off before the labels, which are placed with their own room checks.
    painter.setClipping(false);

    // The group labels are computed with the real look and also passed to MarkLabels, as in
    // TextRects.
    const std::vector<PlacedText> groupLabels = GroupLabels(look);
    PaintTexts(painter, axes_, place, groupLabels);
    PaintTexts(painter, axes_, place,
               MarkLabels(axes_, levels, MarkDirection::Horizontal, groupLabels));
    painter.restore();
}

}  // namespace scopra
