// The statistics of many protocols together with the values behind them: the table of every
// characteristic, and each characteristic's values in measuring order with the protocol each
// came from, for the charts of the statistics window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/statistics_table.h"
#include "protocol/measurement_protocol.h"

namespace scopra {

struct SampledProtocol {
    std::string path;
    int32_t time = 0;
    std::string day;    // YYYY-MM-DD
    std::string batch;  // as written (UTF-8)
    std::string component;
};

struct SamplePoint {
    double value = 0;
    size_t protocol = 0;  // index into Protocols()
};

class StatisticsSamples {
  public:
    explicit StatisticsSamples(std::map<std::string, Limits> limits = {});

    // Protocols are added in the order they are listed.
    void Add(std::string path, const MeasurementProtocol& protocol);

    // Every characteristic met, in stats order; a window's value with the window's bounds as
    // its limits (WindowLimits), the others with the limits given at construction.
    std::vector<StatisticsRow> Rows() const;
    // The bounds of the window whose result holds `key`, as the first protocol with the key
    // defines the window (see WindowBounds); none for keys no window bounds.
    std::optional<Limits> WindowLimits(const std::string& key) const;
    // The component of every protocol, when they all share one.
    std::optional<std::string> OneComponent() const;
    const std::vector<SampledProtocol>& Protocols() const { return protocols_; }
    // The values of `key` by measuring time (listed order among equal times); empty for a key
    // never met.
    std::vector<SamplePoint> Run(const std::string& key) const;

  private:
    StatisticsTable table_;
    std::vector<SampledProtocol> protocols_;
    std::map<std::string, std::vector<SamplePoint>> values_;
    std::map<std::string, Limits> windowBounds_;
};

// `row` with other limits: its capability from the row's mean and deviation, the counts
// below and above from `values`.
StatisticsRow WithLimits(const StatisticsRow& row, const Limits& limits,
                         const std::vector<SamplePoint>& values);

// Equal bins over values for a histogram: about √n of them (5 to 40), from the smallest
// value to the largest, the largest counted in the last bin; one bin around the value when
// all are equal. No bins without values.
struct Bins {
    double start = 0;
    double width = 1;
    std::vector<double> counts;
};
Bins MakeBins(const std::vector<SamplePoint>& values);

}  // namespace scopra
