/*
 * Reads protocols one at a time into an ungrouped StatisticsTable for the per-characteristic
 * statistics, and beside it keeps every characteristic's raw values, each tagged with the index of
 * the protocol it came from. Rows takes the table's single block and recomputes each row whose key
 * belongs to a window, using that window's bounds as limits and the stored values for the below
 * and above counts. Run orders one key's values by protocol time for a run chart, and MakeBins
 * turns such values into histogram bins. Rows and Run only reflect protocols already passed to
 * Add.
 */
#include "analytics/statistics_samples.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analytics/characteristics.h"

namespace scopra {

// The table is built without grouping, so its Result holds at most one block; Rows reads only the
// front group because of this.
StatisticsSamples::StatisticsSamples(std::map<std::string, Limits> limits)
    : table_(Grouping::None, std::move(limits)) {}

void StatisticsSamples::Add(std::string path, const MeasurementProtocol& protocol) {
    // Taken before push_back, the index equals the new protocol's place in protocols_, which each
    // SamplePoint of this protocol stores.
    const size_t index = protocols_.size();
    protocols_.push_back(
        {std::move(path), protocol.basics.time, GroupOf(protocol.basics, Grouping::Day),
         GroupOf(protocol.basics, Grouping::Batch), GroupOf(protocol.basics, Grouping::Component)});
    table_.Add(protocol);
    // Only the first protocol whose window yields bounds for a key sets them; later protocols with
    // the same key keep those bounds. If WindowBounds yields nothing, a later protocol may still
    // set them.
    for (RankedCharacteristic& c : ExtractRankedCharacteristics(protocol)) {
        if (c.group == CharacteristicGroup::Window &&
            !windowBounds_.contains(c.characteristic.key)) {
            if (const std::optional<Limits> bounds = WindowBounds(protocol, c.position))
                windowBounds_.emplace(c.characteristic.key, *bounds);
        }
        values_[c.characteristic.key].push_back({c.characteristic.value, index});
    }
}

std::vector<StatisticsRow> StatisticsSamples::Rows() const {
    std::vector<StatisticsGroup> groups = table_.Result();
    if (groups.empty())
        return {};
    // Without grouping every row sits in the one group; an empty result means no added protocol
    // held any characteristic.
    std::vector<StatisticsRow> rows = std::move(groups.front().rows);
    for (StatisticsRow& row : rows) {
        // A key in windowBounds_ was also appended to values_ in the same Add loop step, so at
        // finds it.
        if (const std::optional<Limits> bounds = WindowLimits(row.key))
            row = WithLimits(row, *bounds, values_.at(row.key));
    }
    return rows;
}

std::optional<Limits> StatisticsSamples::WindowLimits(const std::string& key) const {
    const auto found = windowBounds_.find(key);
    return found == windowBounds_.end() ? std::nullopt : std::optional<Limits>(found->second);
}

std::optional<std::string> StatisticsSamples::OneComponent() const {
    if (protocols_.empty())
        return std::nullopt;
    for (const SampledProtocol& p : protocols_) {
        if (p.component != protocols_.front().component)
            return std::nullopt;
    }
    return protocols_.front().component;
}

std::vector<SamplePoint> StatisticsSamples::Run(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end())
        return {};
    std::vector<SamplePoint> run = found->second;
    // stable_sort keeps the order of Add among equal times, because each values_ list is appended
    // in that order; times 5, 3, 5 give the second, first, third value.
    std::stable_sort(run.begin(), run.end(), [this](const SamplePoint& a, const SamplePoint& b) {
        return protocols_[a.protocol].time < protocols_[b.protocol].time;
    });
    return run;
}

StatisticsRow WithLimits(const StatisticsRow& row, const Limits& limits,
                         const std::vector<SamplePoint>& values) {
    // The statistics are fed again only for the below and above counts under the new limits; n,
    // mean, sd, min and max stay those of the row.
    RunningStats stats(limits);
    for (const SamplePoint& p : values)
        stats.Add(p.value);
    StatisticsRow limited = row;
    limited.limits = limits;
    limited.capability = ComputeCapability(row.mean, row.sd, limits);
    limited.below = stats.Below();
    limited.above = stats.Above();
    return limited;
}

Bins MakeBins(const std::vector<SamplePoint>& values) {
    Bins bins;
    if (values.empty())
        return bins;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end(),
                                              [](auto& a, auto& b) { return a.value < b.value; });
    const double min = lo->value;
    const double max = hi->value;
    const double n = static_cast<double>(values.size());
    // All values equal: one bin of 1 % of the value's size centred on it, e.g. all 2.0 give width
    // 0.02, start 1.99 and one count of n; a zero value gets width 1.
    if (!(max > min)) {
        bins.width = min != 0 ? std::abs(min) * 0.01 : 1.0;
        bins.start = min - bins.width / 2;
        bins.counts = {n};
        return bins;
    }
    // The square root rounded up, kept within 5 to 40: 10 values give 4, raised to 5; 100 give 10;
    // 2000 give 45, cut to 40.
    const auto count = static_cast<size_t>(std::clamp(std::ceil(std::sqrt(n)), 5.0, 40.0));
    bins.start = min;
    bins.width = (max - min) / static_cast<double>(count);
    bins.counts.assign(count, 0.0);
    for (const SamplePoint& p : values) {
        // The largest value gives exactly count as index, and rounding can push values near it
        // there too; min folds these into the last bin.
        const auto bin = static_cast<size_t>((p.value - min) / bins.width);
        bins.counts[std::min(bin, count - 1)] += 1;
    }
    return bins;
}

}  // namespace scopra
