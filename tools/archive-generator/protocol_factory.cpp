/*
 * Builds one generated protocol for a station program and a part identity. MakeProtocol draws
 * whether the part is defective, scatters the station's curve shape, then generates and scales the
 * curve and may inject a device error that cuts samples short. Curve results, windows, numeric
 * groups and switch results are all evaluated on the scaled points a reader would see, then
 * assembled into the basic and chart sections and rendered to text. After rendering, the text may
 * be edited by hand and get plug-in sections appended, and the expected checksum state and result
 * bits are updated to match. All randomness comes from one RandomSource, so reordering draws
 * changes what a given seed produces.
 */
#include "protocol_factory.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "curve_evaluation.h"
#include "curve_scaling.h"
#include "protocol_text.h"

namespace scopra::archive {
namespace {

// The invalid measurement is flagged by the whole error code -1. The other device errors set a
// single bit.
constexpr int32_t kInvalidMeasurement = -1;
constexpr int kBitZoom = 21, kBitCurveValues = 25;

// Scatter is multiplicative and relative to the program's spread. The plateau slope scatters twice
// as much as the knee force, and the stroke barely moves.
CurveShape PartShape(const StationProgram& p, bool defect, int points, RandomSource& r) {
    CurveShape s = p.shape;
    s.points = points;
    s.kneeForce *= 1 + r.Normal(0, p.spread);
    s.plateauSlope *= 1 + r.Normal(0, 2 * p.spread);
    s.stroke *= 1 + r.Normal(0, 0.002);
    if (s.kind == CurveKind::Switch) {
        s.switchAt += r.Normal(0, 0.01);
    } else {
        // Contact shifts by an absolute amount proportional to the knee travel, so a longer knee
        // gives a wider contact scatter.
        s.contact += r.Normal(0, 2 * p.spread * s.kneeTravel);
    }
    if (defect) {
        // A defect applies exactly one deviation: higher or lower knee force, a late switch or
        // contact, or a shortened stroke for any other draw.
        switch (r.Int(0, 3)) {
            case 0:
                s.kneeForce *= 1.35;
                break;
            case 1:
                s.kneeForce *= 0.7;
                break;
            case 2:
                if (s.kind == CurveKind::Switch) {
                    s.switchAt += 0.15;
                } else {
                    s.contact += 0.45 * s.kneeTravel;
                }
                break;
            default:
                s.stroke *= 0.88;
                break;
        }
    }
    return s;
}

// The named values of a switch test, codes 129 to 147.
double SwitchFigure(int code, const CurveShape& s, std::span<const SwitchEvent> switches,
                    const std::array<double, 8>& curve, RandomSource& r) {
    // An event kind that never occurs defaults to the contact position at force 0. When a kind
    // occurs more than once, the loop keeps the last one.
    SwitchEvent on{1, {s.start + s.contact, 0}}, off{2, {s.start + s.contact, 0}};
    for (const SwitchEvent& e : switches)
        (e.kind == 1 ? on : off) = e;
    const double end = s.start + s.stroke;
    switch (code) {
        case 129:
            return on.at.x - s.start;
        case 130:
            return end - on.at.x;
        case 131:
            return s.contact;
        case 132:
            return end - off.at.x;
        case 133:
            return s.stroke;
        case 134:
            return on.at.x - off.at.x;
        case 135:
            return on.at.y;
        case 136:
            // Slot 7 is the force of the maximum-force point, so code 136 reports the peak force.
            return curve[7];
        case 137:
            return off.at.y;
        case 138:
            return on.at.y - off.at.y;
        case 139:
            return on.at.x;
        case 140:
            return on.at.y;
        case 141:
            return off.at.x;
        case 142:
            return off.at.y;
        case 143:
            // Codes 143 to 147 draw random numbers only when configured, so the station's
            // identifier list affects the random sequence.
            return r.Real(0.3, 1.8);
        case 144:
            return r.Real(0.2, 1.5);
        case 145:
            return 100 * s.snapDrop * r.Real(0.95, 1.05);
        case 146:
            return r.Real(40, 60);
        case 147:
            return (on.at.x - off.at.x) * r.Real(0.9, 1.1);
        default:
            return 0;
    }
}

double NumericValue(int code, const CurveShape& s, const std::array<double, 8>& curve,
                    const std::optional<WindowSection>& windows,
                    std::span<const SwitchEvent> switches, RandomSource& r) {
    // Maps codes 1 to 8 onto the curve array. Code 1 gives slot 4 (minimum-force X), code 4 gives
    // slot 7 (peak force), code 7 gives slot 0 (last X). Index 0 is unused.
    static constexpr int kCurveSlot[9] = {0, 4, 5, 6, 7, 2, 3, 0, 1};
    if (code >= 1 && code <= 8)
        return curve[kCurveSlot[code]];
    if (code >= 9 && code <= 88) {
        if (!windows)
            return 0;
        // Eight codes per window across ten windows. Example: code 27 gives (27 - 9) / 8 = 2 and
        // (27 - 9) % 8 = 2, the exit X of the third window. The ninth value is never reached.
        return windows->results[(code - 9) / 8].values[(code - 9) % 8];
    }
    if (code >= 89 && code <= 128) {
        // Two codes per switch event: 89 and 90 both give n = 0, and 128 gives n = 19. An odd code
        // yields X, an even one Y, and events beyond the list yield 0.
        const size_t n = static_cast<size_t>((code + 1) / 2 - 44 - 1);
        if (n >= switches.size())
            return 0;
        return code % 2 ? switches[n].at.x : switches[n].at.y;
    }
    return SwitchFigure(code, s, switches, curve, r);
}

std::array<NumericGroup, 2> NumericResults(const StationProgram& p, const CurveShape& s,
                                           const std::array<double, 8>& curve,
                                           const std::optional<WindowSection>& windows,
                                           std::span<const SwitchEvent> switches, RandomSource& r) {
    std::array<NumericGroup, 2> groups;
    groups[0].idents = p.ident4;
    groups[1].idents = p.ident5;
    for (NumericGroup& g : groups) {
        // Values are appended in slot order, and zero or negative identifiers are skipped, so
        // values line up with the positive identifiers only.
        for (int32_t code : g.idents) {
            if (code > 0)
                g.values.push_back(NumericValue(code, s, curve, windows, switches, r));
        }
    }
    return groups;
}

SwitchSection SwitchResults(const std::optional<WindowSection>& windows,
                            std::span<const SwitchEvent> switches, bool defect, RandomSource& r) {
    SwitchSection sw;
    sw.results.fill(0);
    sw.results[9] = sw.results[10] = 2;  // bounce times are not evaluated on this tester
    if (windows) {
        // Clamping maps a window result of -1 to 0 here.
        sw.results[11] = std::max(windows->results[0].result, 0);
        sw.results[12] = std::max(windows->results[1].result, 0);
    }
    if (defect) {
        // A defective part marks one of the slots drawn by r.Int(0, 8) as failed, which makes
        // MakeProtocol judge it bad.
        sw.results[static_cast<size_t>(r.Int(0, 8))] = 1;
    }
    sw.results2 = {0, defect && r.Chance(0.5) ? 1 : 0, 2};
    for (const SwitchEvent& e : switches)
        sw.slopes.push_back({e.kind, e.at.x, e.at.y});
    return sw;
}

std::string AreaUnit(const StationProgram& p) {
    // The plug-in takes at most four characters of each unit.
    auto cut = [](const std::string& unit) {
        std::string out;
        int characters = 0;
        for (char c : unit) {
            // UTF-8 continuation bytes do not count as characters. Cutting stops at the start of
            // the fifth character, so multi-byte characters are never split.
            const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
            if (!continuation && ++characters > 4)
                break;
            out += c;
        }
        return out;
    };
    const std::string x = cut(p.unitX), y = cut(p.unitY);
    // Equal units give a square, e.g. "mm²". Otherwise force times way, e.g. "N" and "mm" give
    // "N·mm".
    return x == y ? y + "²" : y + "·" + x;
}

// Example: 12.34567 with 3 decimals becomes 12.346, the value the protocol text shows.
double RoundedAsWritten(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

PluginResultSection AreaResult(const StationSetup& station, std::span<const UnitPoint> curve,
                               const std::array<double, 8>& curveResults, double widen) {
    const StationProgram& p = *station.program;
    std::array<double, 8> written;
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = RoundedAsWritten(curveResults[i], p.decimals);
    // The reference comes from the curve results as written, so it matches what a reader
    // recomputes from the file.
    const double reference = AreaReference(p.area.referenceStyle, written) + p.area.offset;
    const CurveArea a = AreaAgainst(curve, reference);
    const double middle = (station.minArea + station.maxArea) / 2;
    // The limits are widened about their middle. Min 10 and max 30 give middle 20 and half 10;
    // widen 2 turns them into 0 to 40.
    const double half = (station.maxArea - station.minArea) / 2 * widen;
    const double lo = middle - half, hi = middle + half;
    PluginResultSection r;
    r.name = "Integral";
    r.origin = "www.example.com";
    // Both limits count as inside, so an area exactly on a limit passes.
    r.verdict = a.area >= lo && a.area <= hi ? 0 : 1;
    const std::string unit = AreaUnit(p);
    r.values[0] = PluginValueLine{3, lo, "", unit, "Minimum"};
    r.values[1] = PluginValueLine{3, hi, "", unit, "Maximum"};
    r.values[2] = PluginValueLine{3, a.area, "", unit, "Curve area"};
    r.values[4] = PluginValueLine{3, reference, "", p.unitY, "Ref. point"};
    r.values[5] = PluginValueLine{3, a.width, "", p.unitX, "Width"};
    return r;
}

PluginResultSection TraceabilityResult(const StationProgram& p, RandomSource& r) {
    PluginResultSection t;
    t.name = "MES-Link";
    // About one result in ten reports a refused transfer and a failing verdict.
    const bool refused = r.Chance(0.1);
    t.verdict = refused ? 1 : 0;
    t.values[0] = PluginValueLine{1, static_cast<double>(p.program), "", "", "Programm"};
    t.values[2] = PluginValueLine{4, 0, refused ? "abgelehnt" : "gesendet", "", "Status"};
    t.values[3] = PluginValueLine{2, static_cast<double>(r.Int(100000, 999999)), "", "", "Auftrag"};
    return t;
}

// A change someone made in an editor after the device had written the file.
std::string EditByHand(const std::string& text, int32_t& result, RandomSource& r) {
    // Each of the three edits changes text after the checksum was computed.
    switch (r.Int(0, 2)) {
        case 0:
            // The change the checksum is there for: a bad part turned good.
            if (result == 0)
                return ChangeValue(text, "BASIC", "Remark", "nachgemessen");
            // A bad part is turned good, and the caller's result is updated so the returned result
            // reports it as good. An already good part gets only a remark.
            result = 0;
            return ChangeValue(text, "BASIC", "Result", "0");
        case 1:
            return ChangeValue(text, "BASIC", "Remark", "Prüfung wiederholt, Teil in Ordnung");
        default:
            return ChangeValue(text, "BASIC", "Caption", "Station geändert");
    }
}

}  // namespace

// Gives the manifest words for the three checksum states. Any value other than Equal or Changed
// prints as "none".
const char* ExpectationName(ChecksumExpectation expectation) {
    switch (expectation) {
        case ChecksumExpectation::Equal:
            return "ok";
        case ChecksumExpectation::Changed:
            return "changed";
        default:
            return "none";
    }
}

GeneratedProtocol MakeProtocol(const StationSetup& station, const PartIdentity& part,
                               const OddCases& odd, RandomSource& random) {
    const StationProgram& p = *station.program;
    const bool defect = random.Chance(odd.defect);
    // Tiny curves take 20 to 60 points; otherwise 90% to 100% of the requested count.
    const int points =
        odd.tinyCurves ? random.Int(20, 60)
                       : static_cast<int>(std::lround(p.requestedCount * random.Real(0.9, 1.0)));
    const CurveShape shape = PartShape(p, defect, points, random);
    const GeneratedCurve curve = GenerateCurve(shape, random);
    ScaledCurve scaled = ScaleCurve(curve.points, p.encoding, p.scaling);
    // Captured before any truncation below, so a broken transfer leaves the stored count above the
    // number of rows written.
    const auto storedCount = static_cast<int32_t>(scaled.samples.size());

    // What went wrong on the device, if anything.
    int32_t errorCode = 0;
    if (p.writesErrorcode && random.Chance(odd.deviceError)) {
        switch (random.Int(0, 3)) {
            case 0:  // the ram stopped at once: an invalid measurement
                errorCode = kInvalidMeasurement;
                // Only a thirtieth of the samples remain, but at least two: 900 samples become 30,
                // and 40 become 2.
                scaled.samples.resize(std::max<size_t>(scaled.samples.size() / 30, 2));
                break;
            case 1:  // the transfer broke off: fewer rows than the stored count says
                errorCode = 1 << kBitCurveValues;
                // Keeps 40% to 80% of the rows: 1000 samples with a draw of 57 keep 570.
                scaled.samples.resize(scaled.samples.size() *
                                      static_cast<size_t>(random.Int(40, 80)) / 100);
                break;
            case 2:
                errorCode = 1 << kBitZoom;
                break;
            default:  // the result of window 1 could not be read
                errorCode = p.windowStyles.empty() ? 1 << kBitZoom : 1 << 11;
                break;
        }
        // The unit points are cut to match, so every later evaluation sees only the surviving
        // samples. For the zoom and window errors the size does not change.
        scaled.points.resize(scaled.samples.size());
    }
    const std::span<const UnitPoint> measured = scaled.points;
    const auto curveResults = CurveResults(measured);

    ProtocolContent c;
    c.decimals = p.decimals;
    c.checksumForm = p.checksumForm;
    c.withSecurity = !random.Chance(odd.noSecurity);

    // A broken transfer or an invalid measurement makes the part bad, whatever the windows say.
    bool bad = errorCode == kInvalidMeasurement || (errorCode >> kBitCurveValues & 1);
    if (!p.windowStyles.empty()) {
        WindowSection w;
        w.definitions = station.windows;
        for (size_t n = 0; n < w.definitions.size(); ++n) {
            w.results[n] = EvaluateWindow(w.definitions[n], measured, curve.switches);
            bad = bad || w.results[n].result == 1;
        }
        // Window 1 is reset to its defaults only after the loop, so its verdict has already
        // counted toward bad.
        if (errorCode == 1 << 11)
            w.results[0] = {};
        c.windows = w;
    } else {
        // Without windows the old station only checks the force at the knee.
        bad = bad || std::abs(shape.kneeForce / p.shape.kneeForce - 1) > 0.15;
    }
    if (p.numeric) {
        // Uses c.windows, so the window section must be filled first.
        c.numeric = NumericResults(p, shape, curveResults, c.windows, curve.switches, random);
    }
    if (p.switchTest) {
        c.switchTest = SwitchResults(c.windows, curve.switches, defect, random);
        bad = bad || std::find(c.switchTest->results.begin(), c.switchTest->results.end(), 1) !=
                         c.switchTest->results.end();
    }

    BasicSection& b = c.basic;
    b.result = bad ? 1 : 0;
    // Stations that write no error code leave errorCode empty.
    if (p.writesErrorcode)
        b.errorCode = errorCode;
    b.time = part.time;
    b.component = p.component;
    b.batch = part.batch;
    b.index = part.index;
    b.program = p.program;
    b.device = p.device;
    b.caption = p.caption;
    b.remark = part.remark;
    b.user = part.user;
    b.creator = p.creator;
    b.family = p.family;
    b.hardware = p.hardware;
    b.version = p.version;
    b.generation = p.generation;
    // On a zoom error the zoom stays all zero.
    if (errorCode != 1 << kBitZoom)
        b.zoom = station.zoom;
    b.curve = curveResults;
    if (p.unitsInBasic)
        b.unitX = p.unitX, b.unitY = p.unitY;

    ChartSection chart;
    chart.unitX = p.unitX;
    chart.unitY = p.unitY;
    chart.x = scaled.x;
    chart.y = scaled.y;
    chart.storedCount = storedCount;
    chart.extendedParam = p.extendedParam;
    chart.requestedCount = p.requestedCount;
    chart.encoding = p.encoding;
    chart.pointsPerRow = p.pointsPerRow;
    // The samples are moved out, but measured still refers to scaled.points, which stay alive for
    // the area plug-in below.
    chart.samples = std::move(scaled.samples);
    c.chart = std::move(chart);

    GeneratedProtocol out;
    out.result = b.result;
    // Counts the rows actually written, after any truncation.
    out.points = static_cast<int>(c.chart->samples.size());
    out.text = BuildProtocolText(c);
    out.checksum = c.withSecurity ? ChecksumExpectation::Equal : ChecksumExpectation::Missing;

    // Hand edits happen only when a checksum is written, since only then can the edit be detected.
    if (c.withSecurity && random.Chance(odd.editedByHand)) {
        out.text = EditByHand(out.text, out.result, random);
        out.editedByHand = true;
        out.checksum = ChecksumExpectation::Changed;
    }

    std::vector<PluginResultSection> plugins;
    if (p.area.enabled && random.Chance(odd.areaJudged)) {
        plugins.push_back(AreaResult(station, measured, curveResults, 1.0));
        // Judged again after the limits were opened up in the plug-in's setup.
        if (random.Chance(0.2))
            plugins.push_back(AreaResult(station, measured, curveResults, 2.0));
    }
    if (random.Chance(p.traceabilityShare))
        plugins.push_back(TraceabilityResult(p, random));
    if (!plugins.empty()) {
        // Plug-in sections are appended after the checksum, so an Equal expectation becomes
        // Changed, and a missing one stays missing. A failing plug-in verdict sets bit value 2 in
        // the result, on top of the part's own result.
        out.text = AddPluginResults(out.text, plugins);
        out.pluginResults = static_cast<int>(plugins.size());
        if (out.checksum == ChecksumExpectation::Equal)
            out.checksum = ChecksumExpectation::Changed;
        for (const auto& r : plugins)
            if (r.verdict > 0)
                out.result |= 2;
    }
    return out;
}

}  // namespace scopra::archive
