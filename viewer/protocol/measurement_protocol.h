// The in-memory record of one measurement protocol, as LoadProtocol fills it from the file.
// Every field holds the viewer's default when its key or section is missing, so a record is
// always complete; the viewer, the reports, the export host and scopra-cli read from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/checksum.h"

namespace scopra {

struct NumberFormat;

inline constexpr int kWindowCount = 10;
inline constexpr int kSwitchResultCount = 15;
inline constexpr int kSwitchResult2Count = 3;
inline constexpr int kSwitchPointCount = 20;
inline constexpr int kNumericGroupSize = 10;
inline constexpr int kMaxNumericResults = 2 * kNumericGroupSize;
inline constexpr int kMaxPluginResults = 10;
inline constexpr int kPluginValueCount = 6;
// The viewer and the page report hold plug-in names and values in fields of this many
// characters; longer texts are cut.
inline constexpr size_t kPluginTextLimit = 63;
inline constexpr int32_t kDefaultRequestedCount = 8000;

// Section BASIC. Texts are the file's Windows-1252 bytes as they stand.
struct ProtocolBasics {
    // Overall verdict as a bit set (0 IO; bit 0 device NIO, bit 1 plug-in NIO); -1 when the
    // key is missing or holds no integer. `resultPresent` tells whether it held one.
    int32_t result = -1;
    bool resultPresent = false;
    // Bit set of the parts the device could not produce, -1 for an invalid measurement.
    // `errorCodePresent` is false when the key is missing or holds no integer; errorCode is
    // then 0.
    int32_t errorCode = 0;
    bool errorCodePresent = false;
    int32_t time = 0;  // seconds since 1 January 1980 00:00, local wall-clock time
    std::string component;
    std::string batch;
    std::string index;
    std::string device;
    std::string caption;
    std::string remark;
    std::string user;
    std::string creator = "---";
    std::string program;  // the measuring program's number as written; empty when missing
    int32_t family = 0;
    int32_t hardware = 0;
    int32_t version = -1;
    int32_t generation = -1;
    int32_t pluginCount = 0;               // BASIC "Plugins"
    int32_t presmonResult = -1;            // BASIC "Presmon", else the value of `result`
    std::array<double, 4> zoom{};          // X min, X max, Y min, Y max
    std::array<double, 8> curveResults{};  // last X, Y; max-X point X, Y; min-Y X, Y; max-Y X, Y
    bool curveResultsPresent = false;      // whether BASIC "Curve" is there at all
    std::string unitX;                     // BASIC, else CHART, else empty
    std::string unitY;
};

// WINDOW "WindowN": style; X min, X max, Y min, Y max; entry side, exit side, direction (for
// the switch styles 10 and 11: the three switches instead).
struct WindowDefinition {
    int32_t style = 0;
    int32_t entry = 0;
    int32_t exit = 0;
    int32_t direction = 0;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
};

// WINDOW "ResultN": style; result (0 IO, 1 NIO, -1 not read because the style is 0); entry
// X, Y; exit X, Y; minimum X, Y; maximum X, Y; extra value (hysteresis or gradient).
struct WindowResult {
    int32_t style = 0;
    int32_t result = -1;
    std::array<double, 9> values{};
};

// One NUMERIC value; `code` (always greater than 0) says what it is (ParameterName).
struct NumericResult {
    int32_t code = 0;
    double value = 0;
};

// SWITCH "SlopeN": marker kind (0 none, 1 and 2 the two marker kinds) at (x, y) in units.
struct SwitchPoint {
    int32_t kind = 0;
    double x = 0;
    double y = 0;
};

// CHART "Param": raw value r becomes (r + offset) * factor - subtrahend per axis.
struct CurveParameters {
    double offsetX = 0;
    double offsetY = 0;
    double factorX = 0;
    double factorY = 0;
    double subtrahendX = 0;
    double subtrahendY = 0;
    int32_t storedCount = 0;  // "Messwerte intern": at most this many points are taken
    int32_t requestedCount = kDefaultRequestedCount;  // "Messwerte angefordert"
    int32_t encoding = 1;                             // row encoding 1 to 4
};

struct CurvePoint {
    double x = 0;
    double y = 0;
};

// PLUGINn "ValueK": type 0 none, 1 and 2 integer, 3 number, 4 text.
struct PluginValue {
    int32_t type = 0;
    // An integer's decimal digits or the text token, at most kPluginTextLimit chars; empty
    // for a number, which is kept in `number` and formatted where it is shown.
    std::string value;
    double number = 0;
    std::string unit;
    std::string name;  // at most kPluginTextLimit characters
};

struct PluginResult {
    int32_t section = 0;  // n of PLUGINn
    int32_t result = 0;   // 0 IO, greater than 0 NIO
    std::string name;     // at most kPluginTextLimit characters
    // Value1 and Value2 are the plug-in's set values, Value3 to Value6 its results; an empty
    // or missing line leaves its slot empty.
    std::array<std::optional<PluginValue>, kPluginValueCount> values;
};

struct MeasurementProtocol {
    std::string path;
    ProtocolBasics basics;
    bool hasWindows = false;
    std::array<WindowDefinition, kWindowCount> windowDefinitions{};
    std::array<WindowResult, kWindowCount> windowResults{};
    bool hasNumeric = false;
    std::vector<NumericResult> numeric;  // group 1 first; at most kMaxNumericResults
    bool hasSwitch = false;
    std::array<int32_t, kSwitchResultCount> switchResults{};
    std::array<int32_t, kSwitchResult2Count> switchResults2{};
    std::array<SwitchPoint, kSwitchPointCount> switchPoints{};
    bool hasChart = false;
    CurveParameters curveParameters;
    std::vector<CurvePoint> curve;      // decoded and scaled; "Messwerte übertragen" = size
    std::vector<PluginResult> plugins;  // at most kMaxPluginResults, in section order
    ChecksumState checksumState = ChecksumState::Missing;
};

// The value with its unit after one blank, as the viewer's and the page report's fields hold
// it (cut to kPluginTextLimit characters).
// The value as shown, without and with its unit: a number in the format's general precision.
std::string PluginValueWithoutUnit(const PluginValue& value, const NumberFormat& format);
std::string PluginValueText(const PluginValue& value, const NumberFormat& format);

}  // namespace scopra
