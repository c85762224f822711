/*
 * Copies a measurement protocol's zoom, curve points, windows and switch points into a TChartData,
 * one function for each.
 */
#include "display/chart_protocol.h"

#include <vector>

namespace scopra {

void SetChartZoom(TChartData& chart, const MeasurementProtocol& protocol) {
    // The zoom array holds x min, x max, y min and y max, in that order.
    const std::array<double, 4>& zoom = protocol.basics.zoom;
    chart.SetZoomXMin(zoom[0]);
    chart.SetZoomXMax(zoom[1]);
    chart.SetZoomYMin(zoom[2]);
    chart.SetZoomYMax(zoom[3]);
}

void AddChartCurve(TChartData& chart, const MeasurementProtocol& protocol, int curve) {
    // The protocol's points are turned into ValuePoint pairs and handed over in one AddPoints
    // call, under the caller's curve index.
    std::vector<ValuePoint> points;
    points.reserve(protocol.curve.size());
    for (const CurvePoint& p : protocol.curve) {
        points.push_back({p.x, p.y});
    }
    chart.AddPoints(curve, points);
}

void SetChartWindows(TChartData& chart, const MeasurementProtocol& protocol) {
    // The chart numbers windows from 1 and the protocol's array counts from 0. Each window is
    // selected first so that the setters after it apply to that window.
    for (int k = 1; k <= kWindowCount; ++k) {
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
    // This uses the same select-then-set order, with numbers 1 to kSwitchPointCount matching array
    // index j - 1.
    for (int j = 1; j <= kSwitchPointCount; ++j) {
        const SwitchPoint& p = protocol.switchPoints[static_cast<size_t>(j - 1)];
        chart.SelectSwitchPoint(j);
        chart.SetSwitchPointKind(p.kind);
        chart.SetSwitchPointX(p.x);
        chart.SetSwitchPointY(p.y);
    }
}

}  // namespace scopra
