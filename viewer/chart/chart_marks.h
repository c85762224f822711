// What the statistics charts draw over their plot besides the data: lines of reference
// (limits, mean, ±3 sigma, group boundaries) and texts of their own. A text goes where it has
// room inside the plot and is left out where it has none, never cut.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <span>
#include <string>
#include <vector>

#include "chart/chart_axes.h"
#include "chart/chart_look.h"

class QPainter;

namespace scopra {

// A line at a value with its label (plain data, UTF-8).
struct ChartLine {
    double value = 0.0;
    std::string label;
};

struct ChartMark {
    double value = 0.0;
    QString label;
    QColor color;
    Qt::PenStyle style = Qt::SolidLine;
};

// A text placed in chart pixels.
struct PlacedText {
    QRect rect;
    QString text;
    QColor color;
};

enum class MarkDirection { Horizontal, Vertical };

QString FromUtf8(const std::string& text);

// The labels of marks that have room: a horizontal line's label right-aligned above it at the
// plot's right end, a vertical line's beside it at the plot's top; each inside the plot and
// clear of the labels before it and of `taken`.
std::vector<PlacedText> MarkLabels(const ChartAxes& axes, std::span<const ChartMark> marks,
                                   MarkDirection direction, std::span<const PlacedText> taken = {});

// The lines of the marks across the plot, clipped to it.
void PaintMarks(QPainter& painter, const ChartAxes& axes, const ChartLook& look,
                const ChartPlacement& place, std::span<const ChartMark> marks,
                MarkDirection direction);

void PaintTexts(QPainter& painter, const ChartAxes& axes, const ChartPlacement& place,
                std::span<const PlacedText> texts);

// A pen of the look's axis weight (one device pixel on the screen).
QPen MarkPen(QPainter& painter, const ChartLook& look, const QColor& color,
             Qt::PenStyle style = Qt::SolidLine);

}  // namespace scopra
