// What a device computes from a measured curve: the curve results of BASIC, a display
// range, the evaluation windows and the curve area a plug-in judges.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "curve_model.h"
#include "protocol_content.h"

namespace scopra::archive {

// Last point, point of largest X, point of smallest Y, point of largest Y (x, y each); the
// first point wins a tie. All zero for an empty curve.
std::array<double, 8> CurveResults(std::span<const UnitPoint> curve);

// X min, X max, Y min, Y max rounded outwards to a round step, with a margin above.
std::array<double, 4> DisplayRange(std::span<const UnitPoint> curve);

// Evaluates one window on the half of the curve its direction names (0: up to the point of
// largest X, 1: from there on). Switch windows (10, 11) look for a switching event of kind
// 1 (style 10) or 2 (style 11) inside the box.
WindowResultLine EvaluateWindow(const WindowDefinitionLine& window,
                                std::span<const UnitPoint> curve,
                                std::span<const SwitchEvent> switches);

// The area between the curve and a reference level by the trapezoid rule over neighbouring
// points, with the absolute X step (a return stroke counts again), and the covered width.
struct CurveArea {
    double area = 0;
    double width = 0;
};
CurveArea AreaAgainst(std::span<const UnitPoint> curve, double reference);

}  // namespace scopra::archive
