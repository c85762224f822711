/*
 * Turns one protocol into characteristic values by walking its sections in a fixed order (curve,
 * windows, numeric, switch, plug-ins) and handing each value to a CharacteristicSink. Fixed places
 * travel as a group and position only. SpellFixed and AxisOfPlace later derive the key and unit
 * from that pair, and WindowBounds decodes the same window numbering. Collector is the sink that
 * spells every key at once, and the two Extract functions use it for a single protocol.
 */
#include "characteristics.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "util/codepage.h"

namespace scopra {
namespace {

// The index of each key is its curve position, matching the order of basics.curveResults.
constexpr std::array<std::string_view, 8> kCurveKeys = {
    "curve.last.x", "curve.last.y", "curve.xmax.x", "curve.xmax.y",
    "curve.ymin.x", "curve.ymin.y", "curve.ymax.x", "curve.ymax.y"};

// The nine values of a window result, in the record's order.
constexpr std::array<std::string_view, 9> kWindowValueNames = {
    "entry.x", "entry.y", "exit.x", "exit.y", "min.x", "min.y", "max.x", "max.y", "extra"};
// A window place is the window index times 9 plus the value index. For example, the second
// window's min.y is 1*9+5 = 14, spelled "window2.min.y".
constexpr int64_t kWindowValues = static_cast<int64_t>(kWindowValueNames.size());

void WalkCurveResults(const ProtocolBasics& basics, CharacteristicSink& sink) {
    if (!basics.curveResultsPresent)
        return;
    for (size_t i = 0; i < kCurveKeys.size(); ++i)
        sink.TakeFixed(CharacteristicGroup::Curve, static_cast<int64_t>(i), basics.curveResults[i]);
}

void WalkWindowResults(const MeasurementProtocol& protocol, CharacteristicSink& sink) {
    for (size_t w = 0; w < protocol.windowResults.size(); ++w) {
        const WindowResult& result = protocol.windowResults[w];
        // A skipped window still counts in w, so later windows keep their numbers.
        if (result.style == 0)
            continue;
        for (size_t v = 0; v < kWindowValueNames.size(); ++v) {
            sink.TakeFixed(CharacteristicGroup::Window,
                           static_cast<int64_t>(w) * kWindowValues + static_cast<int64_t>(v),
                           result.values[v]);
        }
    }
}

void WalkNumeric(const MeasurementProtocol& protocol, CharacteristicSink& sink) {
    if (!protocol.hasNumeric)
        return;
    // Copies into a fixed buffer; values past kMaxNumericResults are dropped.
    std::array<NumericResult, kMaxNumericResults> sorted{};
    const size_t count = std::min(protocol.numeric.size(), sorted.size());
    std::copy_n(protocol.numeric.begin(), count, sorted.begin());
    // Stable: of a code given twice, the first value stays first and is the one taken.
    std::stable_sort(
        sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count),
        [](const NumericResult& a, const NumericResult& b) { return a.code < b.code; });
    for (size_t i = 0; i < count; ++i) {
        // After the sort, equal codes sit together, and only the first of each run is passed on.
        if (i > 0 && sorted[i].code == sorted[i - 1].code)
            continue;
        sink.TakeFixed(CharacteristicGroup::Numeric, sorted[i].code, sorted[i].value);
    }
}

void WalkSwitch(const MeasurementProtocol& protocol, CharacteristicSink& sink) {
    if (!protocol.hasSwitch)
        return;
    int64_t position = 0;
    // Positions run on without a gap from the first list into the second. SpellFixed names every
    // position from kSwitchResultCount on as switch2.
    for (int32_t result : protocol.switchResults)
        sink.TakeFixed(CharacteristicGroup::Switch, position++, result);
    for (int32_t result : protocol.switchResults2)
        sink.TakeFixed(CharacteristicGroup::Switch, position++, result);
}

void WalkPlugins(const MeasurementProtocol& protocol, CharacteristicSink& sink) {
    std::unordered_set<std::string> seen;
    for (const PluginResult& plugin : protocol.plugins) {
        const std::string prefix = "plugin." + Cp1252ToUtf8(plugin.name) + ".";
        for (const std::optional<PluginValue>& value : plugin.values) {
            // Only present values of type 3 are taken.
            if (!value || value->type != 3)
                continue;
            std::string key = prefix + Cp1252ToUtf8(value->name);
            // `seen` spans all plug-in sections of this protocol, so a repeated key keeps its
            // first value.
            if (!seen.insert(key).second)
                continue;
            sink.TakeNamed(RankedCharacteristic{
                CharacteristicValue{std::move(key), value->number, Cp1252ToUtf8(value->unit)},
                CharacteristicGroup::Plugin, 0});
        }
    }
}

// Spells every key: what one protocol's list needs.
class Collector : public CharacteristicSink {
  public:
    explicit Collector(const MeasurementProtocol& protocol) : protocol_(protocol) {}

