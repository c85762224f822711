// What the measuring software puts into one protocol, as plain data. Texts are UTF-8 here;
// the protocol text builder writes them as Windows-1252 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "row_encoder.h"

namespace scopra::archive {

struct BasicSection {
    int32_t result = 0;
    std::optional<int32_t> errorCode;  // older software versions write no Errorcode
    int32_t time = 0;                  // seconds since 1 January 1980, wall-clock time
    std::string component, batch, index;
    int32_t program = 1;
    std::string device, caption, remark, user, creator;
    int32_t family = 6218, hardware = 0, version = 0, generation = 0;
    std::array<double, 4> zoom{};   // X min, X max, Y min, Y max
    std::array<double, 8> curve{};  // last, max X, min Y, max Y points (x, y each)
    std::string unitX, unitY;       // not written when empty (readers fall back to CHART)
};

struct WindowDefinitionLine {
    int32_t style = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t entry = 0, exit = 0, direction = 0;
};

struct WindowResultLine {
    int32_t style = 0;
    int32_t result = -1;
    // entry X, Y; exit X, Y; minimum X, Y; maximum X, Y; extra value
    std::array<double, 9> values{};
};

struct WindowSection {
    std::array<WindowDefinitionLine, 10> definitions{};
    std::array<WindowResultLine, 10> results{};
};

struct NumericGroup {
    std::array<int32_t, 10> idents{};  // 0: slot unused
    std::vector<double> values;        // one per positive identifier, in identifier order
};

struct SwitchPointLine {
    int32_t kind = 0;  // 0 none, 1 and 2 the two marker kinds
    double x = 0, y = 0;
};

struct SwitchSection {
    std::array<int32_t, 15> results{};
    std::array<int32_t, 3> results2{};
    std::vector<SwitchPointLine> slopes;  // Slope1 ... (at most 20 are written)
};

// Raw value r means (r + offset) * factor - subtrahend in units.
struct AxisScaling {
    double offset = 0, factor = 1, subtrahend = 0;
    double ToUnits(int32_t raw) const { return (raw + offset) * factor - subtrahend; }
};

struct ChartSection {
    std::string unitX, unitY;
    AxisScaling x, y;
    int32_t storedCount = 0;    // Param token 7; may exceed the samples when the transfer broke
    bool extendedParam = true;  // Param tokens 8 to 11 written
    int32_t requestedCount = 8000;
    int32_t encoding = 1;
    int pointsPerRow = kMaxPointsPerRow;
    std::vector<RawSample> samples;
};

enum class ChecksumForm { SignedDecimal, Hexadecimal };

struct ProtocolContent {
    BasicSection basic;
    std::optional<WindowSection> windows;
    std::optional<std::array<NumericGroup, 2>> numeric;
    std::optional<SwitchSection> switchTest;
    std::optional<ChartSection> chart;
    bool withSecurity = true;
    ChecksumForm checksumForm = ChecksumForm::SignedDecimal;
    int decimals = 3;  // decimals of the values in units
};

// One value of a plug-in result; `number` is used by types 1 to 3, `text` by type 4.
struct PluginValueLine {
    int32_t type = 3;
    double number = 0;
    std::string text;
    std::string unit, name;
};

struct PluginResultSection {
    int32_t verdict = 0;
    std::string name, origin;
    std::array<std::optional<PluginValueLine>, 6> values{};
};

}  // namespace scopra::archive
