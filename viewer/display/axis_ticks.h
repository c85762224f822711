// Where an axis gets its labelled ticks: a step of 1, 2 or 5 times a power of ten, so that
// about `maxTicks` labels fit.
#pragma once

#include <vector>

namespace scopra {

struct AxisTicks {
    double step = 0.0;
    int decimals = 0;  // decimals that show every tick exactly
    std::vector<double> values;
};

// Ticks inside [min, max] (in either order). An empty or non-finite range gives one tick at
// min (or none when min is not finite).
AxisTicks ComputeAxisTicks(double min, double max, int maxTicks);

}  // namespace scopra
