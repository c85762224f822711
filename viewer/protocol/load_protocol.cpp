/*
 * Turns a parsed protocol ini into a MeasurementProtocol: BASIC first, then WINDOW, NUMERIC,
 * SWITCH, the PLUGINn sections and CHART, each reader filling its part and its presence flag.
 * ReadPlugins uses basics.pluginCount, so the basics must be read before it. ProtocolParts decides
 * whether the curve is decoded and the checksum compared; every other part is read in both cases.
 * The Load functions fill a ProtocolIni from a file, handing `error` to LoadFile, and then read
 * from that ini whatever LoadFile returned.
 */
#include "load_protocol.h"

#include <algorithm>
#include <optional>

#include "protocol/checksum.h"
#include "protocol/curve_encoding.h"
#include "util/numbers.h"
#include "util/text.h"
#include "util/tokens.h"

namespace scopra {
namespace {

// An integer key that must hold a whole integer; no value when it is missing or malformed.
std::optional<int32_t> ReadStrictInteger(const ProtocolIni& ini, std::string_view section,
                                         std::string_view key) {
    // Unlike ReadInteger with a default, a key that is present but malformed gives no value here,
    // which is what lets the presence flags tell a bad key from a good one.
    std::optional<std::string_view> value = ini.FindValue(section, key);
    return value ? ParseIniInt(*value) : std::nullopt;
}

template <size_t N>
void ReadNumbers(TokenReader& reader, std::array<double, N>& numbers) {
    // Fills all N numbers from consecutive tokens, in order.
    for (double& number : numbers)
        number = reader.NextFloat();
}

void CutToLimit(std::string& text) {
    if (text.size() > kPluginTextLimit)
        text.resize(kPluginTextLimit);
}

// A line that holds nothing but blanks and control characters carries no token.
bool HoldsNoToken(std::optional<std::string_view> value) {
    // A missing key and a line such as "Value3=   " are treated alike: both are skipped.
    return !value || TrimFillerView(*value).empty();
}

void ReadWindows(const ProtocolIni& ini, MeasurementProtocol& protocol) {
    protocol.hasWindows = ini.SectionExists("WINDOW");
    if (!protocol.hasWindows)
        return;  // every window keeps its defaults
    // One key string is reused across the loop so that its buffer is kept between iterations.
    std::string key;
    for (int n = 1; n <= kWindowCount; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        key = "Result" + std::to_string(n);
        TokenReader reader(ini.ReadView("WINDOW", key, ""));
        WindowResult& result = protocol.windowResults[i];
        result.style = reader.NextInt();
        // A result token follows only a non-zero style. With "0 1.5 2" the style is 0, the result
        // -1, and the values start at 1.5.
        result.result = result.style != 0 ? reader.NextInt() : -1;
        ReadNumbers(reader, result.values);

        key = "Window" + std::to_string(n);
        reader.SetSource(ini.ReadView("WINDOW", key, ""));
        WindowDefinition& definition = protocol.windowDefinitions[i];
        definition.style = reader.NextInt();
        definition.xMin = reader.NextFloat();
        definition.xMax = reader.NextFloat();
        definition.yMin = reader.NextFloat();
        definition.yMax = reader.NextFloat();
        definition.entry = reader.NextInt();
        definition.exit = reader.NextInt();
        definition.direction = reader.NextInt();
    }
}

void ReadNumericGroup(const ProtocolIni& ini, std::string_view identKey, std::string_view valueKey,
                      std::vector<NumericResult>& numeric) {
    TokenReader idents(ini.ReadView("NUMERIC", identKey, ""));
    TokenReader values(ini.ReadView("NUMERIC", valueKey, ""));
    for (int slot = 0; slot < kNumericGroupSize; ++slot) {
        // Only a positive ident consumes a value token, so the values stay paired with the
        // positive idents. Idents "5 0 7" with values "1.2 3.4" give (5, 1.2) and (7, 3.4).
        int32_t code = idents.NextInt();
        if (code > 0)
            numeric.push_back(NumericResult{code, values.NextFloat()});
    }
}

void ReadNumeric(const ProtocolIni& ini, MeasurementProtocol& protocol) {
    protocol.hasNumeric = ini.SectionExists("NUMERIC");
    if (!protocol.hasNumeric)
        return;
    // Both groups append to the same vector: the Ident4 results first, then the Ident5 results.
    ReadNumericGroup(ini, "Ident4", "Value4", protocol.numeric);
    ReadNumericGroup(ini, "Ident5", "Value5", protocol.numeric);
}

void ReadSwitch(const ProtocolIni& ini, MeasurementProtocol& protocol) {
    protocol.hasSwitch = ini.SectionExists("SWITCH");
    if (!protocol.hasSwitch)
        return;
    TokenReader reader(ini.ReadView("SWITCH", "Result", ""));
    for (int32_t& result : protocol.switchResults)
        result = reader.NextInt();
    reader.SetSource(ini.ReadView("SWITCH", "Result2", ""));
    for (int32_t& result : protocol.switchResults2)
        result = reader.NextInt();
    std::string key;
    for (int n = 1; n <= kSwitchPointCount; ++n) {
        key = "Slope" + std::to_string(n);
        // A missing SlopeN key reads as "0", giving kind 0.
        reader.SetSource(ini.ReadView("SWITCH", key, "0"));
        SwitchPoint& point = protocol.switchPoints[static_cast<size_t>(n - 1)];
        point.kind = reader.NextInt();
        point.x = reader.NextFloat();
        point.y = reader.NextFloat();
    }
}

PluginValue ReadPluginValue(std::string_view line) {
    TokenReader reader(line);
    PluginValue value;
    value.type = reader.NextInt();
    // Types 1 and 2 keep their integer as decimal text, type 3 as a number, and type 4 as its raw
    // token text.
    switch (value.type) {
        case 1:
        case 2:
            value.value = std::to_string(reader.NextInt());
            break;
        case 3:
            value.number = reader.NextFloat();
            break;
        case 4:
            value.value = reader.Next();
            break;
        default:
            // The writer puts "0" in the value place of every other type; taking that token
            // keeps unit and name where the writer put them.
            reader.NextRaw();
            break;
    }
    // The value is empty here for type 3 and for unknown types; only the filled strings can be
    // cut.
    CutToLimit(value.value);
    value.unit = reader.Next();
    value.name = reader.Next();
    CutToLimit(value.name);
    return value;
}

void ReadPlugins(const ProtocolIni& ini, MeasurementProtocol& protocol) {
    // The count comes from BASIC Plugins, capped at kMaxPluginResults; a count of zero or below
    // reads no section.
    const int32_t count = std::min(protocol.basics.pluginCount, kMaxPluginResults);
    std::string section;
    std::string key;
    for (int32_t n = 1; n <= count; ++n) {
        section = "PLUGIN" + std::to_string(n);
        std::optional<std::string_view> resultLine = ini.FindValue(section, "Result");
        // A section with no tokens in Result is left out entirely, so plugins can skip numbers;
        // plugin.section keeps the n of each entry.
        if (HoldsNoToken(resultLine))
            continue;
        PluginResult plugin;
        plugin.section = n;
        TokenReader reader(*resultLine);
        plugin.result = reader.NextInt();
        plugin.name = reader.Next();
        CutToLimit(plugin.name);
        for (int k = 1; k <= kPluginValueCount; ++k) {
            key = "Value" + std::to_string(k);
            std::optional<std::string_view> line = ini.FindValue(section, key);
            // A missing or empty ValueK leaves that slot with a default PluginValue.
            if (!HoldsNoToken(line))
                plugin.values[static_cast<size_t>(k - 1)] = ReadPluginValue(*line);
        }
        protocol.plugins.push_back(std::move(plugin));
    }
}

void ReadChart(const ProtocolIni& ini, MeasurementProtocol& protocol, ProtocolParts parts) {
    protocol.hasChart = ini.SectionExists("CHART");
    if (!protocol.hasChart)
        return;
    // Param is parsed for every part selection; only the point rows wait for ProtocolParts::All.
    protocol.curveParameters = ParseCurveParameters(ini.ReadView("CHART", "Param", ""));
    if (parts == ProtocolParts::All)
        protocol.curve = AssembleCurve(ini, protocol.curveParameters);
}

}  // namespace

ProtocolBasics ReadProtocolBasics(const ProtocolIni& ini) {
    ProtocolBasics b;
    std::optional<int32_t> result = ReadStrictInteger(ini, "BASIC", "Result");
    b.resultPresent = result.has_value();
    // A missing or malformed Result becomes -1, with resultPresent false.
    b.result = result.value_or(-1);
    std::optional<int32_t> errorCode = ReadStrictInteger(ini, "BASIC", "Errorcode");
    b.errorCodePresent = errorCode.has_value();
    b.errorCode = errorCode.value_or(0);
    b.time = ini.ReadInteger("BASIC", "Time", 0);
    b.component = ini.ReadString("BASIC", "Component", "");
    b.batch = ini.ReadString("BASIC", "Batch", "");
    b.index = ini.ReadString("BASIC", "Index", "");
    b.program = ini.ReadString("BASIC", "Program", "");
    b.device = ini.ReadString("BASIC", "Device", "");
    b.caption = ini.ReadString("BASIC", "Caption", "");
    b.remark = ini.ReadString("BASIC", "Remark", "");
    b.user = ini.ReadString("BASIC", "User", "");
    b.creator = ini.ReadString("BASIC", "Creator", "---");
    b.family = ini.ReadInteger("BASIC", "Family", 0);
    b.hardware = ini.ReadInteger("BASIC", "Hardware", 0);
    b.version = ini.ReadInteger("BASIC", "Version", -1);
    b.generation = ini.ReadInteger("BASIC", "Generation", -1);
    b.pluginCount = ini.ReadInteger("BASIC", "Plugins", 0);
    // The Presmon default is the Result just read, so this line has to follow b.result.
    b.presmonResult = ini.ReadInteger("BASIC", "Presmon", b.result);
    TokenReader reader(ini.ReadView("BASIC", "Zoom", ""));
    ReadNumbers(reader, b.zoom);
    std::optional<std::string_view> curve = ini.FindValue("BASIC", "Curve");
    // The flag is true whenever the key exists, even with an empty value.
    b.curveResultsPresent = curve.has_value();
    reader.SetSource(curve.value_or(""));
    ReadNumbers(reader, b.curveResults);
    // BASIC UnitX wins; when it is absent, CHART UnitX serves as the default, and after that an
    // empty text.
    b.unitX = ini.ReadString("BASIC", "UnitX", ini.ReadView("CHART", "UnitX", ""));
    b.unitY = ini.ReadString("BASIC", "UnitY", ini.ReadView("CHART", "UnitY", ""));
    return b;
}

MeasurementProtocol ReadProtocol(const ProtocolIni& ini, const std::string& path,
                                 ProtocolParts parts) {
    MeasurementProtocol protocol;
    protocol.path = path;
    protocol.basics = ReadProtocolBasics(ini);
    ReadWindows(ini, protocol);
    ReadNumeric(ini, protocol);
    ReadSwitch(ini, protocol);
    ReadPlugins(ini, protocol);
    ReadChart(ini, protocol, parts);
    // The checksum covers the whole file and is compared only when every part is read.
    if (parts == ProtocolParts::All)
        protocol.checksumState = CheckProtocolChecksum(ini);
    return protocol;
}

MeasurementProtocol LoadProtocolFromBytes(std::string bytes, const std::string& path) {
    return ReadProtocol(ProtocolIni::FromBytes(std::move(bytes)), path);
}

MeasurementProtocol LoadProtocol(const std::string& path, std::string* error, ProtocolParts parts) {
    ProtocolIni ini;
    ini.LoadFile(path, error);
    return ReadProtocol(ini, path, parts);
}

ProtocolBasics LoadProtocolBasics(const std::string& path, std::string* error) {
    ProtocolIni ini;
    ini.LoadFile(path, error);
    return ReadProtocolBasics(ini);
}

}  // namespace scopra
