// Statistics of one characteristic in a single pass: count, mean, sample standard deviation,
// extremes, values outside the limits, and the process capability from them.
#pragma once

#include <cstddef>
#include <optional>

namespace scopra {

// Tolerance limits of a characteristic; either side may be missing.
struct Limits {
    std::optional<double> lower;
    std::optional<double> upper;
    bool operator==(const Limits&) const = default;
};

// Welford's update of mean and sum of squared deviations, the sum held as scale² · ssq (as
// a Euclidean norm is summed) so that neither huge nor tiny values overflow or vanish in the
// squares, where a plain sum of squares loses every digit to cancellation or to the limits
// of the floating-point range.
class RunningStats {
  public:
    RunningStats() = default;
    explicit RunningStats(Limits limits) : limits_(limits) {}

    void Add(double value);

    size_t Count() const { return count_; }
    double Mean() const { return mean_; }  // 0 while empty
    double Min() const { return min_; }
    double Max() const { return max_; }
    // The sample standard deviation (divided by n − 1); none below two values.
    std::optional<double> SampleSd() const;
    size_t Below() const { return below_; }  // values below the lower limit
    size_t Above() const { return above_; }  // values above the upper limit
    const Limits& GetLimits() const { return limits_; }

  private:
    Limits limits_;
    size_t count_ = 0;
    double mean_ = 0;
    double scale_ = 0;  // sum of squared deviations = scale_² · ssq_
    double ssq_ = 1;
    double min_ = 0;
    double max_ = 0;
    size_t below_ = 0;
    size_t above_ = 0;
};

// Cp = (upper − lower) / 6 sd with both limits; Cpk = min(upper − mean, mean − lower) / 3 sd,
// with one limit its one side. Neither without a standard deviation above 0.
struct Capability {
    std::optional<double> cp;
    std::optional<double> cpk;
};
Capability ComputeCapability(double mean, std::optional<double> sd, const Limits& limits);

}  // namespace scopra
