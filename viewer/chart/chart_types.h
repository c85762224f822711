// Plain value types shared by the chart model, the chart component and its painters.
#pragma once

#include <cstdint>

namespace scopra {

// Colours as the protocol tools and settings store them: 0x00BBGGRR (red in the low byte).
using ChartColor = uint32_t;

constexpr ChartColor kChartBlack = 0x000000;
constexpr ChartColor kChartWhite = 0xFFFFFF;
constexpr ChartColor kChartBlue = 0xFF0000;
constexpr ChartColor kChartGreen = 0x008000;
constexpr ChartColor kChartRed = 0x0000FF;

constexpr int ColorRed(ChartColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int ColorGreen(ChartColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int ColorBlue(ChartColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr ChartColor MakeColor(int red, int green, int blue) {
    return static_cast<ChartColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Left/top inclusive, right/bottom the last pixel column/row inside.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

struct ValuePoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ValuePoint&) const = default;
};

struct AxisRange {
    double min = 0.0;
    double max = 0.0;
    bool operator==(const AxisRange&) const = default;
};

// A rectangle in axis values: X minimum, X maximum, Y minimum, Y maximum.
struct ZoomRect {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    bool operator==(const ZoomRect&) const = default;
};

// Smallest and largest X and Y of a curve (all 0 for a curve without points).
struct CurveExtent {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
};

enum class CurveKind { Line, Markers };

enum class MouseButton { None, Left, Right, Middle };

// Keyboard modifiers and buttons held when a mouse event happened.
struct ShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
};

enum class ChartCursor { Arrow, Zoom, Measure, Pan };

}  // namespace scopra
