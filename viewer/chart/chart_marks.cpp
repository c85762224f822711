/*
 * Places and paints value marks, which are horizontal or vertical lines at axis values, together
 * with their labels inside a chart's plot. MarkLabels computes the label rectangles. A label that
 * leaves the plot or overlaps an earlier label or a rectangle in `taken` is dropped, never moved,
 * so earlier marks win. PaintMarks draws the lines clipped to the plot, and PaintTexts draws the
 * labels that MarkLabels placed.
 */
#include "chart/chart_marks.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace scopra {

namespace {

constexpr int kGap = 3;

// True when `rect` intersects none of the placed rectangles.
bool Clear(const QRect& rect, std::span<const PlacedText> placed) {
    return std::none_of(placed.begin(), placed.end(),
                        [&](const PlacedText& t) { return t.rect.intersects(rect); });
}

}  // namespace

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<PlacedText> MarkLabels(const ChartAxes& axes, std::span<const ChartMark> marks,
                                   MarkDirection direction, std::span<const PlacedText> taken) {
    const QRect plot = axes.Plot();
    const int lineHeight = axes.LineHeight();
    std::vector<PlacedText> placed;
    for (const ChartMark& mark : marks) {
        // Such a mark gets no label; PaintMarks still draws its line when the value is finite.
        if (mark.label.isEmpty() || !std::isfinite(mark.value)) {
            continue;
        }
        const int width = axes.TextWidth(mark.label);
        QRect rect;
        if (direction == MarkDirection::Horizontal) {
            const int y = static_cast<int>(std::lround(axes.YToPixel(mark.value)));
            // The label is right-aligned kGap from the plot's right edge and ends above the line.
            // For y = 100 and lineHeight 12 it spans rows 87 to 98.
            rect = QRect(plot.right() - kGap - width, y - 1 - lineHeight, width, lineHeight);
        } else {
            const int x = static_cast<int>(std::lround(axes.XToPixel(mark.value)));
            rect = QRect(x + kGap, plot.top() + kGap, width, lineHeight);
            if (!plot.contains(rect)) {  // the other side of the line
                // The right edge moves to kGap left of the line; if the label still leaves the
                // plot, the check below drops it.
                rect.moveRight(x - kGap);
            }
        }
        if (plot.contains(rect) && Clear(rect, placed) && Clear(rect, taken)) {
            placed.push_back({rect, mark.label, mark.color});
        }
    }
    return placed;
}

QPen MarkPen(QPainter& painter, const ChartLook& look, const QColor& color, Qt::PenStyle style) {
    QPen pen(color);
    // Point weight becomes device pixels through the logical DPI: 0.5 pt at 96 DPI gives about
    // 0.67 px. Without a weight or device, width 0 gives a one-pixel line.
    if (look.axisPt > 0.0 && painter.device() != nullptr) {
        pen.setWidthF(look.axisPt * painter.device()->logicalDpiY() / 72.0);
    } else {
        pen.setWidth(0);
    }
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void PaintMarks(QPainter& painter, const ChartAxes& axes, const ChartLook& look,
                const ChartPlacement& place, std::span<const ChartMark> marks,
                MarkDirection direction) {
    const QRect plot = axes.Plot();
    painter.save();
    // One pixel is added because QRect's right and bottom are inclusive, so lines on the plot's
    // last row and column are not clipped away.
    painter.setClipRect(place.Map(QRectF(plot.topLeft(), plot.bottomRight() + QPointF(1, 1))));
    for (const ChartMark& mark : marks) {
        if (!std::isfinite(mark.value)) {
            continue;
        }
        painter.setPen(MarkPen(painter, look, mark.color, mark.style));
        if (direction == MarkDirection::Horizontal) {
            // The value is rounded to a whole chart pixel so the line falls on a pixel row.
            const double y = std::round(axes.YToPixel(mark.value));
            painter.drawLine(place.Map(plot.left(), y), place.Map(plot.right(), y));
        } else {
            const double x = std::round(axes.XToPixel(mark.value));
            painter.drawLine(place.Map(x, plot.top()), place.Map(x, plot.bottom()));
        }
    }
    painter.restore();
}

void PaintTexts(QPainter& painter, const ChartAxes& axes, const ChartPlacement& place,
                std::span<const PlacedText> texts) {
    for (const PlacedText& t : texts) {
        axes.PaintText(painter, place, t.rect.topLeft(), t.text, t.color);
    }
}

}  // namespace scopra
