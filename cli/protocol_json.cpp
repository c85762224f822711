/*
 * Serialises a MeasurementProtocol into one JSON object through a JsonWriter, section by section
 * in the record's field order. ProtocolJson opens the outer object; the helpers write their keys
 * into it, except Basics, which opens its own nested object after the "basics" key. Record texts
 * go through Cp1252Text and the path through NativeText. Only plugin values are turned into text
 * with the NumberFormat passed in, so the number options shape those strings alone; every other
 * number is written by Double or Int.
 */
#include "protocol_json.h"

#include <span>

#include "json_writer.h"

namespace scopra::cli {
namespace {

// Values keep their stored order; an empty span gives [].
void Doubles(JsonWriter& json, std::span<const double> values) {
    json.BeginArray();
    for (double value : values)
        json.Double(value);
    json.EndArray();
}

void Ints(JsonWriter& json, std::span<const int32_t> values) {
    json.BeginArray();
    for (int32_t value : values)
        json.Int(value);
    json.EndArray();
}

// Opens its own object, so the caller writes the "basics" key first.
void Basics(JsonWriter& json, const ProtocolBasics& b) {
    json.BeginObject();
    json.Key("result").Int(b.result);
    json.Key("resultPresent").Bool(b.resultPresent);
    json.Key("errorCode").Int(b.errorCode);
    json.Key("errorCodePresent").Bool(b.errorCodePresent);
    json.Key("time").Int(b.time);
    json.Key("component").Cp1252Text(b.component);
    json.Key("batch").Cp1252Text(b.batch);
    json.Key("index").Cp1252Text(b.index);
    json.Key("device").Cp1252Text(b.device);
    json.Key("caption").Cp1252Text(b.caption);
    json.Key("remark").Cp1252Text(b.remark);
    json.Key("user").Cp1252Text(b.user);
    json.Key("creator").Cp1252Text(b.creator);
    json.Key("program").Cp1252Text(b.program);
    json.Key("family").Int(b.family);
    json.Key("hardware").Int(b.hardware);
    json.Key("version").Int(b.version);
    json.Key("generation").Int(b.generation);
    json.Key("pluginCount").Int(b.pluginCount);
    json.Key("presmonResult").Int(b.presmonResult);
    // Key leaves the writer expecting a value, which the helper's array then supplies.
    json.Key("zoom");
    Doubles(json, b.zoom);
    json.Key("curveResults");
    Doubles(json, b.curveResults);
    json.Key("unitX").Cp1252Text(b.unitX);
    json.Key("unitY").Cp1252Text(b.unitY);
    json.EndObject();
}

// Both arrays are written whatever hasWindows says, and either may be empty.
void Windows(JsonWriter& json, const MeasurementProtocol& p) {
    json.Key("windowDefinitions").BeginArray();
    for (const WindowDefinition& w : p.windowDefinitions) {
        json.BeginObject();
        json.Key("style").Int(w.style);
        json.Key("entry").Int(w.entry);
        json.Key("exit").Int(w.exit);
        json.Key("direction").Int(w.direction);
        json.Key("xMin").Double(w.xMin);
        json.Key("xMax").Double(w.xMax);
        json.Key("yMin").Double(w.yMin);
        json.Key("yMax").Double(w.yMax);
        json.EndObject();
    }
    json.EndArray();
    json.Key("windowResults").BeginArray();
    for (const WindowResult& w : p.windowResults) {
        json.BeginObject();
        json.Key("style").Int(w.style);
        json.Key("result").Int(w.result);
        json.Key("values");
        Doubles(json, w.values);
        json.EndObject();
    }
    json.EndArray();
}

// The switch arrays are written whatever hasSwitch says.
void Switch(JsonWriter& json, const MeasurementProtocol& p) {
    json.Key("hasSwitch").Bool(p.hasSwitch);
    json.Key("switchResults");
    Ints(json, p.switchResults);
    json.Key("switchResults2");
    Ints(json, p.switchResults2);
    json.Key("switchPoints").BeginArray();
    for (const SwitchPoint& s : p.switchPoints) {
        json.BeginObject();
        json.Key("kind").Int(s.kind);
        json.Key("x").Double(s.x);
        json.Key("y").Double(s.y);
        json.EndObject();
    }
    json.EndArray();
}

void Chart(JsonWriter& json, const MeasurementProtocol& p) {
    const CurveParameters& c = p.curveParameters;
    json.Key("hasChart").Bool(p.hasChart);
    json.Key("curveParameters").BeginObject();
    json.Key("offsetX").Double(c.offsetX);
    json.Key("offsetY").Double(c.offsetY);
    json.Key("factorX").Double(c.factorX);
    json.Key("factorY").Double(c.factorY);
    json.Key("subtrahendX").Double(c.subtrahendX);
    json.Key("subtrahendY").Double(c.subtrahendY);
    json.Key("storedCount").Int(c.storedCount);
    json.Key("requestedCount").Int(c.requestedCount);
    json.Key("encoding").Int(c.encoding);
    json.EndObject();
    // Each point is a two-element array [x, y] rather than an object with keys.
    json.Key("curve").BeginArray();
    for (const CurvePoint& point : p.curve)
        json.BeginArray().Double(point.x).Double(point.y).EndArray();
    json.EndArray();
}

void Plugins(JsonWriter& json, const MeasurementProtocol& p, const NumberFormat& format) {
    json.Key("plugins").BeginArray();
    for (const PluginResult& plugin : p.plugins) {
        json.BeginObject();
        json.Key("section").Int(plugin.section);
        json.Key("result").Int(plugin.result);
        json.Key("name").Cp1252Text(plugin.name);
        json.Key("values").BeginArray();
        for (const std::optional<PluginValue>& value : plugin.values) {
            // An absent value is kept as null, so each value stays at its own position in the
            // array.
            if (!value) {
                json.Null();
                continue;
            }
            json.BeginObject();
            json.Key("type").Int(value->type);
            // The number is formatted without its unit, which follows in its own field.
            json.Key("value").Cp1252Text(PluginValueWithoutUnit(*value, format));
            json.Key("unit").Cp1252Text(value->unit);
            json.Key("name").Cp1252Text(value->name);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

std::string ProtocolJson(const MeasurementProtocol& p, const NumberFormat& format) {
    JsonWriter json;
    json.BeginObject();
    // The path is a file system name, so it goes through NativeText rather than Cp1252Text.
    json.Key("path").NativeText(p.path);
    json.Key("basics");
    Basics(json, p.basics);
    json.Key("hasWindows").Bool(p.hasWindows);
    Windows(json, p);
    json.Key("hasNumeric").Bool(p.hasNumeric);
    json.Key("numeric").BeginArray();
    for (const NumericResult& n : p.numeric)
        json.BeginObject().Key("code").Int(n.code).Key("value").Double(n.value).EndObject();
    json.EndArray();
    Switch(json, p);
    Chart(json, p);
    Plugins(json, p, format);
    // The enum is written as its underlying number.
    json.Key("checksumState").Int(static_cast<int32_t>(p.checksumState));
    json.EndObject();
    // Take hands over the built text, which holds no line end.
    return json.Take();
}

}  // namespace scopra::cli
