// Handing a protocol record to a chart model: its zoom, curve, windows and switch points.
// The viewer's display, the command line's chart output and the reports fill their charts
// with these, so a protocol looks the same everywhere.
#pragma once

#include "chart/chart_data.h"
#include "protocol/measurement_protocol.h"

namespace scopra {

// The protocol's own zoom (BASIC Zoom) as the chart's device zoom.
void SetChartZoom(TChartData& chart, const MeasurementProtocol& protocol);
// Appends the curve's points to chart curve `curve`.
void AddChartCurve(TChartData& chart, const MeasurementProtocol& protocol, int curve);
// The ten window definitions (leaves window 10 selected).
void SetChartWindows(TChartData& chart, const MeasurementProtocol& protocol);
// The twenty switch points.
void SetChartSwitchPoints(TChartData& chart, const MeasurementProtocol& protocol);

}  // namespace scopra
