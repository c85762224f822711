// A run chart for the statistics window, on screen and paper: values in their order, lines at
// the mean, at ±3 sigma and at the limits, and vertical boundaries between groups of values
// with their labels, each optional. It takes what it shows as plain data (the statistics are
// computed elsewhere) and draws on any QPainter with the axes, ticks and labels of the curve
// chart; a text without room is left out, never cut. IndexAt finds the value under the mouse.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_axes.h"
#include "chart/chart_look.h"
#include "chart/chart_marks.h"

class QPainter;

namespace scopra {

// A group of values from value `first` (counted from 0) to the next group.
struct RunGroup {
    size_t first = 0;
    std::string label;  // UTF-8
};

struct RunChartData {
    std::vector<double> values;  // a value that is not a finite number leaves a gap
    std::optional<double> mean;
    std::optional<double> sigma;  // with the mean: lines at the mean ± 3 sigma
    std::optional<ChartLine> lowerLimit;
    std::optional<ChartLine> upperLimit;
    std::vector<RunGroup> groups;  // in the order of their first values
    std::string valueTitle;        // UTF-8
    std::string indexTitle;
};

class RunChart {
  public:
    RunChart();

    // Geometry and text, in chart pixels (as the curve chart).
    void SetSize(QSize size) { axes_.SetSize(size); }
    QSize Size() const { return axes_.Size(); }
    void SetFont(const QFont& font) { axes_.SetFont(font); }
    void SetPrintFont(const QFont& font) { axes_.SetPrintFont(font); }
    void SetDecimalChar(char decimalChar) { axes_.SetDecimalChar(decimalChar); }

    void SetData(RunChartData data);
    const RunChartData& Data() const { return data_; }

    QRect Plot() const { return axes_.Plot(); }
    const ChartAxes& Axes() const { return axes_; }
    // Every text the chart draws, in chart pixels.
    std::vector<QRect> TextRects() const;
    // The index of the value nearest to `point` (chart pixels) along the run, when the point
    // lies in the plot; none outside it or without values.
    std::optional<size_t> IndexAt(QPointF point) const;

    void Paint(QPainter& painter, const ChartLook& look, const ChartPlacement& place = {}) const;

  private:
    std::vector<ChartMark> LevelMarks(const ChartLook& look) const;
    std::vector<ChartMark> GroupMarks(const ChartLook& look) const;
    std::vector<PlacedText> GroupLabels(const ChartLook& look) const;
    double XOf(size_t index) const { return static_cast<double>(index) + 1.0; }

    ChartAxes axes_;
    RunChartData data_;
};

}  // namespace scopra
