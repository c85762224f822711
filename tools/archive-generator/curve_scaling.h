// From a curve in units to the converter values a device stores, with a scaling the way a
// device sets it up: a round factor per count, a small tare offset on the force channel, and
// on some stations a way channel centred on zero or counted from a reference position.
#pragma once

#include <span>
#include <vector>

#include "curve_model.h"
#include "protocol_content.h"
#include "random_source.h"

namespace scopra::archive {

struct ScalingChoice {
    bool wideY = false;     // use the 16-bit force range where the encoding carries it
    bool centredX = false;  // way counts centred on zero (negative raw X values)
    double xReference = 0;  // subtrahend of the way channel
    int tare = 0;           // offset of the force channel, in counts
};

struct ScaledCurve {
    AxisScaling x, y;
    std::vector<RawSample> samples;
    std::vector<UnitPoint> points;  // the samples back in units, as every reader computes them
};

// The smallest of 1, 2, 2.5, 5 times a power of ten that is at least `atLeast`.
double NiceStep(double atLeast);

ScaledCurve ScaleCurve(std::span<const UnitPoint> points, int encoding,
                       const ScalingChoice& choice);

}  // namespace scopra::archive
