// The envelope of the curves a chart shows: pointwise minimum, median and maximum of the IO
// curves on a common X grid (analytics/envelope.h has the rules, the same as the command
// line's `envelope`), drawn under the curves as a band with its median line, and the
// distance of each curve from that median. It is made from the curves the chart already
// holds, so the viewer's overlay and the family report read no file twice.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "analytics/envelope.h"

namespace scopra {

class TChartData;

// X values of a chart's envelope: fine enough that the band follows the knee of a press
// curve at the width of a screen or a page.
inline constexpr size_t kChartEnvelopePoints = 400;

struct ChartEnvelope {
    std::vector<EnvelopePoint> points;  // ascending X; n == 0 where no curve covers the X
    size_t curves = 0;                  // the curves it was made of
    bool Empty() const { return points.empty(); }
};

// Why a set of curves has no envelope.
enum class EnvelopeGap { None, NoCurve, NoCommonRange };
// The message for a gap (German, the dictionary's key); empty for None.
std::string_view EnvelopeGapText(EnvelopeGap gap);

struct EnvelopeOutcome {
    ChartEnvelope envelope;  // empty when there is a gap
    EnvelopeGap gap = EnvelopeGap::None;
};

// The envelope of the model's IO curves: those prepared with result code 0 that hold points.
EnvelopeOutcome IoCurvesEnvelope(const TChartData& data, size_t points = kChartEnvelopePoints);

// Each of the model's curves' distance from the envelope's median (DistanceFromMedian), by
// curve index, IO or not: none for a curve that covers no X of the envelope. RankByDistance
// orders them, the most unusual first.
std::vector<std::optional<double>> CurveDistances(const TChartData& data,
                                                  const ChartEnvelope& envelope);

}  // namespace scopra
