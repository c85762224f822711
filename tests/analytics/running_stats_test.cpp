/*
 * Checks three things. RunningStats accumulates count, mean, min, max and sample standard
 * deviation one value at a time. It counts values lying strictly outside optional limits.
 * ComputeCapability derives Cp and Cpk from a mean, an optional spread and limits. Each table case
 * feeds a fresh RunningStats and compares every accessor against hand-worked numbers.
 */
#include "analytics/running_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace scopra {
namespace {

// Hand-worked: mean, and the sample standard deviation as sqrt(sum of squared deviations /
// (n − 1)).
struct StatsCase {
    const char* name;
    std::vector<double> values;
    double mean;
    // No value where there are fewer than two values, since n − 1 would be zero.
    std::optional<double> sd;
    double min;
    double max;
};

TEST(RunningStats, MatchesHandWorkedTable) {
    const StatsCase cases[] = {
        {"empty", {}, 0, std::nullopt, 0, 0},
        {"one value", {5}, 5, std::nullopt, 5, 5},
        {"two values", {1, 3}, 2, std::sqrt(2.0), 1, 3},
        {"all equal", {4, 4, 4}, 4, 0.0, 4, 4},
        // deviations -3 -1 -1 -1 0 0 2 4: 32 / 7
        {"eight values", {2, 4, 4, 4, 5, 5, 7, 9}, 5, std::sqrt(32.0 / 7), 2, 9},
        // A naive sum of squares (about 4e18) leaves no digit of the spread: 90 / 3.
        {"huge offset",
         {1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16},
         1e9 + 10,
         std::sqrt(30.0),
         1e9 + 4,
         1e9 + 16},
        // The squares overflow (1e400) or vanish (1e-400): 5 / 3 scaled.
        {"huge magnitude",
         {1e200, 2e200, 3e200, 4e200},
         2.5e200,
         std::sqrt(5.0 / 3) * 1e200,
         1e200,
         4e200},
        {"tiny magnitude",
         {1e-200, 2e-200, 3e-200, 4e-200},
         2.5e-200,
         std::sqrt(5.0 / 3) * 1e-200,
         1e-200,
         4e-200},
        {"negative", {-3, -1}, -2, std::sqrt(2.0), -3, -1},
    };
    for (const StatsCase& c : cases) {
        // Built inside the loop so that no sums, extremes or counts carry over from one case to
        // the next.
        RunningStats stats;
        for (double value : c.values)
            stats.Add(value);
        EXPECT_EQ(stats.Count(), c.values.size()) << c.name;
        EXPECT_DOUBLE_EQ(stats.Mean(), c.mean) << c.name;
        EXPECT_EQ(stats.Min(), c.min) << c.name;
        EXPECT_EQ(stats.Max(), c.max) << c.name;
        // ASSERT, so a mismatch ends the whole test before the dereference below could touch an
        // empty optional.
        ASSERT_EQ(stats.SampleSd().has_value(), c.sd.has_value()) << c.name;
        if (c.sd) {
            // The tolerance is relative to the expected value, so the 1e200 and 1e-200 cases are
            // held to the same 13 digits as the small ones.
            EXPECT_NEAR(*stats.SampleSd(), *c.sd, std::abs(*c.sd) * 1e-13) << c.name;
        }
    }
}

TEST(RunningStats, CountsValuesOutsideTheLimitsNotOnThem) {
    // Of 8…13, only 8 is below 9 and only 12 and 13 are above 11; 9 and 11 sit on the limits and
    // are not counted.
    RunningStats stats(Limits{9, 11});
    for (double value : {8.0, 9.0, 10.0, 11.0, 12.0, 13.0})
        stats.Add(value);
    EXPECT_EQ(stats.Below(), 1U);
    EXPECT_EQ(stats.Above(), 2U);
    // Without a lower limit nothing counts as below, however small (-100 here).
    RunningStats upperOnly(Limits{std::nullopt, 11});
    for (double value : {-100.0, 12.0})
        upperOnly.Add(value);
    EXPECT_EQ(upperOnly.Below(), 0U);
    EXPECT_EQ(upperOnly.Above(), 1U);
}

// Worked example: 8, 10, 12, 10, 10 have mean 10 and sd sqrt(8 / 4) = sqrt(2).
TEST(Capability, WorkedExample) {
    const double sd = std::sqrt(2.0);
    struct Case {
        const char* name;
        Limits limits;
        std::optional<double> cp;
        std::optional<double> cpk;
    };
    const Case cases[] = {
        // Cp = 15 / (6 sqrt 2); Cpk = min(9, 6) / (3 sqrt 2).
        {"both", {4, 19}, 15 / (6 * sd), 6 / (3 * sd)},
        {"upper only", {std::nullopt, 19}, std::nullopt, 9 / (3 * sd)},
        {"lower only", {4, std::nullopt}, std::nullopt, 6 / (3 * sd)},
        // The mean outside the limits gives a negative Cpk.
        {"mean above", {1, 7}, 6 / (6 * sd), -3 / (3 * sd)},
        {"none", {}, std::nullopt, std::nullopt},
    };
    RunningStats stats;
    for (double value : {8.0, 10.0, 12.0, 10.0, 10.0})
        stats.Add(value);
    ASSERT_DOUBLE_EQ(stats.Mean(), 10);
    // Stops before the case loop if the shared data do not give mean 10 and sd sqrt 2, which every
    // expected value assumes.
    ASSERT_DOUBLE_EQ(*stats.SampleSd(), sd);
    for (const Case& c : cases) {
        const Capability capability = ComputeCapability(stats.Mean(), stats.SampleSd(), c.limits);
        ASSERT_EQ(capability.cp.has_value(), c.cp.has_value()) << c.name;
        ASSERT_EQ(capability.cpk.has_value(), c.cpk.has_value()) << c.name;
        if (c.cp) {
            EXPECT_DOUBLE_EQ(*capability.cp, *c.cp) << c.name;
        }
        if (c.cpk) {
            EXPECT_DOUBLE_EQ(*capability.cpk, *c.cpk) << c.name;
        }
    }
}

TEST(Capability, NoneWithoutSpread) {
    const Limits limits{4, 19};
    // A zero spread yields neither index, so nothing is divided by zero; a missing spread likewise
    // yields no Cpk.
    EXPECT_FALSE(ComputeCapability(10, 0.0, limits).cpk);
    EXPECT_FALSE(ComputeCapability(10, 0.0, limits).cp);
    EXPECT_FALSE(ComputeCapability(10, std::nullopt, limits).cpk);
}

}  // namespace
}  // namespace scopra
