// The plain records the plug-in libraries read from a protocol. They are the plug-ins' own:
// their defaults and text limits differ from the viewer's record (protocol/
// measurement_protocol.h), and the plug-ins' output depends on exactly these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scopra::plugin {

inline constexpr int kWindowCount = 10;

// Text capacities of the header record; longer texts are cut to them.
inline constexpr size_t kLongTextLimit = 63;   // component, batch, index, user, caption, remark
inline constexpr size_t kShortTextLimit = 13;  // creator, device
inline constexpr size_t kUnitLimit = 4;        // family, units

// Section BASIC.
struct BasicDataRec {
    int32_t result = 0;  // bit 0 of "Result" (the device's own verdict)
    int32_t time = 0;    // seconds since 1 January 1980 00:00, local wall-clock time
    std::string component;
    std::string batch;
    std::string index;
    std::string creator;
    std::string user;
    std::string device;
    std::string caption;
    std::string family = "6218";
    int32_t hardware = 0;
    int32_t version = -1;
    int32_t generation = -1;
    int32_t program = -1;
    std::string remark;
    std::array<double, 4> zoom{};
    // Last point X, Y; point of largest X: X, Y; smallest Y: X, Y; largest Y: X, Y.
    std::array<double, 8> curve{};
    std::string unitX;  // BASIC, else CHART, else empty
    std::string unitY;
    int32_t errorCode = 0;
};

// How ReadBasicData fills the header; the CSV export takes texts at full length and has its
// own program default.
struct BasicReadRules {
    bool cutTexts = true;
    int32_t programDefault = -1;
};

// WINDOW "Window<n>".
struct WindowDefinitionRec {
    int32_t style = 0;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    int32_t entry = 0;
    int32_t exit = 0;
    bool positive = false;  // the eighth token is 0
};

// WINDOW "Result<n>": an unused integer, the result code, then nine reals.
struct WindowResultRec {
    int32_t result = 0;  // 0 in order, 1 not in order
    double entryX = 0;
    double entryY = 0;
    double exitX = 0;
    double exitY = 0;
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    double delta = 0;
};

struct ChartPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ChartPoint&) const = default;
};

// Section CHART: the sample count of "Param" and the points read, in order.
struct ChartDataRec {
    int32_t samples = 0;
    std::vector<ChartPoint> points;
    int32_t Count() const { return static_cast<int32_t>(points.size()); }
};

enum class ChartMode {
    General,        // the row encoding of Param, rows until the first empty one, 20 a row
    SampleLimited,  // hexadecimal rows 1 to samples / 10 + 1, at most `samples` points
};

}  // namespace scopra::plugin
