/*
 * Keeps a histogram's data and draws it. SetData cleans the bin width and start, sums the positive
 * counts and sets the axis ranges to cover the bins, the limits and the fit out to three sigma, so
 * it has to run before painting (the constructor runs it with empty data). Paint draws the axes,
 * then the bars on whole chart pixels, then the fitted normal curve from NormalCount, then the
 * limit lines and their labels. TextRects builds the same marks through Marks and MarkLabels, so
 * the text places it reports match what Paint draws.
 */
#include "chart/histogram_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace scopra {

namespace {

// Five percent of the x span is added on each side, so a bin or limit at either end of the range
// does not sit on the plot's edge.
constexpr double kMargin = 0.05;  // of the range, beside the bins, limits and the fit

// A fit counts only with a finite mean and a finite, positive sigma; NormalCount divides by sigma,
// so this also keeps it from dividing by zero.
bool Fits(const std::optional<NormalFit>& fit) {
    return fit && std::isfinite(fit->mean) && std::isfinite(fit->sigma) && fit->sigma > 0.0;
}

}  // namespace

HistogramChart::HistogramChart() {
    // Empty data still gives valid ranges: x from 0 to 1 widened by the margin to −0.05 to 1.05,
    // and y from 0 to 1.
    SetData({});
}

void HistogramChart::SetData(HistogramData data) {
    data_ = std::move(data);
    // A width that is not finite or not above zero falls back to 1, so the bin edges and
    // NormalCount's scaling stay finite.
    if (!(std::isfinite(data_.binWidth) && data_.binWidth > 0.0)) {
        data_.binWidth = 1.0;
    }
    if (!std::isfinite(data_.binStart)) {
        data_.binStart = 0.0;
    }
    // total_ sums only finite, positive counts; NormalCount scales the density by it, so the
    // curve's area matches the bars'.
    total_ = 0.0;
    double highest = 0.0;
    for (const double c : data_.counts) {
        if (std::isfinite(c) && c > 0.0) {
            total_ += c;
            highest = std::max(highest, c);
        }
    }
    // X: the bins, the limits and the fit out to three sigma.
    double lo = data_.binStart;
    // The upper edge of the last bin: start 10, width 2 and 5 counts span 10 to 20.
    double hi = data_.binStart + data_.binWidth * static_cast<double>(data_.counts.size());
    const auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    if (data_.lowerLimit) {
        take(data_.lowerLimit->value);
    }
    if (data_.upperLimit) {
        take(data_.upperLimit->value);
    }
    if (Fits(data_.normal)) {
        take(data_.normal->mean - 3 * data_.normal->sigma);
        take(data_.normal->mean + 3 * data_.normal->sigma);
        // The curve peaks at the mean, so the y range rises to that peak when it stands above the
        // tallest bar.
        highest = std::max(highest, NormalCount(data_.normal->mean));
    }
    // With no bins and nothing else taken, lo equals hi, and a unit span keeps the x range from
    // being empty.
    if (hi <= lo) {
        hi = lo + 1.0;
    }
    const double margin = (hi - lo) * kMargin;
    // y starts at zero with 10% room above the tallest bar or the curve's peak; with no positive
    // counts it runs from 0 to 1.
    axes_.SetRanges({lo - margin, hi + margin}, {0.0, highest > 0.0 ? highest * 1.1 : 1.0});
    axes_.SetBottomTitle(FromUtf8(data_.valueTitle));
    axes_.SetLeftTitle(FromUtf8(data_.countTitle));
}

double HistogramChart::NormalCount(double x) const {
    if (!Fits(data_.normal)) {
        return 0.0;
    }
    // Worked example: mean 5, sigma 1, 100 counts in bins 0.5 wide. At x = 5, z is 0 and the
    // density is 1/sqrt(2π) ≈ 0.399, so the curve stands at about 100 × 0.5 × 0.399 ≈ 19.9 counts.
    const double z = (x - data_.normal->mean) / data_.normal->sigma;
    const double density =
        std::exp(-0.5 * z * z) / (data_.normal->sigma * std::sqrt(2.0 * std::numbers::pi));
    return total_ * data_.binWidth * density;
}

