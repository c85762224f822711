// The chart of the reports: the curve chart of screen and paper (chart/curve_chart.h) in the
// paper look, sized in millimetres and drawn as vector graphics into a rectangle of a report
// page. It answers the chart model (TChartData) in screen pixels of the chart's printed size
// (96 per inch), as the report designer measured, so the model's overlays keep their
// proportions on paper. Labels and titles are in Arial 7 pt; curves are thinned to the
// pixels of the paper's resolution, 600 dpi, whatever the device.
#pragma once

#include <QRectF>

#include "chart/curve_chart.h"

class QPainter;

namespace scopra {

class ReportChart : public CurveChart {
  public:
    static constexpr double kCurveDpi = 600.0;

    ReportChart();
    ~ReportChart() override;

    void SetSizeMm(double widthMm, double heightMm);
    // Draws the chart into `target` (device units) of a painter on a device of `deviceDpi`.
    void Paint(QPainter& painter, const QRectF& target, double deviceDpi);
};

}  // namespace scopra
