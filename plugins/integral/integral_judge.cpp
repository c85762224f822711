/*
 * Judges one protocol by its curve area. JudgeProtocol opens it for update and checks BASIC, then
 * takes the reference level and area unit from the header. It reads the chart, integrates it with
 * IntegrateCurve and writes AreaVerdict's verdict and five values back. The other functions only
 * compute from the records read, and the protocol is closed at the end whether or not it was
 * judged.
 */
#include "plugins/integral/integral_judge.h"

#include <cmath>

#include "util/numbers.h"
#include "util/wildcard.h"

namespace scopra::integral {

std::string AreaUnit(std::string_view unitX, std::string_view unitY) {
    std::string unit(unitY);
    if (unitX == unitY) {
        unit += '\xB2';
    } else {
        unit += '\xB7';
        unit += unitX;
    }
    return unit;
}

double ReferenceLevel(const plugin::BasicDataRec& basics, const IntegralSettings& settings) {
    double level = 0;
    // Only curve results 1, 3, 5 and 7 are used. kAbsoluteZero and any unknown style leave 0, so
    // the level is then the offset alone.
    switch (settings.style) {
        case kLastCurvePoint:
            level = basics.curve[1];
            break;
        case kXMaximumOfCurve:
            level = basics.curve[3];
            break;
        case kYMinimumOfCurve:
            level = basics.curve[5];
            break;
        case kYMaximumOfCurve:
            level = basics.curve[7];
            break;
        default:
            break;
    }
    return level + settings.offset;
}

CurveArea IntegrateCurve(const std::vector<plugin::ChartPoint>& points, double reference) {
    CurveArea result;
    for (size_t i = 1; i < points.size(); ++i) {
        // Points (0,1) and (2,3) against reference 1 give height 1 and step 2, so area 2 and width
        // 2. Fewer than two points give zeros.
        double height = (points[i].y + points[i - 1].y) / 2 - reference;
        double step = std::fabs(points[i].x - points[i - 1].x);
        result.area += height * step;
        result.width += step;
    }
    return result;
}

int32_t AreaVerdict(double area, const IntegralSettings& settings) {
    // Written so that an area that is not a number fails both comparisons.
    return settings.minArea <= area && area <= settings.maxArea ? 0 : 1;
}

bool JudgeProtocol(plugin::ExportTools& tools, const std::string& path,
                   const IntegralSettings& settings, std::string_view link) {
    tools.OpenProtocolForUpdate(path);
    plugin::BasicDataRec basics;
    plugin::ChartDataRec chart;
    // The tests short-circuit: a failed BASIC read skips the bit and component tests, and any
    // false result writes nothing.
    bool judge = tools.ReadBasicData(basics) &&
                 !IsBitSet(static_cast<uint32_t>(basics.errorCode), kCurveValuesMissingBit) &&
                 WildcardMatch(basics.component, settings.componentMask);
    if (judge) {
        const std::string areaUnit = AreaUnit(basics.unitX, basics.unitY);
        const double reference = ReferenceLevel(basics, settings);
        judge = tools.ReadChartData(chart, plugin::ChartMode::General);
        if (judge) {
            const CurveArea area = IntegrateCurve(chart.points, reference);
            // Extreme scalings or settings can leave the double range on the way; such a
            // curve cannot be judged in order, and its values without a number form are not
            // written (WritePluginValue leaves them out).
            const bool finite =
                std::isfinite(area.area) && std::isfinite(area.width) && std::isfinite(reference);
            // The area is compared only when all three are finite, so an infinite area cannot pass
            // an infinite maxArea.
            const int32_t verdict = finite ? AreaVerdict(area.area, settings) : 1;
            tools.WritePluginResult(kPluginName, verdict, link);
            // Value number 4 is not written. The limits and the area use the area unit, the
            // reference uses UnitY and the width uses UnitX.
            tools.WritePluginValue(1, 3, settings.minArea, areaUnit, settings.minimumLabel);
            tools.WritePluginValue(2, 3, settings.maxArea, areaUnit, settings.maximumLabel);
            tools.WritePluginValue(3, 3, area.area, areaUnit, settings.areaLabel);
            tools.WritePluginValue(5, 3, reference, basics.unitY, settings.referenceLabel);
            tools.WritePluginValue(6, 3, area.width, basics.unitX, settings.widthLabel);
        }
    }
    // The counter is read before the close. The result is true only when the close succeeds and at
    // least one result was counted.
    const bool written = tools.ResultCounter() > 0;
    return tools.CloseProtocol() && written;
}

}  // namespace scopra::integral
