/*
 * Turns a read MeasurementProtocol into the display strings and icon codes of a ProtocolView,
 * which the pages then show. BuildProtocolView first derives a number format from the protocol's
 * zoom range and passes it to every value it formats, so all pages share one precision. Window
 * results go through MakeWindowView and WindowResultRows, and plug-ins through MakePluginViews.
 * Texts from the file are converted from code page 1252 to UTF-8 here. The last three functions
 * compute row counts and pixel heights of the points grid, in steps of 18 pixels.
 */
#include "display/protocol_view.h"

#include <algorithm>

#include "display/text_format.h"
#include "protocol/result_texts.h"
#include "util/codepage.h"
#include "util/number_format.h"
#include "util/numbers.h"
#include "util/translate.h"

namespace scopra {

namespace {

// Fills `values` alternately as X and Y values.
template <size_t N>
void FormatPairs(const NumberFormat& format, const double* source,
                 std::array<std::string, N>& values, std::string_view unitX, std::string_view unitY,
                 size_t count) {
    // Even indices are X values with unitX, and odd indices are Y values with unitY. Curve results
    // 0 and 1, for example, become the X and Y of one point.
    for (size_t i = 0; i < count; ++i) {
        values[i] = i % 2 == 0 ? FormatByAxis(format, unitX, AxisClass::X, source[i])
                               : FormatByAxis(format, unitY, AxisClass::Y, source[i]);
    }
}

std::vector<PluginView> MakePluginViews(const MeasurementProtocol& protocol,
                                        const NumberFormat& format) {
    std::vector<PluginView> views;
    for (const PluginResult& plugin : protocol.plugins) {
        PluginView view;
        view.result = plugin.result;
        view.name = Cp1252ToUtf8(plugin.name);
        // Only slots that hold a value get a label and a text; empty slots keep empty strings,
        // which ShowPluginTab shows as blank fields.
        for (size_t k = 0; k < plugin.values.size(); ++k) {
            if (const auto& value = plugin.values[k]) {
                view.fields[k].value = Cp1252ToUtf8(PluginValueText(*value, format));
                view.fields[k].label = Cp1252ToUtf8(value->name);
            }
        }
        views.push_back(std::move(view));
    }
    return views;
}

}  // namespace

// Style 2 gives its difference in Y units. Style 3 gives a slope as Y per X, for example "N/mm"
// for X in mm and Y in N, but an empty unit when both units are the same. Every other style has no
// extra value unit.
std::string WindowExtraUnit(int style, std::string_view unitX, std::string_view unitY) {
    switch (style) {
        case 2:
            return std::string(unitY);
        case 3:
            return unitX == unitY ? std::string() : std::string(unitY) + "/" + std::string(unitX);
        default:
            return {};
    }
}

WindowView MakeWindowView(const NumberFormat& format, int n, const WindowResult& result,
                          std::string_view unitX, std::string_view unitY) {
    WindowView view;
    view.style = result.style;
    view.result = result.result;
    // The tab caption is the window number and the style code, for example "3 " followed by the
    // code. The name spells the style out in full.
    view.name = FillFormat(Translate("Fenster %1 %2"), {IntText(n), WindowStyleName(result.style)});
    view.resultText = ResultText(result.result);
    view.tabCaption = IntText(n) + " " + WindowStyleCode(result.style);
    // A window that is off shows no values.
    if (result.style == 0) {
        return view;
    }
    // values[0..7] hold four X/Y pairs: entry, exit, minimum and maximum (or block value).
    // values[8] is the style's extra value in its own unit.
    FormatPairs(format, result.values.data(), view.values, unitX, unitY, 8);
    view.values[8] = FormatByAxis(format, WindowExtraUnit(result.style, unitX, unitY),
                                  AxisClass::General, result.values[8]);
    return view;
}

// For style 0 all five rows stay default-built. Otherwise, rows that a style leaves out (3 and 4
// for style 5, row 4 for styles 2 and 3) also stay default.
std::array<WindowResultRow, 5> WindowResultRows(const WindowView& w) {
    std::array<WindowResultRow, 5> rows;
    if (w.style == 0) {
        return rows;
    }
    const auto pair = [](const char* label, const std::string& a, const std::string& b) {
        return WindowResultRow{Translate(label), 2, a, b};
    };
    const auto single = [](const char* label, const std::string& a) {
        return WindowResultRow{Translate(label), 1, a, {}};
    };
    rows[0] = single(GermanText("Ergebnis"), w.resultText);
    const auto& v = w.values;
    switch (w.style) {
        case 2:
            rows[1] = pair(GermanText("Eintritt (X/Y)"), v[0], v[1]);
            rows[2] = pair(GermanText("Austritt (X/Y)"), v[2], v[3]);
            rows[3] = single(GermanText("Differenz"), v[8]);
            break;
        case 3:
            rows[1] = pair(GermanText("Eintritt (X/Y)"), v[0], v[1]);
            rows[2] = pair(GermanText("Austritt (X/Y)"), v[2], v[3]);
            rows[3] = single(GermanText("Steigung"), v[8]);
            break;
        // Style 5 shows the block value from the maximum pair's slots, v[6] and v[7], before the
        // entry.
        case 5:
            rows[1] = pair(GermanText("Blockwert (X/Y)"), v[6], v[7]);
            rows[2] = pair(GermanText("Eintritt (X/Y)"), v[0], v[1]);
            break;
        default:
            rows[1] = pair(GermanText("Minimum (X/Y)"), v[4], v[5]);
            rows[2] = pair(GermanText("Maximum (X/Y)"), v[6], v[7]);
            rows[3] = pair(GermanText("Eintritt (X/Y)"), v[0], v[1]);
            rows[4] = pair(GermanText("Austritt (X/Y)"), v[2], v[3]);
            break;
    }
    return rows;
}

std::string CurveStatusText(const MeasurementProtocol& protocol) {
    if (!protocol.hasChart) {
        return Translate("Keine Messkurve aufgezeichnet.");
    }
    const CurveParameters& p = protocol.curveParameters;
    // The third count is the number of curve points actually in the protocol, which can differ
    // from the stored and requested counts in the parameters.
    return CurveStatusText(p.storedCount, p.requestedCount,
                           static_cast<int64_t>(protocol.curve.size()));
}

std::string CurveStatusText(int64_t stored, int64_t requested, int64_t taken) {
    return FillFormat(
        Translate("%1 Messwerte intern. %2 Messwerte angefordert. %3 Messwerte übertragen"),
        {IntText(stored), IntText(requested), IntText(taken)});
}

std::string PositionStatusText(int row, int rowCount) {
    return FillFormat(Translate("Messprotokoll %1 von %2"), {IntText(row), IntText(rowCount)});
}

ProtocolView BuildProtocolView(const MeasurementProtocol& protocol, int row, int rowCount,
                               const NumberFormat& baseFormat) {
    const ProtocolBasics& basics = protocol.basics;
    ProtocolView view;
    view.unitX = Cp1252ToUtf8(basics.unitX);
    view.unitY = Cp1252ToUtf8(basics.unitY);
    // The format is fitted to the four zoom bounds of this protocol, and every value below uses
    // it.
    view.format =
        baseFormat.ForRange(basics.zoom[0], basics.zoom[1], basics.zoom[2], basics.zoom[3]);

    view.statusPosition = PositionStatusText(row, rowCount);

    // A missing Result (-1) has every bit set: the device and the plug-ins count as NIO.
    const auto bits = static_cast<uint32_t>(basics.result);
    view.totalCode = TotalResultCode(basics.result);
    // Bit 0 is the device verdict and bit 1 the plug-in verdict; a clear bit shows IO.
    view.deviceCode = IsBitSet(bits, 0) ? kIconNio : kIconIo;
    view.pluginCode = IsBitSet(bits, 1) ? kIconNio : kIconIo;
    view.totalText = ResultText(view.totalCode);
    view.deviceText = ResultText(view.deviceCode);
    view.pluginText = ResultText(view.pluginCode);
    view.creator = Cp1252ToUtf8(basics.creator);

    // The message list is built first and then cleared when no error code is stored. A stored code
    // of 0 gets the IO icon and any other code NIO.
    view.errorMessages = ErrorCodeTexts(basics.errorCodePresent, basics.errorCode);
    if (!basics.errorCodePresent) {
        view.errorCodeText = Translate("Nicht vorhanden");
        view.errorCodeIcon = kIconNone;
        view.errorMessages.clear();
    } else {
        view.errorCodeText = HexCodeText(basics.errorCode);
        view.errorCodeIcon = basics.errorCode == 0 ? kIconIo : kIconNio;
    }

    // The checksum icon is the numeric value of the checksum state.
    view.checksumIcon = static_cast<int>(protocol.checksumState);
    view.checksumText = ChecksumStateText(protocol.checksumState);

    FormatPairs(view.format, basics.curveResults.data(), view.curveValues, view.unitX, view.unitY,
                8);

    view.statusWindows = protocol.hasWindows ? Translate("Fensterwerte vorhanden")
                                             : Translate("Fensterwerte nicht gespeichert");
    // Windows are numbered from 1 in names and captions but stored from index 0.
    for (int n = 1; n <= kWindowCount; ++n) {
        view.windows[static_cast<size_t>(n - 1)] =
            MakeWindowView(view.format, n, protocol.windowResults[static_cast<size_t>(n - 1)],
                           view.unitX, view.unitY);
    }

    view.pluginsVisible = basics.pluginCount >= 1;
    if (view.pluginsVisible) {
        view.plugins = MakePluginViews(protocol, view.format);
    } else {
        // Without plug-ins, the verdict taken from bit 1 above is replaced by "none" and "Nicht
        // vorhanden".
        view.pluginCode = kIconNone;
        view.pluginText = Translate("Nicht vorhanden");
    }

    view.numericVisible = protocol.hasNumeric;
    if (view.numericVisible) {
        for (const NumericResult& n : protocol.numeric) {
            // At most kMaxNumericResults entries are kept, in file order.
            if (view.numeric.size() >= static_cast<size_t>(kMaxNumericResults)) {
                break;
            }
            view.numeric.push_back(
                {ParameterName(n.code),
                 FormatByAxis(view.format, ParameterUnit(n.code, view.unitX, view.unitY),
                              AxisClass::General, n.value)});
        }
    }

    view.switchVisible = protocol.hasSwitch;
    // switchResults fill the first slots and switchResults2 follow right after them, which is the
    // layout SwitchCodeIndex expects.
    for (size_t i = 0; i < protocol.switchResults.size(); ++i) {
        view.switchCodes[i] = SwitchImageCode(protocol.switchResults[i]);
    }
    for (size_t i = 0; i < protocol.switchResults2.size(); ++i) {
        view.switchCodes[protocol.switchResults.size() + i] =
            SwitchImageCode(protocol.switchResults2[i]);
    }

    view.statusCurve = CurveStatusText(protocol);
    return view;
}

// The grid has at least 100 rows: 250 points give 251 rows, and 50 points give 100.
int PointRowCount(int points) {
    return std::max(100, points + 1);
}

int PointsGridHeight(int outerHeight) {
    if (outerHeight <= 670) {
        return 0;
    }
    // Above 670 pixels, the height is trimmed to whole 18-pixel rows plus 4. For example, 800
    // gives (202 / 18) * 18 + 4 = 202, and 671 gives 76.
    return (outerHeight - 598) / 18 * 18 + 4;
}

int FittedPointsGridHeight(int wanted, int room) {
    constexpr int kRow = 18;
    // 76 pixels are four rows plus 4, the same least height PointsGridHeight produces.
    constexpr int kSmallest = 4 * kRow + 4;  // the least a visible grid shows
    const int height = std::min(wanted, room);
    if (height < kSmallest) {
        return 0;
    }
    // The height is rounded down to whole rows. For example, wanted 300 and room 250 give (246 /
    // 18) * 18 + 4 = 238.
    return (height - 4) / kRow * kRow + 4;
}

}  // namespace scopra
