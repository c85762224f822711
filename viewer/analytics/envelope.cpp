#include "envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace scopra {

std::span<const CurvePoint> ForwardPart(std::span<const CurvePoint> curve) {
    if (curve.empty())
        return curve;
    // max_element gives the first of equal largest values.
    auto largest =
        std::max_element(curve.begin(), curve.end(),
                         [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    return curve.first(static_cast<size_t>(largest - curve.begin()) + 1);
}

std::optional<XRange> CommonXRange(std::span<const std::span<const CurvePoint>> parts) {
    if (parts.empty())
        return std::nullopt;
    XRange range{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (std::span<const CurvePoint> part : parts) {
        if (part.empty())
            return std::nullopt;
        range.low = std::max(range.low, part.front().x);
        range.high = std::min(range.high, part.back().x);
    }
    if (!(range.low <= range.high))
        return std::nullopt;
    return range;
}

std::vector<double> EnvelopeGrid(XRange range, size_t points) {
    points = std::max<size_t>(points, 2);
    std::vector<double> grid(points);
    const double last = static_cast<double>(points - 1);
    for (size_t i = 0; i < points; ++i)
        grid[i] = range.low + (range.high - range.low) * (static_cast<double>(i) / last);
    grid.back() = range.high;
    return grid;
}

std::vector<double> SampleOnGrid(std::span<const CurvePoint> forward,
                                 std::span<const double> grid) {
    std::vector<double> sample(grid.size(), std::numeric_limits<double>::quiet_NaN());
    if (forward.empty() || grid.empty())
        return sample;
    if (forward.size() == 1) {
        for (size_t i = 0; i < grid.size(); ++i) {
            if (grid[i] == forward.front().x)
                sample[i] = forward.front().y;
        }
        return sample;
    }
    // next[i]: the first grid index at or after i that no earlier segment has taken, so each
    // grid point is looked at once however often the curve doubles back over it.
    std::vector<size_t> next(grid.size() + 1);
    std::iota(next.begin(), next.end(), size_t{0});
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
    for (size_t k = 0; k + 1 < forward.size(); ++k) {
        const CurvePoint& a = forward[k];
        const CurvePoint& b = forward[k + 1];
        const double low = std::min(a.x, b.x);
        const double high = std::max(a.x, b.x);
        const size_t from =
            static_cast<size_t>(std::lower_bound(grid.begin(), grid.end(), low) - grid.begin());
        const size_t to =
            static_cast<size_t>(std::upper_bound(grid.begin(), grid.end(), high) - grid.begin());
        for (size_t i = firstFree(from); i < to; i = firstFree(i + 1)) {
            sample[i] = b.x == a.x ? a.y : a.y + (grid[i] - a.x) * ((b.y - a.y) / (b.x - a.x));
            next[i] = i + 1;
        }
    }
    return sample;
}

std::vector<EnvelopePoint> ComputeEnvelope(std::span<const double> grid,
                                           std::span<const std::vector<double>> samples) {
    std::vector<EnvelopePoint> envelope(grid.size());
    std::vector<double> values;
    values.reserve(samples.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        values.clear();
        for (const std::vector<double>& sample : samples) {
            if (i < sample.size() && !std::isnan(sample[i]))
                values.push_back(sample[i]);
        }
        EnvelopePoint& point = envelope[i];
        point.x = grid[i];
        point.n = values.size();
        if (values.empty()) {
            point.min = point.median = point.max = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        point.min = *low;
        point.max = *high;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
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
    std::stable_sort(order.begin(), order.end(), [&distances](size_t a, size_t b) {
        if (!distances[b])
            return distances[a].has_value();
        return distances[a] && *distances[a] > *distances[b];
    });
    return order;
}

}  // namespace scopra