std::vector<ChartMark> HistogramChart::Marks(const ChartLook& look) const {
    std::vector<ChartMark> marks;
    // The lower and then the upper limit, each only when set, become dashed vertical marks in the
    // look's limit colour.
    for (const std::optional<ChartLine>* line : {&data_.lowerLimit, &data_.upperLimit}) {
        if (*line) {
            marks.push_back({(*line)->value, FromUtf8((*line)->label), look.limit, Qt::DashLine});
        }
    }
    return marks;
}

std::vector<QRect> HistogramChart::TextRects() const {
    std::vector<QRect> rects = axes_.TextRects();
    // The look only supplies colours here, so a default one gives the same label places that Paint
    // computes.
    const std::vector<ChartMark> marks = Marks(ChartLook{});  // the places only
    for (const PlacedText& t : MarkLabels(axes_, marks, MarkDirection::Vertical)) {
        rects.push_back(t.rect);
    }
    return rects;
}

void HistogramChart::Paint(QPainter& painter, const ChartLook& look,
                           const ChartPlacement& place) const {
    painter.save();
    axes_.Paint(painter, look, place);
    const QRect plot = axes_.Plot();
    // One pixel is added to the corner because a QRect's bottomRight() is its last pixel inside,
    // and the clip has to keep that pixel's whole area.
    painter.setClipRect(place.Map(QRectF(plot.topLeft(), plot.bottomRight() + QPointF(1, 1))));

    // The bars, each from the axis to its count, on whole chart pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(MarkPen(painter, look, look.barEdge));
    painter.setBrush(look.bar);
    // Bars stand on the rounded zero line; their edges are rounded the same way, so neighbouring
    // bars meet on the same pixel column.
    const double base = std::round(axes_.YToPixel(0.0));
    for (size_t i = 0; i < data_.counts.size(); ++i) {
        const double count = data_.counts[i];
        // Empty, negative or non-finite bins are not drawn, but they still widen the x range
        // through the bin count.
        if (!(std::isfinite(count) && count > 0.0)) {
            continue;
        }
        const double from = data_.binStart + data_.binWidth * static_cast<double>(i);
        const double left = std::round(axes_.XToPixel(from));
        const double right = std::round(axes_.XToPixel(from + data_.binWidth));
        const double top = std::round(axes_.YToPixel(count));
        painter.drawRect(QRectF(place.Map(left, top), place.Map(right, base)));
    }
    painter.setBrush(Qt::NoBrush);

    // The fitted curve, smooth: a point every chart pixel across the plot.
    if (Fits(data_.normal)) {
        QPainterPath path;
        // One point per pixel column from the plot's left to its right, each mapped back to x, so
        // the curve is as smooth as the output allows.
        for (int px = plot.left(); px <= plot.right(); ++px) {
            const double x = axes_.PixelToX(px);
            const QPointF p = place.Map(px, axes_.YToPixel(NormalCount(x)));
            if (px == plot.left()) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen = MarkPen(painter, look, look.fit);
        // A look pen of width 0 (cosmetic) is widened to 1.5 chart pixels times place.unit, so it
        // keeps its size under a scaled placement.
        if (pen.widthF() == 0.0) {
            pen.setWidthF(1.5 * place.unit);
        }
        painter.setPen(pen);
        painter.drawPath(path);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    const std::vector<ChartMark> marks = Marks(look);
    PaintMarks(painter, axes_, look, place, marks, MarkDirection::Vertical);
    // Clipping is switched off before the limit labels, so they are not cut at the plot's edge.
    painter.setClipping(false);
    PaintTexts(painter, axes_, place, MarkLabels(axes_, marks, MarkDirection::Vertical));
    painter.restore();
}

}  // namespace scopra