    // Spells the key and unit straight away, with this protocol's axis units.
    void TakeFixed(CharacteristicGroup group, int64_t position, double value) override {
        out_.push_back(
            RankedCharacteristic{SpellFixed(protocol_, group, position, value), group, position});
    }
    void TakeNamed(RankedCharacteristic&& value) override { out_.push_back(std::move(value)); }

    std::vector<RankedCharacteristic> Take() { return std::move(out_); }

  private:
    const MeasurementProtocol& protocol_;
    std::vector<RankedCharacteristic> out_;
};

}  // namespace

// This call order sets the stable order in which characteristics are listed.
void WalkCharacteristics(const MeasurementProtocol& protocol, CharacteristicSink& sink) {
    WalkCurveResults(protocol.basics, sink);
    WalkWindowResults(protocol, sink);
    WalkNumeric(protocol, sink);
    WalkSwitch(protocol, sink);
    WalkPlugins(protocol, sink);
}

CharacteristicAxis AxisOfPlace(CharacteristicGroup group, int64_t position) {
    std::string_view key;
    // A curve place outside 0..7, a negative window place or any other group gives an empty key,
    // which matches neither suffix and so yields None. The window "extra" value also yields None.
    if (group == CharacteristicGroup::Curve && position >= 0 &&
        position < static_cast<int64_t>(kCurveKeys.size()))
        key = kCurveKeys[static_cast<size_t>(position)];
    else if (group == CharacteristicGroup::Window && position >= 0)
        key = kWindowValueNames[static_cast<size_t>(position % kWindowValues)];
    if (key.ends_with(".x"))
        return CharacteristicAxis::X;
    if (key.ends_with(".y"))
        return CharacteristicAxis::Y;
    return CharacteristicAxis::None;
}

std::optional<Limits> WindowBounds(const MeasurementProtocol& protocol, int64_t position) {
    // For example, position 14 is window 1, value min.y, so it takes the Y edges. A negative
    // position is rejected before the index is used.
    const int64_t window = position / kWindowValues;
    if (position < 0 || window >= kWindowCount)
        return std::nullopt;
    const WindowDefinition& w = protocol.windowDefinitions[static_cast<size_t>(window)];
    if (w.style == 0)
        return std::nullopt;
    switch (AxisOfPlace(CharacteristicGroup::Window, position)) {
        case CharacteristicAxis::X:
            // Edges may be stored in either order; min and max always give low <= high.
            return Limits{std::min(w.xMin, w.xMax), std::max(w.xMin, w.xMax)};
        case CharacteristicAxis::Y:
            return Limits{std::min(w.yMin, w.yMax), std::max(w.yMin, w.yMax)};
        case CharacteristicAxis::None:
            break;
    }
    return std::nullopt;
}

CharacteristicValue SpellFixed(const MeasurementProtocol& protocol, CharacteristicGroup group,
                               int64_t position, double value) {
    // A plug-in place leaves the key and unit empty; plug-in keys come whole from TakeNamed.
    CharacteristicValue spelled{std::string(), value, std::string()};
    switch (group) {
        case CharacteristicGroup::Curve:
            // The position is not checked here and must be 0..7.
            spelled.key = kCurveKeys[static_cast<size_t>(position)];
            break;
        case CharacteristicGroup::Window:
            spelled.key =
                "window" + std::to_string(position / kWindowValues + 1) + "." +
                std::string(kWindowValueNames[static_cast<size_t>(position % kWindowValues)]);
            break;
        case CharacteristicGroup::Numeric:
            spelled.key = "numeric." + std::to_string(position);
            break;
        case CharacteristicGroup::Switch:
            // For example, position kSwitchResultCount is spelled "switch2.1".
            spelled.key = position < kSwitchResultCount
                              ? "switch." + std::to_string(position + 1)
                              : "switch2." + std::to_string(position - kSwitchResultCount + 1);
            break;
        case CharacteristicGroup::Plugin:
            break;
    }
    switch (AxisOfPlace(group, position)) {
        case CharacteristicAxis::X:
            // Axis units are stored in Windows-1252 and are converted to UTF-8 here.
            spelled.unit = Cp1252ToUtf8(protocol.basics.unitX);
            break;
        case CharacteristicAxis::Y:
            spelled.unit = Cp1252ToUtf8(protocol.basics.unitY);
            break;
        case CharacteristicAxis::None:
            break;
    }
    return spelled;
}

std::vector<RankedCharacteristic> ExtractRankedCharacteristics(
    const MeasurementProtocol& protocol) {
    Collector collector(protocol);
    WalkCharacteristics(protocol, collector);
    return collector.Take();
}

// Drops the group and position and keeps the order.
std::vector<CharacteristicValue> ExtractCharacteristics(const MeasurementProtocol& protocol) {
    std::vector<RankedCharacteristic> ranked = ExtractRankedCharacteristics(protocol);
    std::vector<CharacteristicValue> values;
    values.reserve(ranked.size());
    for (RankedCharacteristic& entry : ranked)
        values.push_back(std::move(entry.characteristic));
    return values;
}

}  // namespace scopra
