// The values behind the statistics window: measuring order, the limits a window's definition
// puts on its results, limits given afterwards, and the bins of a histogram.
#include "analytics/statistics_samples.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "protocol/load_protocol.h"
#include "util/dates.h"

namespace scopra {
namespace {

// Builds a protocol of component A measured at `hour` of one fixed day, with `sections` appended
// after BASIC.
MeasurementProtocol Protocol(int hour, const std::string& sections) {
    const int32_t time = DateRecordToSeconds(DateRecord{2025, 6, 2, static_cast<int16_t>(hour)});
    return LoadProtocolFromBytes(
        "[BASIC]\nComponent=A\nTime=" + std::to_string(time) + "\n" + sections, "p");
}

MeasurementProtocol Numeric(int hour, double value) {
    // NUMERIC with a single ident 1 gives the characteristic numeric.1; std::to_string writes the
    // value with six decimals.
    return Protocol(hour, "[NUMERIC]\nIdent4=1\nValue4=" + std::to_string(value) + "\n");
}

// Every point refers to protocol index 0, which is enough for functions that look only at the
// values.
std::vector<SamplePoint> Points(const std::vector<double>& values) {
    std::vector<SamplePoint> points;
    for (double v : values)
        points.push_back({v, 0});
    return points;
}

TEST(StatisticsSamples, RunIsInMeasuringOrderListedOrderAmongEqualTimes) {
    StatisticsSamples samples;
    samples.Add("c", Numeric(10, 3));
    samples.Add("a", Numeric(8, 1));
    // Protocol d holds no NUMERIC section, so it must add no point at all rather than a zero.
    samples.Add("d", Protocol(9, ""));  // without the characteristic
    samples.Add("b", Numeric(10, 2));
    std::vector<std::string> paths;
    std::vector<double> values;
    for (const SamplePoint& p : samples.Run("numeric.1")) {
        // p.protocol indexes Protocols() in the order the protocols were added.
        paths.push_back(samples.Protocols()[p.protocol].path);
        values.push_back(p.value);
    }
    // a at hour 8 comes first. c and b share hour 10 and keep the order they were added in. d is
    // absent.
    EXPECT_EQ(paths, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(values, (std::vector<double>{1, 3, 2}));
    EXPECT_TRUE(samples.Run("numeric.2").empty());
    // All four protocols name component A.
    EXPECT_EQ(samples.OneComponent(), "A");
}

TEST(StatisticsSamples, WindowValuesTakeTheWindowsBounds) {
    // Window 1 given with its X edges the wrong way round; window 2 is not defined (style 0).
    const std::string windows =
        "[WINDOW]\nResult1=1 0 4 6 12 8 5 7 6 9 0,3\nWindow1=1 10 0 5 20 0 0 0\n"
        "Result2=1 0 1 1 1 1 1 1 1 1 1\nWindow2=0\n";
    StatisticsSamples samples;
    samples.Add("a", Protocol(8, windows));
    samples.Add("b", Protocol(9,
                              "[WINDOW]\nResult1=1 0 11 6 12 8 5 7 6 9 0,3\n"
                              "Window1=1 0 10 5 20 0 0 0\nWindow2=0\n"));
    // Protocol a gives the X edges as 10 then 0, and the limits still come out ordered as {0, 10}.
    EXPECT_EQ(samples.WindowLimits("window1.entry.x"), (Limits{0, 10}));
    EXPECT_EQ(samples.WindowLimits("window1.entry.y"), (Limits{5, 20}));
    // A window value other than entry.x and entry.y gets no limits from the window's definition.
    EXPECT_FALSE(samples.WindowLimits("window1.extra"));
    EXPECT_FALSE(samples.WindowLimits("window2.entry.x"));
    for (const StatisticsRow& row : samples.Rows()) {
        if (row.key == "window1.entry.x") {
            EXPECT_EQ(row.limits, (Limits{0, 10}));
            // The entry X value 11 of protocol b lies above the upper bound 10.
            EXPECT_EQ(row.above, 1U);  // 11
            EXPECT_TRUE(row.capability.cpk);
        }
        if (row.key == "window1.extra" || row.key == "window2.entry.x") {
            EXPECT_EQ(row.limits, Limits{});
        }
    }
}

TEST(StatisticsSamples, WithLimitsRecountsAndRecomputesCapability) {
    StatisticsRow row;
    row.mean = 10;
    row.sd = 1;
    // Only a lower limit of 7. Of 6, 7, 10 and 14, only 6 is below, since 7 sits on the limit. Cp
    // needs both limits, and Cpk = (10 − 7) / (3·1) = 1.
    const StatisticsRow limited = WithLimits(row, Limits{7, std::nullopt}, Points({6, 7, 10, 14}));
    EXPECT_EQ(limited.below, 1U);
    EXPECT_EQ(limited.above, 0U);
    EXPECT_FALSE(limited.capability.cp);
    EXPECT_DOUBLE_EQ(*limited.capability.cpk, 1.0);
    // Empty limits clear the counts and Cpk carried over from the limited row.
    const StatisticsRow unlimited = WithLimits(limited, Limits{}, Points({6}));
    EXPECT_EQ(unlimited.below, 0U);
    EXPECT_FALSE(unlimited.capability.cpk);
}

TEST(StatisticsSamples, BinsCoverEveryValue) {
    struct Case {
        std::vector<double> values;
        double start;
        double width;
        size_t bins;
    };
    const Case cases[] = {
        {{}, 0, 1, 0},
        {{5, 5, 5}, 4.975, 0.05, 1},  // all equal: one bin around them
        {{0}, -0.5, 1, 1},
        {{0, 10, 2.5, 7.5}, 0, 2, 5},  // at least five bins; the largest in the last
    };
    for (const Case& c : cases) {
        const Bins bins = MakeBins(Points(c.values));
        EXPECT_DOUBLE_EQ(bins.start, c.start);
        EXPECT_DOUBLE_EQ(bins.width, c.width);
        ASSERT_EQ(bins.counts.size(), c.bins);
        // Counts are summed as doubles; the sum equal to the number of values shows that no value
        // falls outside the bins.
        EXPECT_EQ(std::accumulate(bins.counts.begin(), bins.counts.end(), 0.0),
                  static_cast<double>(c.values.size()));
    }
    std::vector<double> many(100);
    std::iota(many.begin(), many.end(), 0.0);
    const Bins bins = MakeBins(Points(many));
    // 0…99 gives ten bins, the last holding 90…99, that is 10 values.
    EXPECT_EQ(bins.counts.size(), 10U);
    EXPECT_EQ(bins.counts.back(), 10);
}

}  // namespace
}  // namespace scopra
