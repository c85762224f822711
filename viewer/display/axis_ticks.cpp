#include "display/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace scopra {

AxisTicks ComputeAxisTicks(double min, double max, int maxTicks) {
    AxisTicks ticks;
    if (!std::isfinite(min)) {
        return ticks;
    }
    if (min > max) {
        std::swap(min, max);
    }
    const double range = max - min;
    if (!std::isfinite(range) || range <= 0.0 || maxTicks < 1) {
        ticks.values.push_back(min);
        return ticks;
    }
    const double rough = range / std::max(1, maxTicks);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10.0 * power;
    for (const double f : {1.0, 2.0, 5.0}) {
        if (f * power >= rough) {
            step = f * power;
            break;
        }
    }
    ticks.step = step;
    ticks.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    const double first = std::ceil(min / step - 1e-9);
    const double last = std::floor(max / step + 1e-9);
    // The step keeps the count near maxTicks; the cap only guards against rounding.
    for (double k = first; k <= last && ticks.values.size() < 1000; k += 1.0) {
        double v = k * step;
        if (std::fabs(v) < step * 1e-9) {
            v = 0.0;  // no "-0"
        }
        ticks.values.push_back(v);
    }
    return ticks;
}

}  // namespace scopra
