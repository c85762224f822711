/*
 * Builds statistics per group from protocols: Add picks the protocol's group with GroupOf, then
 * walks its characteristics through a Sink that maps each value to a catalog slot and feeds the
 * RunningStats of that slot in the group's vector. The catalog is shared by all groups, so one
 * slot index stands for the same characteristic in every group. Result turns the filled slots of
 * each group into rows in the catalog's order, computing the capability from mean, sample
 * deviation and limits. Groups come out in the ascending order of the groups_ map.
 */
#include "statistics_table.h"

#include <cstdio>

#include "analytics/characteristics.h"
#include "util/codepage.h"
#include "util/dates.h"

namespace scopra {

// Component, batch and station text goes through Cp1252ToUtf8 so group names are UTF-8.
std::string GroupOf(const ProtocolBasics& basics, Grouping grouping) {
    switch (grouping) {
        case Grouping::Component:
            return Cp1252ToUtf8(basics.component);
        case Grouping::Batch:
            return Cp1252ToUtf8(basics.batch);
        case Grouping::Station:
            return Cp1252ToUtf8(basics.caption);
        // Zero padding makes the text order of days match their time order, so the groups_ map
        // keeps day groups chronological.
        case Grouping::Day: {
            const DateRecord date = SecondsToDateRecord(basics.time);
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
            return text;
        }
        // Grouping::None, like any value the switch does not list, yields an empty name, so all
        // protocols share one group.
        case Grouping::None:
            break;
    }
    return std::string();
}

StatisticsTable::StatisticsTable(Grouping grouping, std::map<std::string, Limits> limits)
    : grouping_(grouping), limits_(std::move(limits)) {}

// Looks every value of one protocol up by its place and adds it to its group's statistics.
class StatisticsTable::Sink : public CharacteristicSink {
  public:
    // The units are converted once per protocol, not once per value.
    Sink(StatisticsTable& table, const MeasurementProtocol& protocol,
         std::vector<std::optional<RunningStats>>& stats)
        : table_(table),
          protocol_(protocol),
          stats_(stats),
          unitX_(Cp1252ToUtf8(protocol.basics.unitX)),
          unitY_(Cp1252ToUtf8(protocol.basics.unitY)) {}

    // The unit follows the place's axis: X and Y take the protocol's units, any other axis an
    // empty unit; it is handed to FixedSlot with the place.
    void TakeFixed(CharacteristicGroup group, int64_t position, double value) override {
        const CharacteristicAxis axis = AxisOfPlace(group, position);
        const std::string& unit = axis == CharacteristicAxis::X   ? unitX_
                                  : axis == CharacteristicAxis::Y ? unitY_
                                                                  : none_;
        table_.Accumulate(stats_, table_.catalog_.FixedSlot(protocol_, group, position, unit),
                          value);
    }
    void TakeNamed(RankedCharacteristic&& value) override {
        table_.Accumulate(stats_, table_.catalog_.Slot(value), value.characteristic.value);
    }

  private:
    StatisticsTable& table_;
    const MeasurementProtocol& protocol_;
    std::vector<std::optional<RunningStats>>& stats_;
    std::string unitX_;
    std::string unitY_;
    // An empty member string so the unit reference chosen in TakeFixed always refers to a string
    // living as long as the sink.
    std::string none_;
};

void StatisticsTable::Add(const MeasurementProtocol& protocol) {
    // operator[] creates the group's vector on its first protocol; std::map keeps that reference
    // valid while the walk adds values.
    Sink sink(*this, protocol, groups_[GroupOf(protocol.basics, grouping_)]);
    WalkCharacteristics(protocol, sink);
}

void StatisticsTable::Accumulate(std::vector<std::optional<RunningStats>>& stats, size_t slot,
                                 double value) {
    // Slots grow lazily: resize adds empty entries, so a slot never met in this group stays empty
    // and is skipped by Result.
    if (slot >= stats.size())
        stats.resize(slot + 1);
    // Limits are looked up once, when the slot gets its first value in this group; a key without
    // given limits gets a default Limits{}.
    if (!stats[slot]) {
        auto limits = limits_.find(catalog_.Key(slot));
        stats[slot].emplace(limits == limits_.end() ? Limits{} : limits->second);
    }
    stats[slot]->Add(value);
}

std::vector<StatisticsGroup> StatisticsTable::Result() const {
    // One order for all groups, so every block lists its characteristics in the same sequence.
    const std::vector<size_t> order = catalog_.OrderedSlots();
    std::vector<StatisticsGroup> result;
    for (const auto& [name, stats] : groups_) {
        StatisticsGroup group;
        group.name = name;
        for (size_t slot : order) {
            // Slots beyond this group's vector or never filled have no value in the group and give
            // no row.
            if (slot >= stats.size() || !stats[slot])
                continue;
            const RunningStats& s = *stats[slot];
            StatisticsRow row;
            row.key = catalog_.Key(slot);
            row.unit = catalog_.Unit(slot);
            row.n = s.Count();
            row.mean = s.Mean();
            // SampleSd is optional; ComputeCapability receives it as it is, so a row without a
            // deviation still gets a capability computed from that.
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
