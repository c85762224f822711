// A histogram for the statistics window, on screen and paper: bins of values, a fitted normal
// curve given its mean and sigma, and vertical lines at the lower and upper limit, each
// optional. It takes what it shows as plain data (the statistics are computed elsewhere) and
// draws on any QPainter with the axes, ticks and labels of the curve chart; a text without
// room is left out, never cut.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_axes.h"
#include "chart/chart_look.h"
#include "chart/chart_marks.h"

class QPainter;

namespace scopra {

struct NormalFit {
    double mean = 0.0;
    double sigma = 0.0;  // the curve is drawn for a sigma above 0
};

struct HistogramData {
    double binStart = 0.0;  // the lower edge of the first bin
    double binWidth = 1.0;  // every bin is as wide
    std::vector<double> counts;
    std::optional<NormalFit> normal;
    std::optional<ChartLine> lowerLimit;
    std::optional<ChartLine> upperLimit;
    std::string valueTitle;  // UTF-8
    std::string countTitle;
};

class HistogramChart {
  public:
    HistogramChart();

    // Geometry and text, in chart pixels (as the curve chart).
    void SetSize(QSize size) { axes_.SetSize(size); }
    QSize Size() const { return axes_.Size(); }
    void SetFont(const QFont& font) { axes_.SetFont(font); }
    void SetPrintFont(const QFont& font) { axes_.SetPrintFont(font); }
    void SetDecimalChar(char decimalChar) { axes_.SetDecimalChar(decimalChar); }

    void SetData(HistogramData data);
    const HistogramData& Data() const { return data_; }

    QRect Plot() const { return axes_.Plot(); }
    const ChartAxes& Axes() const { return axes_; }
    // Every text the chart draws, in chart pixels.
    std::vector<QRect> TextRects() const;
    // The fitted curve's height over the bins at `x`: the count a bin there would have.
    double NormalCount(double x) const;

    void Paint(QPainter& painter, const ChartLook& look, const ChartPlacement& place = {}) const;

  private:
    std::vector<ChartMark> Marks(const ChartLook& look) const;

    ChartAxes axes_;
    HistogramData data_;
    double total_ = 0.0;
};

}  // namespace scopra
