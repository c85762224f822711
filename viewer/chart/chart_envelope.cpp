/*
 * Builds the envelope of a chart model's IO curves, and each curve's distance from its median,
 * from the points the chart already holds. IoCurvesEnvelope keeps the curves with result code 0
 * that have points and takes each one's forward part and X extent. It then finds their common X
 * range, lays a grid over it, samples every kept curve onto one row of a matrix and passes the
 * rows to ComputeEnvelope. CurveDistances uses the envelope's own X values as its grid and samples
 * every curve onto it. Both copy curves one at a time through ForwardOf into a single shared
 * buffer.
 */
#include "chart/chart_envelope.h"

#include <span>

#include "chart/chart_data.h"
#include "util/translate.h"

namespace scopra {

namespace {

// The forward part of curve `index` in `buffer` (reused between curves).
std::span<const CurvePoint> ForwardOf(const Chart& chart, int index,
                                      std::vector<CurvePoint>& buffer) {
    const std::vector<ValuePoint> points = chart.CurvePoints(index);
    buffer.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        buffer[i] = {points[i].x, points[i].y};
    }
    // The span views `buffer`, so it is valid only until the next ForwardOf call with the same
    // buffer; each caller uses it before copying the next curve.
    return ForwardPart(buffer);
}

}  // namespace

std::string_view EnvelopeGapText(EnvelopeGap gap) {
    switch (gap) {
        case EnvelopeGap::None:
            return {};
        case EnvelopeGap::NoCurve:
            return GermanText("Keine IO-Kurve für die Hüllkurve.");
        case EnvelopeGap::NoCommonRange:
            return GermanText("Die IO-Kurven haben keinen gemeinsamen X-Bereich.");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

EnvelopeOutcome IoCurvesEnvelope(const TChartData& data, size_t points) {
    const Chart& chart = data.ChartControl();
    // Two sweeps over the curves, as over files: their X ranges give the grid, then each is
    // sampled onto it; only one curve is copied out of the chart at a time.
    std::vector<CurvePoint> buffer;
    std::vector<int> io;
    std::vector<std::optional<XRange>> extents;
    for (int i = 0; i < chart.CurveCount(); ++i) {
        // Skipping a curve here keeps `io` and `extents` aligned: entry k of both belongs to the
        // same curve.
        if (data.CurveResultCode(i) != 0 || chart.CurvePointCount(i) == 0) {
            continue;
        }
        io.push_back(i);
        extents.push_back(ForwardExtent(ForwardOf(chart, i, buffer)));
    }
    EnvelopeOutcome outcome;
    if (io.empty()) {
        outcome.gap = EnvelopeGap::NoCurve;
        return outcome;
    }
    const std::optional<XRange> range = CommonXRange(extents);
    if (!range) {
        outcome.gap = EnvelopeGap::NoCommonRange;
        return outcome;
    }
    const std::vector<double> grid = EnvelopeGrid(*range, points);
    // One row per kept curve and one column per grid X, so row k belongs to curve io[k].
    SampleMatrix matrix(io.size(), grid.size());
    std::vector<std::span<const double>> samples;
    samples.reserve(io.size());
    for (size_t row = 0; row < io.size(); ++row) {
        SampleOnGrid(ForwardOf(chart, io[row], buffer), grid, matrix.Row(row));
        // These spans view rows of `matrix`, which stays alive until ComputeEnvelope has used
        // them.
        samples.emplace_back(matrix.Row(row));
    }
    outcome.envelope.points = ComputeEnvelope(grid, samples);
    outcome.envelope.curves = io.size();
    return outcome;
}

std::vector<std::optional<double>> CurveDistances(const TChartData& data,
                                                  const ChartEnvelope& envelope) {
    const Chart& chart = data.ChartControl();
    std::vector<double> grid;
    grid.reserve(envelope.points.size());
    for (const EnvelopePoint& point : envelope.points) {
        grid.push_back(point.x);
    }
    std::vector<CurvePoint> buffer;
    std::vector<double> sample(grid.size());
    std::vector<std::optional<double>> distances;
    // The result is indexed by curve index and covers NIO curves as well, so entry i belongs to
    // chart curve i.
    distances.reserve(static_cast<size_t>(chart.CurveCount()));
    for (int i = 0; i < chart.CurveCount(); ++i) {
        SampleOnGrid(ForwardOf(chart, i, buffer), grid, sample);
        distances.push_back(DistanceFromMedian(sample, envelope.points));
    }
    return distances;
}

}  // namespace scopra
