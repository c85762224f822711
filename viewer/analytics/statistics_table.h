// Statistics of every characteristic over many protocols, optionally one block per group
// (component, day, batch or station). Protocols are added one at a time, so a caller can
// read them as a stream and keep none.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/characteristic_catalog.h"
#include "analytics/running_stats.h"
#include "protocol/measurement_protocol.h"

namespace scopra {

enum class Grouping { None, Component, Day, Batch, Station };

// The group of a protocol as shown (UTF-8): component, batch or station name as written,
// the day of `Time` as YYYY-MM-DD; empty for Grouping::None.
std::string GroupOf(const ProtocolBasics& basics, Grouping grouping);

struct StatisticsRow {
    std::string key;
    std::string unit;
    size_t n = 0;
    double mean = 0;
    std::optional<double> sd;  // n ≥ 2
    double min = 0;
    double max = 0;
    Limits limits;
    Capability capability;
    size_t below = 0;
    size_t above = 0;
};

struct StatisticsGroup {
    std::string name;  // empty without grouping
    // Characteristics with at least one value in the group, in stats order.
    std::vector<StatisticsRow> rows;
};

class StatisticsTable {
  public:
    // Limits by characteristic key.
    explicit StatisticsTable(Grouping grouping = Grouping::None,
                             std::map<std::string, Limits> limits = {});

    void Add(const MeasurementProtocol& protocol);

    // Groups in ascending order of their names.
    std::vector<StatisticsGroup> Result() const;
    // The keys met, with their units (to tell keys whose values came in several units).
    const CharacteristicCatalog& Catalog() const { return catalog_; }

  private:
    class Sink;
    void Accumulate(std::vector<std::optional<RunningStats>>& stats, size_t slot, double value);

    Grouping grouping_;
    std::map<std::string, Limits> limits_;
    CharacteristicCatalog catalog_;
    // Per group, per catalog slot; a slot without a value in the group stays empty.
    std::map<std::string, std::vector<std::optional<RunningStats>>> groups_;
};

}  // namespace scopra
