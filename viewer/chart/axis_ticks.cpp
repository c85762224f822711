#include "chart/axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace scopra {

namespace {

// A step of mantissa / 10 * 10^exponent, with the mantissa in tenths: 10, 20, 25 or 50.
constexpr std::array<int, 4> kMantissas = {10, 20, 25, 50};

constexpr double kFewest = 2;
constexpr double kMost = 10;

// The ticks of one step, when it gives two to ten of them. Each value is a whole multiple of
// the step computed from integers and one power of ten, so that it is the double its label
// reads as (0.3, not 0.30000000000000004).
std::optional<AxisTicks> TicksOf(double min, double max, int mantissa, int exponent) {
    const int power = exponent - 1;  // the mantissa is in tenths
    const double scale = std::pow(10.0, std::abs(power));
    const auto value = [&](double multiple) {
        const double v = multiple * mantissa;
        return power < 0 ? v / scale : v * scale;
    };
    const double step = value(1.0);
    const double first = std::ceil(min / step - 1e-9);
    const double last = std::floor(max / step + 1e-9);
    const double count = last - first + 1;
    if (!(count >= kFewest && count <= kMost)) {
        return std::nullopt;
    }
    AxisTicks ticks;
    ticks.step = step;
    ticks.decimals = std::max(0, (mantissa == 25 ? 1 : 0) - exponent);
    const auto steps = static_cast<long>(count);  // within kFewest..kMost, checked above
    for (long i = 0; i < steps; ++i) {
        const double v = value(first + static_cast<double>(i));
        ticks.values.push_back(v == 0.0 ? 0.0 : v);  // no "-0"
    }
    return ticks;
}

}  // namespace

AxisTicks ChooseAxisTicks(double min, double max, double length, const LabelRoom& labelRoom,
                          bool wholeSteps) {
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
    bool fallbackFits = false;
    for (int exponent = top - 1; exponent <= top + 1; ++exponent) {
        for (const int mantissa : kMantissas) {
            std::optional<AxisTicks> ticks = TicksOf(min, max, mantissa, exponent);
            if (!ticks || (wholeSteps && (ticks->step < 1.0 || ticks->decimals > 0))) {
                continue;
            }
            const bool fit = fits(*ticks);
            if (ticks->values.size() >= 5 && fit) {
                return std::move(*ticks);
            }
            // Labels that do not fit, or fewer than five: the first of these that fits (the
            // most labels) wins, else the last (the fewest).
            if (!fallbackFits) {
                fallback = std::move(*ticks);
                fallbackFits = fit;
            }
        }
    }
    if (fallback.values.empty() && wholeSteps) {
        fallback.step = 1.0;
        for (double v = std::ceil(min); v <= max && fallback.values.size() < 2; v += 1.0) {
            fallback.values.push_back(v);
        }
    } else if (fallback.values.empty()) {  // a range too small for the doubles around it
        fallback.values.push_back(min);
    }
    return fallback;
}

AxisTicks ChooseAxisTicks(double min, double max, double length, double labelRoom) {
    return ChooseAxisTicks(min, max, length, [labelRoom](const AxisTicks&) { return labelRoom; });
}

}  // namespace scopra
