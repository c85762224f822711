// What the viewer shows of one protocol on its pages and in its status bar, computed from
// the protocol record without any window: result texts and codes, the error code hint, the
// checksum, the curve values, the window results, the plug-in results, the numeric results
// and the switch test. All texts are UTF-8 and translated.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/measurement_protocol.h"
#include "util/number_format.h"

namespace scopra {

// Codes of the result pictures (the icon indices of the viewer's image list).
constexpr int kIconIo = 0;
constexpr int kIconNio = 1;
constexpr int kIconNone = 2;
constexpr int kIconSortedUp = 3;
constexpr int kIconSortedDown = 4;

struct WindowView {
    int style = 0;
    int result = -1;
    std::string name;        // "Fenster 3 Gradient"
    std::string resultText;  // "IO", "NIO" or empty
    // Entry X, entry Y, exit X, exit Y, minimum X, minimum Y, maximum X, maximum Y, extra.
    std::array<std::string, 9> values;
    std::string tabCaption;  // "3 (G)"
};

// One of the five result rows of the window results page.
struct WindowResultRow {
    std::string label;  // empty for a hidden row
    int fields = 0;     // 0 hidden, 1 or 2 fields shown
    std::string first;
    std::string second;
};

struct PluginSlotView {
    std::string value;  // with its unit after a blank
    std::string label;
};

struct PluginView {
    int result = 0;
    std::string name;
    std::array<PluginSlotView, kPluginValueCount> fields;
};

struct NumericRowView {
    std::string name;
    std::string value;
};

// The switch test pictures in the order SwitchResult1 .. SwitchResult15, SwitchResult21 ..
// SwitchResult23.
constexpr int kSwitchImageCount = kSwitchResultCount + kSwitchResult2Count;

struct ProtocolView {
    NumberFormat format;  // the protocol's own, with the automatic decimals of its range
    std::string unitX;
    std::string unitY;
    int totalCode = 1;
    int deviceCode = 1;
    int pluginCode = 1;
    std::string totalText;
    std::string deviceText;
    std::string pluginText;
    std::string creator;

    int errorCodeIcon = kIconNone;
    std::string errorCodeText;
    std::vector<std::string> errorMessages;

    int checksumIcon = kIconNone;
    std::string checksumText;

    // Last value X, Y; X maximum X, Y; Y minimum X, Y; Y maximum X, Y.
    std::array<std::string, 8> curveValues;

    std::string statusPosition;  // status panel 0
    std::string statusWindows;   // status panel 1
    std::string statusCurve;     // status panel 2

    std::array<WindowView, kWindowCount> windows;

    bool pluginsVisible = false;
    std::vector<PluginView> plugins;

    bool numericVisible = false;
    std::vector<NumericRowView> numeric;  // the filled rows (at most 20)

    bool switchVisible = false;
    std::array<int, kSwitchImageCount> switchCodes{};
};

// Result code of a picture from a verdict: 0 stays 0, anything else is 1.
inline int TotalResultCode(int32_t result) {
    return result == 0 ? kIconIo : kIconNio;
}
// A switch-test result outside 0 and 1 shows "not present".
inline int SwitchImageCode(int32_t value) {
    return value == 0 || value == 1 ? value : kIconNone;
}

// The extra value's unit of a window: Y for a hysteresis, Y/X for a gradient (none when the
// two units are equal), none for the other styles.
std::string WindowExtraUnit(int style, std::string_view unitX, std::string_view unitY);

// The window's name, texts and formatted values (window n, 1 to 10). Units are UTF-8.
WindowView MakeWindowView(const NumberFormat& format, int n, const WindowResult& result,
                          std::string_view unitX, std::string_view unitY);

// The labels and fields of the five result rows by window style.
std::array<WindowResultRow, 5> WindowResultRows(const WindowView& window);

// The page content of a protocol. Every X and Y value is formatted in `baseFormat` with the
// automatic decimals of the protocol's zoom range (kept in the view's `format`). `row` is the
// 1-based position in the list and `rowCount` the number of rows.
ProtocolView BuildProtocolView(const MeasurementProtocol& protocol, int row, int rowCount,
                               const NumberFormat& baseFormat);

// The list position's status text ("Messprotokoll 3 von 40"), `row` 1-based.
std::string PositionStatusText(int row, int rowCount);
// The curve's status text ("... Messwerte übertragen", or "Keine Messkurve aufgezeichnet.").
std::string CurveStatusText(const MeasurementProtocol& protocol);
// The same for stored, requested and transferred counts.
std::string CurveStatusText(int64_t stored, int64_t requested, int64_t taken);

// The points grid: rows including its header row (100, or the points + 1 when that is more).
int PointRowCount(int points);
// The grid's height for an outer window height; 0 when the window is too low to show it.
int PointsGridHeight(int outerHeight);
// The classic window's least outer height, from which PointsGridHeight counts: its grid shows
// from 87 pixels above it, 76 pixels high.
constexpr int kClassicLeastHeight = 584;
// The grid's height in `room` pixels when it would like `wanted`: whole rows (18 pixels each
// and 4 more), at least four of them, else 0 (hidden). The grid never asks for more room than
// the window gives it.
int FittedPointsGridHeight(int wanted, int room);

// Help topic of a page of the viewer (0 "Kurvenwerte" .. 5 "Numerisch").
constexpr int HelpTopicForPage(int page) {
    return 2400 + 1 + page;
}

}  // namespace scopra
