/*
 * Sets up the report chart with its Arial label font, black highlight and default size. Paint
 * scales chart pixels onto a device rectangle.
 */
#include "printing/report_chart.h"

#include <QPainter>
#include <cmath>

#include "printing/paper_rule.h"
#include "printing/report_canvas.h"

namespace scopra {

namespace {

constexpr double kLabelPoints = 7.0;

}  // namespace

ReportChart::ReportChart() {
    SetPrintFont(ReportCanvas::ReportFont(kLabelPoints, false));
    SetHighlightColor(kChartBlack);
    // The default size is given in chart pixels and converted to millimetres.
    SetSizeMm(PixelsToMm(340.0), PixelsToMm(366.0));
}

ReportChart::~ReportChart() = default;

void ReportChart::SetSizeMm(double widthMm, double heightMm) {
    SetSize(QSize(static_cast<int>(std::lround(MmToPixels(widthMm))),
                  static_cast<int>(std::lround(MmToPixels(heightMm)))));
}

void ReportChart::Paint(QPainter& painter, const QRectF& target, double deviceDpi) {
    const ChartLook look = ChartLook::Paper();
    ChartPlacement place;
    place.origin = target.topLeft();
    // Only the width sets the scale, e.g. a 1000-unit-wide target over 340 chart pixels gives
    // about 2.94 units per pixel.
    place.unit = target.width() / Size().width();  // device units per chart pixel
    painter.save();
    PaintAxes(painter, look, place);
    // On a 300 dpi device the factor is 600 / 300 = 2.
    PaintCurves(painter, look, place, kCurveDpi / deviceDpi);
    PaintOverlay(painter, look, place, ReportCanvas::ReportFont(kLabelPoints, false));
    painter.restore();
}

}  // namespace scopra
