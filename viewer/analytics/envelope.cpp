/*
 * Builds a band around many curves. Each curve is cut at its largest X, the X ranges of all curves
 * are intersected, and an evenly spaced grid spans the common range. Each curve is then linearly
 * interpolated onto that grid, with NaN where it has no data. ComputeEnvelope gives min, median,
 * max and count at each grid point. DistanceFromMedian scores a sample as the RMS distance from
 * the medians, and RankByDistance orders samples farthest first.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace scopra {

std::span<const CurvePoint> ForwardPart(std::span<const CurvePoint> curve) {
    if (curve.empty())
        return curve;
    // The first of equal largest values ends it.
    size_t largest = 0;
    double largestX = curve.front().x;
    for (size_t i = 1; i < curve.size(); ++i) {
        if (curve[i].x > largestX) {
            largestX = curve[i].x;
            largest = i;
        }
    }
    return curve.first(largest + 1);
}

std::optional<XRange> ForwardExtent(std::span<const CurvePoint> forward) {
    if (forward.empty())
        return std::nullopt;
    // Runs from the first point's X to the last point's X, and the last point holds the largest X.
    return XRange{forward.front().x, forward.back().x};
}

std::optional<XRange> CommonXRange(std::span<const std::optional<XRange>> extents) {
    if (extents.empty())
        return std::nullopt;
    // Starts unbounded and narrows by each extent. A missing extent, disjoint ranges or NaN bounds
    // give nullopt through the negated test below.
    XRange range{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (const std::optional<XRange>& extent : extents) {
        if (!extent)
            return std::nullopt;
        range.low = std::max(range.low, extent->low);
        range.high = std::min(range.high, extent->high);
    }
    if (!(range.low <= range.high))
        return std::nullopt;
    return range;
}

std::vector<double> EnvelopeGrid(XRange range, size_t points) {
    // At least two points, so the divisor is at least 1. For example, 0..10 with 5 points gives 0,
    // 2.5, 5, 7.5, 10. The last value is set exactly to avoid rounding error.
    points = std::max<size_t>(points, 2);
    std::vector<double> grid(points);
    const double last = static_cast<double>(points - 1);
    for (size_t i = 0; i < points; ++i)
        grid[i] = range.low + (range.high - range.low) * (static_cast<double>(i) / last);
    grid.back() = range.high;
    return grid;
}

namespace {

// The first index whose grid value fails `before` (which holds for a leading run of the
// ascending grid), found by galloping out from `hint`: consecutive segments of a curve lie
// close together, so this costs a step or two where a binary search over the grid would
// cost its logarithm every time.
template <typename Before>
size_t PartitionNear(std::span<const double> grid, size_t hint, Before before) {
    const size_t n = grid.size();
    hint = std::min(hint, n);
    size_t low = 0;
    size_t high = n;
    if (hint < n && before(grid[hint])) {
        // The answer lies after the hint.
        size_t step = 1;
        low = hint + 1;
        // Probes hint+1, hint+3, hint+7, ..., doubling the step until `before` fails or the grid
        // ends. The answer then lies in [low, high].
        while (low + step - 1 < n && before(grid[low + step - 1])) {
            low += step;
            step *= 2;
        }
        high = std::min(low + step - 1, n);
    } else {
        // The answer lies at or before the hint.
        size_t step = 1;
        high = hint;
        // Steps back by doubling amounts while `before` still fails, which brackets the boundary
        // below the hint.
        while (high >= step && !before(grid[high - step])) {
            high -= step;
            step *= 2;
        }
        low = high >= step ? high - step + 1 : 0;
    }
    // A binary search inside the narrowed bracket gives the exact boundary.
    return static_cast<size_t>(
        std::partition_point(grid.begin() + static_cast<std::ptrdiff_t>(low),
                             grid.begin() + static_cast<std::ptrdiff_t>(high), before) -
        grid.begin());
}

}  // namespace

std::vector<double> SampleOnGrid(std::span<const CurvePoint> forward,
                                 std::span<const double> grid) {
    std::vector<double> sample(grid.size());
    SampleOnGrid(forward, grid, sample);
    return sample;
}

SampleMatrix::SampleMatrix(size_t rows, size_t columns)
    : values_(rows * columns, std::numeric_limits<double>::quiet_NaN()), columns_(columns) {}

std::span<double> SampleMatrix::Row(size_t row) {
    // `row` must be below the row count given at construction.
    return std::span<double>(values_).subspan(row * columns_, columns_);
}

std::span<const double> SampleMatrix::Row(size_t row) const {
    return std::span<const double>(values_).subspan(row * columns_, columns_);
}

void SampleOnGrid(std::span<const CurvePoint> forward, std::span<const double> grid,
                  std::span<double> sample) {
    // Grid points the curve never reaches stay NaN, and the grid is cut to the sample's length.
    std::fill(sample.begin(), sample.end(), std::numeric_limits<double>::quiet_NaN());
    grid = grid.first(std::min(grid.size(), sample.size()));
    if (forward.empty() || grid.empty())
        return;
    // A single point has no segment, so it fills only grid values exactly equal to its X.
    if (forward.size() == 1) {
        for (size_t i = 0; i < grid.size(); ++i) {
            if (grid[i] == forward.front().x)
                sample[i] = forward.front().y;
        }
        return;
    }
    // next[i]: the first grid index at or after i that no earlier segment has taken, so each
    // grid point is looked at once however often the curve doubles back over it.
    std::vector<size_t> next(grid.size() + 1);
    std::iota(next.begin(), next.end(), size_t{0});
    // A union-find with path compression. It returns the smallest untaken index at or after i, and
    // next[grid.size()] is a sentinel that is never taken.
    auto firstFree = [&next](size_t i) {
        size_t root = i;
        while (next[root] != root)
            root = next[root];
        while (next[i] != root) {
            const size_t up = next[i];
            next[i] = root;
            i = up;
        }
        return root;
    };
    size_t hint = 0;
    for (size_t k = 0; k + 1 < forward.size(); ++k) {
        const CurvePoint& a = forward[k];
        const CurvePoint& b = forward[k + 1];
        const double low = std::min(a.x, b.x);
        const double high = std::max(a.x, b.x);
        // `from` is the first grid index at or above the segment's low X; the hint keeps the
        // search near the previous segment.
        const size_t from = PartitionNear(grid, hint, [low](double x) { return x < low; });
        hint = from;
        if (from == grid.size() || grid[from] > high)
            continue;  // no grid X on this segment
        // `to` is the first grid index above the segment's high X.
        const size_t to = PartitionNear(grid, from, [high](double x) { return x <= high; });
        for (size_t i = firstFree(from); i < to; i = firstFree(i + 1)) {
            // The first segment covering a grid point sets its value, and later segments doubling
            // back over it skip it. For example, segment (0,0)-(2,4) at X 1 gives 0 + 1*2 = 2. A
            // vertical segment takes a.y.
            sample[i] = b.x == a.x ? a.y : a.y + (grid[i] - a.x) * ((b.y - a.y) / (b.x - a.x));
            // Marks the point taken; firstFree then jumps past it.
            next[i] = i + 1;
        }
    }
}

std::vector<EnvelopePoint> ComputeEnvelope(std::span<const double> grid,
                                           std::span<const std::span<const double>> samples) {
    std::vector<EnvelopePoint> envelope(grid.size());
    std::vector<double> values;
    values.reserve(samples.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        values.clear();
        for (std::span<const double> sample : samples) {
            // Counts only samples long enough and not NaN at this point.
            if (i < sample.size() && !std::isnan(sample[i]))
                values.push_back(sample[i]);
        }
        EnvelopePoint& point = envelope[i];
        point.x = grid[i];
        point.n = values.size();
        // No data at this grid point gives NaN for min, median and max, with n = 0.
        if (values.empty()) {
            point.min = point.median = point.max = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        point.min = *low;
        point.max = *high;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        // Puts the upper middle value in place. For an even count it is averaged with the largest
        // value below it: for 1, 3, 5, 7 that is 3 + (5-3)/2 = 4.
        std::nth_element(values.begin(), middle, values.end());
        point.median = *middle;
        if (values.size() % 2 == 0) {
            const double below = *std::max_element(values.begin(), middle);
            point.median = below + (point.median - below) / 2;
        }
    }
    return envelope;
}

std::optional<double> DistanceFromMedian(std::span<const double> sample,
                                         std::span<const EnvelopePoint> envelope) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < sample.size() && i < envelope.size(); ++i) {
        // Uses only points where both the sample and the envelope have data. For example,
        // differences of 3 and 4 give sqrt((9+16)/2) ≈ 3.54.
        if (std::isnan(sample[i]) || envelope[i].n == 0)
            continue;
        const double d = sample[i] - envelope[i].median;
        sum += d * d;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return std::sqrt(sum / static_cast<double>(count));
}

std::vector<size_t> RankByDistance(std::span<const std::optional<double>> distances) {
    std::vector<size_t> order(distances.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Larger distances come first and samples with no distance come last. The sort is stable, so
    // ties keep their input order.
    std::stable_sort(order.begin(), order.end(), [&distances](size_t a, size_t b) {
        if (!distances[b])
            return distances[a].has_value();
        return distances[a] && *distances[a] > *distances[b];
    });
    return order;
}

}  // namespace scopra
