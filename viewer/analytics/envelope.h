// The envelope of a set of curves (pointwise minimum, median and maximum on a common X grid)
// and the distance of a curve from its median. A curve enters with its forward part: its
// points in curve order up to and including the first point with the largest X, so the
// return stroke of a press never folds back onto the grid.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "protocol/measurement_protocol.h"

namespace scopra {

std::span<const CurvePoint> ForwardPart(std::span<const CurvePoint> curve);

struct XRange {
    double low = 0;
    double high = 0;
};

// The X range a forward part covers: its first X to its last, the largest; none when empty.
std::optional<XRange> ForwardExtent(std::span<const CurvePoint> forward);

// The X range all forward parts cover (given by their extents): from the largest first X to
// the smallest largest X. None when there is no part, a part is empty, or the ranges have
// nothing in common. The extents alone decide it, so a caller can find the range while it
// streams over the curves and sample them onto the grid in a second pass, without keeping
// every curve in memory.
std::optional<XRange> CommonXRange(std::span<const std::optional<XRange>> extents);

// `points` (at least 2) X values spaced equally from low to high, both included.
std::vector<double> EnvelopeGrid(XRange range, size_t points);

// The curve's Y at each grid X (ascending) into `out` (one value per grid X), linearly
// interpolated on the first segment of the forward part whose X span holds it; not a number
// where no segment does.
void SampleOnGrid(std::span<const CurvePoint> forward, std::span<const double> grid,
                  std::span<double> out);
std::vector<double> SampleOnGrid(std::span<const CurvePoint> forward, std::span<const double> grid);

// The samples of many curves on one grid in one block of memory, a row per curve: a caller
// that reads curve after curve keeps no small allocations between the large ones of the
// curves, so freed curve memory is reused instead of fresh memory being faulted in.
class SampleMatrix {
  public:
    SampleMatrix(size_t rows, size_t columns);
    std::span<double> Row(size_t row);
    std::span<const double> Row(size_t row) const;

  private:
    std::vector<double> values_;
    size_t columns_;
};

struct EnvelopePoint {
    double x = 0;
    size_t n = 0;  // curves that cover this X
    double min = 0;
    double median = 0;  // of an even count, the mean of the two middle values
    double max = 0;
};

// The envelope of sampled curves (each as SampleOnGrid gives it) at each grid point.
std::vector<EnvelopePoint> ComputeEnvelope(std::span<const double> grid,
                                           std::span<const std::span<const double>> samples);

// The root mean square of (Y − median) over the grid points the sample covers (and the
// envelope has values at); none when there is no such point.
std::optional<double> DistanceFromMedian(std::span<const double> sample,
                                         std::span<const EnvelopePoint> envelope);

// Indices in ranking order: largest distance first, those without distance last, ties in
// their given order.
std::vector<size_t> RankByDistance(std::span<const std::optional<double>> distances);

}  // namespace scopra
