#include "characteristics.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "util/codepage.h"

namespace scopra {
namespace {

constexpr std::array<std::string_view, 8> kCurveKeys = {
    "curve.last.x", "curve.last.y", "curve.xmax.x", "curve.xmax.y",
    "curve.ymin.x", "curve.ymin.y", "curve.ymax.x", "curve.ymax.y"};

// The nine values of a window result, in the record's order.
constexpr std::array<std::string_view, 9> kWindowValueNames = {
    "entry.x", "entry.y", "exit.x", "exit.y", "min.x", "min.y", "max.x", "max.y", "extra"};

enum class Axis { None, X, Y };

Axis AxisOfKey(std::string_view key) {
    if (key.ends_with(".x"))
        return Axis::X;
    if (key.ends_with(".y"))
        return Axis::Y;
    return Axis::None;
}

class Collector {
  public:
    explicit Collector(const ProtocolBasics& basics)
        : unitX_(Cp1252ToUtf8(basics.unitX)), unitY_(Cp1252ToUtf8(basics.unitY)) {}

    // A value on a curve axis: its unit follows from the key's ".x" or ".y".
    void AddAxisValue(std::string key, double value, CharacteristicGroup group, int64_t position) {
        const Axis axis = AxisOfKey(key);
        std::string unit = axis == Axis::X ? unitX_ : axis == Axis::Y ? unitY_ : std::string();
        Add(std::move(key), value, std::move(unit), group, position);
    }

    void Add(std::string key, double value, std::string unit, CharacteristicGroup group,
             int64_t position) {
        out_.push_back(RankedCharacteristic{
            CharacteristicValue{std::move(key), value, std::move(unit)}, group, position});
    }

    std::vector<RankedCharacteristic> Take() { return std::move(out_); }

  private:
    std::string unitX_;
    std::string unitY_;
    std::vector<RankedCharacteristic> out_;
};

void AddCurveResults(const ProtocolBasics& basics, Collector& out) {
    if (!basics.curveResultsPresent)
        return;
    for (size_t i = 0; i < kCurveKeys.size(); ++i)
        out.AddAxisValue(std::string(kCurveKeys[i]), basics.curveResults[i],
                         CharacteristicGroup::Curve, static_cast<int64_t>(i));
}

void AddWindowResults(const MeasurementProtocol& protocol, Collector& out) {
    for (size_t w = 0; w < protocol.windowResults.size(); ++w) {
        const WindowResult& result = protocol.windowResults[w];
        if (result.style == 0)
            continue;
        const std::string prefix = "window" + std::to_string(w + 1) + ".";
        for (size_t v = 0; v < kWindowValueNames.size(); ++v) {
            out.AddAxisValue(prefix + std::string(kWindowValueNames[v]), result.values[v],
                             CharacteristicGroup::Window,
                             static_cast<int64_t>(w * kWindowValueNames.size() + v));
        }
    }
}

void AddNumeric(const MeasurementProtocol& protocol, Collector& out) {
    if (!protocol.hasNumeric)
        return;
    std::vector<NumericResult> sorted = protocol.numeric;
    // Stable: of a code given twice, the first value stays first and is the one taken.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const NumericResult& a, const NumericResult& b) { return a.code < b.code; });
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i].code == sorted[i - 1].code)
            continue;
        out.Add("numeric." + std::to_string(sorted[i].code), sorted[i].value, std::string(),
                CharacteristicGroup::Numeric, sorted[i].code);
    }
}

void AddSwitch(const MeasurementProtocol& protocol, Collector& out) {
    if (!protocol.hasSwitch)
        return;
    for (size_t i = 0; i < protocol.switchResults.size(); ++i)
        out.Add("switch." + std::to_string(i + 1), protocol.switchResults[i], std::string(),
                CharacteristicGroup::Switch, static_cast<int64_t>(i));
    for (size_t i = 0; i < protocol.switchResults2.size(); ++i)
        out.Add("switch2." + std::to_string(i + 1), protocol.switchResults2[i], std::string(),
                CharacteristicGroup::Switch,
                static_cast<int64_t>(protocol.switchResults.size() + i));
}

void AddPlugins(const MeasurementProtocol& protocol, Collector& out) {
    std::unordered_set<std::string> seen;
    for (const PluginResult& plugin : protocol.plugins) {
        const std::string prefix = "plugin." + Cp1252ToUtf8(plugin.name) + ".";
        for (const std::optional<PluginValue>& value : plugin.values) {
            if (!value || value->type != 3)
                continue;
            std::string key = prefix + Cp1252ToUtf8(value->name);
            if (!seen.insert(key).second)
                continue;
            out.Add(std::move(key), value->number, Cp1252ToUtf8(value->unit),
                    CharacteristicGroup::Plugin, 0);
        }
    }
}

}  // namespace

std::vector<RankedCharacteristic> ExtractRankedCharacteristics(
    const MeasurementProtocol& protocol) {
    Collector out(protocol.basics);
    AddCurveResults(protocol.basics, out);
    AddWindowResults(protocol, out);
    AddNumeric(protocol, out);
    AddSwitch(protocol, out);
    AddPlugins(protocol, out);
    return out.Take();
}

std::vector<CharacteristicValue> ExtractCharacteristics(const MeasurementProtocol& protocol) {
    std::vector<RankedCharacteristic> ranked = ExtractRankedCharacteristics(protocol);
    std::vector<CharacteristicValue> values;
    values.reserve(ranked.size());
    for (RankedCharacteristic& entry : ranked)
        values.push_back(std::move(entry.characteristic));
    return values;
}

}  // namespace scopra
