#include "analytics/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace scopra {
namespace {

using Curve = std::vector<CurvePoint>;

// Three small curves, worked by hand. A returns after its largest X (the return is not part
// of it), C's forward part falls after its peak.
const Curve kA = {{0, 0}, {4, 4}, {8, 8}, {6, 2}};
const Curve kB = {{1, 2}, {5, 6}, {9, 6}};
const Curve kC = {{2, 0}, {6, 8}, {10, 4}, {7, 1}};

TEST(Envelope, ThreeCurvesWorkedByHand) {
    const std::vector<std::span<const CurvePoint>> parts = {ForwardPart(kA), ForwardPart(kB),
                                                            ForwardPart(kC)};
    EXPECT_EQ(parts[0].size(), 3U);
    EXPECT_EQ(parts[2].size(), 3U);
    // Largest first X 2, smallest largest X 8.
    std::vector<std::optional<XRange>> extents;
    for (std::span<const CurvePoint> part : parts)
        extents.push_back(ForwardExtent(part));
    const std::optional<XRange> range = CommonXRange(extents);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->low, 2);
    EXPECT_EQ(range->high, 8);
    const std::vector<double> grid = EnvelopeGrid(*range, 4);
    EXPECT_EQ(grid, (std::vector<double>{2, 4, 6, 8}));

    std::vector<std::vector<double>> samples;
    for (std::span<const CurvePoint> part : parts)
        samples.push_back(SampleOnGrid(part, grid));
    EXPECT_EQ(samples[0], (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(samples[1], (std::vector<double>{3, 5, 6, 6}));
    // X 6 ends C's first segment, which holds it first: 8, not the falling segment.
    EXPECT_EQ(samples[2], (std::vector<double>{0, 4, 8, 6}));

    const std::vector<std::span<const double>> rows(samples.begin(), samples.end());
    const std::vector<EnvelopePoint> envelope = ComputeEnvelope(grid, rows);
    const double expected[4][3] = {{0, 2, 3}, {4, 4, 5}, {6, 6, 8}, {6, 6, 8}};
    ASSERT_EQ(envelope.size(), 4U);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(envelope[i].x, grid[i]);
        EXPECT_EQ(envelope[i].n, 3U);
        EXPECT_EQ(envelope[i].min, expected[i][0]) << i;
        EXPECT_EQ(envelope[i].median, expected[i][1]) << i;
        EXPECT_EQ(envelope[i].max, expected[i][2]) << i;
    }

    // Differences from the median: A 0 0 0 2, B 1 1 0 0, C -2 0 2 0.
    std::vector<std::optional<double>> distances;
    for (const std::vector<double>& sample : samples)
        distances.push_back(DistanceFromMedian(sample, envelope));
    EXPECT_DOUBLE_EQ(*distances[0], 1);
    EXPECT_DOUBLE_EQ(*distances[1], std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(*distances[2], std::sqrt(2.0));
    EXPECT_EQ(RankByDistance(distances), (std::vector<size_t>{2, 0, 1}));
}

TEST(Envelope, ReversingCurveTakesTheFirstSegmentHoldingX) {
    // X runs 0 → 6, back to 3, on to 9: X 4 and 5 lie on three segments, the first counts.
    const Curve curve = {{0, 0}, {6, 6}, {3, 9}, {9, 0}};
    const std::vector<double> grid = {1, 4, 5, 8};
    EXPECT_EQ(ForwardPart(curve).size(), 4U);
    EXPECT_EQ(SampleOnGrid(curve, grid), (std::vector<double>{1, 4, 5, 1.5}));
    // A vertical segment gives the Y where it starts; a grid X beyond the curve none.
    const Curve vertical = {{2, 1}, {2, 5}, {4, 5}};
    const std::vector<double> sample = SampleOnGrid(vertical, std::vector<double>{2, 3, 5});
    EXPECT_EQ(sample[0], 1);
    EXPECT_EQ(sample[1], 5);
    EXPECT_TRUE(std::isnan(sample[2]));
}

TEST(Envelope, NoCommonRange) {
    const Curve left = {{0, 0}, {2, 1}};
    const Curve right = {{3, 0}, {5, 1}};
    const Curve empty;
    const std::vector<std::optional<XRange>> apart = {ForwardExtent(left), ForwardExtent(right)};
    EXPECT_FALSE(CommonXRange(apart));
    const std::vector<std::optional<XRange>> withEmpty = {ForwardExtent(left),
                                                          ForwardExtent(empty)};
    EXPECT_FALSE(CommonXRange(withEmpty));
    EXPECT_FALSE(CommonXRange({}));
    // A curve that shares no grid point has no distance and comes last.
    const std::vector<double> grid = {0, 1, 2};
    const std::vector<double> sample = SampleOnGrid(left, grid);
    const std::vector<std::span<const double>> samples = {sample};
    const std::vector<EnvelopePoint> envelope = ComputeEnvelope(grid, samples);
    const std::optional<double> outside = DistanceFromMedian(SampleOnGrid(right, grid), envelope);
    EXPECT_FALSE(outside);
    const std::vector<std::optional<double>> distances = {outside, 0.0, 2.0, std::nullopt, 2.0};
    EXPECT_EQ(RankByDistance(distances), (std::vector<size_t>{2, 4, 1, 0, 3}));
}

TEST(Envelope, EvenCountMedianIsTheMeanOfTheMiddleTwo) {
    const std::vector<double> grid = {0, 1};
    // Rows of one matrix, as the command line keeps them.
    SampleMatrix matrix(4, 2);
    const double values[4][2] = {{1, NAN}, {4, 10}, {2, 20}, {8, NAN}};
    std::vector<std::span<const double>> samples;
    for (size_t row = 0; row < 4; ++row) {
        std::copy(values[row], values[row] + 2, matrix.Row(row).begin());
        samples.push_back(matrix.Row(row));
    }
    const std::vector<EnvelopePoint> envelope = ComputeEnvelope(grid, samples);
    EXPECT_EQ(envelope[0].n, 4U);
    EXPECT_EQ(envelope[0].median, 3);
    EXPECT_EQ(envelope[1].n, 2U);
    EXPECT_EQ(envelope[1].median, 15);
}

}  // namespace
}  // namespace scopra
