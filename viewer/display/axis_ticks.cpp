#include "display/axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scopra {

namespace {

// A step of mantissa / 10 * 10^exponent, with the mantissa in tenths: 10, 20, 25 or 50.
constexpr std::array<int, 4> kMantissas = {10, 20, 25, 50};

// The ticks of one step. Each value is a whole multiple of the step computed from integers
// and one power of ten, so that it is the double its label reads as (0.3, not
// 0.30000000000000004).
AxisTicks TicksOf(double min, double max, int mantissa, int exponent) {
    AxisTicks ticks;
    const int power = exponent - 1;  // the mantissa is in tenths
    const double scale = std::pow(10.0, std::abs(power));
    const auto value = [&](double multiple) {
        const double v = multiple * mantissa;
        return power < 0 ? v / scale : v * scale;
    };
    ticks.step = value(1.0);
    ticks.decimals = std::max(0, (mantissa == 25 ? 1 : 0) - exponent);
    const double first = std::ceil(min / ticks.step - 1e-9);
    const double last = std::floor(max / ticks.step + 1e-9);
    // The choice keeps the count at ten or below; the cap only guards against rounding.
    for (double k = first; k <= last && ticks.values.size() < 100; k += 1.0) {
        const double v = value(k);
        ticks.values.push_back(v == 0.0 ? 0.0 : v);  // no "-0"
    }
    return ticks;
}

}  // namespace

AxisTicks ChooseAxisTicks(double min, double max, double length, const LabelRoom& labelRoom) {
    if (!std::isfinite(min)) {
        return {};
    }
    if (min > max) {
        std::swap(min, max);
    }
    const double range = max - min;
    if (!std::isfinite(range) || range <= 0.0) {
        AxisTicks one;
        one.values.push_back(min);
        return one;
    }
    // From about a hundred ticks to one: every step of the series in between, smallest
    // first.
    const int top = static_cast<int>(std::floor(std::log10(range)));
    const auto fits = [&](const AxisTicks& ticks) {
        return static_cast<double>(ticks.values.size()) * labelRoom(ticks) <= length;
    };
    AxisTicks fallback;
    for (int exponent = top - 2; exponent <= top + 1; ++exponent) {
        for (const int mantissa : kMantissas) {
            AxisTicks ticks = TicksOf(min, max, mantissa, exponent);
            const size_t count = ticks.values.size();
            if (count > 10 || count < 2) {
                continue;
            }
            if (count >= 5 && fits(ticks)) {
                return ticks;
            }
            // Labels that do not fit, or fewer than five: the first of these that fits (the
            // most labels) wins, else the last (the fewest).
            if (fallback.values.empty() || !fits(fallback)) {
                fallback = std::move(ticks);
            }
        }
    }
    if (fallback.values.empty()) {  // a range too small for the doubles around it
        fallback.values.push_back(min);
    }
    return fallback;
}

AxisTicks ChooseAxisTicks(double min, double max, double length, double labelRoom) {
    return ChooseAxisTicks(min, max, length, [labelRoom](const AxisTicks&) { return labelRoom; });
}

}  // namespace scopra
