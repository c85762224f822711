// Judging one protocol by the area between its measured curve and a reference level, and
// writing the verdict with the limits, the area, the reference and the width into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugins/common/export_tools.h"
#include "plugins/common/protocol_records.h"
#include "plugins/integral/integral_settings.h"

namespace scopra::integral {

inline constexpr std::string_view kPluginName = "Integral";
// Bit 25 of BASIC "ErrorCode": the curve values could not be read (completely).
inline constexpr int kCurveValuesMissingBit = 25;

// UnitY followed by "²" (Windows-1252 B2) when both units are the same text, else UnitY, "·"
// (B7) and UnitX: N over mm gives N·mm.
std::string AreaUnit(std::string_view unitX, std::string_view unitY);

// The reference level by the settings' style (from the header's curve results), plus the
// offset.
double ReferenceLevel(const plugin::BasicDataRec& basics, const IntegralSettings& settings);

struct CurveArea {
    double area = 0;
    double width = 0;
};

// The trapezoid sum over neighbouring points in the order read, against `reference`; every
// step counts with its absolute X width, so a curve that runs back adds its way back again.
CurveArea IntegrateCurve(const std::vector<plugin::ChartPoint>& points, double reference);

// 0 when minArea <= area <= maxArea, otherwise (also for an area that is not a number) 1.
int32_t AreaVerdict(double area, const IntegralSettings& settings);

// Judges the protocol at `path` and writes the result into it. Protocols without BASIC or
// CHART, with unreadable curve values (ErrorCode bit 25) or of another component are left
// untouched, as are protocols the caller may not change. An area, width or reference level
// beyond the double range makes the curve not in order; such values are left out. Returns
// true when a result was written back.
bool JudgeProtocol(plugin::ExportTools& tools, const std::string& path,
                   const IntegralSettings& settings, std::string_view link);

}  // namespace scopra::integral
