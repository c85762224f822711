// The envelope of a chart's IO curves (worked by hand on small curves), and that the model
// hands it to its chart and takes it away with the curves.
#include "chart/chart_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "chart/chart_data.h"
#include "fake_chart.h"

namespace scopra {
namespace {

using test::FakeChart;

class ChartEnvelopeTest : public ::testing::Test {
  protected:
    ChartEnvelopeTest() { data.ClearCurves(false); }
    void Curve(int resultCode, std::initializer_list<ValuePoint> points) {
        const int curve = data.AddCurve() - 1;
        data.PrepareCurve(curve, resultCode);
        for (const ValuePoint& p : points) {
            data.AddPoint(curve, p.x, p.y);
        }
    }

    FakeChart chart;
    TChartData data{chart};
};

TEST_F(ChartEnvelopeTest, IoCurvesMakeMinMedianAndMaxOverTheirCommonForwardRange) {
    // Forward parts: 0..4, 1..5 (then back to 0: the return stroke is left out) and 0..3
    // (then 2, 1). Common range 1..3, grid 1, 2, 3.
    Curve(0, {{0, 0}, {4, 8}});                    // y = 2x
    Curve(0, {{1, 10}, {5, 10}, {0, 50}});         // y = 10
    Curve(0, {{0, 6}, {3, 0}, {2, 90}, {1, 90}});  // y = 6 - 2x
    Curve(1, {{0, 1000}, {9, 1000}});              // NIO: not part of it
    Curve(0, {});                                  // no points: not part of it
    const EnvelopeOutcome outcome = IoCurvesEnvelope(data, 3);
    ASSERT_EQ(outcome.gap, EnvelopeGap::None);
    EXPECT_EQ(outcome.envelope.curves, 3u);
    struct Row {
        double x, min, median, max;
    };
    const Row expected[] = {{1, 2, 4, 10}, {2, 2, 4, 10}, {3, 0, 6, 10}};
    ASSERT_EQ(outcome.envelope.points.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const EnvelopePoint& p = outcome.envelope.points[i];
        EXPECT_DOUBLE_EQ(p.x, expected[i].x) << i;
        EXPECT_EQ(p.n, 3u) << i;
        EXPECT_DOUBLE_EQ(p.min, expected[i].min) << i;
        EXPECT_DOUBLE_EQ(p.median, expected[i].median) << i;
        EXPECT_DOUBLE_EQ(p.max, expected[i].max) << i;
    }
}

TEST_F(ChartEnvelopeTest, NoIoCurveOrNoCommonRangeIsAGapWithItsMessage) {
    Curve(2, {{0, 0}, {4, 8}});
    EXPECT_EQ(IoCurvesEnvelope(data).gap, EnvelopeGap::NoCurve);
    Curve(0, {{0, 0}, {4, 8}});
    Curve(0, {{5, 0}, {9, 8}});
    const EnvelopeOutcome apart = IoCurvesEnvelope(data);
    EXPECT_EQ(apart.gap, EnvelopeGap::NoCommonRange);
    EXPECT_TRUE(apart.envelope.Empty());
    for (const EnvelopeGap gap : {EnvelopeGap::NoCurve, EnvelopeGap::NoCommonRange}) {
        EXPECT_FALSE(EnvelopeGapText(gap).empty());
    }
    EXPECT_TRUE(EnvelopeGapText(EnvelopeGap::None).empty());
}

TEST_F(ChartEnvelopeTest, EveryCurveIsMeasuredFromTheMedianAndRankedMostUnusualFirst) {
    // IO curves y = 0, 2, 4 over 0..4: the median is y = 2.
    Curve(0, {{0, 0}, {4, 0}});
    Curve(0, {{0, 2}, {4, 2}});
    Curve(0, {{0, 4}, {4, 4}});
    Curve(3, {{0, 9}, {4, 9}});  // NIO, 7 away
    Curve(1, {{5, 9}, {6, 9}});  // covers no grid X
    const ChartEnvelope envelope = IoCurvesEnvelope(data, 5).envelope;
    const std::vector<std::optional<double>> distances = CurveDistances(data, envelope);
    ASSERT_EQ(distances.size(), 5u);
    EXPECT_DOUBLE_EQ(*distances[0], 2);
    EXPECT_DOUBLE_EQ(*distances[1], 0);
    EXPECT_DOUBLE_EQ(*distances[2], 2);
    EXPECT_DOUBLE_EQ(*distances[3], 7);
    EXPECT_FALSE(distances[4].has_value());
    EXPECT_EQ(RankByDistance(distances), (std::vector<size_t>{3, 0, 2, 1, 4}));
}

TEST_F(ChartEnvelopeTest, TheModelHandsTheEnvelopeToItsChartAndClearingCurvesRemovesIt) {
    Curve(0, {{0, 0}, {4, 8}});
    Curve(0, {{0, 2}, {4, 2}});
    data.SetEnvelope(IoCurvesEnvelope(data, 5).envelope);
    EXPECT_EQ(chart.envelope.points.size(), 5u);
    EXPECT_EQ(data.Envelope().curves, 2u);
    data.ClearCurves(true);
    EXPECT_TRUE(data.Envelope().Empty());
    EXPECT_TRUE(chart.envelope.Empty());
}

}  // namespace
}  // namespace scopra
