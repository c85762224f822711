/*
 * Copies a measurement protocol's zoom, curve points, window definitions and switch points into a
 * TChartData through its setters. Windows and switch points are set by first selecting an entry
 * and then calling setters, which change only the selected entry, so each Select call has to come
 * before its setters.
 */
#include "chart/chart_protocol.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace scopra {

void SetChartZoom(TChartData& chart, const MeasurementProtocol& protocol) {
    // The array holds X minimum, X maximum, Y minimum and Y maximum, in that order.
    const std::array<double, 4>& zoom = protocol.basics.zoom;
    chart.SetZoomXMin(zoom[0]);
    chart.SetZoomXMax(zoom[1]);
    chart.SetZoomYMin(zoom[2]);
    chart.SetZoomYMax(zoom[3]);
}

void AddChartCurve(TChartData& chart, const MeasurementProtocol& protocol, int curve) {
    // Handed over in pieces that stay in the processor's cache, without a copy of the curve.
    constexpr size_t kPiece = 512;
    std::array<ValuePoint, kPiece> piece;
    const std::vector<CurvePoint>& points = protocol.curve;
    size_t first = 0;
    // For an empty curve, count is 0 and AddPoints is called once with an empty span. A curve of
    // 1100 points goes over in three pieces of 512, 512 and 76.
    do {  // an empty curve is handed over as well
        const size_t count = std::min(kPiece, points.size() - first);
        for (size_t i = 0; i < count; ++i) {
            piece[i] = {points[first + i].x, points[first + i].y};
        }
        chart.AddPoints(curve, std::span<const ValuePoint>(piece.data(), count));
        first += count;
    } while (first < points.size());
}

void SetChartWindows(TChartData& chart, const MeasurementProtocol& protocol) {
    for (int k = 1; k <= kWindowCount; ++k) {
        // The protocol's entries are indexed from 0, while the chart numbers them from 1.
        const WindowDefinition& w = protocol.windowDefinitions[static_cast<size_t>(k - 1)];
        chart.SelectWindow(k);
        chart.SetWindowStyle(w.style);
        chart.SetWindowX1(w.xMin);
        chart.SetWindowX2(w.xMax);
        chart.SetWindowY1(w.yMin);
        chart.SetWindowY2(w.yMax);
        chart.SetWindowEntry(w.entry);
        chart.SetWindowExit(w.exit);
        chart.SetWindowDirection(w.direction);
    }
}

void SetChartSwitchPoints(TChartData& chart, const MeasurementProtocol& protocol) {
    for (int j = 1; j <= kSwitchPointCount; ++j) {
        const SwitchPoint& p = protocol.switchPoints[static_cast<size_t>(j - 1)];
        chart.SelectSwitchPoint(j);
        chart.SetSwitchPointKind(p.kind);
        chart.SetSwitchPointX(p.x);
        chart.SetSwitchPointY(p.y);
    }
}

}  // namespace scopra
