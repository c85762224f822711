#include "statistics_table.h"

#include <cstdio>

#include "analytics/characteristics.h"
#include "util/codepage.h"
#include "util/dates.h"

namespace scopra {

std::string GroupOf(const ProtocolBasics& basics, Grouping grouping) {
    switch (grouping) {
        case Grouping::Component:
            return Cp1252ToUtf8(basics.component);
        case Grouping::Batch:
            return Cp1252ToUtf8(basics.batch);
        case Grouping::Station:
            return Cp1252ToUtf8(basics.caption);
        case Grouping::Day: {
            const DateRecord date = SecondsToDateRecord(basics.time);
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
            return text;
        }
        case Grouping::None:
            break;
    }
    return std::string();
}

StatisticsTable::StatisticsTable(Grouping grouping, std::map<std::string, Limits> limits)
    : grouping_(grouping), limits_(std::move(limits)) {}

void StatisticsTable::Add(const MeasurementProtocol& protocol) {
    std::vector<std::optional<RunningStats>>& stats = groups_[GroupOf(protocol.basics, grouping_)];
    for (const RankedCharacteristic& value : ExtractRankedCharacteristics(protocol)) {
        const size_t slot = catalog_.Slot(value);
        if (slot >= stats.size())
            stats.resize(slot + 1);
        if (!stats[slot]) {
            auto limits = limits_.find(value.characteristic.key);
            stats[slot].emplace(limits == limits_.end() ? Limits{} : limits->second);
        }
        stats[slot]->Add(value.characteristic.value);
    }
}

std::vector<StatisticsGroup> StatisticsTable::Result() const {
    const std::vector<size_t> order = catalog_.OrderedSlots();
    std::vector<StatisticsGroup> result;
    for (const auto& [name, stats] : groups_) {
        StatisticsGroup group;
        group.name = name;
        for (size_t slot : order) {
            if (slot >= stats.size() || !stats[slot])
                continue;
            const RunningStats& s = *stats[slot];
            StatisticsRow row;
            row.key = catalog_.Key(slot);
            row.unit = catalog_.Unit(slot);
            row.n = s.Count();
            row.mean = s.Mean();
            row.sd = s.SampleSd();
            row.min = s.Min();
            row.max = s.Max();
            row.limits = s.GetLimits();
            row.capability = ComputeCapability(row.mean, row.sd, row.limits);
            row.below = s.Below();
            row.above = s.Above();
            group.rows.push_back(std::move(row));
        }
        // A group whose protocols hold no characteristic has no block.
        if (!group.rows.empty())
            result.push_back(std::move(group));
    }
    return result;
}

}  // namespace scopra
