/*
 * Accumulates a characteristic value by value in Add, reads its standard deviation back from the
 * scaled sum, and turns a mean, standard deviation and limits into Cp and Cpk.
 */
#include "running_stats.h"

#include <algorithm>
#include <cmath>

namespace scopra {

void RunningStats::Add(double value) {
    ++count_;
    if (count_ == 1) {
        min_ = max_ = value;
    } else {
        min_ = std::min(min_, value);
        max_ = std::max(max_, value);
    }
    // The counts are strict, so a value equal to a limit counts as inside.
    if (limits_.lower && value < *limits_.lower)
        ++below_;
    if (limits_.upper && value > *limits_.upper)
        ++above_;

    const double n = static_cast<double>(count_);
    const double delta = value - mean_;
    mean_ += delta / n;
    // Welford adds delta · (value − new mean) = delta² · (n − 1) / n: the square of `term`.
    const double term = std::abs(delta) * std::sqrt((n - 1) / n);
    // This is always true for the first value, whose factor n − 1 is 0. Because ssq_ starts at 1,
    // the first nonzero term sets scale_ to itself and leaves ssq_ at 1. For example, 1 then 3
    // gives a term of √2, a sum of 2.
    if (term == 0)
        return;
    if (term > scale_) {
        const double ratio = scale_ / term;
        ssq_ = 1 + ssq_ * ratio * ratio;
        scale_ = term;
    } else {
        const double ratio = term / scale_;
        ssq_ += ratio * ratio;
    }
}

std::optional<double> RunningStats::SampleSd() const {
    if (count_ < 2)
        return std::nullopt;
    // The scale stays 0 only when every value was the same.
    if (scale_ == 0)
        return 0.0;
    return scale_ * std::sqrt(ssq_ / static_cast<double>(count_ - 1));
}

Capability ComputeCapability(double mean, std::optional<double> sd, const Limits& limits) {
    Capability capability;
    if (!sd || *sd <= 0 || (!limits.lower && !limits.upper))
        return capability;
    if (limits.lower && limits.upper)
        capability.cp = (*limits.upper - *limits.lower) / (6 * *sd);
    // Limits 9 and 11 with mean 10.5 and sd 0.25 give Cp = 2 / 1.5 ≈ 1.33 and Cpk = min(0.5, 1.5)
    // / 0.75 ≈ 0.67. A mean outside the limits makes Cpk negative.
    double nearest = limits.upper ? *limits.upper - mean : mean - *limits.lower;
    if (limits.upper && limits.lower)
        nearest = std::min(nearest, mean - *limits.lower);
    capability.cpk = nearest / (3 * *sd);
    return capability;
}

}  // namespace scopra
