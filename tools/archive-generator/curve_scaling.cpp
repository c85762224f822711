/*
 * Turns a curve in units into clamped raw converter samples plus the per-axis scaling that maps
 * them back. ScaleCurve first scans the points for the X range, shifted by the reference, and for
 * the largest force magnitude. It then picks a round factor per axis with NiceStep so those
 * extremes fill at most the usable share of the raw limit. Last, it quantises every point and
 * converts the raw sample back, so the returned points carry the same rounding a reader of the
 * samples gets.
 */
#include "curve_scaling.h"

#include <algorithm>
#include <cmath>

namespace scopra::archive {
namespace {

// Counts of the raw range a scaling may use: 90% of the limit leaves room for noise.
double UsableCounts(int32_t limit) {
    return 0.9 * limit;
}

}  // namespace

double NiceStep(double atLeast) {
    // Zero, negative, NaN and infinite requests all fall back to a step of 1.
    if (!(atLeast > 0) || !std::isfinite(atLeast))
        return 1.0;
    // Example: 0.0037 gives exponent -3, and the mantissas yield 0.001, 0.002, 0.0025 and then
    // 0.005, the first step not below 0.0037.
    int exponent = static_cast<int>(std::floor(std::log10(atLeast)));
    // Further decades are tried in case floor(log10) lands one decade low through rounding.
    for (int attempt = 0; attempt < 3; ++attempt, ++exponent) {
        for (double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            // Divide by an exact power of ten so that the factor prints as a short decimal.
            const double power = std::pow(10.0, std::abs(exponent));
            const double step = exponent < 0 ? mantissa / power : mantissa * power;
            if (step >= atLeast)
                return step;
        }
    }
    return 10.0 * std::pow(10.0, exponent);
}

ScaledCurve ScaleCurve(std::span<const UnitPoint> points, int encoding,
                       const ScalingChoice& choice) {
    const RawLimits limits = EncodingLimits(encoding);
    ScaledCurve out;

    // The bounds start at zero, so the scanned range always includes 0 even when every point lies
    // on one side.
    double xLo = 0, xHi = 0, yAbs = 0;
    for (const UnitPoint& p : points) {
        xLo = std::min(xLo, p.x + choice.xReference);
        xHi = std::max(xHi, p.x + choice.xReference);
        yAbs = std::max(yAbs, std::abs(p.y));
    }
    const double xCounts = UsableCounts(limits.xMax);
    if (choice.centredX) {
        // With xCounts 900, xLo 0 and xHi 20: factor NiceStep(20/1800) = 0.025 and offset
        // round(10/0.025) = 400. X 0 then maps to raw -400 and X 20 to raw 400.
        out.x.factor = NiceStep((xHi - xLo) / (2 * xCounts));
        out.x.offset = std::round((xHi + xLo) / 2 / out.x.factor);
    } else {
        // Uncentred, the larger of the two extremes must fit in the positive usable counts.
        out.x.factor = NiceStep(std::max(xHi, -xLo) / xCounts);
    }
    out.x.subtrahend = choice.xReference;

    const int32_t yLimit = choice.wideY ? limits.yMax : std::min(limits.yMax, 2047);
    // The tare is taken off the usable counts so that adding it as the offset cannot push the peak
    // force past the limit.
    const double yCounts = UsableCounts(yLimit) - std::abs(choice.tare);
    out.y.factor = NiceStep(yAbs / yCounts);
    out.y.offset = choice.tare;

    out.samples.reserve(points.size());
    out.points.reserve(points.size());
    for (const UnitPoint& p : points) {
        // Clamping happens in long long before the narrowing cast, so an out-of-range value sticks
        // at the limit rather than wrapping.
        const auto rx = static_cast<int32_t>(std::clamp<long long>(
            std::llround((p.x + out.x.subtrahend) / out.x.factor - out.x.offset), limits.xMin,
            limits.xMax));
        const auto ry = static_cast<int32_t>(std::clamp<long long>(
            std::llround((p.y + out.y.subtrahend) / out.y.factor - out.y.offset), -yLimit - 1,
            yLimit));
        out.samples.push_back({rx, ry});
        // Units are recomputed from the clamped raw values, not copied from the input.
        out.points.push_back({out.x.ToUnits(rx), out.y.ToUnits(ry)});
    }
    return out;
}

}  // namespace scopra::archive
