/*
 * Turns one parsed protocol, plus its raw INI, into the ready-made strings of a printed protocol
 * page. MakePageContent derives a single NumberFormat from the protocol's zoom range and passes it
 * to every helper. Numeric groups and window result lines are read straight from the INI, while
 * switch, plug-in and basic values come from the parsed protocol. Each window slot becomes either
 * a window box or, when that window is off, the next plug-in result.
 */
#include "printing/page_content.h"

#include <algorithm>
#include <string_view>

#include "protocol/result_texts.h"
#include "util/codepage.h"
#include "util/number_format.h"
#include "util/numbers.h"
#include "util/tokens.h"
#include "util/translate.h"

namespace scopra {
namespace {

// Captions of the switch test, in print order, and where each takes its value: the index
// into SWITCH Result (0..14) or, from 15 on, into Result2.
struct SwitchRow {
    const char* caption;
    int source;
};
// Print order differs from source order. For example, "Differenzweg (el)" prints seventh but reads
// Result2[2].
constexpr SwitchRow kSwitchRows[18] = {
    {GermanText("Vorlaufweg"), 0},
    {GermanText("Nachlaufweg"), 1},
    {GermanText("Leerlaufweg"), 2},
    {GermanText("Rücklaufweg"), 3},
    {GermanText("Gesamtweg"), 4},
    {GermanText("Differenzweg"), 5},
    {GermanText("Differenzweg (el)"), 15 + 2},
    {GermanText("Schaltbetätigungskr."), 6},
    {GermanText("Rückstellkraft"), 7},
    {GermanText("Differenzkraft"), 8},
    {GermanText("Prellzeit Vorlauf"), 9},
    {GermanText("Prellzeit Rücklauf"), 10},
    {GermanText("Positives Schaltf."), 11},
    {GermanText("Negatives Schaltf."), 12},
    {GermanText("Messfenster Vorlauf"), 13},
    {GermanText("Messfenster Rückl."), 14},
    {GermanText("Click Ratio"), 15 + 0},
    {GermanText("Kraft-Weg-Ratio"), 15 + 1},
};

// Only the caption is translated; the value goes in as given, e.g. "x-Min: 1.25 mm".
std::string Labelled(std::string_view german, const std::string& value) {
    return Translate(german) + ": " + value;
}

std::string XValue(const NumberFormat& f, double v, const std::string& unit) {
    return FormatByAxis(f, unit, AxisClass::X, v);
}
std::string YValue(const NumberFormat& f, double v, const std::string& unit) {
    return FormatByAxis(f, unit, AxisClass::Y, v);
}

// 0 gives the IO shade and 1 the NIO shade; any other value stays white. The page's overall shade
// in MakePageContent instead treats every nonzero result as NIO.
uint32_t ResultShade(int32_t result) {
    if (result == 0) {
        return kShadeIo;
    }
    return result == 1 ? kShadeNio : kShadeWhite;
}

// Identifier and value lists are walked in step, but a value is consumed only for a positive code.
// With idents "3 0 7" and values "1.5 2.5", row 0 gets code 3 with 1.5, row 1 stays empty, and row
// 2 gets code 7 with 2.5.
void FillNumericGroup(const NumberFormat& f, const ProtocolIni& ini, std::string_view identKey,
                      std::string_view valueKey, const std::string& unitX, const std::string& unitY,
                      std::array<NumericRow, 10>& rows) {
    TokenReader idents(ini.ReadView("NUMERIC", identKey, ""));
    TokenReader values(ini.ReadView("NUMERIC", valueKey, ""));
    for (NumericRow& row : rows) {
        const int32_t code = idents.NextInt();
        if (code <= 0) {
            continue;  // an empty row uses up no value
        }
        row.caption = ParameterName(code);
        // The unit is chosen per parameter code from the two axis units and is formatted as a
        // general value.
        row.value = FormatByAxis(f, ParameterUnit(code, unitX, unitY), AxisClass::General,
                                 values.NextFloat());
    }
}

// The first two icons are always width and height; the rest depend on the window style. Style 2
// shows one X value and a Y range, while style 3 formats its Y limits as general values.
void FillWindowBox(const NumberFormat& f, const ProtocolIni& ini, int w,
                   const WindowDefinition& def, const std::string& unitX, const std::string& unitY,
                   PageBox& box) {
    box.icons[0] = kBoxIconWidth;
    box.icons[1] = kBoxIconHeight;
    switch (def.style) {
        case 2:
            box.sizeX = Labelled("Hyst", XValue(f, def.xMin, unitX));
            box.sizeY = Labelled("H-Min", YValue(f, def.yMin, unitY)) + "\n" +
                        Labelled("H-Max", YValue(f, def.yMax, unitY));
            break;
        case 3:
            box.sizeX = Labelled("x-Min", XValue(f, def.xMin, unitX)) + "\n" +
                        Labelled("x-Max", XValue(f, def.xMax, unitX));
            box.sizeY = Labelled("G-Min", FormatByAxis(f, unitY, AxisClass::General, def.yMin)) +
                        "\n" +
                        Labelled("G-Max", FormatByAxis(f, unitY, AxisClass::General, def.yMax));
            break;
        default:
            box.sizeX = Labelled("x-Min", XValue(f, def.xMin, unitX)) + "\n" +
                        Labelled("x-Max", XValue(f, def.xMax, unitX));
            box.sizeY = Labelled("y-Min", YValue(f, def.yMin, unitY)) + "\n" +
                        Labelled("y-Max", YValue(f, def.yMax, unitY));
            break;
    }
    box.entryExitDir = WindowDefinitionText(def.style, def.entry, def.exit, def.direction);

    // The result line as it stands: its first number is passed over, the second is the
    // verdict, the rest are five points (the token reader gives 0 for missing numbers).
    TokenReader reader(ini.ReadView("WINDOW", "Result" + std::to_string(w), ""));
    reader.NextInt();
    const int32_t result = reader.NextInt();
    box.shade = ResultShade(result);
    box.resultText = ResultText(result);
    box.title = std::to_string(w) + "\n" + WindowStyleName(def.style);
    // The ten numbers are five x/y pairs: point(k) reads p[2k] and p[2k+1], so point(3) reads p[6]
    // and p[7]. p[8], the fifth pair's x, carries the difference or slope.
    std::array<double, 10> p{};
    for (double& v : p) {
        v = reader.NextFloat();
    }
    const auto point = [&](int k) {
        return PointText(f, p[2 * static_cast<size_t>(k)], p[2 * static_cast<size_t>(k) + 1], unitX,
                         unitY);
    };
    switch (def.style) {
        case 2:
            box.icons[2] = kBoxIconEntry;
            box.icons[3] = kBoxIconExit;
            box.icons[4] = kBoxIconDifference;
            box.entry = point(0);
            box.exit = point(1);
            box.minimum = Labelled("Differenz", YValue(f, p[8], unitY));
            break;
        case 3: {
            box.icons[2] = kBoxIconEntry;
            box.icons[3] = kBoxIconExit;
            box.icons[4] = kBoxIconSlope;
            box.entry = point(0);
            box.exit = point(1);
            // For "N" over "mm" the slope unit is "N/mm"; when both axes share a unit, the slope
            // has none.
            const std::string unit = unitX == unitY ? std::string() : unitY + "/" + unitX;
            box.minimum = Labelled("Steigung", FormatByAxis(f, unit, AxisClass::General, p[8]));
            break;
        }
        // Style 5 takes its exit from the fourth point and shows neither a minimum nor a maximum.
        case 5:
            box.icons[2] = kBoxIconEntry;
            box.icons[3] = kBoxIconBlock;
            box.entry = point(0);
            box.exit = point(3);
            break;
        default:
            box.icons[2] = kBoxIconEntry;
            box.icons[3] = kBoxIconExit;
            box.icons[4] = kBoxIconMinimum;
            box.icons[5] = kBoxIconMaximum;
            box.entry = point(0);
            box.exit = point(1);
            box.minimum = point(2);
            box.maximum = point(3);
            break;
    }
}

// The v-th plug-in value fills the v-th text field, in the order size X, size Y, entry, exit,
// minimum, maximum. An absent value leaves its field empty.
void FillPluginBox(const NumberFormat& f, const PluginResult& plugin, PageBox& box) {
    box.title = "Plug-In\n" + Cp1252ToUtf8(plugin.name);
    box.resultText = ResultText(plugin.result);
    box.shade = ResultShade(plugin.result);
    std::string* fields[kPluginValueCount] = {&box.sizeX, &box.sizeY,   &box.entry,
                                              &box.exit,  &box.minimum, &box.maximum};
    for (size_t v = 0; v < plugin.values.size(); ++v) {
        if (const std::optional<PluginValue>& value = plugin.values[v]) {
            *fields[v] =
                Cp1252ToUtf8(value->name) + "\n" + Cp1252ToUtf8(PluginValueText(*value, f));
        }
    }
}

}  // namespace

// Gives two lines, "x: …" and "y: …", each formatted for its own axis.
std::string PointText(const NumberFormat& f, double x, double y, const std::string& unitX,
                      const std::string& unitY) {
    return Labelled("x", XValue(f, x, unitX)) + "\n" + Labelled("y", YValue(f, y, unitY));
}

PageContent MakePageContent(const ProtocolIni& ini, const MeasurementProtocol& protocol,
                            int recorded, const NumberFormat& baseFormat) {
    PageContent page;
    const ProtocolBasics& b = protocol.basics;
    page.path = protocol.path;
    page.result = b.result;
    // Unlike the window and plug-in boxes, any nonzero result shades the page as NIO.
    page.resultShade = b.result == 0 ? kShadeIo : kShadeNio;
    page.totalText = ResultText(b.result);
    // Bit 0 of the result is the device verdict and bit 1 the plug-in verdict. A result of 3
    // prints ResultText(3), ResultText(1) and ResultText(2).
    page.deviceText = ResultText(b.result & 1);
    page.pluginText = ResultText(b.result & 2);
    page.unitX = Cp1252ToUtf8(b.unitX);
    page.unitY = Cp1252ToUtf8(b.unitY);
    // Every X and Y value of the page takes the automatic decimals of this protocol's range.
    const NumberFormat f = baseFormat.ForRange(b.zoom[0], b.zoom[1], b.zoom[2], b.zoom[3]);

    page.program = Cp1252ToUtf8(b.program);
    page.component = Cp1252ToUtf8(b.component);
    page.batch = Cp1252ToUtf8(b.batch);
    page.serial = Cp1252ToUtf8(b.index);
    page.user = Cp1252ToUtf8(b.user);
    page.device = Cp1252ToUtf8(b.device);
    page.deviceName = Cp1252ToUtf8(b.caption);
    page.remark = Cp1252ToUtf8(b.remark);
    page.errorCode = HexCodeText(b.errorCode);
    page.checksum = ChecksumStateText(protocol.checksumState);
    page.time = b.time;
    // Without a chart, both counts print as "0".
    if (protocol.hasChart) {
        page.valueCount = std::to_string(protocol.curveParameters.storedCount);
        page.transmitCount = std::to_string(protocol.curveParameters.requestedCount);
    } else {
        page.valueCount = "0";
        page.transmitCount = "0";
    }
    page.recordedCount = std::to_string(recorded);
    // The four result points come from consecutive pairs of curveResults: point k uses elements 2k
    // and 2k+1.
    for (size_t k = 0; k < 4; ++k) {
        page.curvePoints[k] =
            PointText(f, b.curveResults[2 * k], b.curveResults[2 * k + 1], page.unitX, page.unitY);
    }
    page.compactChart = b.family == 6274;

    if (protocol.hasNumeric) {
        FillNumericGroup(f, ini, "Ident4", "Value4", page.unitX, page.unitY, page.numeric4);
        FillNumericGroup(f, ini, "Ident5", "Value5", page.unitX, page.unitY, page.numeric5);
    }
    // Only values 0 and 1 get a verdict text; any other value leaves the result blank beside its
    // caption.
    if (protocol.hasSwitch) {
        for (size_t k = 0; k < 18; ++k) {
            const SwitchRow& row = kSwitchRows[k];
            page.switchCaptions[k] = Translate(row.caption);
            const int32_t value =
                row.source < 15 ? protocol.switchResults[static_cast<size_t>(row.source)]
                                : protocol.switchResults2[static_cast<size_t>(row.source - 15)];
            if (value == 0 || value == 1) {
                page.switchResults[k] = ResultText(value);
            }
        }
    }

    // Windows first; the boxes of windows that are off take the plug-in results in section
    // order; results beyond the free boxes are not printed.
    size_t nextPlugin = 0;
    // The box index is w - 1. With windows 1 and 3 on and two plug-ins, box 2 takes the first
    // plug-in and the next free box takes the second.
    for (int w = 1; w <= kWindowCount; ++w) {
        PageBox& box = page.boxes[static_cast<size_t>(w - 1)];
        const WindowDefinition& def = protocol.windowDefinitions[static_cast<size_t>(w - 1)];
        if (protocol.hasWindows && def.style != 0) {
            FillWindowBox(f, ini, w, def, page.unitX, page.unitY, box);
        } else if (nextPlugin < protocol.plugins.size()) {
            FillPluginBox(f, protocol.plugins[nextPlugin++], box);
        }
    }
    return page;
}

}  // namespace scopra
