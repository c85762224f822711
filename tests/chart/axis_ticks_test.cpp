/*
 * Tests for ChooseAxisTicks, which takes a value range, an axis length in pixels and the room one
 * label needs (a number or a LabelRoom function of the candidate ticks) and returns the step, the
 * tick values and the decimals their labels need. The tables pin exact choices, a sweep over many
 * magnitudes checks the general rules, and the last tests cover the label values themselves and
 * ranges that are empty or not finite.
 */
#include "chart/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scopra {
namespace {

// Each row gives min, max, axis length, room per label, then the expected step, tick count and
// decimals; in the first row 500 / 40 leaves room for 12 labels, and step 0.5 over 0..3.5 gives
// the 8 values 0, 0.5 … 3.5.
TEST(AxisTicks, StepsOfOneTwoTwoAndAHalfOrFiveGiveFiveToTenLabels) {
    const struct {
        double min, max, length, room;
        double step;
        size_t count;
        int decimals;
    } cases[] = {
        {0, 3.5, 500, 40, 0.5, 8, 1},    // not just "0" and "2"
        {0, 100, 500, 40, 20, 6, 0},     // 10 would give eleven labels
        {100, 0, 500, 40, 20, 6, 0},     // limits in either order
        {-10, 110, 600, 40, 20, 6, 0},   // the first tick inside the range
        {0, 4096, 600, 50, 500, 9, 0},   //
        {0, 4096, 300, 50, 1000, 5, 0},  // less room: fewer labels
        {0, 20, 500, 40, 2.5, 9, 1},     // 2.5 needs a decimal
        {0, 200, 500, 40, 25, 9, 0},     // 25 does not
        {0, 0.2, 500, 40, 0.025, 9, 3},  //
        {-0.13, 0.13, 400, 30, 0.05, 5, 2}, {-1, 1, 500, 40, 0.25, 9, 2},
        {1e6, 1e6 + 7, 500, 60, 1, 8, 0},  // far from zero
        {0, 100, 100, 40, 100, 2, 0},      // an axis too short for five labels: no overlap
    };
    for (const auto& c : cases) {
        const AxisTicks ticks = ChooseAxisTicks(c.min, c.max, c.length, c.room);
        EXPECT_DOUBLE_EQ(ticks.step, c.step) << c.min << ".." << c.max << " in " << c.length;
        EXPECT_EQ(ticks.values.size(), c.count) << c.min << ".." << c.max << " in " << c.length;
        EXPECT_EQ(ticks.decimals, c.decimals) << c.min << ".." << c.max;
    }
}

// With 0..1 in 500 pixels the step is 0.2, giving the six ticks 0, 0.2 … 1.
TEST(AxisTicks, ValuesAreTheNumbersTheirLabelsRead) {
    const AxisTicks tenths = ChooseAxisTicks(0, 1, 500, 40);
    ASSERT_EQ(tenths.values.size(), 6u);
    EXPECT_EQ(tenths.values[3], 0.6);  // 3 * 0.2 would be 0.6000000000000001
    const AxisTicks around = ChooseAxisTicks(-1, 1, 500, 40);
    // Over -1..1 with step 0.25 the fifth tick is zero, and it must be a positive zero so that its
    // label does not read as negative.
    EXPECT_EQ(around.values[4], 0.0);
    EXPECT_FALSE(std::signbit(around.values[4])) << "no -0";
}

// Sweeps magnitudes from 1e-6 up by factors of 3.7, with four offsets and six spans each; 1000 /
// 100 leaves room for exactly 10 labels, so the count must always land in 5..10.
TEST(AxisTicks, EveryRangeGetsFiveToTenLabelsWhenTheyFit) {
    for (double magnitude = 1e-6; magnitude < 1e7; magnitude *= 3.7) {
        for (const double offset : {0.0, -0.37, 1.13, -50.0}) {
            for (const double span : {1.0, 1.3, 2.9, 4.4, 6.1, 8.7}) {
                const double min = offset * magnitude;
                const double max = min + span * magnitude;
                const AxisTicks ticks = ChooseAxisTicks(min, max, 1000, 100);
                EXPECT_GE(ticks.values.size(), 5u) << min << ".." << max;
                EXPECT_LE(ticks.values.size(), 10u) << min << ".." << max;
                // The step divided by its power of ten gives its mantissa, e.g. 0.025 / 0.01 =
                // 2.5, which must be 1, 2, 2.5 or 5 within 1e-9.
                const double mantissa =
                    ticks.step / std::pow(10.0, std::floor(std::log10(ticks.step)));
                EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                            std::fabs(mantissa - 2.5) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
                    << ticks.step;
                // Ticks may not leave the range by more than a rounding error scaled to the
                // magnitude.
                EXPECT_GE(ticks.values.front(), min - 1e-9 * magnitude);
                EXPECT_LE(ticks.values.back(), max + 1e-9 * magnitude);
            }
        }
    }
}

TEST(AxisTicks, TheRoomOfTheLabelsDecides) {
    // Labels that widen with their decimals: 0.5 steps need more room than whole steps.
    const LabelRoom room = [](const AxisTicks& ticks) { return 30.0 + 10.0 * ticks.decimals; };
    EXPECT_EQ(ChooseAxisTicks(0, 7, 400, room).step, 1);      // 8 whole labels fit, 15 would not
    EXPECT_EQ(ChooseAxisTicks(0, 3.5, 400, room).step, 0.5);  // 8 labels of 40
    // At step 0.5 the 8 labels of 40 need 320 pixels, more than 300, so step 1 wins with 0, 1, 2,
    // 3 taking 4 × 30 = 120.
    EXPECT_EQ(ChooseAxisTicks(0, 3.5, 300, room).step, 1);    // 4: the most that fit
}

// Equal limits give their single value, a NaN limit gives no ticks, and an infinite max leaves
// only the finite min.
TEST(AxisTicks, EmptyAndNonFiniteRanges) {
    EXPECT_EQ(ChooseAxisTicks(5, 5, 500, 40).values, std::vector<double>{5});
    EXPECT_TRUE(ChooseAxisTicks(NAN, 5, 500, 40).values.empty());
    EXPECT_EQ(ChooseAxisTicks(0, INFINITY, 500, 40).values, std::vector<double>{0});
}

}  // namespace
}  // namespace scopra
